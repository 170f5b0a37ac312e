// Spreadsheet, word-processor and database exchange through late-bound
// automation of the installed applications.
#include "grid/io/ZevIrorAutomation.h"

#include <memory>

#include "grid/io/Exchange_p.h"
#include "render/ZezOdorText.h"
#include "vcl/ComObjAuto.h"
#include "vcl/Forms.h"

namespace ZevIror {

UnicodeString XLSColumnLetters(Integer Col) {
  UnicodeString s;
  // The letters stand for 1 to 26 with no zero digit, so one is taken off before each division. 28
  // gives 27 % 26 = 1, "B", then n = 27 / 26 = 1, which puts "A" in front: "AB".
  for (Int64 n = Col; n > 0; n = (n - 1) / 26) s.insert(s.begin(), wchar_t(L'A' + (n - 1) % 26));
  return s;
}

Integer XLSColumnNumber(const UnicodeString& Letters) {
  Int64 n = 0;
  for (wchar_t c : Letters) {
    const wchar_t u = c >= L'a' && c <= L'z' ? wchar_t(c - 32) : c;
    if (u < L'A' || u > L'Z') return 0;
    n = n * 26 + (u - L'A' + 1);
    // Tested after each letter, so n is small enough for the next multiplication to stay within
    // Int64 however long the text is.
    if (n > 0x7FFFFFFF) return 0;
  }
  return Integer(n);
}

bool ParseXLSAddress(const UnicodeString& Address, TXLSBlock& Block) {
  // A row number: digits only, at least 1.
  auto row = [](const UnicodeString& s) {
    // Nine digits at most, 999999999, fit a 32-bit Integer, so StrToInt cannot overflow. The 0
    // given for a refused text is no valid row and fails the final check.
    if (s.empty() || s.size() > 9) return 0;
    for (wchar_t c : s)
      if (c < L'0' || c > L'9') return 0;
    return Integer(StrToInt(s));
  };
  auto stripLeading = [](UnicodeString s) { return !s.empty() && s[0] == L'$' ? s.substr(1) : s; };
  // A part "A$1" (its leading "$" gone): column letters and row.
  auto cell = [&](const UnicodeString& part, Integer& Col, Integer& Row) {
    // "B$12" has its "$" at 2, which gives column "B" and row "12". Without a "$" the column text
    // is empty, its number is 0 and the block is refused.
    const Integer d = Pos(L"$", part);
    Col = XLSColumnNumber(Copy(part, 1, d - 1));
    Row = row(Copy(part, d + 1));
  };
  TXLSBlock b;
  const Integer colon = Pos(L":", Address);
  if (colon > 0) {
    const UnicodeString s = stripLeading(Copy(Address, 1, colon - 1));
    const UnicodeString e = stripLeading(Copy(Address, colon + 1));
    // "$2:$5" has become "2" and "5" here, while "$A$1:$C$3" still has a "$" in "A$1". Whole
    // columns such as "$A:$C" also come this way, but "A" is no row number, so they are refused
    // below.
    if (Pos(L"$", s) == 0) {
      // Whole rows.
      b.StartCol = 1;
      b.EndCol = 256;
      b.StartRow = row(s);
      b.EndRow = row(e);
    } else {
      cell(s, b.StartCol, b.StartRow);
      cell(e, b.EndCol, b.EndRow);
    }
  } else if (Pos(L"$", Address) > 0) {
    cell(stripLeading(Address), b.StartCol, b.StartRow);
    b.EndCol = b.StartCol;
    b.EndRow = b.StartRow;
  }
  // A part that could not be read is 0 and fails here, as does an end before its start. Block is
  // assigned only after this test, so a caller's block is unchanged on false.
  if (b.StartCol < 1 || b.StartRow < 1 || b.EndCol < b.StartCol || b.EndRow < b.StartRow) return false;
  Block = b;
  return true;
}

}  // namespace ZevIror

