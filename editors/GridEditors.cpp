// The grid's editor controls (combo, check box, push button), the key
// protocol every editor control shares, and the editor kinds of this unit.
#include "editors/GridEditors.h"

#include <algorithm>
#include <array>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/RichEditLink.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"

// ---- the shared protocol -------------------------------------------------------------------

namespace GridEditorKeys {

// A key that is down has the top bit of its state set, so the value reads as negative.
bool ShiftHeld() { return KeyState(VK_SHIFT) < 0; }

// The value is written to the cell before validation, so ValidateCell runs with the new text
// already in place. On false the caller has to repair what the editor shows; Handle does that
// through Refused.
bool Commit(IGridCellEditor& Editor) {
  TZorOdudazEviv* grid = Editor.EditorGrid();
  const UnicodeString value = grid->Edit().ValueOf(Editor);
  grid->Edit().WriteValue(value);
  return grid->ValidateCell(value);
}

// An editor with trNone falls to the default and leaves Tab alone.
bool TakesTab(TZorOdudazEviv* Grid, TEditorTabRule Rule) {
  switch (Rule) {
    case trShouldHandleTab: return Grid->ShouldHandleTab();
    case trGoTabs: return Grid->GetOptions().Contains(goTabs);
    default: return false;
  }
}

bool LeaveByTab(TZorOdudazEviv* Grid, bool Hide) {
  if (Grid->GetOptions().Contains(goTabs)) {
    // Hiding comes before the focus change and the move, so the edit is closed while the grid
    // still stands on the edited cell.
    if (Hide) Grid->HideInplaceEdit();
    if (Grid->CanFocus()) Grid->SetFocus();
    Grid->TabEdit(ShiftHeld());
    return true;
  }
  // The form moves the focus on as a real Tab would.
  if (Grid->HandleAllocated()) PostMessageW(Grid->GetHandle(), WM_KEYDOWN, VK_TAB, 0);
  // False sends Handle on to the editor's Finish, so the edit still ends there.
  return false;
}

// DoneInplaceEdit takes Key by reference and runs before the reopening, which needs both
// AdvanceOnEnter and AdvanceAutoEdit. A posted reopening waits until the current message has been
// handled; the direct call opens the editor inside it.
void GenericEnding(TZorOdudazEviv* Grid, Word& Key, TShiftState Shift, bool PostReopen) {
  Grid->DoneInplaceEdit(Key, Shift);
  TNavigation* nav = Grid->GetNavigation();
  if (nav->AdvanceOnEnter && nav->AdvanceAutoEdit) {
    if (PostReopen) {
      if (Grid->HandleAllocated()) PostMessageW(Grid->GetHandle(), ZevIror::WM_GRIDEDITSHOW, 0, 0);
    } else {
      Grid->ShowInplaceEdit();
    }
  }
}

// Scans from the current row towards the edge for a row the cursor may stand on. With one fixed
// row, Up on row 1 starts at 0, which is below the limit, and gives false; on row 3 it finds row 2
// at once.
bool ArrowLeavesRow(TZorOdudazEviv* g, Word Key) {
  TNavigation* nav = g->GetNavigation();
  // A cursor advance other than caDefault counts as leaving without a look at the rows, as does
  // Down where it appends one.
  if (nav->CursorAdvance != caDefault || (Key == VK_DOWN && nav->AppendOnArrowDown)) return true;
  const Integer col = g->GetColEx(), row = g->GetRowEx();
  // Fixed cells block the way only while SkipFixedCells is on; with it off the nearest row in
  // range is enough.
  auto reachable = [&](Integer r) { return !nav->SkipFixedCells || !g->IsFixed(col, r); };
  if (Key == VK_UP) {
    for (Integer r = row - 1; r >= g->GetFixedRowsEx(); --r)
      if (reachable(r)) return true;
    return false;
  }
  // With 10 rows, Down on row 9 starts at 10 and gives false. On row 8 it is also false if row 9
  // is fixed in this column and fixed cells are skipped.
  for (Integer r = row + 1; r < g->GetRowCountEx(); ++r)
    if (reachable(r)) return true;
  return false;
}

// The stages run in order: a foreign key is handed back, an arrow with nowhere to go is swallowed,
// Tab and the committing keys go through Commit, Esc cancels, and what is left reaches Finish.
// False means the control should treat the key as its own.
bool Handle(IGridCellEditor& Editor, Word& Key, TShiftState Shift) {
  if (!Editor.ProtocolKeys().Contains(Key)) return false;
  TZorOdudazEviv* grid = Editor.EditorGrid();
  // An arrow that cannot leave the first or last row changes nothing: the
  // edit goes on untouched (with the popup open the arrows are the popup's).
  if ((Key == VK_UP || Key == VK_DOWN) && Editor.CommitsOn(Key) && !Editor.PopupOpen() && !ArrowLeavesRow(grid, Key)) {
    // Both the zeroed key and the true result are needed: true stops the caller passing the key
    // on, and zero tells later handlers it is spent.
    Key = 0;
    return true;
  }
  // Placed after the arrow test, so an arrow that goes nowhere leaves the balloon standing too.
  grid->HideInvalidEntryBalloon();
  // The value through validation; a veto spends the key.
  auto commit = [&] {
    if (!Commit(Editor)) {
      // Refused gets the key before it is zeroed, because it selects the text differently for Tab
      // than for the other keys.
      Editor.Refused(Key);
      Key = 0;
      return false;
    }
    Editor.Accepted(Key);
    return true;
  };
  if (Key == VK_TAB) {
    if (!TakesTab(grid, Editor.TabRule())) return false;
    // Two outcomes end here: a veto, which keeps the editor open, and a completed move by Tab.
    // When LeaveByTab gives false the code falls through to Finish.
    if (!commit() || Editor.LeaveByTab()) return true;
  } else if (Key == VK_ESCAPE) {
    // Esc does not go through commit, so no validation runs. Cancel comes before Reset, which then
    // shows the restored text.
    grid->Edit().Cancel();
    Editor.Reset();
  } else if (Editor.CommitsOn(Key) && !commit()) {
    return true;
  }
  // Keys of the protocol that do not commit, such as Left on an open combo list, arrive here
  // directly.
  Editor.Finish(Key, Shift);
  return true;
}

// BeginInput and the destructor's EndInput form a pair, both skipped without a grid. Hold the
// object as a local for as long as the key is being acted on.
TActingOnKey::TActingOnKey(TZorOdudazEviv* Grid, LPARAM KeyData, Word Key) : FGrid(Grid) {
  if (FGrid) FGrid->BeginInput(KeyData, Key);
}

// Runs on an early return or an exception as well, so the grid is not left inside BeginInput.
TActingOnKey::~TActingOnKey() {
  if (FGrid) FGrid->EndInput();
}

void EditorExit(TZorOdudazEviv* Grid) {
  if (Grid) Grid->HideInplaceEdit();
}

TZorOdudazEviv* GridOf(TComponent* AOwner) { return As<TZorOdudazEviv>(AOwner); }

}  // namespace GridEditorKeys

