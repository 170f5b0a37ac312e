/*
 * Runs the text editor that a grid shows over its current cell: it fills the edit window, places
 * and styles it, and turns keys, pastes and focus changes into cell values. Cell text comes in
 * through FillFromCell, which remembers whether it was encoded wide text, and CellForm restores
 * that form on the way back. Keys that leave the cell ask the grid's ValidateCell first, and a
 * refusal keeps the editor open; Escape cancels instead. Handlers for one key share state:
 * WMKeyDown and KeyDown record the caret and the outcome of Enter or Tab, which KeyPress and KeyUp
 * read later.
 */
#include "editors/ZuvInplaceEdit.h"

#include <algorithm>

#include "editors/GridEditors.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/ZevIror.h"
#include "render/ZezOdorText.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

namespace {

// A negative state means the high bit is set, which is how Windows reports a key that is held
// down.
bool Ctrl() { return KeyState(VK_CONTROL) < 0; }
bool ShiftDown() { return KeyState(VK_SHIFT) < 0; }

// The kinds where Enter may insert a line break.
bool LineBreakKind(TEditorType k) {
  // Number, float and password kinds are left out, so in WMChar their Enter does not take the
  // shortcut to the edit window's own line break.
  return k == edNormal || k == edCapital || k == edMixedCase || k == edLowerCase || k == edUpperCase ||
         k == edValidChars;
}

}  // namespace

// The owner supplies the grid at first; CreateParams replaces it with the parent when that is such
// a grid too.
TZuvInplaceEdit::TZuvInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner), FGrid(As<TZorOdudazEviv>(AOwner)) {}

void TZuvInplaceEdit::SetVAlign(bool Value) {
  // The flag takes effect as a window style in CreateParams, so a change must rebuild an existing
  // window, and an equal value returns early to spare that.
  if (FValign == Value) return;
  FValign = Value;
  RecreateIfAllocated();
}

void TZuvInplaceEdit::ShowText(const UnicodeString& Value) {
  // While the flag is set, SetTextValue takes the FillFromCell path, so FWide follows the value
  // shown here.
  auto quiet = SetForScope(FContentsUpdating, true);
  SetTextValue(Value);
}

// A cell's wide text is kept encoded, with NUL characters the edit window
// would cut it at: the editor shows and edits the text it encodes, and the
// cell takes the typed text back in the form of the text the editor was
// last filled with (a program's value written under the user's typing
// changes neither).
UnicodeString TZuvInplaceEdit::CellForm(const UnicodeString& Shown) {
  return FWide ? ZezOdor::EncodeWideStr(Shown) : Shown;
}

// Sets FWide for later CellForm calls, then calls the base setter directly: going through this
// class's SetTextValue while FContentsUpdating is set would lead straight back here without end.
void TZuvInplaceEdit::FillFromCell(const UnicodeString& Value) {
  FWide = ZezOdor::IsWideStr(Value);
  TInplaceEdit::SetTextValue(FWide ? UnicodeString(ZezOdor::DecodeWideStr(Value)) : Value);
}

// With the flag off, as in recasing, lookup completion or a paste, only the shown text changes and
// FWide keeps the form of the last fill.
void TZuvInplaceEdit::SetTextValue(const UnicodeString& Value) {
  // Filled from the cell (the grid's edit text, or ShowText): its form.
  if (FContentsUpdating)
    FillFromCell(Value);
  else
    TInplaceEdit::SetTextValue(Value);
}

void TZuvInplaceEdit::ShowCellText(const UnicodeString& Value) { FillFromCell(Value); }

void TZuvInplaceEdit::SelectAfterRefusal() {
  // The selection lives in the edit window, so without a handle there is nothing to select.
  if (!HandleAllocated()) return;
  if (FGrid->GetNavigation()->EditSelectAll)
    SelectAll();
  else
    Deselect();
}

// Shows the text validation left in FNewCellText and puts back the old text, which WMKeyDown saved
// before validating, so a refused attempt does not change what counts as the old value.
void TZuvInplaceEdit::ShowRefused(const UnicodeString& OldCellText) {
  ShowText(FGrid->FNewCellText);
  SelectAfterRefusal();
  FGrid->FOldCellText = OldCellText;
}

// ---- window ---------------------------------------------------------------------------------

void TZuvInplaceEdit::CreateParams(TCreateParams& Params) {
  if (auto* g = dynamic_cast<TZorOdudazEviv*>(GetParent())) FGrid = g;
  // UpdateSize and KeyUp read this copy, which is taken when the window is created, so it matches
  // the styles the window was built with.
  FWordWrap = FGrid->GetWordWrapEx();
  TInplaceEdit::CreateParams(Params);
  if (FValign) Params.Style |= ES_RIGHT;
  // A multi-line edit control does not support the password style, so ES_MULTILINE has to go for
  // the characters to be masked.
  if (FGrid->EditControl == edPassword) {
    Params.Style |= ES_PASSWORD;
    Params.Style &= ~DWORD(ES_MULTILINE);
  }
  // A multi-line edit control wraps at its width only when it has no automatic horizontal
  // scrolling.
  if (FWordWrap) Params.Style &= ~DWORD(ES_AUTOHSCROLL);
  Params.Style |= ES_WANTRETURN;
  GotKey = false;
  Workmode = true;
}