namespace {

const wchar_t kExcel[] = L"excel.application";
const wchar_t kWord[] = L"word.application";
const wchar_t kExcelNotFound[] = L"Excel OLE server not found";
const wchar_t kWordNotFound[] = L"Word OLE server not found";
const wchar_t kIncorrectExcelFile[] = L"Incorrect Excel file";

// The hourglass for the time of an exchange; the cursor before it comes
// back at the end, also when the exchange fails.
class THourGlass {
 public:
  THourGlass() : FOld(Screen->GetCursor()) { Screen->SetCursor(crHourGlass); }
  ~THourGlass() { Screen->SetCursor(FOld); }
  // A copy would put the old cursor back a second time.
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;

 private:
  TCursor FOld;
};

// The office application one exchange drives: the running one when the
// exchange may use it, else a new one. Quit() ends it only when this
// exchange started it; the exchanges call it at their end, also on failure.
class TOfficeApp {
 public:
  TOfficeApp(const wchar_t* ProgID, bool UseRunning, const wchar_t* NotFound) {
    if (UseRunning) {
      try {
        App = GetActiveOleObject(ProgID);
        // Set only once the lookup has succeeded; a failed one leaves it false, and a new server
        // is created below.
        FWasRunning = true;
      } catch (const Exception&) {
      }
    }
    if (!FWasRunning) {
      try {
        App = CreateOleObject(ProgID);
      } catch (const Exception&) {
        throw EZevIrorError(NotFound);
      }
    }
  }
  bool WasRunning() const { return FWasRunning; }
  // Quits a server this exchange started and lets go of it.
  void Quit() {
    // The member is emptied before the call, so App holds no server afterwards even when Quit
    // raises. The local copy keeps the object alive for the call itself.
    const Variant app = App;
    App = Variant();
    if (!FWasRunning) OleProcedure(app, L"Quit");
  }

  Variant App;

 private:
  bool FWasRunning = false;
};

Variant Get(const Variant& Obj, const UnicodeString& Name, TOleArgs Args = {}) {
  return OlePropertyGet(Obj, Name, Args);
}

Integer GetInt(const Variant& Obj, const UnicodeString& Name) { return OlePropertyGet(Obj, Name).AsInteger(); }

// The workbook's sheet of that name, the first or the last of equally named
// ones; Empty when there is none.
Variant FindSheet(const Variant& Book, const UnicodeString& Name, bool Last) {
  Variant found;
  const Integer n = GetInt(Get(Book, L"Sheets"), L"Count");
  // Sheets counts from 1. Without Last the loop ends at the first match; with it, each later match
  // replaces the one before. Names must agree in case too.
  for (Integer i = 1; i <= n && (Last || VarIsEmpty(found)); ++i) {
    const Variant s = Get(Book, L"Sheets", {i});
    if (VarToStr(Get(s, L"Name")) == Name) found = s;
  }
  return found;
}

}  // namespace

using namespace ZevIror;

// ---- spreadsheet -----------------------------------------------------------------------

TStringList* TZorOdudazEviv::GetXLSSheets(const UnicodeString& FileName) {
  THourGlass hourGlass;
  // A server of its own, so an Excel the user has open is not touched.
  TOfficeApp excel(kExcel, false, kExcelNotFound);
  auto quit = ScopeExit([&] { excel.Quit(); });
  const Variant book = OleFunction(Get(excel.App, L"WorkBooks"), L"Open", {FileName});
  const Variant sheets = Get(book, L"WorkSheets");
  // Held by a smart pointer because each automation call below can raise; on success the caller
  // receives the list and must free it.
  auto list = std::make_unique<TStringList>();
  const Integer n = GetInt(sheets, L"Count");
  for (Integer i = 1; i <= n; ++i) list->Add(VarToStr(Get(Get(sheets, L"item", {i}), L"Name")));
  // Marks the workbook as unchanged, so that quitting does not ask whether to save it.
  OlePropertySet(book, L"Saved", true);
  return list.release();
}

void TZorOdudazEviv::LoadFromXLS(const UnicodeString& Filename) { LoadXLS(Filename, L""); }

void TZorOdudazEviv::LoadFromXLSSheet(const UnicodeString& Filename, const UnicodeString& SheetName) {
  LoadXLS(Filename, SheetName);
}

