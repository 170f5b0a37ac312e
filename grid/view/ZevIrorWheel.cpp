// Mouse wheel, zoom and wheel panning.
#include <windowsx.h>

#include <cmath>
#include <memory>

#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"
#include "grid/view/ControlEditors.h"
#include "vcl/Forms.h"

namespace {

// Turns wheel notches and middle-button panning into row, column and zoom changes of the grid.
// WheelPanProc gets the selection as it was before the message; it hands a notch to WheelNotch
// and, while panning, a timer tick to WheelPanStep. A middle press starts a pan and the next
// button or key ends it, with wheelpan as the flag between them. The indicator is drawn and erased
// at the press point wheelpanpos, so that point must not change during a pan. DefaultWheelStep
// serves the separate path where the base class handles the wheel.
constexpr UINT_PTR kPanTimer = 999;
// In client pixels on either side of the press point, limits included: pressed at x = 100, 95 to
// 105 gives no horizontal direction, 94 gives -1 and 106 gives +1.
constexpr Integer kDeadZone = 5;

// The panning cursors by vertical and horizontal direction (-1, 0, +1).
Integer PanCursor(Integer v, Integer h) {
  static const Integer kCursors[3][3] = {
      /* up */ {8006, 8004, 8005},
      /* none */ {8002, 8000, 8003},
      /* down */ {8008, 8001, 8007},
  };
  // Both directions must lie within -1 to 1, as nothing checks the index. Up and right, v = -1 and
  // h = 1, reads row 0, column 2 and gives 8005.
  return kCursors[v + 1][h + 1];
}

// A panning cursor from the program's resources; a system cursor of the same
// direction where the program carries none.
HCURSOR LoadPanCursor(Integer id) {
  if (HCURSOR c = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id))) return c;
  const wchar_t* system = IDC_SIZEALL;
  switch (id) {
    case 8001: case 8004: system = IDC_SIZENS; break;
    case 8002: case 8003: system = IDC_SIZEWE; break;
    case 8005: case 8008: system = IDC_SIZENESW; break;
    case 8006: case 8007: system = IDC_SIZENWSE; break;
    default: break;
  }
  return LoadCursorW(nullptr, system);
}

const wchar_t* PanIndicator(TIntelliPan pan) {
  switch (pan) {
    case ipVertical: return L"INTLI3";
    case ipHorizontal: return L"INTLI2";
    case ipBoth: return L"INTLI1";
    default: return nullptr;
  }
}

// The indicator drawn where the program carries no bitmap for it: a ring
// with a small arrow head for each direction panning may take.
HBITMAP BuiltInIndicator(HDC Ref, TIntelliPan Pan) {
  constexpr int kSize = 26, kMid = kSize / 2;
  HBITMAP bmp = CreateCompatibleBitmap(Ref, kSize, kSize);
  HDC dc = CreateCompatibleDC(Ref);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, kSize, kSize};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // The ring starts one pixel in, so pixel (0, 0) stays white and DrawIntelliFocusPoint can take
  // it as the background colour.
  Ellipse(dc, 1, 1, kSize - 1, kSize - 1);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Ellipse(dc, kMid - 2, kMid - 2, kMid + 2, kMid + 2);
  auto head = [&](POINT a, POINT b, POINT c) {
    const POINT p[3] = {a, b, c};
    Polygon(dc, p, 3);
  };
  if (Pan == ipVertical || Pan == ipBoth) {
    head({kMid, 4}, {kMid - 3, 7}, {kMid + 3, 7});
    head({kMid, kSize - 5}, {kMid - 3, kSize - 8}, {kMid + 3, kSize - 8});
  }
  if (Pan == ipHorizontal || Pan == ipBoth) {
    head({4, kMid}, {7, kMid - 3}, {7, kMid + 3});
    head({kSize - 5, kMid}, {kSize - 8, kMid - 3}, {kSize - 8, kMid + 3});
  }
  // The bitmap must leave this DC before it is returned: the caller selects it into a DC of its
  // own, and a bitmap can be in only one at a time. The caller also deletes it.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}

}  // namespace

