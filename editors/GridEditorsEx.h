// The grid's spin, date, date-and-time, edit-with-button and unit editors:
// the stand-alone controls tied to the grid that owns them, taking part in
// the edit cycle and key protocol of GridEditors.h. Each class answers only
// what differs from the shared protocol; the rest (button clicks, lookup
// completion, paste, character filters, cursor walking, spin events, date
// field advancing) is its own.
#pragma once

#include "editors/GridEditors.h"
#include "editors/RAZEdit.h"
#include "editors/RazDateTimePicker.h"
#include "editors/VedUzirOvarAzazez.h"
#include "editors/zogspin.h"
#include "grid/model/RichEditLink.h"
#include "vcl/SysUtils.h"

// The spin editor (edSpinEdit, edFloatSpinEdit, edTimeSpinEdit,
// edDateSpinEdit). Up, Down, PgUp and PgDn step the value and never end the
// edit; Home and End go to the maximum and the minimum.
class TGridSpin : public TGridEditorControl<TRazSpinEdit> {
 public:
  explicit TGridSpin(TComponent* AOwner);

  TKeySet ProtocolKeys() override { return {VK_TAB, VK_RETURN, VK_ESCAPE}; }
  bool CommitsOn(Word Key) override { return Key == VK_RETURN; }
  TEditorTabRule TabRule() override { return trGoTabs; }
  // The text the cell takes: the value as the grid writes it for the spin
  // type (a whole number, the float format, the date), the time as shown,
  // nothing for an emptied value.
  UnicodeString EditorValue() override;
  void ShowValue(const UnicodeString& Value) override { SetText(Value); }
  void SelectValue(bool All) override;
  void BeforeCommit() override { CheckMinMax(); }
  void Refused(Word Key) override;
  void Reset() override;
  void Finish(Word& Key, TShiftState Shift) override;

  // Fires the grid's spin event of the spin type (UpDown: stepped up).
  void DoClick(bool UpDown);
  // Clamps Value (FloatValue) into a non-empty range; dates and times are
  // left alone.
  void CheckMinMax();

  // A spin whose text the user emptied empties the cell (instead of writing
  // its value) when AllowEmptyValue is on.
  bool GetAllowEmptyValue() const { return FAllowEmptyValue; }
  void SetAllowEmptyValue(bool Value) { FAllowEmptyValue = Value; }
  bool IsEmptyValue() { return FAllowEmptyValue && Trim(GetText()).empty(); }

  void UpClick(TObject* Sender) override;
  void DownClick(TObject* Sender) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void WMChar(TWMChar& Message) override;
  void Change() override;
  void DoExit() override;

 private:
  bool FAllowEmptyValue = false;
};

// The rich-text editor (edRichEdit): the grid's inplace rich edit. Enter
// commits the rich text, Esc leaves the cell as it was; Tab, Up and Down
// keep the rich edit's own handling (they hand the key to the grid).
class TGridRichEdit : public TGridEditorControl<TZuvRichEdit> {
 public:
  explicit TGridRichEdit(TComponent* AOwner) : TGridEditorControl<TZuvRichEdit>(AOwner) {}

  TKeySet ProtocolKeys() override { return {VK_RETURN, VK_ESCAPE}; }
  bool CommitsOn(Word Key) override { return Key == VK_RETURN; }
  TEditorTabRule TabRule() override { return trNone; }
  // The content as the cell's rich-text string.
  UnicodeString EditorValue() override;
  void ShowValue(const UnicodeString& Value) override { LoadCellText(Value); }
  bool TakesCellForm() override { return false; }
  void SelectValue(bool All) override;
  void Reset() override;
  // The accepted value stays as the editor holds it: loaded again, the rich
  // text would stream out in another form and count as a second change.
  void Accepted(Word) override {}

  // Set by Esc: the grid then writes nothing back (the cell's own text,
  // plain or rich, stays as it was).
  bool FReset = false;
};

// The date and time picker editor (edDateEdit, edDateEditUpDown,
// edTimeEdit). While digits are typed it moves on to the next field as soon
// as the typed field's value changed.
class TGridDatePicker : public TGridEditorControl<TRazDateTimePicker> {
 public:
  explicit TGridDatePicker(TComponent* AOwner);

  TKeySet ProtocolKeys() override { return {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_END}; }
  bool CommitsOn(Word Key) override { return Key == VK_RETURN; }
  // The picker's value as the cell holds it: the date in the short date
  // format, or the time in the picker's own format (the long time format
  // when it has none).
  UnicodeString EditorValue() override;
  // The value and the digits typed so far.
  UnicodeString EditorState() override;
  // The field being typed is left, so that its digits count, whatever ends
  // the edit.
  void BeforeCommit() override;
  // Shows a cell text; a text that is no date (time) shows the present
  // moment, a date outside MinDate and MaxDate the bound.
  void ShowValue(const UnicodeString& Value) override;
  // The date kept inside MinDate and MaxDate (a date outside goes to the
  // bound).
  TDateTime InRange(TDateTime x);
  void Reset() override;
  void Finish(Word& Key, TShiftState Shift) override;

  bool Weeknumbers = false;
  bool ShowToday = true;
  bool ShowTodayCircle = true;

