// The tool's table and checksum field on the library's controls: the
// parameter table is the library grid set up as the main window shows it,
// the checksum and version fields are typed edits showing texts as set.
// Adapters serve the small interfaces the tool talks to over them.
#pragma once

#include "app/ParamTableIntf.h"

class TZorOdudazEviv;
class TVuzEzod;

// Sets the grid up as the parameter table: two columns "Feature" and "Value"
// under one fixed header row, gradient look, bold active cell and header,
// hover rows, an always-shown vertical scroll bar, editing on.
void SetUpParamGrid(TZorOdudazEviv* Grid);

// Serves the table interface over the grid and forwards the grid's click,
// key-up, editor-type and validation events to the interface's events.
class TParamGridTable : public IParamTable {
 public:
  explicit TParamGridTable(TZorOdudazEviv& Grid);
  ~TParamGridTable() override;

  // Cells, rows and columns outside the current counts are ignored. A cell
  // under an edit not yet confirmed reads as the edit began.
  UnicodeString GetCells(int ACol, int ARow) const override;
  void SetCells(int ACol, int ARow, const UnicodeString& Value) override;
  int GetRowCount() const override;
  // Rows that go away take their texts and colours with them; the header
  // stays fixed whenever a row lies below it.
  void SetRowCount(int Value) override;
  int GetRow() const override;
  void SetRow(int Value) override;
  int GetCol() const override;
  void SetCol(int Value) override;
  void SetColorsTo(int ACol, int ARow, int32_t AColor) override;
  bool GetEditing() const override;
  void SetEditing(bool Value) override;
  bool GetEnabled() const override;
  void ClearComboString() override;
  void AddComboString(const UnicodeString& Item) override;
  void SetInvalidEntryTitle(const UnicodeString& Value) override;
  void SetInvalidEntryText(const UnicodeString& Value) override;
  UnicodeString GetInvalidEntryTitle() const override;
  UnicodeString GetInvalidEntryText() const override;

 private:
  bool Inside(int ACol, int ARow) const;
  TZorOdudazEviv& FGrid;
};

// Serves the typed edit interface over a typed edit.
class TParamTypedEdit : public ITypedEdit {
 public:
  explicit TParamTypedEdit(TVuzEzod& Edit) : FEdit(Edit) {}
  void SetText(const UnicodeString& Value) override;
  UnicodeString GetText() const override;
  void SetReadOnly(bool Value) override;
  bool GetReadOnly() const override;
  void SetLabelCaption(const UnicodeString& Value) override;
  UnicodeString GetLabelCaption() const override;

 private:
  TVuzEzod& FEdit;
};