void IGridCellEditor::ShowCellText(const UnicodeString& CellText) {
  ShowValue(EditorGrid()->Edit().FillText(CellText));
}

void IGridCellEditor::Refused(Word Key) {
  TZorOdudazEviv* g = EditorGrid();
  ShowCellText(g->FNewCellText);
  SelectValue(Key != VK_TAB);
  EditorWindow()->Invalidate();
  // Keeps the grid from advancing after a refused key. Tab is left out.
  if (Key != VK_TAB) g->FNoAutoAdvance = true;
}

void IGridCellEditor::Accepted(Word) {
  TZorOdudazEviv* g = EditorGrid();
  // The cell is read again instead of reusing the committed text, since validation may have
  // corrected it.
  const UnicodeString value = g->Edit().FillText(g->GetCurrentCell());
  ShowValue(value);
  // The comparison follows ShowValue, so it finds a control that could not take the text exactly;
  // the grid's edit is then told what the control holds now.
  if (EditorValue() != value && g->Edit().IsOpen()) g->Edit().Filled(*this);
}

void IGridCellEditor::Reset() { ShowCellText(EditorGrid()->Edit().TextBefore()); }

bool IGridCellEditor::LeaveByTab() { return GridEditorKeys::LeaveByTab(EditorGrid()); }

void IGridCellEditor::Finish(Word& Key, TShiftState Shift) {
  GridEditorKeys::GenericEnding(EditorGrid(), Key, Shift, false);
}

// ---- the registry of editor kinds --------------------------------------------------------------

namespace GridEditorKinds {
namespace {
// A static inside the function is built on first use, so a kind can be registered during another
// unit's start-up whatever the order. The slots start as null, which stands for a kind with no
// handler.
std::array<TGridEditorKind*, EditorTypeCount>& Registry() {
  static std::array<TGridEditorKind*, EditorTypeCount> kinds{};
  return kinds;
}
}  // namespace

void Register(std::initializer_list<TEditorType> Kinds, TGridEditorKind* Handler) {
  // Values outside the table are skipped, and a later registration of the same kind replaces the
  // earlier one. The table stores the bare pointer and does not own the handler.
  for (TEditorType k : Kinds)
    if (Integer(k) >= 0 && Integer(k) < EditorTypeCount) Registry()[size_t(k)] = Handler;
}

TGridEditorKind* Find(TEditorType Kind) {
  // An out-of-range kind gives the same null as an unregistered one, so callers need a single
  // test.
  if (Integer(Kind) < 0 || Integer(Kind) >= EditorTypeCount) return nullptr;
  return Registry()[size_t(Kind)];
}

}  // namespace GridEditorKinds

// ---- TGridCheckBox -------------------------------------------------------------------------

TGridCheckBox::TGridCheckBox(TComponent* AOwner) : TGridEditorControl<TCheckBox>(AOwner) { SetVisible(false); }

// Space and Tab are missing on purpose of the protocol: Handle returns false for them and they go
// to the check box itself.
TKeySet TGridCheckBox::ProtocolKeys() {
  return {VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_END, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
}

void TGridCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  // The toggle happens here, and the key then still runs through the shared handler, which does
  // not claim Space.
  if (Key == VK_SPACE) Toggle();
  TGridEditorControl<TCheckBox>::KeyDown(Key, Shift);
}

void TGridCheckBox::Reset() { SetCaption(FGrid->GetCurrentCell()); }

// The editor is hidden before the grid moves. Enter advances, backwards with Shift held; Up and
// Down are replayed on the grid; the remaining protocol keys just close the editor.
void TGridCheckBox::Finish(Word& Key, TShiftState Shift) {
  FGrid->HideInplaceEdit();
  if (FGrid->CanFocus()) FGrid->SetFocus();
  if (Key == VK_RETURN)
    FGrid->AdvanceEdit(FGrid->GetColEx(), FGrid->GetRowEx(), false, true, !GridEditorKeys::ShiftHeld(), false, true);
  else if (Key == VK_UP || Key == VK_DOWN)
    FGrid->KeyDown(Key, Shift);
}