// True means the message is used up and the inherited window procedure must not see it; only a
// wheel notch can give that. Pan start, pan end and ticks return false, so the base class still
// gets those clicks, keys and timers.
bool TZorOdudazEviv::WheelPanProc(TMessage& Message, const TGridRect& OldSel) {
  const UINT msg = Message.Msg;
  if (wheelmsg == 0) return false;
  // Starting is tested before ending and returns at once; otherwise the same middle press would
  // fall into the block below and end the pan it began.
  if (msg == WM_MBUTTONDOWN && !wheelpan && IntelliPan != ipNone && GetRowCount() > GetFixedRows()) {
    FICursor = LoadPanCursor(8000);
    FPanCursor = 8000;
    prevcurs = ::SetCursor(FICursor);
    wheelpan = true;
    wheeltimer = Integer(SetTimer(GetHandle(), kPanTimer, 10, nullptr));
    wheelpanpos = TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    // Capture keeps mouse messages coming to the grid when the pointer leaves it, so a press over
    // another window of the program can still end the pan.
    SetCapture(GetHandle());
    SetShowHint(false);
    DrawIntelliFocusPoint();
    return false;
  }
  if (wheelpan && (msg == WM_MBUTTONDOWN || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_KEYDOWN)) {
    ReleaseCapture();
    KillTimer(GetHandle(), UINT_PTR(wheeltimer));
    ::SetCursor(prevcurs);
    SetShowHint(true);
    wheelpan = false;
    EraseIntelliFocusPoint();
    return false;
  }
  if (msg == WM_TIMER && wheelpan && IntelliPan != ipNone) {
    WheelPanStep(OldSel);
    return false;
  }
  if (msg == UINT(wheelmsg) && !wheelpan && !FDesignTime) return WheelNotch(Message, OldSel);
  return false;
}

