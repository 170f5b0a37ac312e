/*
 * Implements the two-column parameter table as a window of its own, with a header row, a current
 * cell, and an edit box and drop-down list as child editors. Texts are kept in FCells with row 0
 * as the header, colours in a map by column and row; painting, hit testing and editor placement
 * share the geometry of CellRect and FTopRow. WndProc turns input into MoveTo, ScrollTo and
 * ShowEditor. ShowEditor copies a cell into an editor, EndEdit validates and stores the result,
 * and CancelEdit drops it. EditorProc handles the editors' keys and focus, and posts a message to
 * the table when an edit should end by loss of focus.
 */
#include "app/ParamGridWin.h"

#include <algorithm>

namespace {

const wchar_t* const kClassName = L"TPTParamGrid";
// Posted to the table itself, so an edit ends after the focus change or list selection that caused
// it has run its course.
constexpr UINT WM_PT_ENDEDIT = WM_APP + 41;
constexpr UINT_PTR kBalloonTimer = 7;

// A value with any bit in its top byte names a system colour by its low byte: 0xFF00000F gives
// GetSysColor(15). Other values are already plain colours.
COLORREF ToRGB(int32_t c) {
  if (static_cast<uint32_t>(c) & 0xFF000000u) return GetSysColor(c & 0xFF);
  return static_cast<COLORREF>(c);
}

void FillGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to) {
  // GradientFill takes 16-bit channels, so each 8-bit channel moves to the high byte: 0xFC becomes
  // 0xFC00.
  TRIVERTEX v[2] = {{r.left, r.top, static_cast<COLOR16>(GetRValue(from) << 8), static_cast<COLOR16>(GetGValue(from) << 8),
                     static_cast<COLOR16>(GetBValue(from) << 8), 0},
                    {r.right, r.bottom, static_cast<COLOR16>(GetRValue(to) << 8), static_cast<COLOR16>(GetGValue(to) << 8),
                     static_cast<COLOR16>(GetBValue(to) << 8), 0}};
  GRADIENT_RECT g{0, 1};
  // If the gradient cannot be drawn, the cell is filled with its end colour.
  if (!GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V)) {
    HBRUSH b = CreateSolidBrush(to);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
}

}  // namespace

TParamGridWin::TParamGridWin(HWND Parent, int Left, int Top, int Width, int Height, HFONT Font, HFONT BoldFont)
    : FFont(Font), FBoldFont(BoldFont) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  // The class is registered once; later tables find it and skip this.
  if (!GetClassInfoExW(inst, kClassName, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WndProcStatic;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
  }
  // The cells must exist before the window does, because messages sent during creation, such as
  // WM_SIZE, already use the row count.
  FCells = {{L"Feature", L"Value"}, {L"", L""}};
  FHandle = CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, Left,
                            Top, Width, Height, Parent, nullptr, inst, this);
  FEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 10, 10, FHandle, nullptr, inst, nullptr);
  FList = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 10, 200, FHandle,
                          nullptr, inst, nullptr);
  for (HWND e : {FEdit, FList}) {
    // The current cell is painted bold, so its editor uses the same font and the text keeps its
    // look.
    SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(FBoldFont), FALSE);
    SetWindowSubclass(e, EditorProc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  FBalloon = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             0, 0, 0, 0, FHandle, nullptr, inst, nullptr);
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  // The balloon is tracked: it appears and moves on command from ShowBalloon, not when the mouse
  // hovers.
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  ti.hwnd = FHandle;
  ti.uId = 1;
  ti.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(FBalloon, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(FBalloon, TTM_SETMAXTIPWIDTH, 0, 300);
  UpdateScroll();
}