void TGridCheckBox::WMLButtonDown(TWMMouse& Message) {
  Toggle();
  TGridEditorControl<TCheckBox>::WMLButtonDown(Message);
}

// The base is not called, so the click notification cannot toggle the box a second time after
// WMLButtonDown has done it.
void TGridCheckBox::CNCommand(TWMCommand& Message) { Message.Result = 0; }

// ---- TGridButton ---------------------------------------------------------------------------

TGridButton::TGridButton(TComponent* AOwner) : TGridEditorControl<TButton>(AOwner) { SetVisible(false); }

// The button passes its key to the grid as messages. An arrow is sent while the button is still
// up; Esc is sent after edit mode is off and the cache is restored, so the grid receives it as a
// grid that is not editing.
void TGridButton::Finish(Word& Key, TShiftState) {
  HWND g = FGrid->HandleAllocated() ? FGrid->GetHandle() : nullptr;
  const Word key = Key;
  // SendMessage returns after the grid has processed the key, so a move is complete before the
  // button is hidden below.
  if (key != VK_ESCAPE && g) SendMessageW(g, WM_KEYDOWN, key, 0);
  SetVisible(false);
  SetEnabled(false);
  FGrid->EditMode = false;
  if (FGrid->CanFocus()) FGrid->SetFocus();
  if (key == VK_ESCAPE) {
    FGrid->RestoreCache();
    if (g) SendMessageW(g, WM_KEYDOWN, VK_ESCAPE, 0);
  } else if (g) {
    // The key-up completes the key-down sent above. Its data has a repeat count of 1 and bits 30
    // and 31 set, as the platform sets them for a released key.
    SendMessageW(g, WM_KEYUP, key, LPARAM(0xC0000001));
  }
}

// The caption goes to the grid's handler, the answer becomes the new caption, and that caption is
// written to the cell. This is how the button's value reaches the cell, as its kind's Hide writes
// nothing.
void TGridButton::Ellipsis() {
  SetCaption(FGrid->EllipsClick(GetCaption()));
  FGrid->UpdateEditingCell(FGrid->GetRealCol(), FGrid->GetRowEx(), GetCaption());
}

void TGridButton::KeyUp(Word& Key, TShiftState) {
  if (Key != VK_SPACE) return;
  Ellipsis();
  // The handler may have moved the focus elsewhere, so the button takes it back.
  if (CanFocus()) SetFocus();
  Invalidate();
}

void TGridButton::WMLButtonUp(TWMMouse& Message) {
  // The cast also gives null for a missing parent, so a button that is not on a grid skips the
  // handler.
  if (dynamic_cast<TZorOdudazEviv*>(GetParent())) Ellipsis();
  TGridEditorControl<TButton>::WMLButtonUp(Message);
}

// ---- TGridCombo ----------------------------------------------------------------------------

TGridCombo::TGridCombo(TComponent* AOwner) : TGridEditorControl<TRazComboBox>(AOwner) {
  SetVisible(false);
  SetButtonWidth(16);
  // Completion follows the grid's lookup settings, not the platform's own.
  SetAutoComplete(false);
}

// With a list in play, Up, Down and the page keys are left out so that they move through the
// items, while Left and Right leave the cell. Without one the roles swap: Left and Right move the
// caret and the vertical keys belong to the grid.
TKeySet TGridCombo::ProtocolKeys() {
  if (FListState) return {VK_TAB, VK_RETURN, VK_ESCAPE, VK_LEFT, VK_RIGHT};
  return {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_END, VK_UP, VK_DOWN};
}

void TGridCombo::ShowValue(const UnicodeString& Value) {
  SetTextValue(Value);
  // A value that is not among the items keeps the present selection instead of clearing it.
  if (IsPickList()) SetItemIndex(GetItems()->IndexOf(Value) >= 0 ? GetItems()->IndexOf(Value) : GetItemIndex());
}

void TGridCombo::SelectValue(bool All) {
  // A pick list has no edit field, so there is no text to select.
  if (IsPickList()) return;
  if (All) {
    SelectAll();
  } else {
    SetSelStart(Integer(GetTextValue().size()));
    SetSelLength(0);
  }
}

void TGridCombo::Refused(Word Key) {
  SetTextValue(FGrid->Edit().FillText(FGrid->FNewCellText));
  SelectValue(Key != VK_TAB);
  Invalidate();
  // The flag stays set until KeyUp clears it, so it covers the rest of the refused keystroke.
  if (Key != VK_TAB) FGrid->FNoAutoAdvance = true;
}

// Shows the cell as validation left it. A pick list takes the first item that is exactly equal and
// keeps its selection when none is; an editable combo takes the text as it is.
void TGridCombo::Accepted(Word) {
  const UnicodeString cell = FGrid->Edit().FillText(FGrid->GetCurrentCell());
  if (IsPickList()) {
    // The item equal to the cell's text, when there is one.
    for (Integer i = 0; i < GetItems()->GetCount(); ++i)
      if (GetItems()->Get(i) == cell) {
        SetItemIndex(i);
        break;
      }
  } else {
    SetTextValue(cell);
  }
}

