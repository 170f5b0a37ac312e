// The grid's editor controls and the one edit cycle they share.
//
// Every editor the grid places over a cell (the combo, the check box, the
// push button here; the spin, date, edit-with-button and unit editors of
// GridEditorsEx; the drop-down wrappers) takes part in the same cycle:
//   begin   the grid fills the control with the cell's value (an editor
//           kind's Show, TGridEditorKind);
//   end     a protocol key (Enter, Tab, Esc, the arrows) or the loss of the
//           focus ends the edit;
//   apply   the value goes into the cell through validation: the commit
//           step sets the cell and asks ValidateCell, which may correct it
//           or veto it; a veto keeps the editor open with the value the
//           validation left;
//   reset   Esc gives the control the value the edit began with.
// The keys of every editor go through one handler (TGridEditorControl::
// KeyDown → GridEditorKeys::Handle). An editor class only answers what
// differs: its protocol keys, which of them commit, whether it takes Tab,
// what it shows after a veto or a reset, and how it ends.
#pragma once

#include "editors/RazCombo.h"
#include "grid/model/GridTypes.h"
#include "vcl/StdCtrls.h"

class TZorOdudazEviv;

// ---- the shared key protocol ----------------------------------------------------

// A small set of virtual-key codes (all below 256).
class TKeySet {
 public:
  TKeySet() = default;
  TKeySet(std::initializer_list<Word> Keys) {
    for (Word k : Keys) Include(k);
  }
  void Include(Word Key) {
    if (Key < 256) FBits[Key / 64] |= uint64_t(1) << (Key % 64);
  }
  bool Contains(Word Key) const { return Key < 256 && (FBits[Key / 64] >> (Key % 64) & 1) != 0; }

 private:
  uint64_t FBits[4] = {};
};

// Which condition lets an editor take the Tab key.
enum TEditorTabRule {
  trNone,            // Tab is the form's
  trShouldHandleTab, // the grid's ShouldHandleTab (goTabs or a validation handler)
  trGoTabs           // the grid option goTabs alone
};

// What an editor answers to the shared handler.
class IGridCellEditor {
 public:
  virtual ~IGridCellEditor() = default;
  virtual TZorOdudazEviv* EditorGrid() const = 0;
  virtual TWinControl* EditorWindow() = 0;
  // The keys that end or commit an edit in the editor's present state; other
  // keys are the control's own.
  virtual TKeySet ProtocolKeys() = 0;
  // Whether the key commits the value through validation before the edit
  // ends (Tab commits under the Tab rule).
  virtual bool CommitsOn(Word Key) = 0;
  virtual TEditorTabRule TabRule() { return trShouldHandleTab; }
  // Whether the editor's popup (list, calendar, picker) is open.
  virtual bool PopupOpen() { return false; }
  // The value as the cell is to hold it, and showing a value.
  virtual UnicodeString EditorValue() = 0;
  virtual void ShowValue(const UnicodeString& Value) = 0;
  // Shows a text in the cell's form (a wide text as the text it encodes).
  void ShowCellText(const UnicodeString& CellText);
  // Whether the value goes back in the form of the cell's text (a wide
  // text's); the rich text editor's value is rich text.
  virtual bool TakesCellForm() { return true; }
  // What the editor holds, to tell whether the user changed it since it
  // was filled: its value (the pickers hold what they set beside the text).
  virtual UnicodeString EditorState() { return EditorValue(); }
  // The look an editor sets in its cell beside the text (the colour
  // picker's colour), written once the text is accepted.
  virtual void WriteLook(Integer ACol, Integer ARow) {}
  // Makes the value final before it is committed (a spin clamps it, a
  // drop-down takes the value of its open popup); fires nothing.
  virtual void BeforeCommit() {}
  // Whether the value is whole: a masked field whose required places are
  // not all filled holds none, and validation refuses it.
  virtual bool ValueComplete() { return true; }
  // After a veto: what the editor shows and how it selects it. Key is the
  // committing key; the default shows the grid's FNewCellText, selects all
  // of it (the caret after it for Tab) and sets the grid's FNoAutoAdvance.
  virtual void Refused(Word Key);
  // After an accepted commit: the default shows the cell's (validated) text.
  // A text the editor cannot show as it is (a handler's correction that is
  // no date or time to a picker) leaves it showing something else: that is
  // where the edit goes on from, so an ending that finds it so writes the
  // accepted text as it stands and validates nothing a second time.
  virtual void Accepted(Word Key);
  // Selects the whole value (All) or puts the caret after it.
  virtual void SelectValue(bool All) {}
  // Leaving by Tab after an accepted commit: true when done (the default is
  // GridEditorKeys::LeaveByTab).
  virtual bool LeaveByTab();
  // Esc: the default shows the text the cell had when editing began.
  virtual void Reset();
  // The end of a protocol key that was not consumed by the Tab rule: the
  // default is the generic ending (DoneInplaceEdit, and reopening on the new
  // cell with AdvanceOnEnter and AdvanceAutoEdit).
  virtual void Finish(Word& Key, TShiftState Shift);
};

