#include "examples/csv_grid/CustomersForm.h"

#include <algorithm>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/UndoRedo.h"
#include "grid/model/ZevIror.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace {

TMenuItem* Item(TComponent* owner, const wchar_t* caption, TShortCut key = scNone, TNotifyEvent onClick = nullptr) {
  auto* i = new TMenuItem(owner);
  i->SetCaption(caption);
  i->SetShortCut(key);
  i->OnClick = std::move(onClick);
  return i;
}

// The encoding to read a file in: none for a file that starts with a
// byte-order mark, which the grid reads itself (an encoding given to
// LoadFromCSV would win over the mark), else UTF-8, the sample's encoding.
// Raises when the file cannot be opened or holds no text.
TEncoding* FileEncoding(const UnicodeString& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyNone);
  TBytes head(size_t(std::min<Int64>(f.GetSize(), 4)));
  if (!head.empty()) f.ReadBuffer(head.data(), Integer(head.size()));
  TEncoding* marked = nullptr;
  const Integer mark = TEncoding::GetBufferEncoding(head, marked);
  if (f.GetSize() <= mark) throw Exception(L"\"" + FileName + L"\" is empty");
  return mark > 0 ? nullptr : TEncoding::UTF8();
}

// The filter box's text as a condition that finds it anywhere in the city,
// as typed. NarrowDown takes a condition ("*", "?", quotes, "&", "|", "!",
// comparisons), so a "(" or a quote typed into the box would be read as
// syntax. With NarrowDownFromStart the grid makes the condition the text
// and a "*"; a text that starts with a double quote and a "*" finds the
// rest anywhere, every character but "*" and "?" as written (a quote in it
// doubled). NarrowDown encloses a text with a blank in double quotes itself,
// so such a text gets the "*" alone.
UnicodeString LiteralCondition(const UnicodeString& Text) {
  if (Text.empty()) return Text;
  UnicodeString c = Text.find(L' ') == UnicodeString::npos ? L"\"*" : L"*";
  for (wchar_t ch : Text) {
    c += ch;
    if (ch == L'"') c += ch;
  }
  return c;
}

// A file name from a dialog, empty when the user cancelled.
UnicodeString AskFile(TForm* form, bool save, const wchar_t* filter, const wchar_t* ext) {
  std::unique_ptr<TOpenDialog> d(save ? new TSaveDialog(form) : new TOpenDialog(form));
  d->SetFilter(filter);
  d->SetDefaultExt(ext);
  return d->Execute() ? d->GetFileName() : UnicodeString();
}

}  // namespace

TCustomersForm::TCustomersForm(TComponent* AOwner) : TForm(AOwner) {
  BuildForm([this] {
    SetCaption(L"Customers");
    SetPosition(poScreenCenter);
    // A font with Greek and Cyrillic letters (on Windows and in Wine's
    // replacements alike); the controls take the form's font.
    GetFont()->SetName(L"Segoe UI");
    GetFont()->SetHeight(-12);

    // Above the grid: the filter box. Typing narrows the records down to
    // those whose city holds the text.
    FilterPanel = new TPanel(this);
    FilterPanel->SetParent(this);
    FilterPanel->SetAlign(alTop);
    FilterPanel->SetHeight(32);
    FilterPanel->SetBevelOuter(bvNone);
    FilterPanel->SetShowCaption(false);
    FilterLabel = new TLabel(this);
    FilterLabel->SetParent(FilterPanel);
    FilterLabel->SetBounds(8, 8, 88, 16);
    FilterLabel->SetCaption(L"City contains:");
    FilterEdit = new TEdit(this);
    FilterEdit->SetParent(FilterPanel);
    FilterEdit->SetBounds(100, 5, 180, 21);
    FilterEdit->OnChange = [this](TObject*) { FilterChanged(); };

    StatusBar = new TStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    StatusBar->SetSimplePanel(true);

    Grid = new TZorOdudazEviv(this);
    Grid->SetParent(this);
    Grid->SetAlign(alClient);
    SetUpGrid();

    BuildMenu();
    SetClientWidth(820);
    SetClientHeight(520);
    SetActiveControl(Grid);
  });
  ShowStatus();
}