void TZuvInplaceEdit::CreateWnd() {
  TInplaceEdit::CreateWnd();
  // The mask character is sent by message, so it has to wait until the base call has made the
  // window; an empty PasswordChar keeps the control's default.
  if (FGrid->EditControl == edPassword && !FGrid->PasswordChar.empty())
    SendMessageW(GetHandle(), EM_SETPASSWORDCHAR, WPARAM(FGrid->PasswordChar[0]), 0);
  // WMSetFocus refreshes this as well. Zero or less means no limit, since the checks in WMChar and
  // WMPaste first ask for a value above zero.
  FLengthLimit = SmallInt(FGrid->MaxEditLength);
}

// CellLookToCanvas leaves the cell's brush and font on the grid's canvas, so they are copied right
// after the call. The cell is kept in FColE and FRowE, which WMKeyDown and WMKillFocus compare
// with the current cell to see whether the grid has moved on.
void TZuvInplaceEdit::TakeCellLook() {
  const Integer col = FGrid->GetColEx(), row = FGrid->GetRowEx();
  const TAlignment ha = FGrid->CellLookToCanvas(col, row);
  TCanvas* cv = FGrid->GetCanvas();
  SetColor(cv->GetBrush()->GetColor());
  GetFont()->Assign(cv->GetFont());
  SetAlignment(ha);
  FColE = col;
  FRowE = row;
}

void TZuvInplaceEdit::UpdateContents() {
  {
    // Change tests this flag, so filling the editor from the cell does not reach OnEditChange as
    // if the user had typed.
    auto quiet = SetForScope(FGrid->FNoEditChange, true);
    TInplaceEdit::UpdateContents();
  }
  TakeCellLook();
  // The cell's look once more, and OnGetEditorProp, after the grid has
  // finished showing the editor.
  if (HandleAllocated()) PostMessageW(GetHandle(), ZevIror::WM_EDITPROP, 0, 0);
}

void TZuvInplaceEdit::BoundsChanged() { UpdateSize(); }

void TZuvInplaceEdit::CellLookChanged() {
  // Its place too: the cell's properties hold its block.
  TakeCellLook();
  UpdateSize();
}

// Lays the window over the current cell, less room for the grid lines, then sets the text
// rectangle inside it. A cell 80 wide and 22 high with line width 1 gives d = 1 and a window of 79
// by 21; with line width 3, d is 2 and the window 78 by 20.
void TZuvInplaceEdit::UpdateSize() {
  if (!HandleAllocated() || !FGrid->HandleAllocated()) return;
  // Moving the window can bring control back here through BoundsChanged; the guard ends that loop.
  // Being static, it is shared by the editors of one thread.
  static thread_local bool sizing = false;
  if (sizing) return;
  auto guard = SetForScope(sizing, true);
  const Integer col = FGrid->GetColEx(), row = FGrid->GetRowEx();
  // With no current cell inside the grid, or an empty cell rectangle below, the window stays where
  // it was.
  if (col < 0 || row < 0 || col >= FGrid->GetColCountEx() || row >= FGrid->GetRowCountEx()) return;
  TRect r = FGrid->CellRect(col, row);
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  if (FGrid->UseRightToLeftAlignment()) r.Left += 1;
  Integer d = 1;
  if (FGrid->GetGridLineWidth() > 1) d += FGrid->GetGridLineWidth() / 2;
  const Integer w = std::max<Integer>(0, r.Right - r.Left - d), h = std::max<Integer>(0, r.Bottom - r.Top - d);
  RECT cur{};
  GetWindowRect(GetHandle(), &cur);
  // GetWindowRect gives screen coordinates while CellRect is relative to the grid, so the two
  // compare only after mapping. An unchanged place then skips SetWindowPos.
  MapWindowPoints(nullptr, FGrid->GetHandle(), reinterpret_cast<POINT*>(&cur), 2);
  if (cur.left != r.Left || cur.top != r.Top || cur.right - cur.left != w || cur.bottom - cur.top != h)
    SetWindowPos(GetHandle(), nullptr, r.Left, r.Top, w, h, SWP_NOZORDER | SWP_NOREDRAW);
  Integer t = 1;
  // Vertical placing applies to unwrapped text only. For a row 30 high and text 13 high, centred
  // gives t = (30 - 13 - 2) / 2 = 7 and bottom gives 30 - 13 - 4 = 13; the text rectangle starts 2
  // below that.
  if (!FWordWrap && FGrid->VAlignment != vtaTop) {
    const Integer ch = FGrid->GetCanvas()->TextHeight(L"gh");
    const Integer rh = r.Bottom - r.Top;
    t = FGrid->VAlignment == vtaCenter ? (rh - ch - 2) / 2 : rh - ch - 4;
  }
  // The right edge never falls left of the left one: a window 5 wide would give 1, and is held at
  // 3.
  RECT fr{3, t + 2, std::max(3, w - 4), h};
  SendMessageW(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&fr));
  if (FGrid->GetGridLineWidth() > 1) FGrid->Invalidate();
}

void TZuvInplaceEdit::WndProc(TMessage& Message) {
  // Remembers that Alt+Backspace is held, because WMKillFocus must not validate and close the
  // editor in that time.
  if (Message.Msg == WM_SYSKEYDOWN && Message.WParam == VK_BACK) FAltBack = true;
  if (Message.Msg == WM_SYSKEYUP && Message.WParam == VK_BACK) FAltBack = false;
  // A message id of zero would match WM_NULL, hence the second test. The message is posted, so the
  // editor may have been hidden before it arrives; then nothing is read or asked.
  if (Message.Msg == ZevIror::WM_EDITPROP && ZevIror::WM_EDITPROP != 0) {
    if (Visible()) {
      TakeCellLook();
      FGrid->DoGetEditorProp(FGrid->RemapCol(FGrid->GetColEx()), FGrid->GetRowEx(), nullptr);
    }
    Message.Result = 0;
    return;
  }
  TInplaceEdit::WndProc(Message);
  // Enter, Esc and (while the grid wants it) Tab end the edit here; the
  // form's dialog keys never get them.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result |= DLGC_WANTALLKEYS;
    if (FGrid->ShouldHandleTab()) Message.Result |= DLGC_WANTTAB;
  }
}

