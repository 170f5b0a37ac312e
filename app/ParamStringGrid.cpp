/*
 * Paints and edits a two-column table on top of the library string grid. An edit starts in
 * CanEditShow, which lets the text editor open or opens a drop-down list in its place; both share
 * FEditCol, FEditRow and FEditOldText. Enter, Tab, a list pick, focus leaving the table or a move
 * to another cell lead to EndEdit. There Validate asks the cell handler, and either the value goes
 * into the cell or the editor stays open. Focus loss and list picks arrive as a posted message, so
 * they are handled after the editor's own message.
 */
#include "app/ParamStringGrid.h"

#include <algorithm>

#include "vcl/WinApi.h"

namespace {

// Posted to the grid to end an open edit. WParam 1 means a pick from the list and ends it in any
// case; 0 means an editor lost the focus, and WndProc first checks where the focus went.
constexpr UINT WM_PARAM_ENDEDIT = WM_APP + 41;
constexpr UINT_PTR kBalloonTimer = 0x5042;

UnicodeString WindowTextOf(HWND h) {
  const int n = GetWindowTextLengthW(h);
  // The reported length can exceed the text really copied, so the buffer starts zeroed with room
  // for the terminator and is cut at the first null. A failed read gives an empty string.
  UnicodeString s(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(h, s.data(), n + 1);
  s.resize(wcslen(s.c_str()));
  return s;
}

void FillGradient(HDC dc, const RECT& r, COLORREF from, COLORREF to) {
  // TRIVERTEX wants 16-bit channels, hence the shift by 8: 0xFC becomes 0xFC00. The colour runs
  // from top to bottom; if GradientFill fails, the rectangle gets the end colour alone.
  TRIVERTEX v[2] = {{r.left, r.top, static_cast<COLOR16>(GetRValue(from) << 8), static_cast<COLOR16>(GetGValue(from) << 8),
                     static_cast<COLOR16>(GetBValue(from) << 8), 0},
                    {r.right, r.bottom, static_cast<COLOR16>(GetRValue(to) << 8), static_cast<COLOR16>(GetGValue(to) << 8),
                     static_cast<COLOR16>(GetBValue(to) << 8), 0}};
  GRADIENT_RECT g{0, 1};
  if (!GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V)) {
    HBRUSH b = CreateSolidBrush(to);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
}

// Packs the modifiers for the table's key-up event: Shift is 1, Alt 2 and Ctrl 4, so Ctrl+Shift
// gives 5.
uint32_t ShiftBits(TShiftState Shift) {
  return (Shift.Contains(ssShift) ? 1u : 0u) | (Shift.Contains(ssAlt) ? 2u : 0u) | (Shift.Contains(ssCtrl) ? 4u : 0u);
}

}  // namespace

// ---------------------------------------------------------------------------
// The text editor

TParamStringGrid* TParamInplaceEdit::ParamGrid() const { return dynamic_cast<TParamStringGrid*>(GetGrid()); }

void TParamInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  TParamStringGrid* g = ParamGrid();
  // Enter is left out because EndEdit settles the balloon itself: it hides it on success and shows
  // it again on refusal.
  if (g && Key != VK_RETURN) g->HideBalloon();
  if (g && (Key == VK_RETURN || Key == VK_TAB)) {
    g->EditorEndKey(Key);
    // A zeroed key counts as handled, and the return keeps it from the base editor.
    Key = 0;
    return;
  }
  if (g && Key == VK_ESCAPE) {
    g->CancelEdit();
    Key = 0;
    return;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void TParamInplaceEdit::KeyPress(wchar_t& Key) {
  // Enter, Tab and Esc were dealt with on key down.
  if (Key == L'\r' || Key == L'\t' || Key == 27) {
    Key = 0;
    return;
  }
  TInplaceEdit::KeyPress(Key);
}

void TParamInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  TInplaceEdit::KeyUp(Key, Shift);
  // While the editor has the focus, key-ups come here and not to the grid, so they are passed on
  // to reach the same table event.
  if (TParamStringGrid* g = ParamGrid()) g->FireKeyUp(Key, Shift);
}

// Enter, Tab and Esc belong to the editor, not to the form: Tab would
// otherwise move the focus out of the table.
constexpr LRESULT kEditorDlgCode = DLGC_WANTTAB | DLGC_WANTALLKEYS;

void TParamInplaceEdit::WndProc(TMessage& Message) {
  TInplaceEdit::WndProc(Message);
  if (Message.Msg == WM_GETDLGCODE) Message.Result |= kEditorDlgCode;
}

void TParamInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  TInplaceEdit::WMKillFocus(Message);
  TParamStringGrid* g = ParamGrid();
  // The focus is still on its way to the next window here. Posting delays the check until GetFocus
  // can name the window that received it.
  if (g && g->HandleAllocated()) PostMessageW(g->GetHandle(), WM_PARAM_ENDEDIT, 0, 0);
}