void TZorOdudazEviv::LoadXLS(const UnicodeString& filename, const UnicodeString& sheetname) {
  BeginReplacingRecords();
  THourGlass hourGlass;
  TOfficeApp excel(kExcel, false, kExcelNotFound);
  // The guards run in reverse order, also on failure: the update scope ends first, then Excel
  // quits, then ImportDone is called, and the cursor comes back last.
  auto loaded = ScopeExit([&] { GridExchange::ImportDone(this); });
  auto quit = ScopeExit([&] { excel.Quit(); });
  GridExchange::TUpdateScope lock(this);

  const Variant book = OleFunction(Get(excel.App, L"WorkBooks"), L"Open", {filename});
  Variant sheet;
  if (sheetname.empty()) {
    sheet = Get(book, L"ActiveSheet");
  } else {
    sheet = FindSheet(book, sheetname, false);
    if (VarIsEmpty(sheet)) throw EZevIrorError(L"Excel worksheet " + sheetname + L" not found");
  }

  const Variant used = Get(sheet, L"UsedRange");
  TXLSBlock b;
  if (!ParseXLSAddress(VarToStr(Get(used, L"Address")), b)) {
    b = TXLSBlock();
    // The fallback block starts at A1 and has at least one row and one column. An address of whole
    // columns, which ParseXLSAddress refuses, ends up here.
    b.EndRow = std::max(1, GetInt(Get(used, L"Rows"), L"Count"));
    b.EndCol = std::max(1, GetInt(Get(used, L"Columns"), L"Count"));
  }
  // "$B$2:$D$5" gives 3 columns and 4 rows. With one fixed column and one fixed row that are not
  // saved, co and ro are 1 and the grid becomes 4 by 5.
  const Integer cols = b.EndCol - b.StartCol + 1, rows = b.EndRow - b.StartRow + 1;
  const Integer fixedCols = GetFixedColsEx(), fixedRows = GetFixedRowsEx();
  // Fixed cells that are not saved are not loaded either: the block starts
  // after them.
  const Integer co = SaveFixedCells || SaveFixedCols ? 0 : fixedCols;
  const Integer ro = SaveFixedCells || SaveFixedRows ? 0 : fixedRows;
  // Tested before the grid is resized, so a refused sheet does not change its dimensions.
  if (!GridExchange::SizeAllowed(cols + co, rows + ro)) throw Exception(kIncorrectExcelFile);
  SetColCountEx(cols + co);
  SetRowCountEx(rows + ro);
  // The fixed counts are set again only where at least one normal column or row remains beside
  // them.
  if (fixedCols < GetColCountEx()) SetFixedColsEx(fixedCols);
  if (fixedRows < GetRowCountEx()) SetFixedRowsEx(fixedRows);

  // Elements the sheet leaves empty, errors and objects empty their cells,
  // so nothing of what the grid held before stays among the loaded cells.
  auto text = [](const Variant& v) {
    return VarIsType(v, {varEmpty, varNull, varDispatch, varUnknown, varError}) ? UnicodeString() : VarToStr(v);
  };
  if (cols == 1 && rows == 1) {
    // A one-cell range has a single value, not an array.
    UnicodeString s;
    try {
      // Rows spans the whole sheet, so StartRow and StartCol are sheet coordinates here, not
      // offsets into the used range.
      s = text(OleDefaultValue(Get(Get(sheet, L"Rows"), L"Cells", {b.StartRow, b.StartCol})));
    } catch (const Exception&) {
      throw Exception(kIncorrectExcelFile);
    }
    LoadCell(co, ro, s);
  } else {
    // Built from the block rather than taken from the reported address, so it also serves the
    // fallback. Whole rows 2 to 5 become "A2:IV5", as column 256 is "IV".
    const UnicodeString address = XLSColumnLetters(b.StartCol) + IntToStr(b.StartRow) + L":" +
                                  XLSColumnLetters(b.EndCol) + IntToStr(b.EndRow);
    // One call fetches all values. The array counts from 1 and has the row first, whereas LoadCell
    // counts from 0 and takes the column first: element (1, 1) goes to cell (co, ro).
    const Variant values = Get(Get(sheet, L"Range", {address}), L"Value");
    for (Integer i = 1; i <= rows; ++i)
      for (Integer j = 1; j <= cols; ++j) {
        UnicodeString s;
        try {
          s = text(VarArrayGet(values, {i, j}));
        } catch (const Exception&) {
          throw Exception(kIncorrectExcelFile);
        }
        LoadCell(j - 1 + co, i - 1 + ro, s);
      }
  }
  // False discards any changes, so closing asks nothing.
  OleProcedure(book, L"Close", {false});
}