namespace GridEditorKeys {
// Shift as the keyboard has it now (not as the message said).
bool ShiftHeld();
// The commit step: the current cell takes the editor's value (the text the
// cell will hold), the grid validates it. False when the value was refused;
// the grid's FNewCellText then holds what the validation left.
bool Commit(IGridCellEditor& Editor);
// Whether the Tab rule lets the editor keep Tab.
bool TakesTab(TZorOdudazEviv* Grid, TEditorTabRule Rule);
// Leaving by Tab after an accepted commit: with goTabs the grid hides the
// editor (unless Hide is false), takes the focus and moves (true: done).
// Without it a Tab key-down is posted to the grid and the caller goes on to
// its ending (false).
bool LeaveByTab(TZorOdudazEviv* Grid, bool Hide = true);
// The generic ending; PostReopen posts WM_GRIDEDITSHOW instead of reopening
// at once.
void GenericEnding(TZorOdudazEviv* Grid, Word& Key, TShiftState Shift, bool PostReopen);
// Whether Up or Down moves the grid off the current row: not from the first
// or last row it can reach (fixed rows it steps over do not count), unless
// the cursor wraps at the edges or Down appends a row.
bool ArrowLeavesRow(TZorOdudazEviv* Grid, Word Key);
// The one key handler: true when the key belonged to the protocol (the
// caller does not pass it on unless Key is still set and the editor says so).
bool Handle(IGridCellEditor& Editor, Word& Key, TShiftState Shift);
// Held while an editor acts on a key (its data and virtual-key code): the
// characters of the keys typed before it reach the editor first
// (TZorOdudazEviv::ActingOnInput).
class TActingOnKey {
 public:
  TActingOnKey(TZorOdudazEviv* Grid, LPARAM KeyData, Word Key);
  ~TActingOnKey();
  TActingOnKey(const TActingOnKey&) = delete;
  TActingOnKey& operator=(const TActingOnKey&) = delete;

 private:
  TZorOdudazEviv* FGrid;
};
// An editor lost the focus: the grid hides it, which writes the value back
// and validates it when the focus left the cell.
void EditorExit(TZorOdudazEviv* Grid);
// The grid whose owner-verified editor this is (the platform's invalid-cast
// error for any other owner).
TZorOdudazEviv* GridOf(TComponent* AOwner);
}  // namespace GridEditorKeys

// The base of the grid's editor controls: a control of class TBase tied to
// the grid that owns it, following the shared protocol.
template <class TBase>
class TGridEditorControl : public TBase, public IGridCellEditor {
 public:
  explicit TGridEditorControl(TComponent* AOwner) : TBase(AOwner), FGrid(GridEditorKeys::GridOf(AOwner)) {}

  TZorOdudazEviv* EditorGrid() const override { return FGrid; }
  TWinControl* EditorWindow() override { return this; }
  // Recreates the control's window; the grid calls it before each show.
  virtual void ReCreate() { this->RecreateWnd(); }

  // What was typed before a key goes in before the key acts: keys to the
  // control's window (some act before its key event), and keys to a window
  // of it whose key event it answers (a combo's edit).
  void WndProc(TMessage& Message) override {
    if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN) return TBase::WndProc(Message);
    GridEditorKeys::TActingOnKey acting(FGrid, Message.LParam, Word(Message.WParam));
    TBase::WndProc(Message);
  }
  bool DoKeyDown(TWMKey& Message) override {
    GridEditorKeys::TActingOnKey acting(FGrid, Message.KeyData(), Message.CharCode());
    return TBase::DoKeyDown(Message);
  }
  void KeyDown(Word& Key, TShiftState Shift) override {
    if (!GridEditorKeys::Handle(*this, Key, Shift)) TBase::KeyDown(Key, Shift);
  }
  void DoExit() override {
    GridEditorKeys::EditorExit(FGrid);
    TBase::DoExit();
  }
  // The protocol keys are the editor's, not the form's (default button,
  // cancel button, focus order).
  void CMWantSpecialKey(TWMKey& Message) override {
    TBase::CMWantSpecialKey(Message);
    if (WantsSpecialKey(Message.CharCode())) Message.Result = 1;
  }
  virtual bool WantsSpecialKey(Word Key) {
    return Key == VK_RETURN || Key == VK_ESCAPE ||
           (Key == VK_TAB && GridEditorKeys::TakesTab(FGrid, TabRule()));
  }

 protected:
  TZorOdudazEviv* FGrid;
};

// ---- the editor kinds ------------------------------------------------------------