// ---------------------------------------------------------------------------
// The list editor

void TParamEditList::KeyDown(Word& Key, TShiftState Shift) {
  if (Grid && Key != VK_RETURN) Grid->HideBalloon();
  if (Grid && (Key == VK_RETURN || Key == VK_TAB)) {
    // The drop-down part is closed before the edit ends, so EndEdit reads a settled selection.
    if (GetDroppedDown()) SetDroppedDown(false);
    Grid->EditorEndKey(Key);
    Key = 0;
    return;
  }
  // With the list dropped down, Esc goes to the combo box itself; only with it closed does Esc
  // cancel the cell's edit.
  if (Grid && Key == VK_ESCAPE && !GetDroppedDown()) {
    Grid->CancelEdit();
    Key = 0;
    return;
  }
  TComboBox::KeyDown(Key, Shift);
}

void TParamEditList::KeyUp(Word& Key, TShiftState Shift) {
  TComboBox::KeyUp(Key, Shift);
  if (Grid) Grid->FireKeyUp(Key, Shift);
}

void TParamEditList::WndProc(TMessage& Message) {
  TComboBox::WndProc(Message);
  if (Message.Msg == WM_GETDLGCODE) Message.Result |= kEditorDlgCode;
}

void TParamEditList::WMKillFocus(TWMKillFocus& Message) {
  TComboBox::WMKillFocus(Message);
  if (Grid && Grid->HandleAllocated()) PostMessageW(Grid->GetHandle(), WM_PARAM_ENDEDIT, 0, 0);
}

// ---------------------------------------------------------------------------
// The grid

TParamStringGrid::TParamStringGrid(TComponent* AOwner)
    : TStringGrid(AOwner), FActiveCellFont(std::make_unique<TFont>()), FFixedFont(std::make_unique<TFont>()) {
  TStringGrid::SetColCount(2);
  TStringGrid::SetRowCount(2);
  SetFixedCols(0);
  SetFixedRows(1);
  SetDefaultColWidth(80);
  SetDefaultRowHeight(22);
  SetColWidths(0, 367);
  SetColWidths(1, 100);
  SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing});
  SetScrollBars(ssVertical);
  SetColor(clMedGray);
  // DrawCell paints background, edges and text itself, so the library's default drawing is turned
  // off.
  SetDefaultDrawing(false);
  TStringGrid::SetCells(0, 0, L"Feature");
  TStringGrid::SetCells(1, 0, L"Value");
  for (TFont* f : {FActiveCellFont.get(), FFixedFont.get()}) {
    f->SetName(L"Tahoma");
    f->SetHeight(-11);
    f->SetStyle(TFontStyles{fsBold});
  }
  // One list control serves all cells. It starts hidden and without a parent; OpenList gives it a
  // parent on first use and refills it each time.
  FList = new TParamEditList(this);
  FList->Grid = this;
  FList->SetStyle(csDropDownList);
  FList->SetVisible(false);
  FList->OnCloseUp = [this](TObject*) {
    // Ending the edit hides the list, so it is posted rather than done inside the list's own
    // close-up notice. When CloseList has already cleared FListOpen, nothing is posted.
    if (FListOpen && HandleAllocated()) PostMessageW(GetHandle(), WM_PARAM_ENDEDIT, 1, 0);
  };
}