// Handle has already cancelled the edit, so the current cell is the source here, where the default
// uses TextBefore. A text without a matching item is still set, but the index is then left alone.
void TGridCombo::Reset() {
  const UnicodeString cell = FGrid->Edit().FillText(FGrid->GetCurrentCell());
  SetTextValue(cell);
  const Integer i = GetItems()->IndexOf(cell);
  if (i >= 0) SetItemIndex(i);
}

void TGridCombo::BeforeCommit() {
  if (GetDroppedDown()) SetDroppedDown(false);
}

bool TGridCombo::LeaveByTab() {
  // Hide is false just for a pick list with nothing selected (index -1). With item 0 selected, or
  // in an editable combo, the editor is hidden before the move.
  return GridEditorKeys::LeaveByTab(FGrid, !(IsPickList() && GetItemIndex() < 0));
}

// Handle calls this after a commit or a cancel. Esc closes and stays on the cell, End in a closed
// editable combo goes back to the control, and the other keys end the edit through
// DoneInplaceEdit.
void TGridCombo::Finish(Word& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    // Esc ends the edit on the cell's own value; the editor stays closed.
    FGrid->HideInplaceEdit();
    if (FGrid->CanFocus()) FGrid->SetFocus();
    return;
  }
  if (FListState) {
    {
      // The edit ends through validation; a refused value stays out of the
      // cell and in the editor, which stays open (the list closes).
      auto direct = SetForScope(FGrid->GetMouseActions()->DirectComboClose, false);
      // Left and Right do not commit in Handle, so this is where their value is validated.
      if (!FGrid->EndOpenEdit()) {
        if (GetDroppedDown()) SetDroppedDown(false);
        Key = 0;
        return;
      }
    }
    if (Key == VK_LEFT || Key == VK_RIGHT) FGrid->KeyDown(Key, Shift);
    // The range from VK_PRIOR to VK_DOWN takes in the arrows, so a Left or Right already replayed
    // on the grid is not acted on again by DoneInplaceEdit. Enter lies outside it and passes
    // through.
    if (Key >= VK_PRIOR && Key <= VK_DOWN) Key = 0;
  } else if (Key == VK_END) {
    // End moves the caret, so the edit stays open.
    TRazComboBox::KeyDown(Key, Shift);
    return;
  }
  FGrid->DoneInplaceEdit(Key, Shift);
  // The key is spent; a non-zero value would still be processed after this handler.
  Key = 0;
  TNavigation* nav = FGrid->GetNavigation();
  // The reopening is posted, unlike in the default Finish, so it happens after this key message is
  // done.
  if (nav->AdvanceOnEnter && nav->AdvanceAutoEdit && FGrid->HandleAllocated())
    PostMessageW(FGrid->GetHandle(), ZevIror::WM_GRIDEDITSHOW, 0, 0);
}

// Sorts the key before the shared handler sees it: the grid's key event first, then arrows that
// belong to the grid, then Alt+Down, then Handle. What Handle does not claim goes to the combo.
void TGridCombo::KeyDown(Word& Key, TShiftState Shift) {
  const bool protocolKey = Key == VK_TAB || Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_PRIOR ||
                           Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN;
  if (!protocolKey) {
    // The event works on a copy, so a handler that changes the key does not alter what the editor
    // does next.
    Word k = Key;
    FGrid->FireKeyDown(k, Shift);
  }
  // Deleting switches completion off for the key release that follows. If "Be" was completed to
  // "Berlin" and Backspace removed the selected "rlin", DoChange would otherwise put it straight
  // back.
  WorkMode = Key != VK_BACK && Key != VK_DELETE;
  // Must be set before ProtocolKeys is asked. Finish reads it too, so both judge the key by the
  // state it was pressed in, even if the list closes in between.
  FListState = IsPickList() || GetDroppedDown();
  if ((Key == VK_UP || Key == VK_DOWN) && !FGrid->GetNavigation()->ComboGetUpDown && !GetDroppedDown()) {
    // One that cannot leave the first or last row changes nothing.
    if (!GridEditorKeys::ArrowLeavesRow(FGrid, Key)) {
      Key = 0;
      return;
    }
    // The edit is closed before the grid gets the arrow, so the move starts from a grid that is
    // not editing.
    FGrid->HideInplaceEdit();
    {
      // AlwaysEdit is off while the grid takes the focus, so that gaining it does not open the
      // editor again. The block ends before the arrow is replayed.
      auto alwaysEdit = SetForScope(FGrid->GetNavigation()->AlwaysEdit, false);
      if (FGrid->CanFocus()) FGrid->SetFocus();
    }
    FGrid->KeyDown(Key, Shift);
    return;
  }
  // Has to come before Handle, where Down would commit the value and end the edit instead of
  // working the list.
  if (Shift.Contains(ssAlt) && Key == VK_DOWN) {
    TRazComboBox::KeyDown(Key, Shift);
    return;
  }
  // Refused shows FNewCellText, so it starts out as the editor's own text before validation can
  // put something else there.
  if (ProtocolKeys().Contains(Key)) FGrid->FNewCellText = GetTextValue();
  if (!GridEditorKeys::Handle(*this, Key, Shift)) TRazComboBox::KeyDown(Key, Shift);
}

void TGridCombo::KeyPress(wchar_t& Key) {
  // Remembered so that a character which makes the base select another item can be reported as a
  // combo change.
  const Integer before = GetItemIndex();
  if (FGrid->OnKeyPress) FGrid->OnKeyPress(this, Key);
  if (Key == 27) Key = 0;
  // Runs before the next line clears Enter, and after OnKeyPress, which may have changed the key.
  if (Key == L'\r' && OnReturnKey) OnReturnKey(this);
  // Enter and Tab were dealt with on key-down; as characters they have no place in the text.
  if (Key == L'\r' || Key == L'\t') Key = 0;
  TRazComboBox::KeyPress(Key);
  if (GetItemIndex() != before) FireComboChange();
}

