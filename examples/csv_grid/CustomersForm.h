// A first program with the library grid: a window that opens a CSV file of
// customers, sorts by header clicks, filters on the city as the user types,
// edits cells with undo and redo, copies and pastes with the clipboard keys,
// saves, exports to HTML and prints.
#pragma once

#include "vcl/Forms.h"

class TZorOdudazEviv;
class TZevIrorUndoRedo;
class TPanel;
class TLabel;
class TEdit;
class TStatusBar;
class TMainMenu;
class TMenuItem;

class TCustomersForm : public TForm {
 public:
  // The columns of the customer file.
  enum { colId, colName, colCity, colCountry, colSince, colOrders, colNote, colCount };

  explicit TCustomersForm(TComponent* AOwner);

  // The commands of the menu; each raises on failure (the menu shows the
  // message, a program driving the window sees the exception).
  void OpenFile(const UnicodeString& FileName);
  void SaveFile(const UnicodeString& FileName);
  void ExportHTML(const UnicodeString& FileName);
  void PrintGrid();
  void Undo();
  void Redo();

  // The text of the current record's cell in a column, whatever rows a
  // filter hides and wherever a sort moved it.
  UnicodeString CurrentRecordCell(Integer ACol);
  // A change made by the program: writes Text into the cell of a record (a
  // real row, hidden rows counted) and records it for Undo and Redo as if
  // it had been typed. A record the filter hides is written, not recorded.
  void SetRecordCell(Integer ACol, Integer ARecordRow, const UnicodeString& Text);
  // Records loaded, and the records the filter lets through.
  Integer RecordCount();
  Integer ShownCount();

  TZorOdudazEviv* Grid = nullptr;
  TZevIrorUndoRedo* UndoRedo = nullptr;
  TPanel* FilterPanel = nullptr;
  TLabel* FilterLabel = nullptr;
  TEdit* FilterEdit = nullptr;
  TStatusBar* StatusBar = nullptr;
  TMainMenu* MainMenu = nullptr;

 private:
  void SetUpGrid();
  void BuildMenu();
  void FilterChanged();
  // Shows the records whose city holds the text, in any case.
  void FilterCity(const UnicodeString& Text);
  // The counts and the record of a display row (the current row by default).
  void ShowStatus(Integer ARow = -1);
  // The file's name in the title, the counts in the status bar.
  void ShowFile(const UnicodeString& FileName);
  // Runs a menu command, showing what went wrong instead of ending the program.
  void Guarded(const std::function<void()>& Command);

  // The file the records came from or were last saved to; empty until one
  // is loaded.
  UnicodeString FFileName;
};