TParamStringGrid::~TParamStringGrid() {
  if (FBalloon) DestroyWindow(FBalloon);
  FBalloon = nullptr;
}

void TParamStringGrid::CreateWnd() {
  TStringGrid::CreateWnd();
  KeepScrollBar();
}

// Keeps the vertical bar in view even when all rows fit, greyed out in that case. Showing the bar
// changes the client area and sends WM_SIZE at once; FKeepingBar stops that from coming back in
// here, and WndProc reads the same flag.
void TParamStringGrid::KeepScrollBar() {
  if (!HandleAllocated() || FKeepingBar) return;
  FKeepingBar = true;
  if (!(GetWindowLongW(GetHandle(), GWL_STYLE) & WS_VSCROLL)) {
    ::ShowScrollBar(GetHandle(), SB_VERT, TRUE);
    Invalidate();
  }
  // The highest possible top row is no further than the first row below the header, so there is
  // nothing to scroll.
  if (CalcMaxTopLeft().Y <= GetFixedRows()) {
    // An empty range disables the bar instead of hiding it.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
    ::SetScrollInfo(GetHandle(), SB_VERT, &si, TRUE);
  } else {
    ::EnableScrollBar(GetHandle(), SB_VERT, ESB_ENABLE_BOTH);
  }
  FKeepingBar = false;
}

void TParamStringGrid::DestroyWnd() {
  // The balloon is owned by the grid's window and its tool is registered under that handle, so it
  // cannot outlive it. ShowBalloon makes a new one when next needed.
  if (FBalloon) DestroyWindow(FBalloon);
  FBalloon = nullptr;
  FBalloonShown = false;
  TStringGrid::DestroyWnd();
}

UnicodeString TParamStringGrid::GetCells(int ACol, int ARow) const {
  // A cell outside the table reads as empty, and SetCells ignores a write to one, so callers need
  // not check the range first.
  if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount()) return UnicodeString();
  return TStringGrid::GetCells(ACol, ARow);
}

void TParamStringGrid::SetCells(int ACol, int ARow, const UnicodeString& Value) {
  if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount()) return;
  TStringGrid::SetCells(ACol, ARow, Value);
}

void TParamStringGrid::SetRowCount(int Value) {
  Value = std::max(1, Value);
  // The edit is dropped without validation while its row still exists; after shrinking, FEditRow
  // could point past the end.
  CancelEdit();
  const int old = GetRowCount();
  // Rows that go away take their texts and colours with them, so a later
  // larger table starts clean.
  for (int r = Value; r < old; ++r)
    for (int c = 0; c < GetColCount(); ++c) TStringGrid::SetCells(c, r, UnicodeString());
  // Colours are keyed by column and row, so the row is the key's second part. Shrinking from 5
  // rows to 3 erases the entries of rows 3 and 4.
  for (auto it = FColorsTo.begin(); it != FColorsTo.end();)
    it = it->first.second >= Value ? FColorsTo.erase(it) : std::next(it);
  TStringGrid::SetRowCount(Value);
  // The header row stays fixed whenever there is a row below it.
  if (Value > 1 && GetFixedRows() != 1) SetFixedRows(1);
  KeepScrollBar();
}

void TParamStringGrid::SetRow(int Value) {
  // The header and rows past the end are ignored, not clamped: with one fixed row and three rows
  // in all, only 1 and 2 are accepted.
  if (Value < GetFixedRows() || Value >= GetRowCount()) return;
  TStringGrid::SetRow(Value);
}

void TParamStringGrid::SetCol(int Value) {
  if (Value < GetFixedCols() || Value >= GetColCount()) return;
  TStringGrid::SetCol(Value);
}

void TParamStringGrid::SetColorsTo(int ACol, int ARow, int32_t AColor) {
  if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount()) return;
  // The map holds only cells that were given a colour; GetColorsTo answers kNoColor for the
  // others, which DrawCell paints plain.
  FColorsTo[{ACol, ARow}] = AColor;
  if (HandleAllocated()) InvalidateCell(ACol, ARow);
}