void TGridCombo::FireComboChange() {
  const Integer i = GetItemIndex();
  const Integer col = FGrid->RealColIndex(FGrid->GetColEx()), row = FGrid->GetRowEx();
  // With no item selected the events carry index -1, the typed text and a null object.
  const UnicodeString text = i >= 0 ? GetItems()->Get(i) : GetTextValue();
  if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, col, row, i, text);
  if (FGrid->OnComboObjectChange)
    FGrid->OnComboObjectChange(FGrid, col, row, i, text, i >= 0 ? GetItems()->GetObject(i) : nullptr);
}

void TGridCombo::KeyUp(Word& Key, TShiftState Shift) {
  TNavigation* nav = FGrid->GetNavigation();
  // Walking out of the cell needs an editable combo, no modifier keys, no selected text and,
  // below, the caret at the matching end of the text.
  if (GetStyle() == csDropDown && nav->CursorWalkEditor && Shift.Empty() && GetSelLength() == 0) {
    const Integer len = Integer(GetTextValue().size());
    const Integer col = FGrid->GetColEx(), row = FGrid->GetRowEx();
    // Moves to the neighbouring cell in one of two ways: straight to it if it has a static edit,
    // otherwise through the grid's AdvanceEdit.
    auto walk = [&](bool forward) {
      Key = 0;
      // A step forward has to clear a merged cell: with X at 1 the span is 2, so column 3 leads to
      // column 5. A step back is one column.
      const Integer span = forward ? FGrid->CellSpan(FGrid->GetRealCol(), row).X + 1 : 1;
      const Integer target = forward ? col + span : col - 1;
      // With 10 columns and 1 fixed on the right, the test allows columns below 8, so column 7 may
      // step to 8 but 8 may not step into the fixed one.
      const bool inRange = forward ? col < FGrid->GetColCountEx() - FGrid->GetFixedRightCols() - 1
                                   : col > FGrid->GetFixedColsEx();
      if (inRange && FGrid->HasStaticEdit(FGrid->RemapCol(target), row)) {
        // A refused value leaves the editor open on its cell. When accepted, the editor is hidden
        // before the column changes, so it closes on the old cell.
        if (FGrid->ValidateCell(GetTextValue())) {
          FGrid->HideInplaceEdit();
          FGrid->SetColEx(target);
        }
        return;
      }
      if (FGrid->CanFocus()) FGrid->SetFocus();
      const TAdvanceDirection dir = nav->GetAdvanceDirection();
      // The walk is horizontal whatever direction Enter is set to, so the setting is overridden
      // for this one call and put back afterwards. Going forward, an existing left-right setting
      // is kept, including the one that stays in the row.
      if (!forward || (dir != adLeftRight && dir != adLeftRightInRow)) nav->AdvanceDirection = adLeftRight;
      FGrid->AdvanceEdit(col, row, true, true, forward, false, true);
      nav->AdvanceDirection = dir;
      if (nav->CursorWalkAlwaysEdit) FGrid->ShowEditor();
    };
    if (Key == VK_LEFT && GetSelStart() == 0)
      walk(false);
    else if (Key == VK_RIGHT && GetSelStart() >= len)
      walk(true);
  }
  // Ends the hold that Refused placed on advancing when the key went down.
  FGrid->FNoAutoAdvance = false;
  if (Key != VK_RETURN) TRazComboBox::KeyUp(Key, Shift);
  DoChange();
}

// Completes the text before the caret to the first entry that starts with it, the combo's items
// before the grid's lookup list. With "be" typed and an item "Berlin", the item's text is shown
// and "rlin" is selected, so the next character typed replaces it.
void TGridCombo::DoChange() {
  if (!WorkMode || !FGrid->Lookup || IsPickList()) return;
  const UnicodeString text = GetTextValue();
  const Integer caret = std::min<Integer>(GetSelStart(), Integer(text.size()));
  const bool cs = FGrid->LookupCaseSensitive;
  auto key = [cs](const UnicodeString& s) { return cs ? s : AnsiUpperCase(s); };
  // What stands after the caret is not part of the search and is replaced by the completion.
  const UnicodeString typed = text.substr(0, size_t(caret));
  const UnicodeString prefix = key(typed);
  // An empty prefix would match the first entry there is.
  if (prefix.empty()) return;
  auto complete = [&](const UnicodeString& entry, Integer item) {
    UnicodeString rest = entry.substr(prefix.size(), 255);
    SetTextValue(typed + rest);
    // Selecting the item shows the item's own text.
    if (item >= 0) SetItemIndex(item);
    // The selection is set last because changing the text or the item resets it.
    SetSelStart(Integer(typed.size()));
    SetSelLength(Integer(rest.size()));
  };
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    const UnicodeString item = GetItems()->Get(i);
    // The length test keeps the substr in complete within the entry; a start beyond its end would
    // throw.
    if (key(item).compare(0, prefix.size(), prefix) == 0 && item.size() >= prefix.size()) {
      complete(item, i);
      return;
    }
  }
  if (TStrings* look = FGrid->GetLookupItems())
    for (Integer i = 0; i < look->GetCount(); ++i) {
      const UnicodeString entry = look->Get(i);
      if (entry.size() >= prefix.size() && key(entry).compare(0, prefix.size(), prefix) == 0) {
        // A lookup entry has no item to select, so -1 is passed and the typed letters keep their
        // case: "be" gives "berlin".
        complete(entry, -1);
        return;
      }
    }
}