void TZorOdudazEviv::SaveToXLS(const UnicodeString& Filename, bool CreateNewSheet) {
  SaveXLS(Filename, L"", CreateNewSheet);
}

void TZorOdudazEviv::SaveToXLSSheet(const UnicodeString& Filename, const UnicodeString& SheetName) {
  // With a sheet name the flag is not consulted; with an empty one it makes SaveXLS create a new
  // workbook.
  SaveXLS(Filename, SheetName, true);
}

// Picks the target in one of three ways: the named sheet of the file's workbook, the first sheet
// of a new workbook, or the active sheet of the running Excel from the active cell's row on. The
// cells then go over as one array and the workbook is saved.
void TZorOdudazEviv::SaveXLS(const UnicodeString& filename, const UnicodeString& sheetname, bool CreateNewSheet) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  THourGlass hourGlass;
  TOfficeApp excel(kExcel, true, kExcelNotFound);
  Variant book;
  bool saved = false;
  auto quit = ScopeExit([&] {
    // A server this call started quits also when the export failed; a
    // workbook it could not save is closed unsaved first, so that quitting
    // asks nothing.
    if (!saved && !excel.WasRunning() && !VarIsEmpty(book)) {
      try {
        OleProcedure(book, L"Close", {false});
      } catch (const Exception&) {
      }
    }
    // The variables books and sheet are declared after this guard and are gone when it runs. The
    // variable book is declared before it, so its reference is dropped by hand ahead of Quit.
    book = Variant();
    excel.Quit();
  });
  const Variant books = Get(excel.App, L"WorkBooks");

  Integer nRow = 1;
  // Decides how the workbook is saved: SaveAs under the given name when new, else Save, which
  // keeps the name the workbook has.
  bool isNew = true;
  Variant sheet;
  if (!sheetname.empty()) {
    try {
      if (FileExists(filename)) {
        book = OleFunction(books, L"Open", {filename});
        isNew = false;
      } else {
        book = OleFunction(books, L"Add");
      }
    } catch (const Exception&) {
      if (VarIsEmpty(book)) {
        isNew = true;
        try {
          book = OleFunction(books, L"Add");
        } catch (const Exception& e) {
          throw EZevIrorError(L"Excel workbook " + filename + L" cannot be opened: " + e.Message);
        }
      }
    }
    sheet = FindSheet(book, sheetname, true);
    // A sheet that exists is written over from row 1; its cells outside the exported block keep
    // their contents.
    if (VarIsEmpty(sheet)) {
      sheet = OleFunction(Get(book, L"WorkSheets"), L"Add");
      OlePropertySet(sheet, L"Name", sheetname);
    }
  } else if (CreateNewSheet || GetInt(books, L"Count") == 0) {
    book = OleFunction(books, L"Add");
    sheet = Get(Get(book, L"WorkSheets"), L"item", {1});
  } else {
    book = Get(excel.App, L"ActiveWorkBook");
    isNew = false;
    sheet = Get(book, L"ActiveSheet");
    // Only the row of the active cell counts; the block starts in column A whatever the active
    // column is.
    nRow = GetInt(Get(excel.App, L"ActiveCell"), L"Row");
  }

  const Integer firstRow = GetSaveStartRow(), firstCol = GetSaveStartCol();
  const Integer rows = GetRowCountEx() - firstRow, cols = GetColCountEx() - firstCol;
  // With nothing to export the range is left alone, but the workbook is still saved.
  if (rows > 0 && cols > 0) {
    // This array counts from 0, unlike the one LoadXLS reads; Excel places elements by position,
    // so (0, 0) becomes the top left cell.
    Variant values = VarArrayCreate({0, rows - 1, 0, cols - 1}, varVariant);
    GridExchange::TExportScope notify(this, firstRow);
    for (Integer r = firstRow; r < GetRowCountEx(); ++r) {
      notify.Row(r);
      for (Integer c = firstCol; c < GetColCountEx(); ++c)
        VarArrayPut(values, ZezOdor::LineFeedsToXLS(SaveCell(RemapCol(c), r)), {r - firstRow, c - firstCol});
    }
    notify.Done();
    // Three rows of two columns from row 7 give "A7:B9", as 7 + 3 - 1 = 9. The range must match
    // the array's size.
    const UnicodeString address =
        L"A" + IntToStr(nRow) + L":" + XLSColumnLetters(cols) + IntToStr(nRow + rows - 1);
    OlePropertySet(Get(sheet, L"Range", {address}), L"Value", values);
  }

  // A save that fails is the export's failure: the caller must not take the
  // file for written.
  try {
    if (isNew)
      OleProcedure(book, L"SaveAs", {filename});
    else
      OleProcedure(book, L"Save");
  } catch (const Exception& e) {
    throw EZevIrorError(L"Excel workbook " + filename + L" cannot be saved: " + e.Message);
  }
  // Set last, so that a failure anywhere above makes the guard close the workbook unsaved.
  saved = true;
}