int32_t TParamStringGrid::GetColorsTo(int ACol, int ARow) const {
  auto it = FColorsTo.find({ACol, ARow});
  return it == FColorsTo.end() ? kNoColor : it->second;
}

void TParamStringGrid::SetActiveCellColor(TColor Value) {
  FActiveCellColor = Value;
  if (HandleAllocated()) InvalidateCell(TStringGrid::GetCol(), TStringGrid::GetRow());
}

void TParamStringGrid::SetEditing(bool Value) {
  TGridOptions o = GetOptions();
  if (Value) o.Include(goEditing);
  else o.Exclude(goEditing);
  SetOptions(o);
}

// ---------------------------------------------------------------------------
// Painting

void TParamStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* cv = Canvas();
  HDC dc = cv->GetHandle();
  const RECT rc{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
  // Row 0 is tested as well because it is not a fixed row while it is the only one, yet must still
  // look like the header.
  const bool fixed = AState.Contains(gdFixed) || ARow == 0;
  const bool current = !fixed && ACol == TStringGrid::GetCol() && ARow == TStringGrid::GetRow();
  if (fixed) {
    FillGradient(dc, rc, RGB(0xFC, 0xFC, 0xFC), ColorToRGB(GetFixedColor()));
    RECT e = rc;
    DrawEdge(dc, &e, BDR_RAISEDINNER, BF_RECT);
  } else if (current) {
    HBRUSH b = CreateSolidBrush(ColorToRGB(FActiveCellColor));
    FillRect(dc, &rc, b);
    DeleteObject(b);
  } else {
    const COLORREF top = ColorToRGB(clWindow);
    const int32_t to = GetColorsTo(ACol, ARow);
    // Without a colour of its own the cell runs from the window colour to the same colour, which
    // gives a plain background.
    FillGradient(dc, rc, top, to == kNoColor ? top : ColorToRGB(static_cast<TColor>(to)));
  }
  cv->SetFont(fixed ? FFixedFont.get() : current ? FActiveCellFont.get() : GetFont());
  // The text is drawn with direct GDI calls, so the font is selected into the device context by
  // hand. The previous one goes back before the base class draws.
  HGDIOBJ oldFont = SelectObject(dc, cv->GetFont()->GetHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(clWindowText));
  RECT t = rc;
  t.left += 4;
  t.right -= 2;
  const UnicodeString s = TStringGrid::GetCells(ACol, ARow);
  DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &t,
            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, oldFont);
  TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

// ---------------------------------------------------------------------------
// Editing

UnicodeString TParamStringGrid::GetEditText(Integer ACol, Integer ARow) {
  const UnicodeString v = TStringGrid::GetEditText(ACol, ARow);
  // The base class asks for this text as it opens the editor, which makes it the place to note the
  // cell and its accepted text. Validate compares with that text and CancelEdit restores it.
  FEditCol = ACol;
  FEditRow = ARow;
  FEditOldText = TStringGrid::GetCells(ACol, ARow);
  return v;
}

void TParamStringGrid::SetEditText(Integer, Integer, const UnicodeString&) {
  // Typed text reaches the cell only when the edit ends and the value passed
  // validation: until then anything reading the table (a checksum, a save)
  // sees the last accepted value, never a half-typed or refused one.
}

TInplaceEdit* TParamStringGrid::CreateEditor() { return new TParamInplaceEdit(this); }

bool TParamStringGrid::CanEditShow() {
  // Row 0 is the header, also while it is the only row (and so not fixed).
  if (FListOpen || TStringGrid::GetRow() < 1) return false;
  if (!TStringGrid::CanEditShow()) return false;
  TParamEditorKind kind = pekNormal;
  // The handler picks the kind of editor. OpenList copies FComboItems only after it returns, so
  // the handler can still fill the choices. For a list the answer is false although an edit has
  // begun, which keeps the text editor from opening as well.
  if (IParamTable::OnGetEditorType) IParamTable::OnGetEditorType(this, TStringGrid::GetCol(), TStringGrid::GetRow(), kind);
  if (kind == pekComboList) {
    OpenList();
    return false;
  }
  return true;
}