TParamGridWin::~TParamGridWin() {
  // The subclass procedure holds a pointer to this object, so it is detached before the windows
  // go.
  if (FEdit) RemoveWindowSubclass(FEdit, EditorProc, 1);
  if (FList) RemoveWindowSubclass(FList, EditorProc, 1);
  if (FBalloon) DestroyWindow(FBalloon);
  if (FHandle && IsWindow(FHandle)) {
    // With the pointer cleared, messages sent during destruction go to the default procedure and
    // no longer reach this object. The child editors are destroyed with the table.
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
}

// ---------------------------------------------------------------------------
// Cells

UnicodeString TParamGridWin::GetCells(int ACol, int ARow) const {
  if (ACol < 0 || ACol > 1 || ARow < 0 || ARow >= GetRowCount()) return UnicodeString();
  return FCells[ARow][ACol];
}

void TParamGridWin::SetCells(int ACol, int ARow, const UnicodeString& Value) {
  if (ACol < 0 || ACol > 1 || ARow < 0 || ARow >= GetRowCount()) return;
  FCells[ARow][ACol] = Value;
  InvalidateCell(ACol, ARow);
}

void TParamGridWin::SetRowCount(int Value) {
  if (Value < 1) Value = 1;
  if (FEditorOpen) CancelEdit();
  FCells.resize(Value, std::vector<UnicodeString>(2));
  // Removes the colours of rows that go away, so a row added later at that index starts plain.
  for (auto it = FColorsTo.begin(); it != FColorsTo.end();)
    it = it->first.second >= Value ? FColorsTo.erase(it) : std::next(it);
  // Cutting 10 rows to 4 moves a current row of 7 to 3. With the header alone FRow stays 1
  // although no such row exists, which is why ShowEditor checks the range.
  if (FRow >= Value) FRow = std::max(1, Value - 1);
  FTopRow = std::clamp(FTopRow, 1, std::max(1, Value - VisibleRows()));
  UpdateScroll();
  InvalidateRect(FHandle, nullptr, FALSE);
}

void TParamGridWin::SetRow(int Value) {
  if (Value < 1 || Value >= GetRowCount()) return;
  MoveTo(FCol, Value);
}

void TParamGridWin::SetCol(int Value) {
  if (Value < 0 || Value > 1) return;
  MoveTo(Value, FRow);
}

void TParamGridWin::SetColorsTo(int ACol, int ARow, int32_t AColor) {
  if (ACol < 0 || ACol > 1 || ARow < 0 || ARow >= GetRowCount()) return;
  FColorsTo[{ACol, ARow}] = AColor;
  InvalidateCell(ACol, ARow);
}

int32_t TParamGridWin::GetColorsTo(int ACol, int ARow) const {
  auto it = FColorsTo.find({ACol, ARow});
  // PaintCell treats this same value as no colour.
  return it == FColorsTo.end() ? 0x1FFFFFFF : it->second;
}

// Makes another cell current. An open edit is dropped, not stored, so a caller that wants the
// typed text kept must call EndEdit first, as the mouse and arrow key paths do.
void TParamGridWin::MoveTo(int c, int r) {
  if (c == FCol && r == FRow) return;
  if (FEditorOpen) CancelEdit();
  // The old cell is invalidated before the position changes and the new one after scrolling, so
  // both are redrawn in the right place.
  InvalidateCell(FCol, FRow);
  FCol = c;
  FRow = r;
  MakeVisible(r);
  InvalidateCell(FCol, FRow);
}

// ---------------------------------------------------------------------------
// Geometry and scrolling

int TParamGridWin::VisibleRows() const {
  RECT rc{};
  GetClientRect(FHandle, &rc);
  // Counts whole rows: 200 pixels with a 22-pixel header and 20-pixel rows give 8. The minimum of
  // 1 keeps paging and scrolling moving in a very low window.
  return std::max<int>(1, (rc.bottom - FHeaderHeight) / FRowHeight);
}

// Client rectangle of a cell. The header stays at the top, and row FTopRow lies directly below it;
// rows above FTopRow get positions that are not on view.
TRect TParamGridWin::CellRect(int ACol, int ARow) const {
  const int left = ACol == 0 ? 0 : FColWidths[0];
  const int top = ARow == 0 ? 0 : FHeaderHeight + (ARow - FTopRow) * FRowHeight;
  return TRect{left, top, left + FColWidths[ACol], top + (ARow == 0 ? FHeaderHeight : FRowHeight)};
}

// Finds the cell at a client position, with r = 0 for the header. Below the last row the result is
// false although c and r have been set, so they count only on true.
bool TParamGridWin::HitTest(int x, int y, int& c, int& r) const {
  if (x < 0 || x >= FColWidths[0] + FColWidths[1] || y < 0) return false;
  c = x < FColWidths[0] ? 0 : 1;
  if (y < FHeaderHeight) {
    r = 0;
    return true;
  }
  r = FTopRow + (y - FHeaderHeight) / FRowHeight;
  return r < GetRowCount();
}

void TParamGridWin::UpdateScroll() {
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  si.nMin = 0;
  // The scroll bar counts data rows from 0: 20 rows with the header give 0 to 18. With 8 rows
  // visible its last position is 11, which is top row 12, the same limit ScrollTo applies.
  si.nMax = std::max(0, GetRowCount() - 2);
  si.nPage = VisibleRows();
  si.nPos = FTopRow - 1;
  SetScrollInfo(FHandle, SB_VERT, &si, TRUE);
}

void TParamGridWin::ScrollTo(int top) {
  // Callers may pass any target: with 20 rows and 8 visible, 25 becomes 12 and -3 becomes 1.
  top = std::clamp(top, 1, std::max(1, GetRowCount() - VisibleRows()));
  if (top == FTopRow) return;
  if (FEditorOpen) EndEdit();
  FTopRow = top;
  UpdateScroll();
  InvalidateRect(FHandle, nullptr, FALSE);
}

void TParamGridWin::MakeVisible(int r) {
  if (r < 1) return;
  // Scrolls no further than needed: with 8 rows visible, row 15 below the view gives top row 8 and
  // so becomes the last whole row.
  if (r < FTopRow) ScrollTo(r);
  else if (r >= FTopRow + VisibleRows()) ScrollTo(r - VisibleRows() + 1);
}

void TParamGridWin::InvalidateCell(int c, int r) {
  if (!FHandle) return;
  // Allows one row beyond the whole ones, as the bottom row may be partly visible.
  if (r > 0 && (r < FTopRow || r >= FTopRow + VisibleRows() + 1)) return;
  const TRect rc = CellRect(c, r);
  RECT w{rc.Left, rc.Top, rc.Right, rc.Bottom};
  InvalidateRect(FHandle, &w, FALSE);
}

// ---------------------------------------------------------------------------
// Painting

void TParamGridWin::PaintCell(HDC dc, int c, int r, const RECT& rc) {
  const bool current = r > 0 && c == FCol && r == FRow;
  if (r == 0) {
    FillGradient(dc, rc, RGB(0xFC, 0xFC, 0xFC), GetSysColor(COLOR_BTNFACE));
    RECT e = rc;
    DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
  } else if (current) {
    HBRUSH b = CreateSolidBrush(ToRGB(ActiveCellColor));
    FillRect(dc, &rc, b);
    DeleteObject(b);
  } else {
    auto it = FColorsTo.find({c, r});
    const COLORREF top = GetSysColor(COLOR_WINDOW);
    // Coloured cells run from the window colour to their own; without a colour both ends are equal
    // and the cell is plain.
    FillGradient(dc, rc, top, it == FColorsTo.end() || it->second == 0x1FFFFFFF ? top : ToRGB(it->second));
  }
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  MoveToEx(dc, rc.left, rc.bottom - 1, nullptr);
  LineTo(dc, rc.right - 1, rc.bottom - 1);
  // LineTo leaves out its end point, so aiming one pixel above the cell still draws its top pixel.
  LineTo(dc, rc.right - 1, rc.top - 1);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  HGDIOBJ oldFont = SelectObject(dc, (r == 0 || current) ? FBoldFont : FFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  RECT t = rc;
  t.left += 4;
  t.right -= 2;
  const UnicodeString& s = FCells[r][c];
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, oldFont);
}

// Draws everything into a bitmap and copies it over in one go, which avoids flicker.
void TParamGridWin::Paint(HDC target) {
  RECT cl{};
  GetClientRect(FHandle, &cl);
  HDC dc = CreateCompatibleDC(target);
  HBITMAP bmp = CreateCompatibleBitmap(target, std::max<LONG>(1, cl.right), std::max<LONG>(1, cl.bottom));
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HBRUSH back = CreateSolidBrush(ToRGB(ParamColors::clMedGray));
  FillRect(dc, &cl, back);
  DeleteObject(back);
  for (int c = 0; c < 2; ++c) {
    const TRect h = CellRect(c, 0);
    PaintCell(dc, c, 0, RECT{h.Left, h.Top, h.Right, h.Bottom});
  }
  for (int r = FTopRow; r < GetRowCount(); ++r) {
    const TRect a = CellRect(0, r);
    // Stops at the first row entirely below the client area; a partly visible one is still
    // painted.
    if (a.Top >= cl.bottom) break;
    for (int c = 0; c < 2; ++c) {
      const TRect x = CellRect(c, r);
      PaintCell(dc, c, r, RECT{x.Left, x.Top, x.Right, x.Bottom});
    }
  }
  BitBlt(target, 0, 0, cl.right, cl.bottom, dc, 0, 0, SRCCOPY);
  // A bitmap cannot be deleted while it is selected, so the old one goes back first.
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
}

// ---------------------------------------------------------------------------
// Editing

void TParamGridWin::ShowEditor() {
  // Does nothing when editing is off, when the current row is the header or out of range, or when
  // an editor is already open.
  if (!FEditing || FRow < 1 || FRow >= GetRowCount() || FEditorOpen) return;
  TParamEditorKind kind = pekNormal;
  // Runs before FComboItems is read, so the handler can choose the editor kind and have the list
  // ready.
  if (OnGetEditorType) OnGetEditorType(nullptr, FCol, FRow, kind);
  // May scroll, so it has to come before the cell's rectangle is taken.
  MakeVisible(FRow);
  // EndEdit and CancelEdit work from this saved position and text, not from the current cell.
  FEditCol = FCol;
  FEditRow = FRow;
  FEditOldText = FCells[FRow][FCol];
  const TRect r = CellRect(FCol, FRow);
  FEditorIsList = kind == pekComboList;
  FEditor = FEditorIsList ? FList : FEdit;
  if (FEditorIsList) {
    SendMessageW(FList, CB_RESETCONTENT, 0, 0);
    for (const auto& s : FComboItems) SendMessageW(FList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    // If the old text is not in the list, the search gives -1, which clears the selection; EndEdit
    // then falls back to the old text.
    SendMessageW(FList, CB_SETCURSEL, SendMessageW(FList, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(FEditOldText.c_str())), 0);
    // For a combo box the height of 200 covers the dropped-down list, not just the closed field.
    MoveWindow(FList, r.Left, r.Top, r.Right - r.Left, 200, FALSE);
  } else {
    SetWindowTextW(FEdit, FEditOldText.c_str());
    MoveWindow(FEdit, r.Left + 3, r.Top + 3, r.Right - r.Left - 5, r.Bottom - r.Top - 5, FALSE);
    SendMessageW(FEdit, EM_SETSEL, 0, -1);
  }
  FEditorOpen = true;
  ShowWindow(FEditor, SW_SHOW);
  SetFocus(FEditor);
}

void TParamGridWin::CancelEdit() {
  if (!FEditorOpen) return;
  // Cleared before the focus moves, so that EditorProc does not post another end of the edit.
  FEditorOpen = false;
  // Asked before hiding. The table takes the focus back only if the editor had it, so a control
  // the user has moved to keeps it.
  const bool hadFocus = GetFocus() == FEditor;
  ShowWindow(FEditor, SW_HIDE);
  if (hadFocus) SetFocus(FHandle);
  InvalidateCell(FEditCol, FEditRow);
}

// Stores the editor's value in its cell. An unchanged text skips validation; a rejected one puts
// the old text back, reopens the editor and returns false, so callers can hold back a move to
// another cell.
bool TParamGridWin::EndEdit() {
  // A validation handler can cause a nested call, for example by taking the focus with a message
  // box; the flag makes that call return at once.
  if (!FEditorOpen || FInEndEdit) return true;
  FInEndEdit = true;
  UnicodeString value;
  if (FEditorIsList) {
    const LRESULT i = SendMessageW(FList, CB_GETCURSEL, 0, 0);
    value = i >= 0 && i < static_cast<LRESULT>(FComboItems.size()) ? FComboItems[i] : FEditOldText;
  } else {
    const int n = GetWindowTextLengthW(FEdit);
    value.assign(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(FEdit, value.data(), n + 1);
    // Drops the place kept for the terminating null.
    value.resize(n);
  }
  bool valid = true;
  if (value != FEditOldText && OnCellValidate) {
    UnicodeString v = value;
    OnCellValidate(nullptr, FEditCol, FEditRow, v, valid);
    if (!valid) {
      // The old text comes back (or what the handler put in its place), and
      // the editor opens again on that cell with the reason beside it.
      const UnicodeString restore = v != value ? v : FEditOldText;
      CancelEdit();
      FCells[FEditRow][FEditCol] = restore;
      FCol = FEditCol;
      FRow = FEditRow;
      InvalidateRect(FHandle, nullptr, FALSE);
      const bool wasEditing = FEditing;
      // ShowEditor refuses while editing is off, so it is switched on just for the reopening and
      // then restored.
      FEditing = true;
      ShowEditor();
      FEditing = wasEditing;
      if (!FInvalidTitle.empty() || !FInvalidText.empty()) ShowBalloon();
      FInEndEdit = false;
      return false;
    }
    // The handler may also have rewritten a value it accepts, and that version is stored.
    value = v;
  }
  FCells[FEditRow][FEditCol] = value;
  CancelEdit();
  HideBalloon();
  FInEndEdit = false;
  return true;
}

void TParamGridWin::ShowBalloon() {
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  // The window and id pair names the tool added in the constructor.
  ti.hwnd = FHandle;
  ti.uId = 1;
  ti.lpszText = const_cast<wchar_t*>(FInvalidText.c_str());
  SendMessageW(FBalloon, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(FBalloon, TTM_SETTITLEW, TTI_ERROR, reinterpret_cast<LPARAM>(FInvalidTitle.c_str()));
  const TRect r = CellRect(FEditCol, FEditRow);
  POINT p{r.Left + 10, r.Bottom - 2};
  // The tracking position is given in screen coordinates.
  ClientToScreen(FHandle, &p);
  SendMessageW(FBalloon, TTM_TRACKPOSITION, 0, MAKELPARAM(p.x, p.y));
  SendMessageW(FBalloon, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  FBalloonShown = true;
  // WM_TIMER hides the balloon after six seconds unless a key or an accepted edit does so earlier.
  SetTimer(FHandle, kBalloonTimer, 6000, nullptr);
}

void TParamGridWin::HideBalloon() {
  if (!FBalloonShown) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = FHandle;
  ti.uId = 1;
  SendMessageW(FBalloon, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  KillTimer(FHandle, kBalloonTimer);
  FBalloonShown = false;
}

LRESULT CALLBACK TParamGridWin::EditorProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* g = reinterpret_cast<TParamGridWin*>(data);
  switch (msg) {
    case WM_GETDLGCODE:
      // Claims all keys, so that in a dialog Enter, Tab and Escape reach the editor and do not
      // trigger buttons or focus changes.
      return DLGC_WANTALLKEYS | DefSubclassProc(h, msg, wp, lp);
    case WM_KEYDOWN:
      // Enter leaves the balloon to EndEdit, which hides it when the value is accepted.
      if (wp != VK_RETURN) g->HideBalloon();
      if (wp == VK_RETURN || wp == VK_TAB) {
        // A list that is dropped down takes Enter to pick its item first.
        if (g->FEditorIsList && SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0)) {
          SendMessageW(h, CB_SHOWDROPDOWN, FALSE, 0);
          // Enter on an open list just closes it, and a further Enter ends the edit; Tab does both
          // at once.
          if (wp == VK_RETURN) return 0;
        }
        g->EndEdit();
        return 0;
      }
      if (wp == VK_ESCAPE) {
        // With the list open, Escape belongs to the combo box, which closes it; the edit goes on.
        if (g->FEditorIsList && SendMessageW(h, CB_GETDROPPEDSTATE, 0, 0)) break;
        g->CancelEdit();
        return 0;
      }
      if (!g->FEditorIsList && (wp == VK_UP || wp == VK_DOWN)) {
        // Up and Down store the value and pass the key to the table, which moves the current cell;
        // after a rejected value the cell stays.
        if (g->EndEdit()) SendMessageW(g->FHandle, WM_KEYDOWN, wp, lp);
        return 0;
      }
      break;
    case WM_CHAR:
      // These keys were handled on key-down; their characters are swallowed so that the edit box
      // does not beep.
      if (wp == VK_RETURN || wp == VK_TAB || wp == VK_ESCAPE) return 0;
      break;
    case WM_KEYUP:
      if (g->OnKeyUp) {
        Word key = static_cast<Word>(wp);
        g->OnKeyUp(nullptr, key, 0);
      }
      break;
    case WM_KILLFOCUS: {
      HWND to = reinterpret_cast<HWND>(wp);
      // Focus going to the table or to a part of the combo box does not count as leaving.
      if (g->FEditorOpen && to != g->FHandle && !(to && IsChild(g->FList, to)) && to != g->FList)
        PostMessageW(g->FHandle, WM_PT_ENDEDIT, 0, 0);
      break;
    }
  }
  return DefSubclassProc(h, msg, wp, lp);
}

// ---------------------------------------------------------------------------
// Window procedure

LRESULT CALLBACK TParamGridWin::WndProcStatic(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<TParamGridWin*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Set here already, because WndProc uses FHandle for messages that arrive before
    // CreateWindowExW returns.
    self->FHandle = h;
  }
  auto* self = reinterpret_cast<TParamGridWin*>(GetWindowLongPtrW(h, GWLP_USERDATA));
  return self ? self->WndProc(msg, wp, lp) : DefWindowProcW(h, msg, wp, lp);
}

LRESULT TParamGridWin::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(FHandle, &ps);
      Paint(dc);
      EndPaint(FHandle, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Paint covers the whole client area, so erasing first would merely add flicker.
      return 1;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateCell(FCol, FRow);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != FHandle && !FEditorOpen) SetFocus(FHandle);
      int c, r;
      FClickOnCurrent = false;
      if (!HitTest(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), c, r) || r == 0) return 0;
      // A rejected value drops the click, and the cell under edit stays current.
      if (FEditorOpen && !EndEdit()) return 0;
      SetFocus(FHandle);
      // Compared before MoveTo changes the position: the first click on a cell selects it, a click
      // on the current cell or a double click opens the editor on release.
      FClickOnCurrent = (c == FCol && r == FRow) || msg == WM_LBUTTONDBLCLK;
      MoveTo(c, r);
      // With the mouse captured, the release arrives even outside the window.
      SetCapture(FHandle);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() != FHandle) return 0;
      ReleaseCapture();
      // OnClick runs before the editor opens, so the handler already sees the new current cell.
      if (OnClick) OnClick(nullptr);
      if (FClickOnCurrent) ShowEditor();
      FClickOnCurrent = false;
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch of 120 moves three rows, so scrolling up from top row 10 gives 7.
      ScrollTo(FTopRow - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3);
      return 0;
    case WM_VSCROLL: {
      SCROLLINFO si{};
      si.cbSize = sizeof(si);
      si.fMask = SIF_ALL;
      GetScrollInfo(FHandle, SB_VERT, &si);
      int top = FTopRow;
      switch (LOWORD(wp)) {
        case SB_LINEUP: top--; break;
        case SB_LINEDOWN: top++; break;
        case SB_PAGEUP: top -= VisibleRows(); break;
        case SB_PAGEDOWN: top += VisibleRows(); break;
        case SB_THUMBTRACK:
        // Uses nTrackPos because the message itself carries just 16 bits of the position; adding 1
        // turns the zero-based position into a row.
        case SB_THUMBPOSITION: top = si.nTrackPos + 1; break;
        case SB_TOP: top = 1; break;
        // Beyond the last possible top row on purpose; ScrollTo clamps it.
        case SB_BOTTOM: top = GetRowCount(); break;
      }
      ScrollTo(top);
      return 0;
    }
    case WM_KEYDOWN: {
      HideBalloon();
      const int last = GetRowCount() - 1;
      // With the header alone there is no row to move to.
      if (last < 1) return 0;
      switch (wp) {
        case VK_UP: MoveTo(FCol, std::max(1, FRow - 1)); return 0;
        case VK_DOWN: MoveTo(FCol, std::min(last, FRow + 1)); return 0;
        case VK_LEFT: MoveTo(0, FRow); return 0;
        case VK_RIGHT: MoveTo(1, FRow); return 0;
        case VK_PRIOR: MoveTo(FCol, std::max(1, FRow - VisibleRows())); return 0;
        case VK_NEXT: MoveTo(FCol, std::min(last, FRow + VisibleRows())); return 0;
        case VK_HOME: MoveTo(FCol, 1); return 0;
        case VK_END: MoveTo(FCol, last); return 0;
        case VK_F2:
        case VK_RETURN: ShowEditor(); return 0;
      }
      return 0;
    }
    case WM_CHAR:
      // Typing on a cell starts an edit that replaces its text, with the caret behind the first
      // character. The old text stays in FEditOldText, so Escape still leaves the cell unchanged.
      // A list editor is opened without using the character.
      if (wp >= 32 && FEditing) {
        ShowEditor();
        if (FEditorOpen && !FEditorIsList) {
          const wchar_t s[2] = {static_cast<wchar_t>(wp), 0};
          SetWindowTextW(FEdit, s);
          SendMessageW(FEdit, EM_SETSEL, 1, 1);
        }
      }
      return 0;
    case WM_KEYUP:
      if (OnKeyUp) {
        Word key = static_cast<Word>(wp);
        OnKeyUp(nullptr, key, 0);
      }
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lp) == FList && HIWORD(wp) == CBN_SELENDOK && FEditorOpen)
        PostMessageW(FHandle, WM_PT_ENDEDIT, 1, 0);
      return 0;
    case WM_PT_ENDEDIT:
      // The edit may have ended between posting and arrival.
      if (FEditorOpen) {
        // After a pick from the list, or when the focus left the table.
        if (wp == 1 || (GetFocus() != FEditor && GetFocus() != FHandle)) EndEdit();
      }
      return 0;
    case WM_TIMER:
      if (wp == kBalloonTimer) HideBalloon();
      return 0;
    case WM_SIZE:
      UpdateScroll();
      return 0;
    case WM_NCDESTROY: {
      HWND h = FHandle;
      // Marks the window as gone, so InvalidateCell and the destructor leave it alone; the copy
      // serves the final default call.
      FHandle = nullptr;
      return DefWindowProcW(h, msg, wp, lp);
    }
  }
  return DefWindowProcW(FHandle, msg, wp, lp);
}