bool TZorOdudazEviv::WheelNotch(TMessage& Message, const TGridRect& OldSel) {
  // The high word is signed: 0xFF88 reads as -120, a turn towards the user, which moves down.
  const bool down = SmallInt(HIWORD(Message.WParam)) < 0;
  const TPoint screenPt(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
  if (FScrollBar) FScrollBar->SetVisible(false);
  if (FMouseActions->WheelActive == waMouseOver) {
    POINT p{screenPt.X, screenPt.Y};
    ::ScreenToClient(GetHandle(), &p);
    const TRect cr = GetClientRect();
    // Outside the client rectangle the notch is swallowed, not passed on to the base class.
    if (p.x < cr.Left || p.x >= cr.Right || p.y < cr.Top || p.y >= cr.Bottom) return true;
  }
  // An unfocused grid offers the notch to its parent first; a non-zero answer means the parent
  // used it.
  if (GetParent() && !Focused() &&
      GetParent()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam) != 0)
    return true;
  if ((GetKeyStateFunc(VK_CONTROL) & 0x8000) && IntelliZoom) {
    Zoom(down ? -wheelscrl : wheelscrl);
    DoIntelliZoom();
    return true;
  }
  if (!EnableWheel) return false;
  if (FFixedRowAlways && GetRowCount() == 1) return true;

  const Integer row = GetRowEx(), fixedRows = GetFixedRows();
  Integer target = row;
  Integer step = FMouseActions->WheelIncrement > 0 ? FMouseActions->WheelIncrement : wheelscrl;
  const bool moveSel = FMouseActions->WheelAction == waMoveSelection;
  if (moveSel) {
    target = down ? row + step : row - step;
  } else if (down) {
    const Integer top = GetTopRowEx();
    if (top < GetRowCount() - GetVisibleRowCount() && top + step >= fixedRows) SetTopRowEx(top + step);
  } else {
    const Integer top = GetTopRowEx();
    // Shortens the last step so that the view stops at the first scrolling row: top 2, one fixed
    // row and step 3 give step 1 and top 1.
    if (top - step < fixedRows) step = top - fixedRows;
    if (top > fixedRows && top - step >= fixedRows) SetTopRowEx(top - step);
  }
  target = std::max(target, fixedRows);
  // The upper limit is applied last and wins. 10 rows with one footer give at most 8; a grid
  // without rows or footers gives -1, which the range test below turns away.
  target = std::min(target, GetRowCount() - FFixedFooters - 1);
  const Integer colCount = GetColCount();
  if (GetColEx() > colCount - 1 && GetRowEx() > GetRowCount() - 1) FocusCell(colCount - 1, GetRowCount() - 1);
  if (GetColEx() > colCount - 1) SetColEx(colCount - 1);
  if (GetColEx() < GetFixedCols()) SetColEx(GetFixedCols());

  const Integer left = GetLeftCol();
  Integer delta = 0;
  if (target >= 0 && target < GetRowCount()) {
    StartUpdate();
    if (FMouseActions->DisjunctRowSelect && moveSel) ClearRowSelectInt();
    delta = target - GetRowEx();
    if (moveSel) {
      SetRowEx(target);
      if (GetRowEx() != target) {
        // The row did not get there (a refused or hidden row): step on by
        // the shortfall until it does or the grid ends.
        const Integer d2 = target - GetRowEx();
        if (GetRowEx() < target) {
          // Example: from row 5, row 6 is refused. The shortfall is 1, so 7 is tried next, then 8,
          // until the row arrives or target passes the last row.
          while (target < GetRowCount() && GetRowEx() != target) {
            target += d2;
            if (target < GetRowCount()) SetRowEx(target);
          }
        } else {
          while (target >= fixedRows && GetRowEx() != target) {
            target += d2;
            if (target >= fixedRows) SetRowEx(target);
          }
        }
        if (GetRowEx() != target) {
          const Integer now = GetRowEx();
          // The search ran off the grid, so half the remaining distance is tried, a tie going to
          // the even number by default: row 7 and target 10 give 1.5, rounded to 2, so row 9.
          SetRowEx(now + Integer(std::nearbyint((target - now) / 2.0)));
          const Integer top = GetTopRowEx();
          if (!down && top > fixedRows)
            SetTopRowEx(top - 1);
          else if (down && top + GetVisibleRowCount() < GetRowCount())
            SetTopRowEx(top + 1);
        }
      }
    }
    if (GetOptions().Contains(goRowSelect) && FNavigation->KeepHorizScroll) SetLeftCol(left);
    ResetUpdate();
  }
  bool handled = false;
  // As defined below it sets handled, so the event block runs and the wheel message stops at this
  // class.
  DirectWheelChange(delta, handled);
  if (handled) {
    Message.Result = 1;
    TShiftState shift;
    TPoint mousePos;
    if (FMouseActions->DisjunctRowSelect) {
      shift = KeyboardStateToShiftState();
      mousePos = screenPt;
    }
    bool eventHandled = false;
    if (down && OnMouseWheelDown) OnMouseWheelDown(this, shift, mousePos, eventHandled);
    if (!down && OnMouseWheelUp) OnMouseWheelUp(this, shift, mousePos, eventHandled);
    if (FUseVCLStyles) {
      const Integer before = GetRowEx();
      // The base class has to be called from here, since the true result keeps WndProc from doing
      // it. With a WheelIncrement set, a row move it makes is undone.
      TBaseGrid::WndProc(Message);
      if (FMouseActions->WheelIncrement > 0) SetRowEx(before);
    }
  }
  const TGridRect sel = GetSelectionEx();
  if (!(sel == OldSel)) SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
  if (FSearchFooter->GetVisible() && GetTopRowEx() == GetRowCount() - GetVisibleRowCount()) ScrollToLastRow();
  return handled;
}

