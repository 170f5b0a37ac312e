// The grid's text inplace editor: the platform grid shows it over the
// current cell for the text editor kinds. It filters typed and pasted
// characters by the kind, completes typed text from the grid's lookup list,
// takes the keys that leave the cell (Enter, Tab, the arrows at the text's
// edges) so that the value is validated first, keeps the grid told of every
// change, and writes the value back when it loses the focus.
// Bodies: editors/ZuvInplaceEdit.cpp.
#pragma once

#include "vcl/Grids.h"

class TZorOdudazEviv;

class TZuvInplaceEdit : public TInplaceEdit {
 public:
  explicit TZuvInplaceEdit(TComponent* AOwner);

  bool GetVAlign() const { return FValign; }
  // Stores and recreates the window (the word wrap is the platform editor's
  // SetWordWrap).
  void SetVAlign(bool Value);
  SmallInt GetLengthLimit() const { return FLengthLimit; }
  void SetLengthLimit(SmallInt Value) { FLengthLimit = Value; }
  TZorOdudazEviv* GetGridEx() const { return FGrid; }
  // The edit's record moved with the program's call: the editor's cell is
  // (display) Col, Row now.
  void CellMoved(Integer Col, Integer Row) {
    FColE = Col;
    FRowE = Row;
  }

  // Shows a text without handing it to the cell (a refused value put back
  // for the user to correct: the cell keeps what validation left in it).
  void ShowText(const UnicodeString& Value);
  // After a refused value: the whole text selected, or the caret at its end.
  void SelectAfterRefusal();
  // The editor's text as the cell takes it (a wide cell's text encoded);
  // what the grid compares with the cell's text and writes into it.
  UnicodeString CellForm(const UnicodeString& Shown);
  UnicodeString CellValue() { return CellForm(GetTextValue()); }
  // Whether the editor is handing its changed text to the grid (which
  // takes it in the cell's form).
  bool HandingText() const { return FHandingText; }

  void WndProc(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void BoundsChanged() override;
  void UpdateContents() override;
  void CellLookChanged() override;
  void WMCopy(TMessage& Message) override;
  void WMCut(TMessage& Message) override;
  void WMPaste(TMessage& Message) override;
  void CMWantSpecialKey(TWMKey& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void WMKeyUp(TWMKey& Message) override;
  void WMLButtonDblClk(TWMMouse& Message) override;
  void WMChar(TWMChar& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void Change() override;
  // Text filled from the cell (while the contents update) is shown decoded.
  void SetTextValue(const UnicodeString& Value) override;
  // The completion from the grid's lookup list.
  void DoChange();
  // Places the window on the current cell and sets the text's margins.
  void UpdateSize();

  Integer FSelKeyDown = 0;
  Integer FOldSelStart = 0;
  SmallInt FLengthLimit = 0;
  bool FValign = false;
  bool GotKey = false;
  bool FGotFocus = false;
  bool Workmode = true;
  TZorOdudazEviv* FGrid = nullptr;
  Integer FColE = -1, FRowE = -1;
  bool FAltBack = false;

 private:
  // Takes the colour, font and alignment of the current cell.
  void TakeCellLook();
  // Stores the text in the current cell and validates it (the arrows that
  // leave the cell); false when refused.
  bool StoreAndValidate();
  // A refused value shown again for correcting, and the grid's old text
  // kept for the next comparison.
  void ShowRefused(const UnicodeString& OldCellText);
  // Sets a text in the cell's form (the grid's value) as the editor's
  // text, noting that form; ShowCellText fills it as a change.
  void FillFromCell(const UnicodeString& Value);
  void ShowCellText(const UnicodeString& Value);
  bool FHandingText = false;
  // The text the editor was last filled with from the cell was wide text.
  bool FWide = false;
  bool FLeftByArrow = false;
  bool FEnterHandled = false;
  // A refused Enter or Tab: its key-up and character are swallowed.
  bool FEnterRefused = false;
  bool FTabRefused = false;
};