void TZuvInplaceEdit::CMWantSpecialKey(TWMKey& Message) {
  TInplaceEdit::CMWantSpecialKey(Message);
  const Word k = Message.CharCode();
  // Runs after the base handler so that its answer wins: 1 claims the key for the editor.
  if (k == VK_RETURN || k == VK_ESCAPE || (k == VK_TAB && FGrid->ShouldHandleTab())) Message.Result = 1;
}

// ---- keys ---------------------------------------------------------------------------------------

bool TZuvInplaceEdit::StoreAndValidate() {
  const UnicodeString text = CellValue();
  {
    // If the write makes the focus move, WMKillFocus sees this flag and does not start a
    // validation of its own.
    auto validating = SetForScope(FGrid->FValidating, true);
    FGrid->Edit().WriteValue(text);
  }
  return FGrid->ValidateCell(text);
}

// The cases are tested in order, and most of those that use up the key clear its code, set Result
// to 1 and return. What falls through reaches the base handler near the end, so a new case must be
// placed with the earlier returns in mind.
void TZuvInplaceEdit::WMKeyDown(TWMKey& Message) {
  // What was typed before this key is in the text before the key acts.
  auto input = FGrid->ActingOnInput(Message.KeyData(), Message.CharCode());
  FGrid->Edit_WMKeyDown(Message);
  // The caret before the key moves it; KeyUp compares it with the text length to tell whether
  // Right was pressed at the very end.
  FOldSelStart = GetSelStart();
  const Word key = Message.CharCode();
  FGrid->HideInvalidEntryBalloon();
  TNavigation* nav = FGrid->GetNavigation();
  const bool ctrl = Ctrl(), shift = ShiftDown();
  // Both flags describe this one key press, so leftovers from an earlier key are cleared before
  // any case is tested.
  FLeftByArrow = false;
  FEnterHandled = false;

  if (key == VK_ESCAPE) {
    // Back to the text the cell had when editing began; the edit is given
    // up, so its hiding validates nothing.
    FGrid->Edit().Cancel();
    ShowCellText(FGrid->Edit().TextBefore());
    SetModified(false);
    TInplaceEdit::WMKeyDown(Message);
    FGrid->HideInplaceEdit();
    return;
  }
  // AltGr arrives as Ctrl plus right Alt, so with right Alt down the key may be typing a character
  // and is left alone.
  if (ctrl && key == 'A' && KeyState(VK_RMENU) >= 0) {
    SelectAll();
    Message.SetCharCode(0);
    Message.Result = 1;
    return;
  }
  const bool ctrlEnterAllowed = nav->AllowCtrlEnter && (FGrid->GetWordWrapEx() || FGrid->Multilinecells);
  // Where Ctrl+Enter may not break the line, the text stays as it is and the grid only gets the
  // key event.
  if (ctrl && key == VK_RETURN && !ctrlEnterAllowed) {
    Message.SetCharCode(0);
    Message.Result = 1;
    Word k = VK_RETURN;
    FGrid->FireKeyDown(k, TShiftState{ssCtrl});
    return;
  }
  // Validation needs the cell's form, while the caret tests below count characters of the shown
  // text, so both are kept.
  const UnicodeString text = GetTextValue(), value = CellForm(text);
  const UnicodeString oldCellText = FGrid->FOldCellText;
  const Integer len = Integer(text.size()), caret = GetSelStart();

  // Tab validates before anything closes. Accepted, it hides the editor and moves on through the
  // grid; refused, the editor stays and FTabRefused makes KeyUp keep the matching release from the
  // grid.
  if (key == VK_TAB && FGrid->ShouldHandleTab()) {
    Message.SetCharCode(0);
    Message.Result = 1;
    if (FGrid->ValidateCell(value)) {
      ShowCellText(FGrid->FNewCellText);
      FGrid->HideInplaceEdit();
      if (FGrid->GetOptions().Contains(goTabs)) {
        if (FGrid->CanFocus()) FGrid->SetFocus();
        FGrid->TabEdit(shift);
      } else if (FGrid->HandleAllocated()) {
        // Posted rather than called, so the grid handles the Tab from its message queue after this
        // handler has returned.
        PostMessageW(FGrid->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
      }
    } else {
      ShowRefused(oldCellText);
      if (!nav->EditSelectAll) Deselect();
      FTabRefused = true;
      Word k = VK_TAB;
      TShiftState ss;
      if (shift) ss.Include(ssShift);
      FGrid->FireKeyDown(k, ss);
    }
    return;
  }
  // Shift with an arrow at the edge of the text closes the editor and stays on the cell: for "abc"
  // that is Left at caret 0 or Right at caret 3. The same arrows without Shift are handled in
  // KeyUp, where they walk to the next cell.
  if (((key == VK_LEFT && caret == 0) || (key == VK_RIGHT && caret >= len)) && shift && nav->CursorWalkEditor) {
    Message.SetCharCode(0);
    Message.Result = 1;
    if (StoreAndValidate()) {
      ShowCellText(FGrid->FNewCellText);
      FGrid->HideInplaceEdit();
      if (FGrid->CanFocus()) FGrid->SetFocus();
    } else {
      ShowRefused(oldCellText);
      Invalidate();
    }
    return;
  }
  if (key == VK_UP || key == VK_DOWN) {
    // -1 asks for the line holding the caret or the start of the selection. Lines count from 0, so
    // the last one is lines - 1.
    const Integer line = Integer(SendMessageW(GetHandle(), EM_LINEFROMCHAR, WPARAM(-1), 0));
    const Integer lines = Integer(SendMessageW(GetHandle(), EM_GETLINECOUNT, 0, 0));
    // An arrow that cannot leave the first or last row changes nothing: the
    // grid hears of it and the edit goes on untouched. Any other arrow
    // out of the text leaves the cell once its value is accepted.
    if (((key == VK_UP && line <= 0) || (key == VK_DOWN && line >= lines - 1)) &&
        (ctrl || GridEditorKeys::ArrowLeavesRow(FGrid, key))) {
      if (!StoreAndValidate()) {
        ShowRefused(oldCellText);
        Invalidate();
        Message.SetCharCode(0);
        Message.Result = 1;
        return;
      }
      ShowCellText(FGrid->FNewCellText);
      FLeftByArrow = true;
      FGrid->AppendOnArrowDown(key);
      // In this mode the grid takes the arrow directly and the editor is shown again at once;
      // returning here keeps the base handler from acting on the same key a second time.
      if (nav->AlwaysEdit && nav->SkipFixedCells) {
        FGrid->WMKeyDown(Message);
        FGrid->ShowInplaceEdit();
        return;
      }
    }
  }
  // Validates on key-down and leaves a note for KeyPress, so the character message of the same
  // Enter does not validate again. An accepted Enter goes on to the base handler below.
  if (key == VK_RETURN && !nav->LineFeedOnEnter && !ctrl) {
    FEnterHandled = true;
    if (!FGrid->ValidateCell(value)) {
      // The cell's value comes back (the old text, or what validation put
      // in its place), all selected, for typing over.
      FEnterRefused = true;
      ShowText(FGrid->GetCurrentCell());
      SelectAll();
      FGrid->FOldCellText = oldCellText;
      Message.SetCharCode(0);
      Message.Result = 1;
      return;
    }
    FEnterRefused = false;
    ShowCellText(FGrid->FNewCellText);
  }
  if (!ctrl && !shift) {
    // Goes to the start of the whole text, where the control by itself would stop at the start of
    // the current line.
    if (key == VK_HOME) SendMessageW(GetHandle(), EM_SETSEL, 0, 0);
    if (key == VK_END) Deselect();
  }
  // Reached only where Ctrl+Enter is allowed, since the other case returned above. TRUE lets the
  // user undo the inserted break.
  if (ctrl && key == VK_RETURN && nav->LineFeedOnEnter) {
    SendMessageW(GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\n"));
  } else {
    TInplaceEdit::WMKeyDown(Message);
  }
  // An arrow the grid did not follow after all (a handler kept the cell):
  // the edit goes on from the value just taken, and its next value is
  // validated too.
  if (FLeftByArrow && FGrid->EditMode && Visible() && FGrid->GetColEx() == FColE && FGrid->GetRowEx() == FRowE) {
    FGrid->FEditing = true;
    FGrid->InitValidate(FColE, FRowE);
  }
  // After an arrow that left the text, the row selection is cleared and set again on whichever row
  // is now current.
  if (FLeftByArrow && FGrid->GetMouseActions()->DisjunctRowSelect) {
    FGrid->ClearRowSelectInt();
    FGrid->SetRowSelect(FGrid->GetRowEx(), true);
  }
}

void TZuvInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
  // KeyUp needs the caret as it was at key-down to tell a Left pressed at the start from one that
  // has just arrived there.
  FSelKeyDown = GetSelStart();
  // Workmode lets DoChange complete lookup text. It goes off for Backspace and Delete, or the
  // completion would put back what was just deleted; Enter, Up and Down leave it as it is.
  if (Key == VK_BACK || Key == VK_DELETE)
    Workmode = false;
  else if (Key != VK_RETURN && Key != VK_UP && Key != VK_DOWN)
    Workmode = true;
  if (Key == VK_RETURN) {
    if (!FGrid->GetNavigation()->AllowCtrlEnter && (FGrid->GetWordWrapEx() || FGrid->Multilinecells))
      FGrid->FEditing = false;
    if ((Shift.Contains(ssCtrl) || Shift.Contains(ssShift)) && FGrid->GetSizeWhileTyping()->Height &&
        FGrid->Multilinecells) {
      const Integer row = FGrid->GetRowEx();
      // The break this key adds is not in the text yet, so it is appended for the count. Fewer
      // lines than the row's largest count let the row size itself; otherwise it is sized to this
      // count.
      const Integer lines = ZezOdor::LinesInText(GetTextValue() + L"\r\n ", true);
      if (lines < FGrid->MaxLinesInRow(row))
        FGrid->AutoSizeRow(row);
      else
        FGrid->SizeToLines(row, lines, FGrid->YOffsetSize());
      if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, row);
    }
  }
  if (Key == VK_UP || Key == VK_DOWN) {
    const Integer line = Integer(SendMessageW(GetHandle(), EM_LINEFROMCHAR, WPARAM(-1), 0));
    const Integer lines = Integer(SendMessageW(GetHandle(), EM_GETLINECOUNT, 0, 0));
    // Inside a multi-line text the caret moves.
    if ((Key == VK_UP && line > 0) || (Key == VK_DOWN && line < lines - 1)) return;
  }
  FGrid->EditKeyDown(Key, Shift);
  TInplaceEdit::KeyDown(Key, Shift);
}

void TZuvInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
  TNavigation* nav = FGrid->GetNavigation();
  const Integer len = GetTextLen();
  // Moves the edit to a neighbouring cell once the value is validated. Clearing Key keeps the
  // arrow's release from the grid, unless it is turned into Enter at the end.
  auto walk = [&](bool forward) {
    Key = 0;
    const Integer col = FGrid->GetColEx(), row = FGrid->GetRowEx();
    // Going forward skips the columns a spanned cell covers: from column 3 with X = 1 the span is
    // 2 and the target column 5.
    const Integer span = forward ? FGrid->CellSpan(FGrid->GetRealCol(), row).X + 1 : 1;
    const Integer target = forward ? col + span : col - 1;
    const bool inRange =
        forward ? col < FGrid->GetColCountEx() - FGrid->GetFixedRightCols() - 1 : col > FGrid->GetFixedColsEx();
    const UnicodeString keep = CellValue();
    // A target with a static edit is simply made the current column, without AdvanceEdit; a
    // refused value leaves the editor open.
    if (inRange && FGrid->HasStaticEdit(FGrid->RemapCol(target), row)) {
      if (FGrid->ValidateCell(keep)) {
        FGrid->HideInplaceEdit();
        FGrid->SetColEx(target);
      }
      return;
    }
    if (!FGrid->ValidateCell(keep)) {
      ShowText(keep);
      SelectAll();
      return;
    }
    FGrid->HideInplaceEdit();
    const TAdvanceDirection dir = nav->AdvanceDirection;
    // The arrows walk along the row even where the grid is set to advance downwards, so the
    // direction is switched for this one call and put back after it.
    if (dir == adTopBottom || dir == adTopBottomInCol) nav->AdvanceDirection = adLeftRight;
    FGrid->AdvanceEdit(col, row, true, true, forward, false, true);
    nav->AdvanceDirection = dir;
    if (nav->CursorWalkAlwaysEdit)
      Key = VK_RETURN;
    else
      FGrid->HideInplaceEdit();
  };
  // The caret must have been at the edge before the key. Left from caret 1 also ends at 0, but
  // FSelKeyDown is then 1 and the editor stays; in "abc", Right walks only when it was pressed at
  // caret 3.
  if (Shift.Empty() && nav->CursorWalkEditor && GetSelLength() == 0) {
    if (Key == VK_LEFT && GetSelStart() == 0 && FSelKeyDown == 0)
      walk(false);
    else if (Key == VK_RIGHT && len == FOldSelStart)
      walk(true);
  }
  // Arrows that only moved the caret stop here, with no lookup completion, resizing or key event
  // for the grid.
  if (Key == VK_LEFT || Key == VK_RIGHT) return;
  TInplaceEdit::KeyUp(Key, Shift);
  // The grid hears of keys released in its editor, except the Tab whose
  // value was refused: the cell stays where the refusal left it.
  if (Key == VK_TAB && FTabRefused) {
    FTabRefused = false;
  } else if (Key != 0) {
    FGrid->KeyUp(Key, Shift);
  }
  DoChange();
  if (FGrid->GetSizeWhileTyping()->Width) FGrid->SizeToWidth(FGrid->GetColEx(), true);
  if (FGrid->GetSizeWhileTyping()->Height && FWordWrap) {
    FGrid->AutoSizeRow(FGrid->GetRowEx());
    if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, FGrid->GetRowEx());
  }
}