// Does one tick of a pan. The tick carries no mouse position, so the pointer is read afresh and
// brought into client coordinates, the ones wheelpanpos uses.
void TZorOdudazEviv::WheelPanStep(const TGridRect& OldSel) {
  POINT p{};
  GetCursorPos(&p);
  ::ScreenToClient(GetHandle(), &p);
  Integer h = p.x < wheelpanpos.X - kDeadZone ? -1 : p.x > wheelpanpos.X + kDeadZone ? 1 : 0;
  Integer v = p.y < wheelpanpos.Y - kDeadZone ? -1 : p.y > wheelpanpos.Y + kDeadZone ? 1 : 0;
  if (IntelliPan == ipHorizontal) v = 0;
  if (IntelliPan == ipVertical) h = 0;
  const Integer cursor = PanCursor(v, h);

  const Integer lastRow = GetRowCount() - FFixedFooters - 1, lastCol = GetColCount() - FFixedRightCols - 1;
  if (GetRowEx() > lastRow) SetRowEx(lastRow);
  if (GetRowEx() < GetFixedRows()) SetRowEx(GetFixedRows());
  if (GetColEx() > lastCol) SetColEx(lastCol);
  if (GetColEx() < GetFixedCols()) SetColEx(GetFixedCols());

  // One step towards the mouse while the target stays within [lo, hi]; the
  // indicator is erased first where the step scrolls it away.
  auto step = [&](Integer dir, Integer pos, Integer lo, Integer hi, bool erase, auto set) {
    if (dir == 0 || pos + dir < lo || pos + dir > hi) return;
    if (erase) EraseIntelliFocusPoint();
    set(pos + dir);
  };
  const Integer left = GetLeftCol(), top = GetTopRowEx();
  if (FMouseActions->WheelAction == waMoveSelection) {
    const Integer col = GetColEx() + h, row = GetRowEx() + v;
    const bool colAway = col < left || col >= left + GetVisibleColCount();
    const bool rowAway = row < top || row >= top + GetVisibleRowCount();
    step(h, GetColEx(), GetFixedCols(), lastCol, colAway, [&](Integer c) { SetColEx(c); });
    step(v, GetRowEx(), GetFixedRows(), lastRow, rowAway, [&](Integer r) { SetRowEx(r); });
  } else {
    // The upper limit is the first column of the last full view: 30 columns with 10 visible give
    // 20.
    step(h, left, GetFixedCols(), GetColCount() - GetVisibleColCount(), true, [&](Integer c) { SetLeftCol(c); });
    step(v, top, GetFixedRows(), GetRowCount() - GetVisibleRowCount(), true, [&](Integer r) { SetTopRowEx(r); });
  }
  ::SetCursor(cursor == 8000 ? FICursor : LoadPanCursor(cursor));
  FPanCursor = cursor;
  DrawIntelliFocusPoint();
  const TGridRect sel = GetSelectionEx();
  if (!(sel == OldSel)) SelectionChanged(sel.Left, sel.Top, sel.Right, sel.Bottom);
}

void TZorOdudazEviv::DrawIntelliFocusPoint() {
  const wchar_t* name = PanIndicator(IntelliPan);
  if (!name || !HandleAllocated()) return;
  HDC screen = GetDC(GetHandle());
  HBITMAP bmp = LoadBitmapW(GetModuleHandleW(nullptr), name);
  if (!bmp) bmp = BuiltInIndicator(screen, IntelliPan);
  BITMAP info{};
  GetObjectW(bmp, sizeof(info), &info);
  HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
  // Despite its name this holds the finished picture: white, then the pixels that differ from the
  // key colour.
  HBITMAP mask = CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight);
  HGDIOBJ oldSrc = SelectObject(src, bmp), oldDst = SelectObject(dst, mask);
  // The indicator's background (its top-left colour) shows as white.
  const COLORREF key = GetPixel(src, 0, 0);
  RECT all{0, 0, info.bmWidth, info.bmHeight};
  FillRect(dst, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) {
      const COLORREF c = GetPixel(src, x, y);
      if (c != key) SetPixel(dst, x, y, c);
    }
  BitBlt(screen, wheelpanpos.X, wheelpanpos.Y, info.bmWidth, info.bmHeight, dst, 0, 0, SRCCOPY);
  SelectObject(src, oldSrc);
  SelectObject(dst, oldDst);
  DeleteDC(src);
  DeleteDC(dst);
  DeleteObject(mask);
  DeleteObject(bmp);
  ReleaseDC(GetHandle(), screen);
}