// ---- word processor --------------------------------------------------------------------

void TZorOdudazEviv::SaveToDOC(const UnicodeString& Filename, bool CreateNewDocument) {
  SaveToDOCInt(Filename, L"", CreateNewDocument, false);
}

void TZorOdudazEviv::AppendToDoc(const UnicodeString& Filename, const UnicodeString& Bookmark) {
  // Append opens the existing file, so the flag for a new document is not consulted.
  SaveToDOCInt(Filename, Bookmark, false, true);
}

void TZorOdudazEviv::SaveToDOCInt(const UnicodeString& FileName, const UnicodeString& bookmark,
                                  bool CreateNewDocument, bool Append) {
  auto valuesBeforeEdit = OutputBeforeEdit();
  THourGlass hourGlass;
  TOfficeApp word(kWord, true, kWordNotFound);
  auto quit = ScopeExit([&] { word.Quit(); });
  const Variant documents = Get(word.App, L"Documents");

  Variant doc;
  if (Append)
    doc = OleFunction(documents, L"Open", {FileName});
  else if (CreateNewDocument || GetInt(documents, L"Count") == 0)
    doc = OleFunction(documents, L"Add");
  else
    doc = Get(word.App, L"ActiveDocument");

  OlePropertySet(doc, L"ShowSpellingErrors", false);
  const Variant selection = Get(word.App, L"Selection");
  // Typed before the table's place is worked out. In a new document the table goes to position 0
  // and so stands ahead of this text.
  OleProcedure(selection, L"TypeText", {GetText()});
  OleProcedure(selection, L"TypeParaGraph");

  // Where the table goes: at the bookmark, after a new last paragraph, or at
  // the start of the document.
  const Integer wdGoToBookmark = -1, wdGoToLine = 3, wdGoToLast = -1;
  Variant range;
  // A bookmark the document lacks is no error: the table then goes to the end, as without a
  // bookmark.
  if (Append && !bookmark.empty() && OleFunction(Get(doc, L"Bookmarks"), L"Exists", {bookmark}).AsBoolean()) {
    // Named arguments leave out the optional ones that stand between What and Name.
    range = OleFunction(doc, L"Goto", {OleNamed(L"What", wdGoToBookmark), OleNamed(L"Name", bookmark)});
  } else if (Append) {
    OleProcedure(Get(doc, L"Paragraphs"), L"Add");
    OleProcedure(selection, L"Goto", {OleNamed(L"What", wdGoToLine), OleNamed(L"Which", wdGoToLast)});
    const Integer end = GetInt(selection, L"End");
    // Start and end are equal, so the table is inserted without replacing any text.
    range = OleFunction(doc, L"Range", {end, end});
  } else {
    range = OleFunction(doc, L"Range", {0, 0});
  }

  // The table starts at cell (0, 0), not at the save start row and column that SaveXLS goes by.
  const Integer rows = GetRowCountEx(), cols = GetColCountEx();
  const Variant table = OleFunction(Get(doc, L"Tables"), L"Add", {range, rows, cols});
  GridExchange::TExportScope notify(this, 0);
  for (Integer i = 1; i <= rows; ++i) {
    notify.Row(i);
    for (Integer j = 1; j <= cols; ++j) {
      // Word counts table cells from 1 with the row first; the grid counts from 0 with the column
      // first.
      const Variant cellRange = Get(OleFunction(table, L"Cell", {i, j}), L"Range");
      OleProcedure(cellRange, L"InsertAfter", {SaveCell(RemapCol(j - 1), i - 1)});
      const TAlignment align = GetCellAlignment(j - 1, i - 1);
      // 2 is Word's right alignment and 1 its centre. Other cells get no call and keep the
      // alignment their paragraph has.
      if (align == taRightJustify || align == taCenter)
        OlePropertySet(Get(cellRange, L"ParagraphFormat"), L"Alignment", align == taRightJustify ? 2 : 1);
    }
  }
  notify.Done();
  OleProcedure(doc, L"SaveAs", {FileName});
}