void TCustomersForm::SetUpGrid() {
  TZorOdudazEviv* g = Grid;
  // Every column of the file is data: no fixed column at the left (a fixed
  // column would take the file's first column and keep it out of editing
  // and sorting). The first line of the file is the header row.
  g->SetFixedCols(0);
  g->SetFixedRows(1);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing, goColSizing, goColMoving});
  // Quoted line breaks stay in one cell, on screen and when written back.
  g->Multilinecells = true;
  // Header clicks sort, up then down, with the sort arrow in the header.
  g->GetSortSettings()->SetShow(true);
  g->OnGetFormat = [](TObject*, Integer ACol, TSortStyle& Style, UnicodeString&, UnicodeString&) {
    switch (ACol) {
      case colId:
      case colOrders:
        Style = ssNumeric;
        break;
      case colSince:  // ISO dates sort as text
        Style = ssAlphabetic;
        break;
      default:
        Style = ssAnsiAlphaNoCase;
    }
  };
  // The filter box's text is found anywhere in the city (LiteralCondition).
  g->NarrowDownFromStart = true;
  // Ctrl+C, Ctrl+X and Ctrl+V (and Ctrl/Shift+Insert, Shift+Delete) in the grid.
  g->GetNavigation()->AllowClipboardShortCuts = true;
  // Edits, pastes and cuts are recorded for Undo and Redo.
  UndoRedo = new TZevIrorUndoRedo(this);
  g->SetUndoRedo(UndoRedo);
  // Reported while the move happens: Row still holds the old row, the new
  // one comes with the event.
  g->OnRowChanged = [this](TObject*, Integer, Integer NewRow) { ShowStatus(NewRow); };

  TPrintSettings* p = g->GetPrintSettings();
  p->RepeatFixedRows = true;
  p->FitToPage = fpShrink;
  p->PageNr = ppBottomCenter;
}

void TCustomersForm::BuildMenu() {
  MainMenu = new TMainMenu(this);
  TMenuItem* file = Item(this, L"&File");
  file->Add({
      Item(this, L"&Open...", ShortCut('O', TShiftState{ssCtrl}),
           [this](TObject*) {
             Guarded([this] {
               const UnicodeString f = AskFile(this, false, L"CSV files (*.csv)|*.csv|All files|*.*", L"csv");
               if (!f.empty()) OpenFile(f);
             });
           }),
      Item(this, L"&Save as...", ShortCut('S', TShiftState{ssCtrl}),
           [this](TObject*) {
             Guarded([this] {
               const UnicodeString f = AskFile(this, true, L"CSV files (*.csv)|*.csv", L"csv");
               if (!f.empty()) SaveFile(f);
             });
           }),
      Item(this, L"&Export to HTML...", scNone,
           [this](TObject*) {
             Guarded([this] {
               const UnicodeString f = AskFile(this, true, L"HTML files (*.html)|*.html", L"html");
               if (!f.empty()) ExportHTML(f);
             });
           }),
      Item(this, L"&Print", ShortCut('P', TShiftState{ssCtrl}), [this](TObject*) { Guarded([this] { PrintGrid(); }); }),
      Item(this, L"-"),
      Item(this, L"E&xit", scNone, [this](TObject*) { Close(); }),
  });
  // Only Undo and Redo are menu keys: a menu key wins over the focused
  // control's own, and the grid and the filter box handle the clipboard
  // keys themselves.
  TMenuItem* edit = Item(this, L"&Edit");
  edit->Add({
      Item(this, L"&Undo", ShortCut('Z', TShiftState{ssCtrl}), [this](TObject*) { Guarded([this] { Undo(); }); }),
      Item(this, L"&Redo", ShortCut('Y', TShiftState{ssCtrl}), [this](TObject*) { Guarded([this] { Redo(); }); }),
  });
  MainMenu->GetItems()->Add(file);
  MainMenu->GetItems()->Add(edit);
  SetMenu(MainMenu);
}

void TCustomersForm::Guarded(const std::function<void()>& Command) {
  try {
    Command();
  } catch (const Exception& e) {
    Application->MessageBox(e.Message, L"Customers", MB_OK | MB_ICONERROR);
  }
}

void TCustomersForm::OpenFile(const UnicodeString& FileName) {
  // Checked before anything is cleared, so a file that cannot be read leaves
  // the records on screen as they were.
  TEncoding* encoding = FileEncoding(FileName);
  FilterEdit->SetText(L"");  // takes the filter off
  Grid->GetSortSettings()->Remove();
  // A load writes the file's cells over the grid's and leaves the rest: a
  // smaller file would show old cells beside its own, and old rows below it
  // once rows are added. The grid is emptied and made small first.
  Grid->ClearAll();
  Grid->SetColCount(1);
  Grid->SetRowCount(2);
  // Without a byte-order mark a file is read in the ANSI code page unless
  // its encoding is given.
  if (encoding)
    Grid->LoadFromCSV(FileName, encoding);
  else
    Grid->LoadFromCSV(FileName);
  // A file of one line (the header alone) leaves one row, which can hold no
  // fixed row: FixedRows drops to 0 and would stay 0 for the next file. The
  // header row is set back after every load, over an empty first record.
  if (Grid->GetRowCount() < 2) Grid->SetRowCount(2);
  Grid->SetFixedRows(1);
  Grid->AutoSizeColumns(false, 10);
  // Cells with line breaks show their lines.
  Grid->AutoSizeRows(false, 2);
  UndoRedo->Reset();
  Grid->SetRow(Grid->GetFixedRows());
  ShowFile(FileName);
}