void TGridCombo::Change() {
  TRazComboBox::Change();
  if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->GetColEx(), FGrid->GetRowEx(), GetTextValue());
}

void TGridCombo::DoExit() {
  // The text is stored before the base runs, because the base's exit hides the editor. Empty text
  // and text already in the list are not added.
  if (FGrid->LookupHistory) {
    const UnicodeString t = GetTextValue();
    if (!t.empty() && GetItems()->IndexOf(t) < 0) GetItems()->Add(t);
  }
  TGridEditorControl<TRazComboBox>::DoExit();
}

void TGridCombo::WndProc(TMessage& Message) {
  // A wheelmsg of 0 means none is set; without that test WM_NULL, which is also 0, would match.
  if (FGrid && FGrid->wheelmsg != 0 && Message.Msg == UINT(FGrid->wheelmsg)) {
    const Integer i = GetItemIndex();
    // The high word is a signed distance: 0xFF88 reads as -120, a turn towards the user, and
    // selects the next item. The selection stops at both ends, but the events below fire even when
    // it did not move.
    if (SHORT(HIWORD(Message.WParam)) < 0) {
      if (i + 1 < GetItems()->GetCount()) SetItemIndex(i + 1);
    } else if (i > 0) {
      SetItemIndex(i - 1);
    }
    const Integer col = FGrid->RealColIndex(FGrid->GetColEx()), row = FGrid->GetRowEx();
    const Integer n = GetItemIndex();
    // With no item selected the events carry index -1 and the combo's text.
    const UnicodeString text = n >= 0 ? GetItems()->Get(n) : GetTextValue();
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, col, row, text);
    if (FGrid->OnComboChange) FGrid->OnComboChange(FGrid, col, row, n, text);
    if (FGrid->OnComboObjectChange)
      FGrid->OnComboObjectChange(FGrid, col, row, n, text, n >= 0 ? GetItems()->GetObject(n) : nullptr);
    Message.Result = 0;
    return;
  }
  TGridEditorControl<TRazComboBox>::WndProc(Message);
}

void TGridCombo::WMSetFocus(TWMSetFocus& Message) {
  TRazComboBox::WMSetFocus(Message);
  // Gaining the focus can select the whole text; unless EditSelectAll asks for that, the caret
  // goes to the end.
  if (GetStyle() == csDropDown && !FGrid->GetNavigation()->EditSelectAll) {
    SetSelStart(Integer(GetTextValue().size()));
    SetSelLength(0);
  }
  // When the flag is set, the caret is put at the character under the mouse pointer, overriding
  // the position chosen above.
  if (FGrid->LButFlg && HandleAllocated()) {
    POINT pt{};
    GetCursorPos(&pt);
    ::ScreenToClient(GetHandle(), &pt);
    if (pt.x >= 0 && pt.x <= GetWidth() && pt.y >= 0 && pt.y <= GetHeight() && GetEditHandle()) {
      const LRESULT r = SendMessageW(GetEditHandle(), EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y));
      if (r != -1) {
        SetSelStart(LOWORD(r));
        SetSelLength(0);
        // The flag is spent once the caret has been placed; if the pointer was outside or no
        // character was found, it stays set.
        FGrid->LButFlg = false;
      }
    }
  }
}

void TGridCombo::SizeDropDownWidth() {
  // Starting from the control's width keeps the list from becoming narrower than the combo.
  Integer w = GetWidth();
  TCanvas* cv = FGrid->GetCanvas();
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) {
    const Integer t = cv->TextWidth(GetItems()->Get(i));
    // More items than visible rows bring a scroll bar, which needs extra room. For a width of 100
    // and a text of 90, the list grows to 115 with the bar and stays at 100 without it.
    if (GetItems()->GetCount() > GetDropDownCount()) {
      if (w - 25 < t) w = t + 25;
    } else if (w - 5 < t) {
      w = t + 8;
    }
  }
  if (HandleAllocated()) SendMessageW(GetHandle(), CB_SETDROPPEDWIDTH, WPARAM(w), 0);
}

// ---- the editor kinds of this unit --------------------------------------------------------------