// ---- database --------------------------------------------------------------------------

void TZorOdudazEviv::LoadFromMDBTable(const UnicodeString& Filename, const UnicodeString& Table) {
  // The name goes into the statement as given, so one with spaces must already carry its square
  // brackets.
  LoadFromMDBSQL(Filename, L"SELECT * FROM " + Table);
}

void TZorOdudazEviv::LoadFromMDBSQL(const UnicodeString& Filename, const UnicodeString& SQL) {
  BeginReplacingRecords();
  const Variant connection = CreateOleObject(L"ADODB.Connection");
  OleProcedure(connection, L"Open", {L"Driver={Microsoft Access Driver (*.mdb)};DBQ=" + Filename});
  const Variant records = CreateOleObject(L"ADODB.RecordSet");
  // The connection is set before Open, which then needs only the statement.
  OlePropertySet(records, L"ActiveConnection", connection);
  OleProcedure(records, L"Open", {SQL});

  const Integer fixedCols = GetFixedColsEx(), fixedRows = GetFixedRowsEx();
  const Integer n = GetInt(Get(records, L"Fields"), L"Count");
  SetColCountEx(n + fixedCols);
  // Field names go into the last fixed row: with two fixed rows that is row 1. Without fixed rows
  // they are not shown.
  if (fixedRows > 0)
    for (Integer i = 0; i < n; ++i)
      SetCellEx(i + fixedCols, fixedRows - 1, VarToStr(Get(Get(records, L"Fields", {i}), L"Name")));
  // ADO reports -1 when the cursor cannot count its records. The rows are then added one at a time
  // in the loop below.
  const Integer recordCount = GetInt(records, L"RecordCount");
  if (recordCount > 0) SetRowCountEx(fixedRows + recordCount);

  Integer r = fixedRows;
  while (!Get(records, L"Eof").AsBoolean()) {
    if (GetRowCountEx() <= r) SetRowCountEx(r + 1);
    for (Integer i = 0; i < n; ++i) {
      const Variant field = Get(records, L"Fields", {i});
      // A field without data is loaded as empty text rather than skipped, so it overwrites what
      // the cell held before.
      LoadCell(i + fixedCols, r, Get(field, L"ActualSize").AsInt64() > 0 ? VarToStr(Get(field, L"Value")) : L"");
    }
    OleProcedure(records, L"MoveNext");
    ++r;
  }
  // Without a record count the grid grew record by record: rows it held
  // beyond the last record go, and with no record at all the one normal row
  // left is emptied, so no old row stays below the results.
  if (recordCount <= 0) {
    // With one fixed row and three records r ends at 4, so four rows remain. Without records r
    // stays 1, two rows remain and row 1 is emptied.
    SetRowCountEx(std::max(r, fixedRows + 1));
    if (r == fixedRows)
      for (Integer i = 0; i < n; ++i) SetCellEx(i + fixedCols, r, L"");
  }
  // The record set is closed first because it reads through the connection.
  OleProcedure(records, L"Close");
  OleProcedure(connection, L"Close");
}