void TCustomersForm::SaveFile(const UnicodeString& FileName) {
  // An export writes the rows shown: take the filter off while saving so
  // every record is written, then put it back.
  const UnicodeString filter = FilterEdit->GetText();
  if (!filter.empty()) FilterCity(L"");
  try {
    // Unicode: UTF-8 with a byte-order mark, so names in any script survive.
    Grid->SaveToCSV(FileName, true);
  } catch (...) {
    if (!filter.empty()) FilterCity(filter);
    throw;
  }
  if (!filter.empty()) FilterCity(filter);
  ShowFile(FileName);
}

void TCustomersForm::ShowFile(const UnicodeString& FileName) {
  FFileName = FileName;
  SetCaption(L"Customers - " + ExtractFileName(FileName));
  ShowStatus();
}

void TCustomersForm::ExportHTML(const UnicodeString& FileName) {
  // The records shown, in the order shown, as an HTML table.
  Grid->SaveToHTML(FileName, false, true);
}

void TCustomersForm::PrintGrid() {
  Grid->GetPrintSettings()->JobName = L"Customers";
  Grid->Print();
}

void TCustomersForm::Undo() {
  // In a text box (the filter, or a cell's open editor) Ctrl+Z takes back
  // typing; in the grid it takes back the last cell change.
  HWND focus = GetFocus();
  if (focus && focus != Grid->GetHandle()) {
    SendMessageW(focus, WM_UNDO, 0, 0);
    return;
  }
  if (UndoRedo->CanUndo()) UndoRedo->Undo();
  ShowStatus();
}

void TCustomersForm::Redo() {
  if (GetFocus() == Grid->GetHandle() && UndoRedo->CanRedo()) UndoRedo->Redo();
  ShowStatus();
}

UnicodeString TCustomersForm::CurrentRecordCell(Integer ACol) {
  // Cells take real rows (hidden rows counted) while Row is a display row:
  // GetRealRow maps the current display row to its record.
  return Grid->GetCells(ACol, Grid->GetRealRow());
}

void TCustomersForm::SetRecordCell(Integer ACol, Integer ARecordRow, const UnicodeString& Text) {
  // The undo history records what the user types, pastes and cuts; SetCells
  // records nothing. RegisterChange takes the shown row (it keeps that row's
  // identity, so undo finds the record after sorts and filters), SetCells
  // the real row. Record first, while the cell still holds the old text.
  if (!Grid->IsHiddenRow(ARecordRow))
    UndoRedo->RegisterChange(ACol, Grid->DisplRowIndex(ARecordRow), Grid->GetCells(ACol, ARecordRow), Text);
  Grid->SetCells(ACol, ARecordRow, Text);
  ShowStatus();
}

Integer TCustomersForm::RecordCount() { return Grid->GetAllRowCount() - Grid->GetFixedRows(); }

Integer TCustomersForm::ShownCount() { return Grid->GetRowCount() - Grid->GetFixedRows(); }

void TCustomersForm::FilterChanged() {
  FilterCity(FilterEdit->GetText());
  ShowStatus();
}

void TCustomersForm::FilterCity(const UnicodeString& Text) {
  // Each letter typed narrows the shown rows down further; a deleted letter
  // takes back one step.
  Grid->NarrowDown(LiteralCondition(Text), colCity);
}

void TCustomersForm::ShowStatus(Integer ARow) {
  // The grid is never without rows: before a file is loaded it holds empty
  // ones, which are no customers.
  if (FFileName.empty()) {
    StatusBar->SetSimpleText(L"No file open");
    return;
  }
  UnicodeString s = IntToStr(ShownCount()) + L" of " + IntToStr(RecordCount()) + L" customers";
  const Integer record = Grid->RealRowIndex(ARow < 0 ? Grid->GetRow() : ARow);
  if (ShownCount() > 0 && Grid->GetColCount() > colName)
    s += L"   |   current: " + Grid->GetCells(colId, record) + L" " + Grid->GetCells(colName, record);
  StatusBar->SetSimpleText(s);
}
