// The parameter table: the library string grid with two columns "Feature"
// and "Value", a fixed header row, cells painted with a gradient towards a
// per-cell end colour, a drop-down list editor for the rows that ask for one,
// and validation of edited values with a refusal balloon beside the cell.
// It serves the table interface the tool talks to.
#pragma once

#include <map>

#include "app/ParamTableIntf.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

class TParamStringGrid;

// The grid's text editor: Enter, Tab and Esc end or cancel the edit on key
// down, and losing the focus ends it.
class TParamInplaceEdit : public TInplaceEdit {
 public:
  explicit TParamInplaceEdit(TComponent* AOwner) : TInplaceEdit(AOwner) {}
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WndProc(TMessage& Message) override;

 private:
  TParamStringGrid* ParamGrid() const;
};

// The drop-down list placed over a cell that edits through a fixed choice.
class TParamEditList : public TComboBox {
 public:
  explicit TParamEditList(TComponent* AOwner) : TComboBox(AOwner) {}
  TParamStringGrid* Grid = nullptr;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WndProc(TMessage& Message) override;
};

class TParamStringGrid : public TStringGrid, public IParamTable {
 public:
  explicit TParamStringGrid(TComponent* AOwner);
  ~TParamStringGrid() override;

  // IParamTable. Cells outside the current counts are ignored.
  UnicodeString GetCells(int ACol, int ARow) const override;
  void SetCells(int ACol, int ARow, const UnicodeString& Value) override;
  int GetRowCount() const override { return TStringGrid::GetRowCount(); }
  void SetRowCount(int Value) override;
  int GetRow() const override { return TStringGrid::GetRow(); }
  void SetRow(int Value) override;
  int GetCol() const override { return TStringGrid::GetCol(); }
  void SetCol(int Value) override;
  void SetColorsTo(int ACol, int ARow, int32_t AColor) override;
  bool GetEditing() const override { return GetOptions().Contains(goEditing); }
  void SetEditing(bool Value) override;
  bool GetEnabled() const override { return TStringGrid::GetEnabled(); }
  void ClearComboString() override { FComboItems.clear(); }
  void AddComboString(const UnicodeString& Item) override { FComboItems.push_back(Item); }
  void SetInvalidEntryTitle(const UnicodeString& Value) override { FInvalidTitle = Value; }
  void SetInvalidEntryText(const UnicodeString& Value) override { FInvalidText = Value; }
  UnicodeString GetInvalidEntryTitle() const override { return FInvalidTitle; }
  UnicodeString GetInvalidEntryText() const override { return FInvalidText; }

  // End colour of a cell's gradient; kNoColor when none was set.
  static constexpr int32_t kNoColor = 0x1FFFFFFF;
  int32_t GetColorsTo(int ACol, int ARow) const;
  TColor GetActiveCellColor() const { return FActiveCellColor; }
  void SetActiveCellColor(TColor Value);
  TFont* GetActiveCellFont() { return FActiveCellFont.get(); }
  TFont* GetFixedFont() { return FFixedFont.get(); }

  // The open editor (text edit or drop-down list), nullptr when none.
  HWND EditorHandle();
  bool EditorIsList() const { return FListOpen; }
  TParamEditList* EditList() const { return FList; }
  // Ends the open edit as Enter does; false when the value was refused (the
  // editor then stays open on the old text with the reason beside it).
  bool EndEdit();
  // Drops the open edit, the cell keeping the text it had before.
  void CancelEdit();
  // The balloon tooltip's window; nullptr while the editor's own balloon tip
  // serves (or before the first refusal).
  HWND BalloonHandle() const { return FBalloonOnEditor ? nullptr : FBalloon; }
  bool BalloonVisible() const { return FBalloonShown; }

  // Grid hooks.
  void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(Integer ACol, Integer ARow) override;
  bool CanEditShow() override;
  TInplaceEdit* CreateEditor() override;
  UnicodeString GetEditText(Integer ACol, Integer ARow) override;
  void SetEditText(Integer ACol, Integer ARow, const UnicodeString& Value) override;
  void Click() override;
  void TopLeftChanged() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyUp(Word& Key, TShiftState Shift) override;
  void WndProc(TMessage& Message) override;
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  friend class TParamInplaceEdit;
  friend class TParamEditList;
  void OpenList();
  bool EndListEdit();
  void CloseList();
  // Runs the validation of a changed value; true when it may stay.
  bool Validate(const UnicodeString& Typed, UnicodeString& Value);
  void ShowBalloon();
  void HideBalloon();
  void FireKeyUp(Word& Key, TShiftState Shift);
  // Enter or Tab in an editor: ends the edit through validation. A refused
  // Tab is not reported on its key-up, so the current row stays.
  void EditorEndKey(Word Key);
  // The vertical scroll bar is always there, disabled while every row fits.
  void KeepScrollBar();

  std::map<std::pair<int, int>, int32_t> FColorsTo;
  std::vector<UnicodeString> FComboItems;
  UnicodeString FInvalidTitle, FInvalidText;
  TColor FActiveCellColor = static_cast<TColor>(0xEACAB6);
  std::unique_ptr<TFont> FActiveCellFont, FFixedFont;
  TParamEditList* FList = nullptr;
  bool FListOpen = false;
  int FEditCol = -1, FEditRow = -1;
  UnicodeString FEditOldText;
  bool FEnding = false;
  bool FTabRefused = false;
  bool FPinningLeft = false;
  bool FKeepingBar = false;
  HWND FBalloon = nullptr;
  bool FBalloonShown = false;
  bool FBalloonOnEditor = false;
};