void TZuvInplaceEdit::KeyPress(wchar_t& Key) {
  if (Key == L'\r' && !FGrid->GetNavigation()->LineFeedOnEnter) {
    if (FEnterHandled) {
      // The key-down of this Enter validated already.
      FEnterHandled = false;
      if (FEnterRefused) {
        FEnterRefused = false;
        Key = 0;
        return;
      }
    } else if (!FGrid->ValidateCell(CellValue())) {
      // An Enter that key-down did not validate is checked here; refused, it shows the cell's
      // value again and the key is dropped.
      ShowText(FGrid->GetCurrentCell());
      Key = 0;
      return;
    }
  }
  TInplaceEdit::KeyPress(Key);
  // A masked text with no space left and the caret at its end counts as complete, and the grid
  // gets an Enter as if typed.
  if (Key != 0 && FGrid->GetNavigation()->AdvanceAuto && IsMasked() && HandleAllocated() &&
      GetTextValue().find(L' ') == UnicodeString::npos && GetSelStart() >= GetTextLen()) {
    wchar_t enter = L'\r';
    FGrid->KeyPress(enter);
  }
}

void TZuvInplaceEdit::WMKeyUp(TWMKey& Message) {
  TInplaceEdit::WMKeyUp(Message);
  // Handling the key may have destroyed the window, and the text and caret can no longer be read
  // then.
  if (!HandleAllocated()) return;
  const UnicodeString text = GetTextValue();
  const Integer caret = GetSelStart();
  // Reports the character before the caret: caret 3 gives the point (2, 2). At caret 0 there is
  // none, so nothing is reported.
  if (caret > 0) FGrid->EditProgress(text, TPoint(caret - 1, caret - 1), caret);
  // Text starting with "=" turns on the grid's cell selection; WMKillFocus turns it off again.
  FGrid->SetCellSelectMode(!text.empty() && text[0] == L'=');
}