namespace {

bool FlatLook(TGridLook look) {
  switch (look) {
    case glSoft:
    case glWYN:
    case glXP:
    case glListView:
    case glVista:
    case glWin7:
    case glOffice2007: return true;
    default: return false;
  }
}

// Serves both combo kinds with the grid's one TGridCombo, switching its style on each show. Hide
// writes the value back and leaves the control ready for the next cell.
class TComboKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType Kind, const TEditorPlacement& P) override {
    TGridCombo* c = g->EditCombo;
    if (!c) return;
    TControlLook* look = g->GetControlLook();
    g->EditMode = true;
    const bool list = Kind == edComboList;
    // Cleared before DoGetEditorProp, so a request made during that call is still in force when
    // the item is chosen below.
    if (list) g->FForceComboSel = false;
    c->SetDropDownCount(look->DropDownCount);
    // Runs before the selection is worked out, so items filled in by a handler are there to be
    // searched.
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    if (!c->GetParent()) c->SetParent(g);
    c->SetBounds(P.R.Left, P.R.Top, 0, 0);
    c->SetDroppedDown(false);
    c->SetEnabledEx(true);
    c->SetStyle(list ? csDropDownList : csDropDown);
    bool autoSelected = false;
    if (list) {
      const UnicodeString raw = g->GetCellEx(P.ACol, P.ARow);
      Integer sel = -1;
      for (Integer i = 0; i < c->GetItems()->GetCount() && sel < 0; ++i)
        if (c->GetItems()->Get(i) == raw) sel = i;
      c->SetItemIndex(sel);
      // Neither the raw cell text nor FComboIdx gives an item, so the display value is tried, and
      // after it the first item if AutoComboSelect allows.
      if (g->FComboIdx == -1 && sel == -1) {
        Integer i = c->GetItems()->IndexOf(P.Value);
        if (i < 0 && g->GetNavigation()->AutoComboSelect && c->GetItems()->GetCount() > 0) {
          i = 0;
          autoSelected = true;
        }
        c->SetItemIndex(i);
      } else if (c->GetItemIndex() == -1 || g->FForceComboSel) {
        // FComboIdx fills in when the cell matched nothing, or wins outright when forced: with a
        // match at 2 and FComboIdx at 4, the result is 2 unless FForceComboSel is set.
        c->SetItemIndex(g->FComboIdx);
      }
    } else {
      c->SetTextValue(P.Value);
      if (g->FComboIdx != -1 && c->GetItemIndex() == -1) c->SetItemIndex(g->FComboIdx);
      c->SetMaxLength(g->MaxComboLength);
    }
    // The index -1 addresses the edit field rather than the list rows. A cell height of 22 gives
    // 16, and very low cells still get 1.
    if (c->HandleAllocated() && !list)
      SendMessageW(c->GetHandle(), CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(std::max(1, P.CellHeight - 6)));
    // A combo's height includes its dropped list: 8 rows of 16 in a cell of 22 make 16 * 9 + 22 =
    // 166.
    c->SetBounds(P.R.Left, P.R.Top, P.CellWidth,
                 c->GetItemHeight() * (c->GetDropDownCount() + 1) + P.CellHeight);
    c->SetVisibleEx(true);
    c->SetFlat(FlatLook(g->GetLook()));
    c->SetColorEx(P.EditColor);
    if (g->GetNavigation()->AutoComboDropSize)
      c->SizeDropDownWidth();
    else if (c->GetDropWidth() > 0 && c->HandleAllocated())
      SendMessageW(c->GetHandle(), CB_SETDROPPEDWIDTH, WPARAM(c->GetDropWidth()), 0);
    if (c->CanFocus()) c->SetFocus();
    TMouseActions* ma = g->GetMouseActions();
    const bool drop = ma->DirectComboDrop || look->GetDropDownAlwaysVisible();
    c->SetDroppedDown(drop);
    if (ma->DirectEdit && ma->DirectComboDrop) {
      const TGridRect s = g->GetSelectionEx();
      g->SelectionChanged(s.Left, s.Top, s.Right, s.Bottom);
    }
    // The user did not make this choice, so the handlers are told of it here, once the combo is
    // placed and has been given the focus.
    if (autoSelected) {
      const UnicodeString item0 = c->GetItems()->Get(0);
      if (g->OnComboChange) g->OnComboChange(g, P.ACol, P.ARow, 0, item0);
      if (g->OnComboObjectChange) g->OnComboObjectChange(g, P.ACol, P.ARow, 0, item0, c->GetItems()->GetObject(0));
    }
    // The character that opened the edit goes in after the fill, which would otherwise overwrite
    // it.
    g->Edit().TypeStartChar(c);
    g->EditCtrl = c;
    if (!drop && c->HandleAllocated() && !list)
      SendMessageW(c->GetHandle(), CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(std::max(1, P.CellHeight - 6)));
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer ACol, Integer ARow) override {
    TGridCombo* c = g->EditCombo;
    // Without edit mode there is nothing to write back, so a repeated hide does not touch the
    // cell.
    if (!c || !g->EditMode) return;
    g->UpdateEditingCell(ACol, ARow, g->Edit().ValueOf(*c));
    // Cleared before the control is disabled and hidden: losing the focus leads back to the grid's
    // hide through DoExit, and a nested call then stops at the test above.
    g->EditMode = false;
    c->SetEnabledEx(false);
    c->SetVisibleEx(false);
  }
};

// Edit mode on, the control on the grid with its window made anew.
template <class TControlOf>
void Prepare(TZorOdudazEviv* g, TControlOf* c) {
  g->EditMode = true;
  // The parent has to be set first, as the control's window is created inside the parent's.
  if (!c->GetParent()) c->SetParent(g);
  c->ReCreate();
}

// Edit mode off, the control disabled and hidden.
void PutAway(TZorOdudazEviv* g, TWinControl* c) {
  // Edit mode ends even when the control does not exist.
  g->EditMode = false;
  if (!c) return;
  c->SetEnabled(false);
  c->SetVisible(false);
}

class TCheckKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType, const TEditorPlacement& P) override {
    TGridCheckBox* c = g->EditCheck;
    if (!c) return;
    Prepare(g, c);
    c->SetBounds(P.R.Left, P.R.Top, P.CellWidth, P.CellHeight);
    c->SetCaption(P.Value);
    c->SetEnabled(true);
    // The box starts unchecked on each show; the cell's text appears as its caption.
    c->SetState(cbUnchecked);
    c->SetVisible(true);
    if (c->CanFocus()) c->SetFocus();
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer, Integer) override { PutAway(g, g->EditCheck); }
};

class TButtonKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType, const TEditorPlacement& P) override {
    TGridButton* b = g->GridButton;
    if (!b) return;
    Prepare(g, b);
    // The button overlaps the cell by one pixel on each side: a cell at 10 with width 50 gets a
    // button at 9 with width 52.
    b->SetBounds(P.R.Left - 1, P.R.Top - 1, P.CellWidth + 2, P.CellHeight + 2);
    b->SetCaption(P.Value);
    g->DoGetEditorProp(P.ACol, P.ARow, g->GetEditLink());
    b->SetVisible(true);
    b->SetEnabled(true);
    if (b->CanFocus()) b->SetFocus();
    g->EditCtrl = b;
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer, Integer) override { PutAway(g, g->GridButton); }
};

// The user's editor link.
class TLinkKind : public TGridEditorKind {
 public:
  void Show(TZorOdudazEviv* g, TEditorType, const TEditorPlacement& P) override {
    TEditLink* link = g->GetEditLink();
    if (!link) {
      // Without a link there is nothing to edit with.
      g->EditMode = false;
      g->FEditing = false;
      return;
    }
    g->EditMode = true;
    // The link is given its grid and cell before CreateEditor, so they are available while the
    // editor is built.
    link->FGrid = g;
    link->FEditCell = TPoint(P.ACol, P.ARow);
    if (link->EditStyle == esPopup) {
      if (link->AutoPopupWidth) link->PopupWidth = P.R.Right - P.R.Left;
      TForm* f = link->NeedPopupForm();
      TPoint at(link->PopupLeft, link->PopupTop);
      // If either coordinate is -1, both are taken from the cell's top left corner, converted to
      // screen coordinates because the popup is a window of its own.
      if (link->PopupLeft == -1 || link->PopupTop == -1) {
        POINT pt{P.R.Left, P.R.Top};
        if (g->HandleAllocated()) ClientToScreen(g->GetHandle(), &pt);
        at = TPoint(pt.x, pt.y);
      }
      // The handler keeps a plain pointer, so the link must outlive its use by the form.
      f->OnDeactivate = [link](TObject* s) { link->FormExit(s); };
      f->SetBounds(at.X, at.Y, 0, 0);
      f->Show();
      f->SetBounds(at.X, at.Y, link->PopupWidth, link->PopupHeight);
      link->CreateEditor(f);
      // Inside the popup the editor's rectangle starts at 0, 0; on the grid it is the cell's
      // rectangle.
      link->SetRect(TRect(0, 0, link->PopupWidth, link->PopupHeight));
    } else {
      link->CreateEditor(g);
      link->SetRect(P.R);
    }
    link->SetVisible(true);
    link->SetCellProps(P.EditColor, P.EditFont);
    link->SetProperties();
    // Comes after the link's own properties, so a handler has the last word on them, and before
    // the value is set.
    g->DoGetEditorProp(P.ACol, P.ARow, link);
    {
      // A link that wants HTML gets the text with its markup. The override covers this one read
      // and leaves a setting that is already on as it is.
      auto tags = SetForScope(g->EditWithTags, g->EditWithTags || link->WantHTML);
      link->SetEditorValue(g->Edit().FillText(g->GetEditText(P.OCol, P.ARow)));
    }
    link->SetFocus(true);
    g->FEditActive = true;
    g->Edit().TypeStartChar(link->GetEditControl());
    g->EditCtrl = link->GetEditControl();
  }
  void Hide(TZorOdudazEviv* g, TEditorType, Integer ACol, Integer ARow) override {
    if (g->GetControlLook()->GetDropDownAlwaysVisible()) {
      // The default editor goes in as the starting value for GetStaticCellEditor to replace, and
      // EditControl takes the result.
      TEditorType k = g->DefaultEditor;
      g->GetStaticCellEditor(ACol, ARow, k);
      g->EditControl = k;
    }
    if (TEditLink* link = g->GetEditLink()) {
      // The value is read while the editor is still in place, before it is hidden and its window
      // procedure restored.
      g->UpdateEditingCell(ACol, ARow, g->Edit().CellForm(link->GetEditorValue()));
      if (link->EditStyle != esPopup) link->SetVisible(false);
      link->RestoreWinProc();
    }
    g->EditMode = false;
  }
};

// The registry keeps bare pointers, so the handlers are statics that last as long as the program.
void RegisterOwnKinds() {
  static TComboKind combo;
  static TCheckKind check;
  static TButtonKind button;
  static TLinkKind link;
  GridEditorKinds::Register({edComboEdit, edComboList}, &combo);
  GridEditorKinds::Register({edCheckBox}, &check);
  GridEditorKinds::Register({edButton}, &button);
  GridEditorKinds::Register({edCustom}, &link);
}

}  // namespace

void TZorOdudazEviv::CreateEditorControls() {
  // The static's initialiser runs once, when the first grid creates its controls; later grids
  // share the same handlers.
  static const bool registered = (RegisterOwnKinds(), true);
  (void)registered;
  // The grid is passed as owner because the control base takes its FGrid from the owner, and it is
  // set as parent so that the editors lie over the cells.
  EditCombo = new TGridCombo(this);
  EditCombo->SetParent(this);
  EditCheck = new TGridCheckBox(this);
  EditCheck->SetParent(this);
  GridButton = new TGridButton(this);
  GridButton->SetParent(this);
}