void TParamStringGrid::OpenList() {
  FEditCol = TStringGrid::GetCol();
  FEditRow = TStringGrid::GetRow();
  FEditOldText = TStringGrid::GetCells(FEditCol, FEditRow);
  // Set before the list gets its parent and the focus, so that a call to CanEditShow during those
  // steps finds an edit already open.
  FListOpen = true;
  if (!FList->GetParent()) FList->SetParent(this);
  TStrings* items = FList->GetItems();
  items->Clear();
  for (const auto& s : FComboItems) items->Add(s);
  // A cell text that is not among the items gives index -1, so nothing is selected; EndListEdit
  // then keeps the old text.
  FList->SetItemIndex(items->IndexOf(FEditOldText));
  const TRect r = CellRect(FEditCol, FEditRow);
  FList->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  FList->SetVisible(true);
  if (HandleAllocated() && IsWindowVisible(GetHandle())) FList->SetFocus();
}

void TParamStringGrid::CloseList() {
  if (!FListOpen) return;
  // Cleared first, so a close-up or lost focus caused by hiding the list finds no open list and
  // does not end the edit a second time.
  FListOpen = false;
  // Read before hiding, since a hidden control loses the focus. The grid takes the focus back only
  // if the list had it, never from another window.
  const bool hadFocus = FList->HandleAllocated() && GetFocus() == FList->GetHandle();
  FList->SetVisible(false);
  FEditorMode = false;
  if (hadFocus && HandleAllocated()) ::SetFocus(GetHandle());
  if (HandleAllocated()) InvalidateCell(FEditCol, FEditRow);
}

// Unchanged text passes without asking the handler, as does any text when no handler is set. The
// handler may rewrite Value; on success the caller stores it, on refusal it is stored here.
// Example: old "10", typed "12", refused: the cell gets "10" if Value was left alone, or "11" if
// the handler put that in.
bool TParamStringGrid::Validate(const UnicodeString& Typed, UnicodeString& Value) {
  Value = Typed;
  bool valid = true;
  if (Typed != FEditOldText && IParamTable::OnCellValidate)
    IParamTable::OnCellValidate(this, FEditCol, FEditRow, Value, valid);
  if (!valid) {
    // The old text comes back (or what the handler put in its place).
    if (Value == Typed) Value = FEditOldText;
    TStringGrid::SetCells(FEditCol, FEditRow, Value);
    if (!FInvalidTitle.empty() || !FInvalidText.empty()) ShowBalloon();
  }
  return valid;
}

bool TParamStringGrid::EndListEdit() {
  const int i = FList->GetItemIndex();
  const UnicodeString typed = i >= 0 && i < static_cast<int>(FComboItems.size()) ? FComboItems[i] : FEditOldText;
  UnicodeString value;
  if (!Validate(typed, value)) {
    // The list stays open after a refusal and shows the value that Validate put into the cell.
    FList->SetItemIndex(FList->GetItems()->IndexOf(value));
    return false;
  }
  TStringGrid::SetCells(FEditCol, FEditRow, value);
  CloseList();
  HideBalloon();
  return true;
}

bool TParamStringGrid::EndEdit() {
  // Validation and hiding the editor can lead back here through events and focus changes. The
  // inner call reports success and leaves the work to the outer one.
  if (FEnding) return true;
  FEnding = true;
  bool ok = true;
  if (FListOpen) {
    ok = EndListEdit();
  } else if (TInplaceEdit* ed = GetInplaceEditor(); ed && ed->Visible() && FEditCol >= 0 && FEditRow >= 0 &&
                                                       FEditRow < GetRowCount()) {
    // Read from the window because SetEditText keeps typed text out of the cell until this point.
    const UnicodeString typed = WindowTextOf(ed->GetHandle());
    UnicodeString value;
    if (Validate(typed, value)) {
      TStringGrid::SetCells(FEditCol, FEditRow, value);
      HideEditor();
      HideBalloon();
    } else {
      // The editor stays open on the refused cell, holding the old text.
      ed->SetTextValue(value);
      ed->SelectAll();
      ok = false;
    }
  }
  FEnding = false;
  return ok;
}

