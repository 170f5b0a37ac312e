// Scrolling and sizing: scroll messages with the scroll-position hint, the
// in-cell scroll bar, scroll bars kept by the grid (always shown, proportional
// thumbs), drag and stepped scrolling, column stretching, size-change
// notifications and the permission events for sizing.
#include <algorithm>
#include <cmath>

#include "grid/model/GridIOSettings.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

namespace {
// Scroll positions run from 0 to 127 however many rows or columns there are. They become a line
// index by pos * scrollable / 127 + fixed, so changing this scale changes the result of the
// conversions below.
constexpr Integer kScale = 127;

// A bar value other than SB_VERT is taken as the horizontal bar, so callers must pass SB_VERT or
// SB_HORZ and not SB_BOTH.
bool BarAllowed(TScrollStyle s, int bar) {
  return s == ssBoth || (bar == SB_VERT ? s == ssVertical : s == ssHorizontal);
}

bool AlwaysShown(TScrollBarAlways a, int bar) {
  return a == saBoth || (bar == SB_VERT ? a == saVert : a == saHorz);
}

// Rounds to the nearest integer, halves to even.
Integer RoundEven(double v) { return Integer(std::nearbyint(v)); }
}  // namespace

// ---- scroll messages ------------------------------------------------------------------------

UnicodeString TZorOdudazEviv::ScrollHintText(bool Horizontal, Integer Pos, Integer& Target) {
  const Integer count = Horizontal ? GetColCountEx() : GetRowCountEx();
  const Integer visible = Horizontal ? GetVisibleColCount() : GetVisibleRowCount();
  const Integer fixed = Horizontal ? TStringGrid::GetFixedCols() : TStringGrid::GetFixedRows();
  // The scrollable range is what remains after the visible and the fixed lines. With 50 rows, 9
  // visible and 1 fixed, position 127 gives 40 + 1 = 41, the first row of the last full page, and
  // position 0 gives row 1.
  Target = MulDiv(Pos, count - visible - fixed, kScale) + fixed;
  UnicodeString text = (Horizontal ? L"Col : " : L"Row : ") + IntToStr(Target);
  // The column number travels in the row parameter for the horizontal bar.
  if (OnScrollHint) OnScrollHint(this, Target, text);
  return text;
}

// Going back to shNone keeps an existing window. ScrollHintStep then finds no axis covered and
// leaves it unused.
void TZorOdudazEviv::SetScrollHints(TScrollHintType Value) {
  FScrollHints = Value;
  // The window that shows them is made with the grid's window; hints asked
  // for later get theirs now.
  if (Value != shNone && !FScrollHintWnd && HandleAllocated() && GetParent() && !FDesignTime)
    CreateScrollHintWindow();
}

void TZorOdudazEviv::ScrollHintStep(bool Horizontal, TWMScroll& Message) {
  // A setting for one axis covers the messages of that axis alone, so a grid set to shVertical
  // shows no hint while its columns scroll.
  const bool covers = FScrollHints == shBoth || FScrollHints == (Horizontal ? shHorizontal : shVertical);
  if (!FScrollHintWnd || !covers) return;
  if (Message.ScrollCode() == SB_ENDSCROLL) ReleaseScrollHint();
  // Only a thumb being dragged shows the hint. Arrow and page clicks send other codes and pass
  // through here without effect.
  if (Message.ScrollCode() == SB_THUMBTRACK) {
    Integer target = 0;
    const UnicodeString text = ScrollHintText(Horizontal, Message.Pos(), target);
    // Beside the pointer, which is on the thumb being dragged.
    POINT at{};
    ::GetCursorPos(&at);
    ShowScrollHint(text, 100, TPoint(at.x + 10, at.y));
  }
}