// Where and with what an editor control is shown: computed once per show.
struct TEditorPlacement {
  TRect R;                   // the cell rectangle (left + 1 right-to-left)
  Integer OCol = 0;          // the display column
  Integer ACol = 0;          // its real column
  Integer ARow = 0;
  Integer CellWidth = 0, CellHeight = 0;
  TColor EditColor = clWindow;  // the cell's brush colour
  TFont* EditFont = nullptr;    // the cell's font (the grid's canvas font)
  UnicodeString Value;          // the cell value (markup removed unless EditWithTags)
};

// How the grid shows one kind of editor control over a cell and takes its
// value back. The framework looks the kind up when a cell asks for it; a
// kind without a registered handler opens no editor.
class TGridEditorKind {
 public:
  virtual ~TGridEditorKind() = default;
  // Places, fills, shows and focuses the control; sets the grid's EditMode
  // (and EditCtrl where the kind has one).
  virtual void Show(TZorOdudazEviv* Grid, TEditorType Kind, const TEditorPlacement& P) = 0;
  // Writes the control's value into cell (real column ACol, ARow) through
  // the grid's UpdateEditingCell (the edit's own value: TGridEdit::ValueOf)
  // and hides and disables the control; clears EditMode.
  virtual void Hide(TZorOdudazEviv* Grid, TEditorType Kind, Integer ACol, Integer ARow) = 0;
};

namespace GridEditorKinds {
// Registers the handler of editor kinds; handlers live as long as the
// program (register them from a unit that the grid references, e.g. the one
// that creates their controls).
void Register(std::initializer_list<TEditorType> Kinds, TGridEditorKind* Handler);
TGridEditorKind* Find(TEditorType Kind);
}  // namespace GridEditorKinds

// ---- the editors of this unit ----------------------------------------------------

// The check-box editor (edCheckBox): Space toggles; Enter, Esc and the
// arrows end the edit without validation.
class TGridCheckBox : public TGridEditorControl<TCheckBox> {
 public:
  explicit TGridCheckBox(TComponent* AOwner);
  TKeySet ProtocolKeys() override;
  bool CommitsOn(Word) override { return false; }
  TEditorTabRule TabRule() override { return trNone; }
  UnicodeString EditorValue() override { return GetCaption(); }
  void ShowValue(const UnicodeString& Value) override { SetCaption(Value); }
  void Reset() override;
  void Finish(Word& Key, TShiftState Shift) override;
  bool WantsSpecialKey(Word) override { return false; }
  void KeyDown(Word& Key, TShiftState Shift) override;
  // The box toggles on the key and the press itself, not on the system's
  // click report.
  void WMLButtonDown(TWMMouse& Message) override;
  void CNCommand(TWMCommand& Message) override;
};

// The push-button editor (edButton): the arrows and Esc go back to the grid.
class TGridButton : public TGridEditorControl<TButton> {
 public:
  explicit TGridButton(TComponent* AOwner);
  TKeySet ProtocolKeys() override { return {VK_ESCAPE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}; }
  bool CommitsOn(Word) override { return false; }
  TEditorTabRule TabRule() override { return trNone; }
  UnicodeString EditorValue() override { return GetCaption(); }
  void ShowValue(const UnicodeString& Value) override { SetCaption(Value); }
  void Reset() override {}
  void Finish(Word& Key, TShiftState Shift) override;
  bool WantsSpecialKey(Word Key) override {
    return Key == VK_ESCAPE || (Key >= VK_LEFT && Key <= VK_DOWN);
  }
  // Releasing Space or the left button passes the caption through the
  // grid's ellipsis handler into the cell.
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WMLButtonUp(TWMMouse& Message) override;

 private:
  void Ellipsis();
};

// The grid's combo editor (edComboEdit, an editable combo; edComboList, a
// pick list).
class TGridCombo : public TGridEditorControl<TRazComboBox> {
 public:
  explicit TGridCombo(TComponent* AOwner);

  TKeySet ProtocolKeys() override;
  bool CommitsOn(Word Key) override { return Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN; }
  bool PopupOpen() override { return GetDroppedDown(); }
  UnicodeString EditorValue() override { return GetTextValue(); }
  void ShowValue(const UnicodeString& Value) override;
  void Refused(Word Key) override;
  void Accepted(Word Key) override;
  void Reset() override;
  void SelectValue(bool All) override;
  void BeforeCommit() override;
  bool LeaveByTab() override;
  void Finish(Word& Key, TShiftState Shift) override;

  // Widens the list to its widest item (measured with the grid's font).
  void SizeDropDownWidth();
  // The completion step, run at the end of every key release.
  void DoChange();
  bool IsPickList() { return GetStyle() == csDropDownList; }

  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Change() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;

  bool WorkMode = true;
  TNotifyEvent OnReturnKey;

 private:
  // The protocol set depends on the state when the key went down: a pick
  // list or an open list.
  bool FListState = false;
  // OnComboChange and OnComboObjectChange for the selected item.
  void FireComboChange();
};