void TZuvInplaceEdit::WMChar(TWMChar& Message) {
  wchar_t ch = Message.CharCode();
  TNavigation* nav = FGrid->GetNavigation();
  const bool ctrl = Ctrl();
  // Bit 22 belongs to the scan code: it is set for the keypad's point (0x53) and clear for the
  // full stop of the main keys (0x34), so only the keypad's point becomes the locale's decimal
  // separator.
  if (ch == L'.' && FGrid->ExcelStyleDecimalSeparator && (Message.KeyData() & (1 << 22))) {
    ch = ZevIror::DecimalSeparator();
    Message.SetCharCode(ch);
  }
  // Ctrl+A also arrives as character 1 after WMKeyDown has selected the text, and Ctrl+Enter as
  // character 10; both are dropped, the second only where line breaks are not allowed.
  if (ch == 1 && ctrl) return;
  if (ch == 10 && ctrl && !(nav->AllowCtrlEnter && (FGrid->GetWordWrapEx() || FGrid->Multilinecells))) return;
  const Integer len = GetTextLen();
  // At the limit a character still passes if it replaces a selection, and so do Backspace, Escape
  // and Enter.
  if (FLengthLimit > 0 && len >= FLengthLimit && GetSelLength() == 0 && ch != 8 && ch != 27 && ch != 13) return;
  const TEditorType kind = FGrid->EditControl;
  if (ch == 13 && nav->LineFeedOnEnter && LineBreakKind(kind)) {
    DefaultHandler(Message);
    return;
  }
  auto pass = [&] { TInplaceEdit::WMChar(Message); };
  const UnicodeString text = GetTextValue();
  const Integer selStart = GetSelStart(), selLen = GetSelLength();
  const UnicodeString selected = text.substr(size_t(std::min<Integer>(selStart, Integer(text.size()))), size_t(selLen));
  const bool control = ch == 8 || ch == 9 || ch == 13 || ch == 27;
  switch (kind) {
    case edNormal:
    case edPassword: pass(); break;
    case edNumeric:
      if (ctrl || control || (ch >= L'0' && ch <= L'9')) {
        pass();
      } else if (ch == L'-' && text.find(L'-') == UnicodeString::npos && selStart == 0) {
        pass();
      } else {
        Beep();
      }
      break;
    case edPositiveNumeric:
      if (ctrl || control || (ch >= L'0' && ch <= L'9'))
        pass();
      else
        Beep();
      break;
    case edFloat:
    case edPositiveFloat: {
      if (ctrl) {
        pass();
        break;
      }
      if (!ZezOdor::CheckFloatNumNoExp(ch) || (kind == edPositiveFloat && ch == L'-')) break;
      const wchar_t dec = ZevIror::DecimalSeparator(), thou = ZevIror::ThousandSeparator();
      if (ch == dec) {
        // Only a separator outside the selection counts, as the selected part is replaced: with
        // "." as separator, "1.25" with ".2" selected accepts a new "." and becomes "1.5".
        const UnicodeString outside = text.substr(0, size_t(selStart)) + text.substr(size_t(std::min<Integer>(
                                                                              selStart + selLen, Integer(text.size()))));
        if (outside.find(dec) == UnicodeString::npos) pass();
      } else if (ch == thou) {
        // Dropped: the value is typed without grouping.
      } else if (ch == L'-') {
        // A minus may replace a selected one; otherwise it must be typed at the start of a text
        // that has none.
        if (selected.find(L'-') != UnicodeString::npos || (selStart == 0 && text.find(L'-') == UnicodeString::npos))
          pass();
        else
          Beep();
      } else {
        pass();
      }
      break;
    }
    case edCapital:
    case edUpperCase:
      // The character is changed in the message itself, so the base handler inserts the converted
      // one.
      Message.SetCharCode(AnsiUpperCase(UnicodeString(1, ch))[0]);
      pass();
      break;
    case edLowerCase:
      Message.SetCharCode(AnsiLowerCase(UnicodeString(1, ch))[0]);
      pass();
      break;
    case edMixedCase: {
      const Integer at = GetSelStart();
      pass();
      if (!control && HandleAllocated()) {
        // Recasing replaces the whole text, which loses the caret, so it is set again just behind
        // the typed character: typed at 3, it ends at 4.
        SetTextValue(ZezOdor::ShiftCase(GetTextValue()));
        SendMessageW(GetHandle(), EM_SETSEL, WPARAM(at + 1), LPARAM(at + 1));
      }
      break;
    }
    case edValidChars: {
      // A non-empty list decides alone; otherwise a bit set covers codes up to 255, 64 to an
      // element: "A" is 65, so element 1, bit 1.
      const UnicodeString& valid = FGrid->ValidChars;
      bool ok;
      // Characters 3, 22 and 24 are Ctrl+C, Ctrl+V and Ctrl+X, which must pass for the clipboard
      // keys to work.
      if (ctrl && (ch == 3 || ch == 22 || ch == 24))
        ok = true;
      else if (!valid.empty())
        ok = valid.find(ch) != UnicodeString::npos || ch == 8 || ch == 10 || ch == 13;
      else
        ok = (ch <= 255 && (FGrid->FValidCharSet[ch / 64] >> (ch % 64) & 1)) || ch == 8 || ch == 10 || ch == 13;
      if (ok)
        pass();
      else
        Beep();
      break;
    }
    default: break;
  }
  // A complete masked value with the cell length reached moves on.
  if (nav->AdvanceAuto && nav->AdvanceOnEnter && FGrid->MaxEditLength > 0 && HandleAllocated() &&
      GetTextLen() == FGrid->MaxEditLength && GetSelLength() == 0 && GetSelStart() >= GetTextLen() && ch >= 32) {
    wchar_t enter = L'\r';
    FGrid->KeyPress(enter);
  }
}