// Ends the edit without asking the handler. For the text editor, both window and cell get the text
// noted when the edit began; the list never wrote to the cell, so closing it is enough.
void TParamStringGrid::CancelEdit() {
  if (FListOpen) {
    CloseList();
    return;
  }
  TInplaceEdit* ed = GetInplaceEditor();
  if (!ed || !ed->Visible()) return;
  if (FEditCol >= 0 && FEditRow >= 0 && FEditRow < GetRowCount()) {
    ed->SetTextValue(FEditOldText);
    TStringGrid::SetCells(FEditCol, FEditRow, FEditOldText);
  }
  HideEditor();
}

// Also serves as the test for an open edit: SelectCell and WndProc take nullptr to mean that there
// is nothing to end.
HWND TParamStringGrid::EditorHandle() {
  if (FListOpen) return FList->GetHandle();
  TInplaceEdit* ed = GetInplaceEditor();
  return ed && ed->Visible() ? ed->GetHandle() : nullptr;
}

bool TParamStringGrid::SelectCell(Integer ACol, Integer ARow) {
  // Leaving a cell ends its edit; a refused value keeps the current cell.
  if ((ACol != TStringGrid::GetCol() || ARow != TStringGrid::GetRow()) && EditorHandle() && !EndEdit()) return false;
  return TStringGrid::SelectCell(ACol, ARow);
}

void TParamStringGrid::TopLeftChanged() {
  TStringGrid::TopLeftChanged();
  // There is no horizontal scroll bar: the table never scrolls sideways. Where
  // the system's vertical bar is wider than designed, the value column loses
  // a pixel at its right edge instead of the feature column going out of view.
  if (GetLeftCol() != 0 && !FPinningLeft) {
    // Setting the left column raises this same notification again; the flag stops the nested call
    // from setting it once more.
    FPinningLeft = true;
    SetLeftCol(0);
    FPinningLeft = false;
  }
}

void TParamStringGrid::Click() {
  TStringGrid::Click();
  if (IParamTable::OnClick) IParamTable::OnClick(this);
}

void TParamStringGrid::KeyDown(Word& Key, TShiftState Shift) {
  HideBalloon();
  FTabRefused = false;  // a key pressed on the table itself is reported on its key-up
  TStringGrid::KeyDown(Key, Shift);
}

void TParamStringGrid::EditorEndKey(Word Key) {
  const bool ok = EndEdit();
  // Remembers a Tab whose value was refused, so that FireKeyUp swallows the matching key-up and
  // the owner does not act on it as a move. A refused Enter does not set the flag and its key-up
  // is still reported.
  FTabRefused = Key == VK_TAB && !ok;
}

void TParamStringGrid::FireKeyUp(Word& Key, TShiftState Shift) {
  if (Key == VK_TAB && FTabRefused) {
    FTabRefused = false;
    return;
  }
  if (IParamTable::OnKeyUp) IParamTable::OnKeyUp(this, Key, ShiftBits(Shift));
}

void TParamStringGrid::KeyUp(Word& Key, TShiftState Shift) {
  TStringGrid::KeyUp(Key, Shift);
  FireKeyUp(Key, Shift);
}

// ---------------------------------------------------------------------------
// The refusal balloon: the text editor's own balloon tip where the system has
// one; otherwise (and for the list) a tracking balloon tooltip of the grid's.