void TZorOdudazEviv::EraseIntelliFocusPoint() {
  if (!HandleAllocated()) return;
  // 32 by 32 covers the 26 pixel built-in indicator. InvalidateRect only marks the area, so the
  // cells below come back with the next paint.
  RECT r{wheelpanpos.X, wheelpanpos.Y, wheelpanpos.X + 32, wheelpanpos.Y + 32};
  InvalidateRect(GetHandle(), &r, FALSE);
}

// Adds x pixels to column widths and row heights. FZoomFactor is the running sum, kept within -20
// to 20: at 19 a step of 3 would give 22 and is refused whole, not cut to 1.
void TZorOdudazEviv::Zoom(Integer x) {
  const Integer n = FZoomFactor + x;
  if (n > 20 || n < -20) return;
  FScrollLock = true;
  FZoomFactor = n;
  BeginUpdate();
  // Zero stays zero, so a collapsed column does not reappear, and a size that would drop to zero
  // or less is left alone: width 2 with x = -3 stays 2.
  for (Integer c = 0; c < GetColCount(); ++c)
    if (GetColWidths(c) > 0 && GetColWidths(c) + x > 0) SetColWidths(c, GetColWidths(c) + x);
  for (Integer r = 0; r < GetRowCount(); ++r)
    if (GetRowHeights(r) > 0 && GetRowHeights(r) + x > 0) SetRowHeights(r, GetRowHeights(r) + x);
  // Released before EndUpdate, so that whatever EndUpdate sets off runs without the lock.
  FScrollLock = false;
  EndUpdate();
  if (FScrollProportional && FScrollType != ssMetro) {
    UpdateVScroller();
    UpdateHScroller();
  }
}

void TZorOdudazEviv::DoIntelliZoom() {
  if (OnIntelliZoom) OnIntelliZoom(this);
}

void TZorOdudazEviv::DirectWheelChange(Integer, bool& Handled) { Handled = true; }

// Reached only where the class library's own wheel handling runs.
bool TZorOdudazEviv::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  return DefaultWheelStep(true, Shift, MousePos);
}

bool TZorOdudazEviv::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  return DefaultWheelStep(false, Shift, MousePos);
}

bool TZorOdudazEviv::DefaultWheelStep(bool Down, TShiftState Shift, const TPoint& MousePos) {
  // While the filter list is open the wheel belongs to it.
  if (FilterListVisible()) return false;
  // The base class would move the current row, so it is not called for plain scrolling or a
  // disabled wheel. The handlers alone decide the result, which is false without one.
  if (FMouseActions->WheelAction == waScroll || !EnableWheel) {
    bool result = false;
    if (Down && OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, result);
    if (!Down && OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, result);
    return result;
  }
  auto base = [&] {
    return Down ? TBaseGrid::DoMouseWheelDown(Shift, MousePos) : TBaseGrid::DoMouseWheelUp(Shift, MousePos);
  };
  // DirectEdit is off while the base class moves the row and is put back on both ways out, also
  // when a handler raises.
  const bool direct = FMouseActions->DirectEdit;
  FMouseActions->DirectEdit = false;
  bool result = true;
  try {
    if (GetOptions().Contains(goRowSelect) && FNavigation->KeepHorizScroll) {
      StartUpdate();
      const Integer left = GetLeftCol();
      result = base();
      SetLeftCol(left);
      ResetUpdate();
    } else {
      const bool editing = EditMode;
      const Integer col = GetColEx(), row = GetRowEx();
      // An upward step is skipped when the current cell lies beyond the grid's counts; result then
      // stays true.
      if (Down || (GetRowEx() < GetRowCount() && GetColEx() < GetColCount())) result = base();
      // The keys come back to the grid once the edit ended; a refused value
      // keeps its editor (and the keys) for correcting, and the cell.
      const bool refused = EditMode && GetColEx() == col && GetRowEx() == row;
      if (editing && !refused && CanFocus()) SetFocus();
    }
  } catch (...) {
    FMouseActions->DirectEdit = direct;
    throw;
  }
  FMouseActions->DirectEdit = direct;
  return result;
}