  // Runs when WM_DTPSHIFTFOCUS arrives after a typed digit.
  virtual void ShiftFocus();

  void KeyPress(wchar_t& Key) override;
  void WndProc(TMessage& Message) override;
  void WMNCPaint(TMessage& Message) override;

 protected:
  // A two-pixel frame in the window colour that hides the 3D edge in the cell.
  void PaintFrame();
  // The parts of the value before the last typed digit.
  Word Fy = 0, Fm = 0, Fd = 0, Fth = 0, Ftm = 0, Fts = 0, Ftms = 0;
  unsigned FDigitsTyped = 0;
};

// The date-and-time editor (edDateTimeEdit): Tab moves between its date and
// time parts and leaves it from the last part; Esc puts the value back.
class TGridDateTimePicker : public TGridEditorControl<TVedUzirOvarAzazez> {
 public:
  explicit TGridDateTimePicker(TComponent* AOwner);

  TKeySet ProtocolKeys() override { return {VK_RETURN, VK_ESCAPE}; }
  bool CommitsOn(Word Key) override { return Key == VK_RETURN; }
  TEditorTabRule TabRule() override { return trShouldHandleTab; }
  // The date in the short date format, a blank and the time in the short
  // time format.
  UnicodeString EditorValue() override;
  void ShowValue(const UnicodeString& Value) override;
  // The value and the digits typed so far into either part.
  UnicodeString EditorState() override;
  // The field being typed, in the part typed into last, is left.
  void BeforeCommit() override;
  void Reset() override;
  void Finish(Word& Key, TShiftState Shift) override;

  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void TimePickerKeyPress(TObject* Sender, wchar_t& Key) override;
  bool WantsSpecialKey(Word Key) override;

  // The cell's text as the edit began; an unchanged value writes it back
  // as it was (the editor's format drops the seconds).
  UnicodeString FOriginalText;

 private:
  // Whether this Tab press leaves the editor (else it moves between parts).
  bool TabLeaves(TShiftState Shift);
  unsigned FDigitsTyped = 0;
  bool FTimeTyped = false;  // the last digit went into the time part
};

// The keys of both edit-with-button editors: Enter, Up and Down commit and
// end the edit, Tab commits under the Tab rule, Esc, PgUp and PgDn end it.
namespace GridEditBtnKeys {
inline TKeySet Protocol() { return {VK_TAB, VK_RETURN, VK_ESCAPE, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN}; }
inline bool Commits(Word Key) { return Key == VK_RETURN || Key == VK_UP || Key == VK_DOWN; }
}  // namespace GridEditBtnKeys

// The edit-with-button editor (edEditBtn, edNumericEditBtn, edFloatEditBtn,
// edMaskEditBtn): the button hands the text to the grid's ellipsis handler;
// typing completes from the grid's lookup list.
class TGridEditBtn : public TGridEditorControl<TRazEditBtn> {
 public:
  explicit TGridEditBtn(TComponent* AOwner);

  TKeySet ProtocolKeys() override { return GridEditBtnKeys::Protocol(); }
  bool CommitsOn(Word Key) override { return GridEditBtnKeys::Commits(Key); }
  UnicodeString EditorValue() override { return GetText(); }
  void ShowValue(const UnicodeString& Value) override { SetText(Value); }
  void SelectValue(bool All) override;
  void BeforeCommit() override;
  void Refused(Word Key) override;
  void Accepted(Word Key) override;

  // The button: the text goes through the grid's ellipsis handler.
  void ExtClick(TObject* Sender);
  // Completion from the grid's lookup list, after every key release.
  void DoChange();

  // Typing completes (false after Backspace and Delete).
  bool WorkMode = true;
  // The caret position when the last key went down.
  Integer FSelKeyDown = 0;
  bool StopEditAfterClick = false;

  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void WMChar(TWMChar& Message) override;
  void WMPaste(TMessage& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void Change() override;

 private:
  TEditorType FKindBeforeCommit = edEditBtn;
  // Leaves the editor for the next cell left or right of it.
  void CursorWalk(bool Forward);
};

// The value-with-unit editor (edUnitEditBtn, edNumericUnitEditBtn,
// edFloatUnitEditBtn): the cell holds the value and its unit as one text.
class TGridUnitEditBtn : public TGridEditorControl<TRazUnitEditBtn> {
 public:
  explicit TGridUnitEditBtn(TComponent* AOwner);

  TKeySet ProtocolKeys() override { return GridEditBtnKeys::Protocol(); }
  bool CommitsOn(Word Key) override { return GridEditBtnKeys::Commits(Key); }
  TEditorTabRule TabRule() override { return trGoTabs; }
  UnicodeString EditorValue() override { return GetTextAndUnit(); }
  // A value with no known unit is shown whole, so that it is not lost.
  void ShowValue(const UnicodeString& Value) override { LoadTextAndUnit(Value); }
  void Refused(Word Key) override;
  void Reset() override;
  void Finish(Word& Key, TShiftState Shift) override;

  void ExtClick(TObject* Sender);

  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMChar(TWMChar& Message) override;

 private:
  bool FRefused = false;
};