void TZuvInplaceEdit::WMLButtonDblClk(TWMMouse& Message) {
  TInplaceEdit::WMLButtonDblClk(Message);
  // This event passes the row before the column, the other way round from OnEditChange.
  if (FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->GetRowEx(), FGrid->GetColEx());
}

void TZuvInplaceEdit::Change() {
  {
    auto handing = SetForScope(FHandingText, true);
    TInplaceEdit::Change();
  }
  // Handlers get the text as shown, not the encoded cell form. UpdateContents and WMKillFocus set
  // FNoEditChange so that their own refills stay silent.
  if (!FGrid->FNoEditChange && FGrid->OnEditChange)
    FGrid->OnEditChange(FGrid, FGrid->GetColEx(), FGrid->GetRowEx(), GetTextValue());
}

// Completes typed text from the lookup list. With "Be" typed and "Berlin" as the first match, the
// text becomes "Berlin" with "rlin" selected, so the next character replaces the suggestion. The
// typed part keeps its own case: "be" gives "berlin".
void TZuvInplaceEdit::DoChange() {
  if (!Workmode || GetSelLength() != 0 || !FGrid->Lookup) return;
  TStrings* items = FGrid->GetLookupItems();
  if (!items || items->GetCount() == 0) return;
  const UnicodeString text = GetTextValue();
  const Integer caret = std::min<Integer>(GetSelStart(), Integer(text.size()));
  const bool cs = FGrid->LookupCaseSensitive;
  auto key = [cs](const UnicodeString& s) { return cs ? s : AnsiUpperCase(s); };
  const UnicodeString typed = text.substr(0, size_t(caret));
  const UnicodeString p = key(typed);
  // An empty prefix would match the first item whatever it is, so nothing is suggested.
  if (p.empty()) return;
  for (Integer i = 0; i < items->GetCount(); ++i) {
    const UnicodeString item = items->Get(i);
    if (item.size() >= p.size() && key(item).compare(0, p.size(), p) == 0) {
      const UnicodeString rest = item.substr(p.size(), 255);
      SetTextValue(typed + rest);
      SendMessageW(GetHandle(), EM_SETSEL, WPARAM(typed.size()), LPARAM(typed.size() + rest.size()));
      GotKey = false;
      return;
    }
  }
}

// ---- clipboard ---------------------------------------------------------------------------------

void TZuvInplaceEdit::WMCopy(TMessage& Message) {
  bool allow = true;
  if (FGrid->OnClipboardCopy) FGrid->OnClipboardCopy(this, allow);
  if (allow) TInplaceEdit::WMCopy(Message);
}

void TZuvInplaceEdit::WMCut(TMessage& Message) {
  bool allow = true;
  if (FGrid->OnClipboardCut) FGrid->OnClipboardCut(this, allow);
  if (allow) TInplaceEdit::WMCut(Message);
}

// Builds the complete text the paste would give and checks that before the cell or the window is
// touched, so a refused paste leaves both as they were.
void TZuvInplaceEdit::WMPaste(TMessage& Message) {
  Message.Result = 0;
  bool allow = false;
  UnicodeString paste;
  try {
    if (Clipboard()->HasFormat(CF_TEXT) || Clipboard()->HasFormat(CF_UNICODETEXT)) {
      allow = true;
      paste = Clipboard()->GetAsText();
    }
  } catch (const Exception&) {
    // Reading the clipboard can fail, for instance while another program holds it open; the paste
    // is then dropped quietly.
    return;
  }
  // Called even when the clipboard has no text; allow is then false on entry.
  if (FGrid->OnClipboardPaste) FGrid->OnClipboardPaste(this, allow);
  const Integer col = FGrid->GetColEx(), row = FGrid->GetRowEx();
  if (allow && FGrid->OnClipboardBeforePasteCell) FGrid->OnClipboardBeforePasteCell(this, col, row, paste, allow);
  if (!allow) return;
  if (FLengthLimit > 0 && Integer(paste.size()) > FLengthLimit) return;
  const size_t crlf = paste.find(L"\r\n");
  // Drops a line break only if the first one found ends the text: "abc" plus a break becomes
  // "abc", while text of two or more lines is kept whole.
  if (crlf != UnicodeString::npos && crlf + 2 == paste.size()) paste.erase(crlf);
  // The text with the paste inserted at the caret or over the selection.
  const UnicodeString text = GetTextValue();
  // Start and length are clamped to the text so that the substr calls below stay in range.
  const Integer selStart = std::min<Integer>(GetSelStart(), Integer(text.size()));
  const Integer selLen = std::min<Integer>(GetSelLength(), Integer(text.size()) - selStart);
  UnicodeString result = text.substr(0, size_t(selStart)) + paste + text.substr(size_t(selStart + selLen));
  if (FLengthLimit > 0 && Integer(result.size()) > FLengthLimit) return;
  const TEditorType kind = FGrid->EditControl;
  auto numeric = [](const UnicodeString& s) { return ZezOdor::IsType(s) == atNumeric; };
  auto decimal = [](const UnicodeString& s) {
    const TAutoType t = ZezOdor::IsType(s);
    return t == atNumeric || t == atFloat;
  };
  const bool minus = result.find(L'-') != UnicodeString::npos;
  bool ok = true;
  // The kind is tested on the whole result: "-" pasted before "12" gives "-12", which
  // edPositiveNumeric refuses. The case kinds convert the text instead of refusing it.
  switch (kind) {
    case edNumeric: ok = numeric(result); break;
    case edPositiveNumeric: ok = numeric(result) && !minus; break;
    case edFloat: ok = decimal(result); break;
    case edPositiveFloat: ok = decimal(result) && !minus; break;
    case edMixedCase: result = ZezOdor::ShiftCase(result); break;
    case edLowerCase: result = AnsiLowerCase(result); break;
    case edUpperCase: result = AnsiUpperCase(result); break;
    case edValidChars:
      for (wchar_t ch : result) {
        const bool in = !FGrid->ValidChars.empty()
                            ? FGrid->ValidChars.find(ch) != UnicodeString::npos
                            : ch <= 255 && (FGrid->FValidCharSet[ch / 64] >> (ch % 64) & 1);
        if (!in) ok = false;
      }
      break;
    default: break;
  }
  if (!ok) return;
  // The grid takes the cell's form, the window the plain text.
  FGrid->SetEditCell(CellForm(result));
  SetTextValue(result);
  // Text pasted over a selection stays selected, otherwise the caret goes behind it: 3 characters
  // pasted at 2 give the selection 2 to 5, or the caret at 5.
  if (selLen > 0)
    SendMessageW(GetHandle(), EM_SETSEL, WPARAM(selStart), LPARAM(selStart + Integer(paste.size())));
  else
    SendMessageW(GetHandle(), EM_SETSEL, WPARAM(selStart + Integer(paste.size())),
                 LPARAM(selStart + Integer(paste.size())));
  if (FGrid->OnClipboardAfterPasteCell) FGrid->OnClipboardAfterPasteCell(this, col, row, result);
}