void TParamStringGrid::ShowBalloon() {
  if (!HandleAllocated()) return;
  // Clears the state of an earlier balloon first, as either of the two kinds may be showing.
  HideBalloon();
  TInplaceEdit* ed = GetInplaceEditor();
  if (!FListOpen && ed && ed->Visible()) {
    EDITBALLOONTIP tip{sizeof(tip), FInvalidTitle.c_str(), FInvalidText.c_str(), TTI_ERROR};
    // A zero answer means the edit control could not show its tip, and the tooltip below is used
    // instead.
    if (SendMessageW(ed->GetHandle(), EM_SHOWBALLOONTIP, 0, reinterpret_cast<LPARAM>(&tip))) {
      FBalloonShown = true;
      FBalloonOnEditor = true;
      return;
    }
  }
  if (!FBalloon) {
    FBalloon = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0, GetHandle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    // Window handle and id 1 together name the tool; the later update, show and hide messages must
    // carry the same pair.
    ti.hwnd = GetHandle();
    ti.uId = 1;
    ti.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(FBalloon, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    // Setting a maximum width also lets a long text wrap into several lines.
    SendMessageW(FBalloon, TTM_SETMAXTIPWIDTH, 0, 300);
  }
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = GetHandle();
  ti.uId = 1;
  ti.lpszText = const_cast<wchar_t*>(FInvalidText.c_str());
  SendMessageW(FBalloon, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageW(FBalloon, TTM_SETTITLEW, TTI_ERROR, reinterpret_cast<LPARAM>(FInvalidTitle.c_str()));
  const TRect r = CellRect(FEditCol, FEditRow);
  // The tip points just inside the refused cell. With left 367 and bottom 44 that is (377, 42) in
  // the grid, turned into screen coordinates because an absolute tracking tooltip expects them.
  POINT p{r.Left + 10, r.Bottom - 2};
  ::ClientToScreen(GetHandle(), &p);
  SendMessageW(FBalloon, TTM_TRACKPOSITION, 0, MAKELPARAM(p.x, p.y));
  SendMessageW(FBalloon, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  FBalloonShown = true;
  // A tracking tooltip stays until told to go, so a timer takes it down after six seconds.
  SetTimer(GetHandle(), kBalloonTimer, 6000, nullptr);
}

void TParamStringGrid::HideBalloon() {
  if (!FBalloonShown) return;
  // Cleared before any message goes out, so a nested call returns at once. FBalloonOnEditor then
  // tells which of the two balloons to hide.
  FBalloonShown = false;
  if (FBalloonOnEditor) {
    FBalloonOnEditor = false;
    TInplaceEdit* ed = GetInplaceEditor();
    if (ed && ed->HandleAllocated()) SendMessageW(ed->GetHandle(), EM_HIDEBALLOONTIP, 0, 0);
    return;
  }
  if (!FBalloon || !HandleAllocated()) return;
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof(ti);
  ti.hwnd = GetHandle();
  ti.uId = 1;
  SendMessageW(FBalloon, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  KillTimer(GetHandle(), kBalloonTimer);
}

void TParamStringGrid::WndProc(TMessage& Message) {
  if (Message.Msg == WM_TIMER && Message.WParam == kBalloonTimer) {
    HideBalloon();
    Message.Result = 0;
    return;
  }
  if (Message.Msg == WM_PARAM_ENDEDIT) {
    // After a pick from the list, or when the focus left grid and editor.
    Message.Result = 0;
    HWND editor = EditorHandle();
    // The edit may have ended between posting and arrival; the message then has nothing to do.
    if (!editor) return;
    HWND focus = GetFocus();
    // A combo box can give the focus to a child window, and that still counts as being in the
    // editor. No focus at all, as when another program comes to the front, counts as having left
    // and ends the edit.
    if (Message.WParam == 1 || (focus != editor && !IsChild(editor, focus) && focus != GetHandle())) EndEdit();
    return;
  }
  if (Message.Msg == WM_SIZE && FKeepingBar) {
    // Showing the kept bar: the grid's own scroll-bar settling stays out of it.
    Message.Result = DefWindowProcW(GetHandle(), Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TStringGrid::WndProc(Message);
  // Runs after the base class has settled its scroll bars for the new size, since that may have
  // hidden the bar.
  if (Message.Msg == WM_SIZE) KeepScrollBar();
  // Tab belongs to the table (it moves down the value column), not to the
  // form's focus order; the grid itself does nothing with it on key-down.
  if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTTAB;
}