void TZorOdudazEviv::WMHScroll(TWMScroll& Message) {
  const Integer code = Message.ScrollCode();
  ScrollHintStep(true, Message);
  // An editor that is kept open would stay at its old place while the cells move under it, so it
  // goes before the scrolling starts.
  if (FNavigation->AlwaysEdit && EditMode) HideInplaceEdit();
  Integer pos = Message.Pos();
  // On a flat grid the thumb covers part of the 128 units, so the raw position ends short of 127
  // and is stretched back to the full scale. With 40 columns and 10 visible, r is 32, and the raw
  // position 96 becomes 96 * 127 / 96 = 127.
  if (code == SB_THUMBPOSITION && FIsFlat && GetColCountEx() > 0) {
    const Integer r = RoundEven(GetVisibleColCount() * 128.0 / GetColCountEx());
    // When all columns are visible r is 128, and the divisor would be zero.
    if (r != 128) pos = RoundEven(pos * 127.0 / (128 - r));
  }
  // This is the same conversion as in ScrollHintText, but with the position corrected for the flat
  // bar.
  const Integer n =
      MulDiv(pos, GetColCountEx() - GetVisibleColCount() - TStringGrid::GetFixedCols(), kScale) + TStringGrid::GetFixedCols();
  // With FScrollSynch the columns follow the thumb during the drag. Otherwise they wait for the
  // handling in the base class.
  if (code == SB_THUMBTRACK && FScrollSynch) SetLeftCol(n);
  if (TStringGrid::GetFixedCols() == 0 && GetColEx() <= n) HideInplaceEdit();
  TBaseGrid::WMHScroll(Message);
  // The full repaint waits for the end of the scroll, so the steps in between don't pay for it.
  if (code == SB_ENDSCROLL && ((GetBiDiMode() == bdRightToLeft && GetMergeCount() > 0) || GetColCountEx() == 1))
    Invalidate();
  // A check cell takes no text editor, so one that is open after the base class has scrolled is
  // closed. The test wants the real column, not the shown one.
  if (IsCheckCell(GetRealCol(), GetRowEx())) HideEditor();
  UpdateFooter();
}

// Computes the new position of the in-cell bar without touching the bar. A line step is 10 units
// and a page step 100, so a line down from 95 with a maximum of 100 gives 105 and is cut to 100.
Integer TZorOdudazEviv::InCellScrollPosition(Integer Code, Integer Pos, Integer Position, Integer Min, Integer Max) {
  switch (Code) {
    case SB_LINEUP: Position -= 10; break;
    case SB_LINEDOWN: Position += 10; break;
    case SB_PAGEUP: Position -= 100; break;
    case SB_PAGEDOWN: Position += 100; break;
    case SB_THUMBTRACK: Position = Pos; break;
    // Other codes, SB_ENDSCROLL among them, keep the position, and WMVScroll then sees no change
    // and raises no event.
    default: break;
  }
  // std::clamp is undefined when the upper limit lies below the lower one. The inner max prevents
  // that for an empty range: Min 0 and Max -1 give 0.
  return std::clamp(Position, Min, std::max(Min, Max));
}

void TZorOdudazEviv::WMVScroll(TWMScroll& Message) {
  // In the designer the message goes straight to the base class, with no hints, in-cell bar or
  // editor handling.
  if (IsDesigning()) {
    TBaseGrid::WMVScroll(Message);
    return;
  }
  const Integer code = Message.ScrollCode();
  FLastScrollCode = code;
  // Messages of the in-cell bar, a child control, arrive here together with those of the grid's
  // own bar. The handle in the message tells them apart, and the bar's own handle is asked for
  // only once it exists.
  if (FScrollBar && Message.ScrollBar() && FScrollBar->HandleAllocated() &&
      Message.ScrollBar() == FScrollBar->GetHandle()) {
    // The old position must be read before the bar is set, since the comparison below decides
    // whether the cell is updated.
    const Integer old = FScrollBar->GetPosition();
    FScrollBar->SetPosition(
        InCellScrollPosition(code, Message.Pos(), old, FScrollBar->GetMin(), FScrollBar->GetMax()));
    // The bar stops at its last page; the cell keeps the place the bar shows.
    const Integer now = FScrollBar->GetPosition();
    if (now != old) {
      Message.Result = 1;
      // The cell keeps the position: its text is painted scrolled, and the
      // bar comes back there when the mouse returns. The bar's cell is a
      // shown column; the cell's graphic sits at its real column.
      SetScrollPosition(RemapCol(FScrollCol), FScrollRow, now);
      // The event gets the shown column, while the position above is stored under the real one.
      DoCellScroll(FScrollCol, FScrollRow, now, FScrollBar->GetMin(), FScrollBar->GetMax());
    }
    // The return holds for an unchanged position too. Otherwise the base class would take the
    // bar's message as its own and scroll the rows.
    return;
  }
  ScrollHintStep(false, Message);
  if (FNavigation->AlwaysEdit && EditMode) HideInplaceEdit();
  // Rows follow the thumb while it is dragged, through the same 127 scale as the columns in
  // WMHScroll.
  if (code == SB_THUMBTRACK && FScrollSynch) {
    const Integer n = MulDiv(Message.Pos(), GetRowCountEx() - GetVisibleRowCount() - TStringGrid::GetFixedRows(),
                             kScale) +
                      TStringGrid::GetFixedRows();
    SetTopRowEx(n);
  }
  TBaseGrid::WMVScroll(Message);
  if (IsCheckCell(GetRealCol(), GetRowEx())) HideEditor();
}