// ---- focus -------------------------------------------------------------------------------------

void TZuvInplaceEdit::WMSetFocus(TWMSetFocus& Message) {
  TInplaceEdit::WMSetFocus(Message);
  FGotFocus = true;
  FGrid->FNoEditChange = false;
  FLengthLimit = SmallInt(FGrid->MaxEditLength);
  SetMaxLength(std::max(0, FGrid->MaxEditLength));
  // Selecting the first character lets typing overwrite the mask from its start. A click is left
  // out, as it places the caret itself below.
  if (IsMasked() && FGrid->GetNavigation()->ImproveMaskSel && !FGrid->LButFlg) {
    SendMessageW(GetHandle(), EM_SETSEL, 0, 1);
    return;
  }
  if (!FGrid->GetNavigation()->EditSelectAll) Deselect();
  // The focus came from a mouse click, so the caret goes to the character under the pointer. The
  // flag is cleared only if the pointer is inside the editor.
  if (FGrid->LButFlg) {
    POINT pt{};
    GetCursorPos(&pt);
    ::ScreenToClient(GetHandle(), &pt);
    if (pt.x >= 0 && pt.y >= 0 && pt.x < GetWidth() && pt.y < GetHeight()) {
      const LRESULT r = SendMessageW(GetHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y));
      const Integer at = LOWORD(r);
      SendMessageW(GetHandle(), EM_SETSEL, WPARAM(at), LPARAM(at));
      FGrid->LButFlg = false;
    }
  }
}

void TZuvInplaceEdit::WMKillFocus(TWMKillFocus& Message) {
  FGrid->Edit().DropStartChar();
  // The text just left joins the lookup list unless it is empty or already there.
  if (FGrid->LookupHistory) {
    const UnicodeString t = GetTextValue();
    TStrings* items = FGrid->GetLookupItems();
    if (items && !t.empty() && items->IndexOf(t) < 0) items->Add(t);
  }
  FGrid->SetCellSelectMode(false);
  TInplaceEdit::WMKillFocus(Message);
  if (!FAltBack) {
    const HWND to = Message.FocusedWnd();
    const bool toGrid = FGrid->HandleAllocated() && to == FGrid->GetHandle();
    // Focus going to the grid itself does not end the edit here, nor does a loss during the write
    // in StoreAndValidate, which validates right after it.
    if (!toGrid && FGrid->EditMode && !FGrid->FValidating) {
      // The focus left grid and editor: the value is validated on its way.
      auto done = ScopeExit([this] {
        FGrid->FEditing = false;
        FGrid->EditMode = false;
      });
      FGrid->ValidateCell(CellValue());
      if (!FGrid->OnGetEditText) ShowText(FGrid->GetCurrentCell());
      FGrid->HideInplaceEdit();
      FGrid->FEditing = false;
      FGrid->EditMode = false;
      // The editor's cell is selected again while it is still current: a
      // program's call that took the focus by making another cell current
      // (FocusCell, a selection) leaves that cell current, also where a
      // block now covers the editor's cell.
      if (FColE >= 0 && FRowE >= 0 && FColE < FGrid->GetColCountEx() && FRowE < FGrid->GetRowCountEx() &&
          FGrid->GetColEx() == FColE && FGrid->GetRowEx() == FRowE)
        FGrid->SelectCell(FColE, FRowE);
    }
  }
  {
    // The refill from the cell is not typing, so OnEditChange must not hear of it.
    auto quiet = SetForScope(FGrid->FNoEditChange, true);
    ShowText(FGrid->GetCurrentCell());
  }
  FGrid->EditProgress(GetTextValue(), TPoint(-1, -1), -1);
  if (FGotFocus) {
    // Cleared before the call, so DoneEditing is reported at most once for each time the focus was
    // gained, even if its handling moves the focus again.
    FGotFocus = false;
    if (!FGrid->GetEditCellSet() && FColE >= 0) FGrid->DoneEditing(FGrid->RemapCol(FColE), FRowE);
  }
}