// The base class fills in the answer first, and the two options then add or remove flags in it.
// The reverse order would lose the changes.
void TZorOdudazEviv::WMGetDlgCode(TWMGetDlgCode& Message) {
  TBaseGrid::WMGetDlgCode(Message);
  // Without editing, typed characters would not be asked for, so the grid claims them here. The
  // same holds for jumping to a cell by typing in a sorted grid.
  if (FNavigation->AutoGotoWhenSorted || !GetOptions().Contains(goEditing)) Message.Result |= DLGC_WANTCHARS;
  // The high bit of the key state means the key is down. With Ctrl held the grid gives up Tab, so
  // that Ctrl+Tab can leave a grid that uses Tab for its cells.
  if (GetOptions().Contains(goTabs) && (KeyState(VK_CONTROL) & 0x8000)) Message.Result &= ~LRESULT(DLGC_WANTTAB);
}

// ---- the grid's own scroll bars ----------------------------------------------------------------

void TZorOdudazEviv::AdjustScrollBar(int ABar, bool ANeeded) {
  const bool always = AlwaysShown(FScrollBarAlways, ABar);
  // With neither feature active for this bar, the base class keeps full control of it.
  if (!always && !FScrollProportional) {
    TBaseGrid::AdjustScrollBar(ABar, ANeeded);
    return;
  }
  HWND h = GetHandle();
  // The bars are set here, past what the platform grid keeps of them.
  ForgetScrollBars();
  // An unneeded bar is hidden only if it isn't kept on show. The range goes to 0..0 first, so no
  // old range stays behind.
  if (!ANeeded && !always) {
    ::SetScrollRange(h, ABar, 0, 0, FALSE);
    ::ShowScrollBar(h, ABar, FALSE);
    return;
  }
  // The highest position stays 127 (page = max - 126), so that positions
  // keep the platform's scale; a proportional thumb widens the page.
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMax = kScale;
  // Windows takes max - page + 1 as the highest position: 127 - 1 + 1 = 127.
  si.nPage = 1;
  // A bar that is shown but not needed gets the range 0..0 and is disabled below, so it is visible
  // but can't be moved.
  if (!ANeeded) si.nMax = 0;
  ::SetScrollInfo(h, ABar, &si, FALSE);
  ::ShowScrollBar(h, ABar, TRUE);
  ::EnableScrollBar(h, ABar, ANeeded ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  // The plain range is set before this, because the two methods return early in several cases,
  // such as ssMetro or FScrollLock. The bar then keeps a usable page of 1.
  if (ANeeded && FScrollProportional) {
    if (ABar == SB_VERT)
      UpdateVScroller();
    else
      UpdateHScroller();
  }
}

void TZorOdudazEviv::UpdateScrollBars(bool Refresh) {
  if (!HandleAllocated()) return;
  HWND h = GetHandle();
  // An axis fits when its visible and fixed lines together reach the count. With 1 fixed and 9
  // visible rows, a grid of 10 rows fits and one of 11 does not.
  const bool allRows = GetVisibleRowCount() + TStringGrid::GetFixedRows() >= GetRowCountEx();
  const bool allCols = GetVisibleColCount() + TStringGrid::GetFixedCols() >= GetColCountEx();
  const TScrollStyle bars = GetScrollBars();
  if (FScrollBarAlways != saNone) {
    // Only an axis that fits is shown or hidden here, by the setting. With saVert, a horizontal
    // bar that isn't needed is hidden while the vertical one stays, disabled.
    if (allRows && BarAllowed(bars, SB_VERT)) ::ShowScrollBar(h, SB_VERT, AlwaysShown(FScrollBarAlways, SB_VERT));
    if (allCols && BarAllowed(bars, SB_HORZ)) ::ShowScrollBar(h, SB_HORZ, AlwaysShown(FScrollBarAlways, SB_HORZ));
    ::EnableScrollBar(h, SB_VERT, allRows ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    ::EnableScrollBar(h, SB_HORZ, allCols ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
  } else if (Refresh) {
    // A bar hidden already is left alone: the call costs a round trip to
    // the window system for nothing.
    const LONG style = ScrollBarStyle();
    if (allRows && (style & WS_VSCROLL)) ::ShowScrollBar(h, SB_VERT, FALSE);
    if (allCols && (style & WS_HSCROLL)) ::ShowScrollBar(h, SB_HORZ, FALSE);
  }
}

namespace {
// The extents of one axis for the proportional thumbs: the fixed lines (F),
// the scrollable lines (D) and the scrollable lines before the first shown
// one (H), each line counted with its grid line.
struct TAxisExtent {
  // The sums are doubles because they go into ratios below, where integer division would cut the
  // fraction off.
  double F = 0, D = 0, H = 0;
};

// SizeOf returns the width or height of a line by its index, so one function serves both axes. It
// visits all the lines, so its cost grows with the count.
template <class SizeOf>
TAxisExtent AxisExtent(Integer gridLine, Integer fixed, Integer count, Integer first, SizeOf size) {
  TAxisExtent e;
  e.F = e.D = e.H = gridLine;
  for (Integer i = 0; i < fixed; ++i) e.F += gridLine + size(i);
  for (Integer i = fixed; i < count; ++i) {
    e.D += gridLine + size(i);
    if (i < first) e.H += gridLine + size(i);
  }
  return e;
}
}  // namespace

// Makes the thumb as long as the share e of the scrollable width that is in view, while the
// highest position stays 127. For e = 0.5, nMax is 127.5 / 0.5 = 255 and the page 255 - 126 = 129,
// about half of 256, and 255 - 129 + 1 is 127 again.
void TZorOdudazEviv::UpdateHScroller() {
  if (!FScrollProportional || FScrollType == ssMetro || FScrollLock || IsLoading() || IsDesigning()) return;
  if (!BarAllowed(GetScrollBars(), SB_HORZ) || !HandleAllocated()) return;
  if (FSearchFooter->GetVisible()) UpdateSearchPanel();
  const bool allRows = GetVisibleRowCount() + TStringGrid::GetFixedRows() >= GetRowCountEx();
  // The vertical bar takes its width from the view when not all rows fit.
  const double W = GetWidth() - (allRows ? 0 : GetSystemMetrics(SM_CXVSCROLL));
  const TAxisExtent x = AxisExtent(GetGridLineWidth(), TStringGrid::GetFixedCols(), GetColCountEx(), GetLeftCol(),
                                   [this](Integer c) { return GetColWidths(c); });
  // D is the divisor below and is zero when there are no scrollable columns and no grid line.
  if (x.D <= 0) return;
  const double e = (W - x.F) / x.D;
  // Near 1 the divisor 1 - e runs to zero, and at 1 or more all columns fit and need no thumb.
  if (e >= 0.99999 || x.F + x.D < W) return;
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  // The present position is read first, as the fallback for the case below where none can be
  // computed.
  si.fMask = SIF_POS;
  ::GetScrollInfo(GetHandle(), SB_HORZ, &si);
  const Integer nMax = Integer(std::trunc((e + kScale) / (1 - e)));
  const Integer nPage = nMax - (kScale - 1);
  // The hidden extent maps to 128 units: D = 1000, W = 600 and H = 200 give 200 / 400 * 128 = 64.
  // Windows cuts larger values to the highest position. If D alone would fit in W, the divisor is
  // not positive and the bar keeps its position.
  const Integer nPos = W < x.D ? Integer(std::trunc(x.H / (x.D - W) * 128)) : si.nPos;
  // Beyond 4000 page units a thumb says nothing: the previous one stays.
  if (nPage >= 4000) return;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = nMax;
  // When the fixed columns are wider than the view, e is negative and the page would fall below 1.
  si.nPage = UINT(std::max(nPage, 1));
  si.nPos = nPos;
  ForgetScrollBars();
  ::SetScrollInfo(GetHandle(), SB_HORZ, &si, TRUE);
}

// Does for rows what UpdateHScroller does for columns, with the same formulas. It has no upper
// limit for the page, and it doesn't read the present position back.
void TZorOdudazEviv::UpdateVScroller() {
  if (!FScrollProportional || FScrollType == ssMetro || FScrollLock || IsLoading() || IsDesigning()) return;
  if (!BarAllowed(GetScrollBars(), SB_VERT) || !HandleAllocated()) return;
  // When all rows fit there is no thumb to size, and the bar stays as AdjustScrollBar or
  // UpdateScrollBars left it.
  if (GetVisibleRowCount() + TStringGrid::GetFixedRows() >= GetRowCountEx()) return;
  const double W = GetHeight() - (GetVisibleColCount() < GetColCountEx() ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  const TAxisExtent y = AxisExtent(GetGridLineWidth(), TStringGrid::GetFixedRows(), GetRowCountEx(), GetTopRowEx(),
                                   [this](Integer r) { return GetRowHeights(r); });
  if (y.D <= 0) return;
  const double e = (W - y.F) / y.D;
  if (e >= 0.9999) return;
  const Integer nMax = Integer(std::trunc((e + kScale) / (1 - e)));
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = nMax;
  si.nPage = UINT(std::max(nMax - (kScale - 1), 1));
  // Where the scrollable rows alone would fit, the thumb goes to the last position, 127, instead
  // of dividing by zero or less.
  si.nPos = W < y.D ? Integer(std::trunc(y.H / (y.D - W) * 128)) : kScale;
  ForgetScrollBars();
  ::SetScrollInfo(GetHandle(), SB_VERT, &si, TRUE);
}

void TZorOdudazEviv::SetScrollProportional(bool Value) {
  if (FScrollProportional == Value) return;
  FScrollProportional = Value;
  // Only switching off needs the cleanup, and without a window there are no bars to clean.
  const bool off = !Value && HandleAllocated();
  if (off) {
    // The proportional page would stay on the bars and keep the thumb from
    // the last positions, and with it the last page.
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // The mask names the page alone, so range and position stay as they are.
    si.fMask = SIF_PAGE;
    si.nPage = 0;
    for (int bar : {SB_VERT, SB_HORZ}) ::SetScrollInfo(GetHandle(), bar, &si, FALSE);
    ForgetScrollBars();
  }
  UpdateScrollRange();
  // The thumbs change their size, where the position may stay: draw them.
  if (off) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// The field must change first, because UpdateScrollBars reads it. Its argument is true because,
// after a return to saNone, bars that aren't needed are hidden only on a refresh.
void TZorOdudazEviv::SetScrollBarAlways(TScrollBarAlways Value) {
  if (FScrollBarAlways == Value) return;
  FScrollBarAlways = Value;
  UpdateScrollRange();
  UpdateScrollBars(true);
}

// The bounds are the present ones. Setting them again sends them through SetBounds with the new
// flag in force.
void TZorOdudazEviv::SetIntegralHeight(bool Value) {
  FIntegralHeight = Value;
  SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

// ---- drag scrolling and stepped scrolling ----------------------------------------------------------

namespace {
// Takes the pointer by reference and leaves it null, which is how DragOver knows that no timer is
// running. A null pointer is accepted.
void StopTimer(TTimer*& t) {
  if (!t) return;
  t->SetEnabled(false);
  delete t;
  t = nullptr;
}
}  // namespace

// Works out the direction afresh from the pointer, and the timer does the scrolling, so it goes on
// while the pointer rests in a margin. One direction per axis can be set, so a corner scrolls both
// ways.
void TZorOdudazEviv::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (FDragScrollOptions->Active) {
    const TDragScrollDirections previous = FDragScrollDirection;
    FDragScrollDirection = TDragScrollDirections();
    // A drag that leaves the grid must not keep scrolling it.
    if (State == dsDragLeave) StopTimer(FDragTmr);
    if (State == dsDragEnter || State == dsDragMove) {
      const TDragScrollMargins* m = FDragScrollOptions->GetMargins();
      // The comparisons are strict. In a grid 300 high with a bottom margin of 20, Y = 281 scrolls
      // down and Y = 280 does not. Where the margins overlap, up and left win.
      if (Y < m->TopMargin)
        FDragScrollDirection.Include(dsdUp);
      else if (Y > GetHeight() - m->BottomMargin)
        FDragScrollDirection.Include(dsdDown);
      if (X < m->LeftMargin)
        FDragScrollDirection.Include(dsdLeft);
      else if (X > GetWidth() - m->RightMargin)
        FDragScrollDirection.Include(dsdRight);
      // Back in the middle the timer is dropped, so the next visit to a margin waits for the
      // initial delay again.
      if (FDragScrollDirection.Empty()) {
        StopTimer(FDragTmr);
      } else if (!FDragTmr) {
        FDragTmr = new TTimer(GetParent() ? static_cast<TComponent*>(GetParent()) : this);
        FDragTmr->SetInterval(Cardinal(FDragScrollOptions->GetDelays()->InitialDelay));
        FDragTmr->OnTimer = [this](TObject* s) { DragTimerProc(s); };
        // Enabled last, once interval and handler are in place.
        FDragTmr->SetEnabled(true);
      } else if (!previous.Empty()) {
        // The first tick switches to the repeat delay. A further move in the margin puts the
        // initial delay back.
        FDragTmr->SetInterval(Cardinal(FDragScrollOptions->GetDelays()->InitialDelay));
      }
    }
  } else {
    StopTimer(FDragTmr);
  }
  // Runs with or without drag scrolling, since the base class still has to handle the drag itself.
  TBaseGrid::DragOver(Source, X, Y, State, Accept);
}

void TZorOdudazEviv::DragTimerProc(TObject*) {
  if (!FDragScrollOptions->Active) {
    StopTimer(FDragTmr);
    return;
  }
  // From the first tick on, steps follow at the repeat delay.
  if (FDragTmr) FDragTmr->SetInterval(Cardinal(FDragScrollOptions->GetDelays()->RepeatDelay));
  if (OnDragScroll) {
    bool canScroll = true;
    OnDragScroll(this, GetTopRowEx(), GetLeftCol(), FDragScrollDirection, canScroll);
    // A refusal skips this step only. The timer runs on and asks again at the next tick.
    if (!canScroll) return;
  }
  // The copy holds one tick to one set of directions, whatever the calls below do to the field.
  const TDragScrollDirections dir = FDragScrollDirection;
  // Up stops at the first row after the fixed ones, down once the last row is in view: with 50
  // rows and 10 visible, at top row 40.
  if (dir.Contains(dsdUp) && GetTopRowEx() > TStringGrid::GetFixedRows()) SetTopRowEx(GetTopRowEx() - 1);
  if (dir.Contains(dsdDown) && GetTopRowEx() + GetVisibleRowCount() < GetRowCountEx()) SetTopRowEx(GetTopRowEx() + 1);
  if (dir.Contains(dsdLeft) && GetLeftCol() > TStringGrid::GetFixedCols()) SetLeftCol(GetLeftCol() - 1);
  if (dir.Contains(dsdRight) && GetVisibleColCount() + GetLeftCol() < GetColCountEx()) SetLeftCol(GetLeftCol() + 1);
}

// Takes one step of FScrollDelta lines per tick until FScrollSteps reaches zero. The timer is then
// disabled, not deleted, and can be started again.
void TZorOdudazEviv::ScrollTimerProc(TObject*) {
  if (FScrollSteps == 0) return;
  if (FScrollVert)
    SetTopRowEx(std::max(TStringGrid::GetFixedRows(), GetTopRowEx() + FScrollDelta));
  else
    SetLeftCol(std::max(TStringGrid::GetFixedCols(), GetLeftCol() + FScrollDelta));
  --FScrollSteps;
  FScrollEnd = false;
  if (FScrollTimer) FScrollTimer->SetEnabled(FScrollSteps > 0);
}

// ---- sizes ---------------------------------------------------------------------------------

void TZorOdudazEviv::SizeChanged(Integer OldColCount, Integer OldRowCount) {
  // While loading or shutting down, neither the stretching nor the notification of the base class
  // runs.
  if (!GetParent() || IsLoading() || GetComponentState().Contains(csReading) || Application->GetTerminated()) return;
  if (FColumnSize->GetStretch()) StretchColumn(FColumnSize->StretchColumn, -1);
  TBaseGrid::SizeChanged(OldColCount, OldRowCount);
}

// Both flags are needed: StretchColumn does nothing without Stretch, and without StretchAll it
// changes a single column. They stay set afterwards, so later size changes stretch all columns
// too.
void TZorOdudazEviv::StretchColumns() {
  FColumnSize->SetStretchAll(true);
  FColumnSize->SetStretch(true);
  StretchColumn(FColumnSize->StretchColumn, -1);
}

// Has an effect only while Stretch is on. With StretchAll the width is spread over the columns
// instead.
void TZorOdudazEviv::StretchRightColumn() { StretchColumn(GetColCountEx() - 1, -1); }

// A width of -1 stands for the client width and a column of -1 for the last one. The index is
// checked before the Stretch option, so a wrong one raises even with stretching off.
void TZorOdudazEviv::StretchColumn(Integer ACol, Integer NewWidth) {
  if (IsLoading() || GetComponentState().Contains(csDestroying) || Application->GetTerminated()) return;
  const TRect client = GetClientRect();
  if (NewWidth == -1) NewWidth = client.Right - client.Left;
  const Integer cols = GetColCountEx();
  if (ACol == -1) ACol = cols - 1;
  if (ACol < 0 || ACol >= cols) throw Exception(L"Stretch column index out of range");
  if (cols == 0 || !FColumnSize->GetStretch() || FIsColChanging) return;
  // Setting a width calls ColWidthsChanged, which would stretch again. This flag and ColchgFlg
  // both stop that loop.
  auto changing = SetForScope(FIsColChanging, true);
  ColchgFlg = false;
  // Runs on each way out, exceptions included. It sets the flag to true, not to its former value.
  auto done = ScopeExit([this] { ColchgFlg = true; });
  if (cols == 1) {
    SetColWidths(0, NewWidth);
    return;
  }
  const Integer fixedCols = TStringGrid::GetFixedCols();
  // Fixed columns on both sides keep their widths, and n counts those between them. If there are
  // none, the single column case below applies.
  const Integer n = cols - fixedCols - FFixedRightCols;
  if (FColumnSize->GetStretchAll() && n > 0) {
    Integer room = NewWidth;
    for (Integer c = 0; c < fixedCols; ++c) room -= GetColWidths(c);
    for (Integer c = cols - FFixedRightCols; c < cols; ++c) room -= GetColWidths(c);
    // Fixed columns wider than the grid would leave a negative room. The columns between them then
    // get width 0.
    room = std::max(room, 0);
    const Integer q = room / n;
    Integer rem = room % n;
    // The remainder goes out one pixel at a time from the left, so the widths add up to the room.
    // A room of 103 over 4 columns gives 26, 26, 26 and 25.
    for (Integer c = fixedCols; c < cols - FFixedRightCols; ++c) SetColWidths(c, q + (rem-- > 0 ? 1 : 0));
    return;
  }
  Integer others = 0;
  for (Integer c = 0; c < cols; ++c)
    if (c != ACol) others += GetColWidths(c);
  // The column takes what the others leave: 500 less 420 gives 80. With nothing left it gets the
  // default width, but only while the grid isn't scrolled sideways.
  if (client.Right > others)
    SetColWidths(ACol, NewWidth - others);
  else if (GetLeftCol() == fixedCols)
    SetColWidths(ACol, GetDefaultColWidth());
}

namespace {
// An open editor control stays on the current cell when columns or rows
// before it change size.
void PlaceEditControl(TZorOdudazEviv* G) {
  if (!G->EditMode || !G->EditCtrl) return;
  const TRect r = G->CellRect(G->GetColEx(), G->GetRowEx());
  G->EditCtrl->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
}  // namespace

// Runs for widths set by code and by the user. ColSized marks the end of a sizing by the user, and
// only then are the other columns scaled and the end event raised.
void TZorOdudazEviv::ColWidthsChanged() {
  if (ColchgFlg && HandleAllocated() && FColumnSize->GetStretch()) StretchColumn(FColumnSize->StretchColumn, -1);
  TBaseGrid::ColWidthsChanged();
  ColSizeFlg = true;
  if (ColSized && FMouseActions->AllColumnSize && Colclickedsize > 0 && Colclicked >= 0) {
    // A column dragged from 100 to 150 gives 1.5, so one of 40 becomes 60.
    const double ratio = double(GetColWidths(Colclicked)) / Colclickedsize;
    // The widths set below come back into this method. With ColSized off, those calls skip the
    // sizing steps, and the flag is back on in time for the next block.
    auto sized = SetForScope(ColSized, false);
    for (Integer c = TStringGrid::GetFixedCols(); c < GetColCountEx(); ++c)
      if (c != Colclicked) SetColWidths(c, RoundEven(GetColWidths(c) * ratio));
  }
  if (ColSized && Colclicked >= 0 && Colclicked < GetColCountEx()) {
    if (OnEndColumnSize) OnEndColumnSize(this, Colclicked);
    // UpdateColSize may change w. The width is set again only if it did, which saves a further
    // round through this method.
    const Integer before = GetColWidths(Colclicked);
    Integer w = before;
    UpdateColSize(Colclicked, w);
    if (w != before) {
      auto sized = SetForScope(ColSized, false);
      SetColWidths(Colclicked, w);
    }
    Colclicked = Rowclicked = -1;
  }
  PlaceEditControl(this);
  // Cleared after the sizing steps, so that the next width set by code isn't taken for one by the
  // user.
  ColSized = false;
  if (IsCheckCell(GetRealCol(), GetRowEx())) HideEditor();
  UpdateFooter();
  CellControlsUpdate(false);
  // A new width can bring or remove the horizontal bar, and UpdateVScroller takes the height of
  // that bar off the view.
  if (FColumnSize->GetStretch() && FScrollProportional && FScrollType != ssMetro) UpdateVScroller();
}

void TZorOdudazEviv::RowHeightsChanged() {
  TBaseGrid::RowHeightsChanged();
  // A row sized to 0 gives no ratio.
  if (RowSized && FMouseActions->AllRowSize && Rowclickedsize > 0 && Rowclicked >= 0 && Rowclicked < GetRowCountEx()) {
    const double ratio = double(GetRowHeights(Rowclicked)) / Rowclickedsize;
    // As for columns, the nested calls must not take these heights for a new sizing by the user.
    auto sized = SetForScope(RowSized, false);
    auto lock = UpdateLockScope();
    const Integer fixedRows = TStringGrid::GetFixedRows();
    // The heights of the fixed rows are kept aside and put back after the default height has
    // changed, so they come through unscaled.
    std::vector<Integer> fixedHeights;
    for (Integer r = 0; r < fixedRows; ++r) fixedHeights.push_back(GetRowHeights(r));
    for (Integer r = fixedRows; r < GetRowCountEx(); ++r)
      if (r != Rowclicked) SetRowHeights(r, RoundEven(GetRowHeights(r) * ratio));
    // The first scrollable row, scaled by now, gives the new default. A grid of fixed rows only
    // keeps its old one.
    if (fixedRows < GetRowCountEx()) SetDefRowHeightEx(GetRowHeights(fixedRows));
    for (Integer r = 0; r < fixedRows; ++r) SetRowHeights(r, fixedHeights[size_t(r)]);
  }
  if (RowSized) {
    // The handler needs the row index, so it is called before the reset.
    if (OnEndRowSize) OnEndRowSize(this, Rowclicked);
    Colclicked = Rowclicked = -1;
  }
  PlaceEditControl(this);
  RowSized = false;
  if (IsCheckCell(GetRealCol(), GetRowEx())) HideEditor();
  CellControlsUpdate(false);
}

// The base class decides on the sizing state first. The two events can then only forbid it by
// putting the state back to gsNormal.
void TZorOdudazEviv::CalcSizingState(Integer X, Integer Y, TGridState& State, Integer& Index, Integer& SizingPos,
                                     Integer& SizingOfs, TGridDrawInfo& FixedInfo) {
  TBaseGrid::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs, FixedInfo);
  // A border is gripped from either side, and the column sized is the one on its left. Looking 6
  // pixels back finds it: with the border at 100 and the pointer at 102, the cell at 96 is asked
  // for.
  Integer c = -1, r = -1;
  MouseToCell(X - 6, Y, c, r);
  // Column borders count in the fixed rows only. The event comes for pointer positions there even
  // if the base class found no border.
  if (r >= 0 && r < TStringGrid::GetFixedRows() && c >= 0 && OnColumnSize) {
    bool allow = true;
    OnColumnSize(this, c, allow);
    if (!allow) State = gsNormal;
  }
  // The same for rows, looking 6 pixels up and counting in the fixed columns only.
  MouseToCell(X, Y - 6, c, r);
  if (c >= 0 && c < TStringGrid::GetFixedCols() && r >= 0 && OnRowSize) {
    bool allow = true;
    OnRowSize(this, r, allow);
    if (!allow) State = gsNormal;
  }
}

// A hook for descendants; the grid itself does nothing.
void TZorOdudazEviv::ScrollToLastRow() {}
