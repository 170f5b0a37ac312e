// The spreadsheet exchange: column letters and used-range addresses, loading
// sheets, listing them, saving into new, named and active sheets, and what
// happens when the server or the workbook fails.
#include "grid/io/ZevIrorAutomation.h"
#include "automation_fixture.h"
#include "common/Fuzz.h"
#include "common/TestUtil.h"

using namespace AutomationTest;
using namespace ZevIror;

// Checks the conversions between column numbers, letters and addresses on their own, then runs the
// grid's loading, listing and saving against a simulated spreadsheet server. The server tests put
// sheets into a workbook, call the grid, and compare both the resulting cells and the log of calls
// the server received. Flags such as openFails or excelRunning choose how the server behaves, so
// they are set before the call they are meant for. The log, the seen cursors and the added
// workbooks pile up within a test, which is why the log is cleared between two calls that are
// checked separately.
TEST(XLSAddress, ColumnLettersBothWays) {
  struct Case {
    Integer col;
    const wchar_t* letters;
  } cases[] = {{1, L"A"},      {2, L"B"},      {26, L"Z"},     {27, L"AA"},    {28, L"AB"},     {30, L"AD"},
               {52, L"AZ"},    {53, L"BA"},    {256, L"IV"},   {702, L"ZZ"},   {703, L"AAA"},   {704, L"AAB"},
               {728, L"AAZ"},  {729, L"ABA"},  {16384, L"XFD"}, {18278, L"ZZZ"}, {18279, L"AAAA"}};
  // Letters count in base 26 without a zero digit, so the cases sit at the carries: ZZ is 26*26 +
  // 26 = 702, the next column AAA is 676 + 26 + 1 = 703, and XFD is 24*676 + 6*26 + 4 = 16384.
  for (const Case& c : cases) {
    EXPECT_EQ(XLSColumnLetters(c.col), c.letters) << c.col;
    EXPECT_EQ(XLSColumnNumber(c.letters), c.col) << UTF8Encode(c.letters);
  }
  // The round trip runs past 18279, the first column of four letters. ASSERT stops at the first
  // mismatch instead of reporting thousands of them.
  for (Integer n = 1; n <= 20000; ++n) ASSERT_EQ(XLSColumnNumber(XLSColumnLetters(n)), n);
  // Columns count from 1, so zero and negative numbers have no letters and give an empty string.
  EXPECT_EQ(XLSColumnLetters(0), L"");
  EXPECT_EQ(XLSColumnLetters(-3), L"");
  EXPECT_EQ(XLSColumnNumber(L"xfd"), 16384);
  // Zero is the answer for text that is no column. FXSHRXX would be 2147483648, one more than a
  // signed 32-bit number holds, so it has to be refused rather than wrap around.
  for (const wchar_t* bad : {L"", L"A1", L"$A", L"Ä", L" A", L"FXSHRXX"}) EXPECT_EQ(XLSColumnNumber(bad), 0) << UTF8Encode(bad);
}

TEST(XLSAddress, UsedRangeAddresses) {
  struct Case {
    const wchar_t* address;
    bool ok;
    // The block's members come in the order start column, start row, end column, end row, so
    // $B$2:$D$10 is {2, 2, 4, 10}: column before row at both corners.
    TXLSBlock block;
  } cases[] = {
      {L"$A$1:$C$3", true, {1, 1, 3, 3}},
      {L"$B$2:$D$10", true, {2, 2, 4, 10}},
      {L"$A$1:$XFD$3", true, {1, 1, 16384, 3}},
      {L"$AA$7:$AAB$9", true, {27, 7, 704, 9}},
      {L"$B$2", true, {2, 2, 2, 2}},
      {L"$2:$5", true, {1, 2, 256, 5}},  // whole rows
      {L"A1", true, {1, 1, 1, 1}},       // neither ":" nor "$"
      {L"", true, {1, 1, 1, 1}},
      {L"A1:C3", false, {}},             // no "$": the row does not read
      {L"$A:$C", false, {}},             // whole columns
      {L"$C$3:$A$1", false, {}},
      {L"$A$0:$B$2", false, {}},
      {L"$A$-1:$B$2", false, {}},
      {L"$1$1:$B$2", false, {}},
      {L"$A$1:$B$99999999999", false, {}},
      {L"$A$x", false, {}},
  };
  for (const Case& c : cases) {
    // The -5 lies outside every expected block, so a member that the parser leaves unset shows up
    // as a mismatch.
    TXLSBlock b{-5, -5, -5, -5};
    EXPECT_EQ(ParseXLSAddress(c.address, b), c.ok) << UTF8Encode(c.address);
    // After a refusal the content of the block is left open: only the return value counts then.
    if (!c.ok) continue;
    EXPECT_EQ(b.StartCol, c.block.StartCol) << UTF8Encode(c.address);
    EXPECT_EQ(b.StartRow, c.block.StartRow) << UTF8Encode(c.address);
    EXPECT_EQ(b.EndCol, c.block.EndCol) << UTF8Encode(c.address);
    EXPECT_EQ(b.EndRow, c.block.EndRow) << UTF8Encode(c.address);
  }
}

TEST(XLSAddress, MangledAddressesGiveABlockOfCellsOrNone) {
  Fuzz::Options o;
  o.Seed = 27;
  o.Rounds = 20000;
  o.Tokens = {"$", ":", "A", "Z", "XFD", "1", "0", "-", "99999", "$A$1", "R1C1", "\xC3\x84"};
  Fuzz::Run({"$A$1:$C$3", "$B$2", "$2:$5", "A1", "$AA$10:$AB$12"}, o, [](const std::string& in) {
    TXLSBlock b;
    // A refusal is a valid outcome for a mangled address. Only accepted ones have to meet the
    // conditions below.
    if (!ParseXLSAddress(UTF8Decode(UTF8String(in.begin(), in.end())), b)) return;
    // Rows and columns count from 1 and the end is not before the start, so a size computed as end
    // - start + 1 is at least 1 in both directions.
    ASSERT_GE(b.StartCol, 1) << in;
    ASSERT_GE(b.StartRow, 1) << in;
    ASSERT_GE(b.EndCol, b.StartCol) << in;
    ASSERT_GE(b.EndRow, b.StartRow) << in;
  });
}

// ---- loading ----------------------------------------------------------------------------

TEST_F(Automation, LoadingReadsTheActiveSheetsUsedRangeAsOneArrayAndQuits) {
  auto sheet = AddSheet(*fileBook, L"Data");
  // The used range starts at B2, yet its first element has to land in the grid's first target
  // cell: the position on the sheet is not carried over as empty rows and columns.
  sheet->Address = L"$B$2:$D$4";
  sheet->Value = ValueArray({{L"a", L"b", L"c"}, {L"d", L"", L"f"}, {L"g", L"h", L"i"}});
  // Without saved fixed cells the block starts after the fixed row and column.
  for (bool fixedSaved : {true, false}) {
    SCOPED_TRACE(fixedSaved);
    log->clear();
    cursorsSeen.clear();
    GridPtr g = NewGrid(7, 9);
    g->SaveFixedCells = fixedSaved;
    // In the second pass the empty middle element falls on cell (2, 2), just where this old text
    // stands, so a load that skips empty elements would leave it behind.
    g->SetCells(2, 2, L"old");
    Integer changed = 0;
    // One load gives one notification, for the whole grid. The handler compares the rectangle with
    // the current counts, so the grid must have its new size before it notifies.
    g->OnCellsChanged = [&](TObject*, TRect& r) {
      ++changed;
      EXPECT_EQ(r, TRect(0, 0, g->GetColCount(), g->GetRowCount()));
    };
    g->LoadFromXLS(L"C:\\data\\book.xls");
    // The offset of the block: with one fixed row and column left out of the file, the 3 by 3
    // values start at (1, 1) and the grid grows to 4 by 4.
    const Integer o = fixedSaved ? 0 : 1;
    EXPECT_EQ(g->GetColCount(), 3 + o);
    EXPECT_EQ(g->GetRowCount(), 3 + o);
    EXPECT_EQ(g->GetFixedCols(), 1);
    EXPECT_EQ(g->GetFixedRows(), 1);
    EXPECT_EQ(g->GetCells(o, o), L"a");
    EXPECT_EQ(g->GetCells(2 + o, o), L"c");
    // GetCells takes the column first, so the "h" in the third row and second column of the values
    // is at (1 + o, 2 + o).
    EXPECT_EQ(g->GetCells(1 + o, 2 + o), L"h");
    // The empty element empties its cell: nothing of the old grid stays.
    EXPECT_EQ(g->GetCells(1 + o, 1 + o), L"");
    EXPECT_EQ(changed, 1);
    ExpectInOrder({L"excel.WorkBooks", L"books.Open(C:\\data\\book.xls)", L"book.ActiveSheet", L"sheet Data.UsedRange",
                   L"used.Address", L"sheet Data.Range(B2:D4)", L"range B2:D4.Value", L"book.Close(False)",
                   L"excel.Quit"});
    // The ordered list above does not show that quitting comes last, so the end of the log is
    // checked as well.
    EXPECT_EQ(log->back(), L"excel.Quit");
    EXPECT_EQ(cursorsSeen, std::vector<TCursor>{crHourGlass});
  }
}

TEST_F(Automation, LoadingANamedSheetSearchesTheSheetsByName) {
  AddSheet(*fileBook, L"First")->Value = ValueArray({{L"1", L"2"}});
  auto second = AddSheet(*fileBook, L"Second");
  second->Address = L"$A$1:$B$1";
  second->Value = ValueArray({{L"x", L"y"}});
  GridPtr g = NewGrid(5, 5);
  g->LoadFromXLSSheet(L"book.xls", L"Second");
  EXPECT_EQ(g->GetCells(0, 0), L"x");
  EXPECT_EQ(g->GetCells(1, 0), L"y");
  // The sheets are asked for their names one after the other, counting from 1, until one matches.
  ExpectInOrder({L"book.Sheets", L"sheets.Count", L"sheets.Item(1)", L"sheet First.Name", L"sheets.Item(2)",
                 L"sheet Second.Name", L"sheet Second.UsedRange", L"book.Close(False)", L"excel.Quit"});

  log->clear();
  try {
    g->LoadFromXLSSheet(L"book.xls", L"Third");
    FAIL();
  } catch (const EZevIrorError& e) {
    // A missing sheet is only noticed once the workbook is open, so the error has to pass through
    // the same clean-up: the server still quits.
    EXPECT_EQ(e.Message, L"Excel worksheet Third not found");
  }
  EXPECT_EQ(log->back(), L"excel.Quit");
}

TEST_F(Automation, ASingleUsedCellIsReadFromTheCells) {
  auto sheet = AddSheet(*fileBook, L"One");
  sheet->Address = L"$C$5";
  // The value of a single-cell range is a plain value and not an array, so this case needs a path
  // of its own through Cells, which takes the row first: C5 is Cells(5, 3).
  sheet->CellValue = 3.5;
  GridPtr g = NewGrid(4, 4);
  g->SaveFixedCells = false;
  g->LoadFromXLS(L"one.xls");
  // One fixed column plus the one column read makes 2, and the rows work out the same way.
  EXPECT_EQ(g->GetColCount(), 2);
  EXPECT_EQ(g->GetRowCount(), 2);
  EXPECT_EQ(g->GetCells(1, 1), L"3.5");
  ExpectInOrder({L"used.Address", L"sheet One.Rows", L"rows.Cells(5, 3)", L"cell.Value", L"book.Close(False)",
                 L"excel.Quit"});
  EXPECT_FALSE(Logged(L"sheet One.Range(C5:C5)"));
}

TEST_F(Automation, ColumnLettersOfAnyLengthAddressTheBlock) {
  auto sheet = AddSheet(*fileBook, L"Wide");
  sheet->Address = L"$A$1:$XFD$3";
  std::vector<std::vector<UnicodeString>> rows(3, std::vector<UnicodeString>(16384));
  rows[0][0] = L"first";
  rows[2][16383] = L"last";
  // The indexes count from 0 and the columns from 1: index 701 is column 702, ZZ, and index 702 is
  // column 703, AAA. The pair straddles the step from two letters to three.
  rows[1][701] = L"ZZ";
  rows[1][702] = L"AAA";
  sheet->Value = ValueArray(rows);
  GridPtr g = NewGrid(2, 2);
  g->LoadFromXLS(L"wide.xlsx");
  EXPECT_TRUE(Logged(L"sheet Wide.Range(A1:XFD3)"));
  EXPECT_EQ(g->GetColCount(), 16384);
  EXPECT_EQ(g->GetRowCount(), 3);
  EXPECT_EQ(g->GetCells(0, 0), L"first");
  EXPECT_EQ(g->GetCells(701, 1), L"ZZ");
  EXPECT_EQ(g->GetCells(702, 1), L"AAA");
  EXPECT_EQ(g->GetCells(16383, 2), L"last");
}

TEST_F(Automation, AnAddressThatDoesNotReadFallsBackOnTheUsedRangesCounts) {
  auto sheet = AddSheet(*fileBook, L"Odd");
  // This notation cannot be parsed as an address, so the block is built from the row and column
  // counts instead, starting at A1: 2 rows and 3 columns give A1:C2.
  sheet->Address = L"R1C1:R2C3";
  sheet->UsedRows = 2;
  sheet->UsedCols = 3;
  sheet->Value = ValueArray({{L"1", L"2", L"3"}, {L"4", L"5", L"6"}});
  GridPtr g = NewGrid(8, 8);
  g->LoadFromXLS(L"odd.xls");
  EXPECT_TRUE(Logged(L"sheet Odd.Range(A1:C2)"));
  EXPECT_EQ(g->GetColCount(), 3);
  EXPECT_EQ(g->GetRowCount(), 2);
  EXPECT_EQ(g->GetCells(2, 1), L"6");
}

TEST_F(Automation, ValuesThatDoNotReadAreAnIncorrectFileAndTheServerStillQuits) {
  auto sheet = AddSheet(*fileBook, L"Bad");
  sheet->Address = L"$A$1:$C$3";
  Variant nested = ValueArray({{L"1", L"2", L"3"}, {L"4", L"5", L"6"}, {L"7", L"8", L"9"}});
  // The outer array has the right size for the block, but one of its elements is itself an array
  // and cannot become the text of a cell.
  VarArrayPut(nested, ValueArray({{L"inner"}}), {2, 2});
  const Variant values[] = {ValueArray({{L"1", L"2"}}),  // smaller than the block
                            Variant(L"not an array"), nested};
  for (const Variant& v : values) {
    sheet->Value = v;
    log->clear();
    GridPtr g = NewGrid(4, 4);
    try {
      g->LoadFromXLS(L"bad.xls");
      FAIL();
    } catch (const EZevIrorError&) {
      // The grid's own error type is caught first, so that it cannot pass for the plain exception
      // expected below.
      FAIL() << "a plain exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, L"Incorrect Excel file");
    }
    EXPECT_EQ(log->back(), L"excel.Quit");
  }
  // A failure of the server itself passes on, after the same end.
  openFails = true;
  log->clear();
  GridPtr g = NewGrid(4, 4);
  // A file that cannot be opened keeps the server's exception type; it is not turned into the
  // "Incorrect Excel file" of unreadable values.
  EXPECT_THROW(g->LoadFromXLS(L"missing.xls"), EOleException);
  EXPECT_EQ(log->back(), L"excel.Quit");
}

TEST_F(Automation, SheetsAreListedInOrderAndTheWorkbookLeftUnchanged) {
  for (const wchar_t* n : {L"Januar", L"Februar", L"März"}) AddSheet(*fileBook, n);
  GridPtr g = NewGrid(2, 2);
  // The caller owns the returned list and has to delete it.
  std::unique_ptr<TStringList> names(g->GetXLSSheets(L"year.xls"));
  ASSERT_EQ(names->GetCount(), 3);
  EXPECT_EQ(names->GetStrings(0), L"Januar");
  EXPECT_EQ(names->GetStrings(2), L"März");
  // Setting Saved marks the workbook as unchanged, so that quitting has no reason to ask whether
  // to save it.
  ExpectInOrder({L"books.Open(year.xls)", L"book.WorkSheets", L"sheets.Count", L"sheets.Item(1)",
                 L"sheet Januar.Name", L"sheets.Item(3)", L"book.Saved := True", L"excel.Quit"});
}

TEST_F(Automation, NoServerIsNotFoundAndTheCursorComesBack) {
  // Without the hooks the lookup goes to the system itself, so this test counts on no spreadsheet
  // server being registered there.
  CreateOleObjectHook = nullptr;
  GetActiveOleObjectHook = nullptr;
  GridPtr g = NewGrid(3, 3);
  for (const std::function<void()>& call : std::vector<std::function<void()>>{
           [&] { g->LoadFromXLS(L"a.xls"); }, [&] { g->LoadFromXLSSheet(L"a.xls", L"S"); },
           [&] { delete g->GetXLSSheets(L"a.xls"); }, [&] { g->SaveToXLS(L"a.xls"); },
           [&] { g->SaveToXLSSheet(L"a.xls", L"S"); }}) {
    try {
      call();
      FAIL();
    } catch (const EZevIrorError& e) {
      EXPECT_EQ(e.Message, L"Excel OLE server not found");
    }
    // The hourglass must be taken back on the error path too, for each of the five entry points.
    EXPECT_EQ(Screen->GetCursor(), crDefault);
  }
}

// The registered "excel.application" of a real installation is reached
// through the system's class lookup and CoCreateInstance.
TEST_F(Automation, ARegisteredSpreadsheetServerIsCreatedThroughTheSystem) {
  CreateOleObjectHook = nullptr;
  GetActiveOleObjectHook = nullptr;
  for (const wchar_t* n : {L"Eins", L"Zwei"}) AddSheet(*fileBook, n);
  // {3F9D2A61-8C0B-4E7A-B1D5-0A6C4E2F9B83}
  const CLSID id = {0x3f9d2a61, 0x8c0b, 0x4e7a, {0xb1, 0xd5, 0x0a, 0x6c, 0x4e, 0x2f, 0x9b, 0x83}};
  TRegisteredServer server(L"excel.application", id, [this] { return MakeExcel(); });
  // Without the registered class the system could not find the server and the rest of the test
  // would mean nothing, so it stops here.
  ASSERT_EQ(server.Result, S_OK);
  GridPtr g = NewGrid(2, 2);
  std::unique_ptr<TStringList> names(g->GetXLSSheets(L"two.xls"));
  ASSERT_EQ(names->GetCount(), 2);
  EXPECT_EQ(names->GetStrings(1), L"Zwei");
  EXPECT_EQ(log->back(), L"excel.Quit");
}

// ---- saving ---------------------------------------------------------------------------

namespace {
// A grid of 3 columns and 4 rows with one fixed row and column, its cells
// named by column and row.
GridPtr SampleGrid() {
  GridPtr g = NewGrid(3, 4);
  for (Integer r = 0; r < 4; ++r)
    for (Integer c = 0; c < 3; ++c) g->SetCells(c, r, IntToStr(c) + L"/" + IntToStr(r));
  return g;
}

// The arrays are indexed by row and then column, the reverse of GetCells and SetCells: element (3,
// 2) holds the cell "2/3".
UnicodeString At(const Variant& a, Integer r, Integer c) { return VarToStr(VarArrayGet(a, {r, c})); }
}  // namespace

TEST_F(Automation, SavingWritesTheSaveRangeIntoANewWorkbookAndQuits) {
  GridPtr g = SampleGrid();
  g->SetCells(1, 2, L"two\r\nlines");
  g->SaveToXLS(L"C:\\out\\new.xls");
  ASSERT_EQ(added.size(), 1u);
  const SheetData& s = *added[0]->Sheets[0];
  EXPECT_EQ(s.WrittenAt, L"A1:C4");
  // The written array counts from 0, so 4 rows and 3 columns have the high bounds 3 and 2.
  ASSERT_EQ(VarArrayHighBound(s.Written, 1), 3);
  ASSERT_EQ(VarArrayHighBound(s.Written, 2), 2);
  EXPECT_EQ(At(s.Written, 0, 0), L"0/0");
  EXPECT_EQ(At(s.Written, 3, 2), L"2/3");
  // Line breaks reach the sheet without their CR.
  EXPECT_EQ(At(s.Written, 2, 1), L"two\nlines");
  ExpectInOrder({L"books.Add", L"new book.WorkSheets", L"sheets.Item(1)", L"sheet Sheet1.Range(A1:C4)",
                 L"range A1:C4.Value := <array>", L"new book.SaveAs(C:\\out\\new.xls)", L"excel.Quit"});
  EXPECT_EQ(cursorsSeen, std::vector<TCursor>{crHourGlass});

  // Without saved fixed cells the block starts at the first normal cell.
  log->clear();
  g->SaveFixedCells = false;
  g->SaveToXLS(L"C:\\out\\normal.xls");
  // The first save's workbook is still in the list, so the second one is at index 1.
  const SheetData& n = *added[1]->Sheets[0];
  // Leaving out the fixed row and column shrinks the block to 2 columns and 3 rows, but it is
  // still written from A1 and not from B2.
  EXPECT_EQ(n.WrittenAt, L"A1:B3");
  EXPECT_EQ(At(n.Written, 0, 0), L"1/1");
}

TEST_F(Automation, SavingIntoTheActiveSheetStartsAtItsActiveRowAndLeavesARunningServer) {
  excelRunning = true;
  openBooks = 1;
  activeRow = 5;
  AddSheet(*activeBook, L"Active");
  GridPtr g = SampleGrid();
  // With false as the second argument the active workbook is saved under its own name, and the
  // file name given here goes unused.
  g->SaveToXLS(L"ignored.xls", false);
  const SheetData& s = *activeBook->Sheets[0];
  // The 4 rows start at the active row 5 and end at 5 + 4 - 1 = 8. The active column has no say:
  // the block starts at A.
  EXPECT_EQ(s.WrittenAt, L"A5:C8");
  EXPECT_EQ(At(s.Written, 3, 0), L"0/3");
  EXPECT_TRUE(created.empty()) << "the running server is used";
  ExpectInOrder({L"excel.ActiveWorkBook", L"active book.ActiveSheet", L"excel.ActiveCell", L"active cell.Row",
                 L"sheet Active.Range(A5:C8)", L"active book.Save"});
  // The server was already running before the call, so quitting it would close the user's session.
  EXPECT_FALSE(Logged(L"excel.Quit"));
}

TEST_F(Automation, ThirtyColumnsReachColumnAD) {
  GridPtr g = NewGrid(30, 2);
  g->SetCells(29, 1, L"last");
  g->SaveToXLS(L"wide.xls");
  const SheetData& s = *added[0]->Sheets[0];
  // Column 30 is 26 + 4, hence AD: the first letter stands for one full round of the alphabet.
  EXPECT_EQ(s.WrittenAt, L"A1:AD2");
  EXPECT_EQ(At(s.Written, 1, 29), L"last");
}

TEST_F(Automation, SavingIntoANamedSheetOpensOrAddsTheWorkbookAndTheSheet) {
  const UnicodeString dir = TestUtil::TempDir();
  const UnicodeString existing = dir + L"\\there.xls";
  // The file must really exist on disk, because that decides between opening a workbook and adding
  // one.
  TestUtil::WriteFile(existing, "x");
  AddSheet(*fileBook, L"Report");
  AddSheet(*fileBook, L"Other");
  auto second = AddSheet(*fileBook, L"Report");
  GridPtr g = SampleGrid();
  // An existing file is opened and saved in place; of equally named sheets
  // the last is written.
  g->SaveToXLSSheet(existing, L"Report");
  EXPECT_EQ(second->WrittenAt, L"A1:C4");
  EXPECT_EQ(fileBook->Sheets[0]->WrittenAt, L"");
  ExpectInOrder({L"books.Open(" + existing + L")", L"sheets.Item(3)", L"sheet Report.Range(A1:C4)", L"book.Save",
                 L"excel.Quit"});
  // A new file gets a new workbook, and a missing sheet is added and named.
  log->clear();
  const UnicodeString fresh = dir + L"\\fresh.xls";
  g->SaveToXLSSheet(fresh, L"Summary");
  ASSERT_EQ(added.size(), 1u);
  // The new workbook comes with one sheet of its own, and the added one is the second.
  ASSERT_EQ(added[0]->Sheets.size(), 2u);
  EXPECT_EQ(added[0]->Sheets[1]->Name, L"Summary");
  EXPECT_EQ(added[0]->Sheets[1]->WrittenAt, L"A1:C4");
  ExpectInOrder({L"books.Add", L"sheets.Add", L"sheet added.Name := Summary", L"new book.SaveAs(" + fresh + L")",
                 L"excel.Quit"});
  // A file that does not open falls back on a new workbook.
  log->clear();
  openFails = true;
  g->SaveToXLSSheet(existing, L"Report");
  // The fallback still saves under the requested name, so the path of the file that did not open
  // is the target of SaveAs.
  ExpectInOrder({L"books.Open(" + existing + L")", L"books.Add", L"new book.SaveAs(" + existing + L")"});
}

TEST_F(Automation, AFailedSaveRaisesAndAServerItStartedStillQuits) {
  GridPtr g = SampleGrid();
  newBookSaveFails = true;
  try {
    g->SaveToXLS(L"C:\\full\\x.xls");
    FAIL();
  } catch (const EZevIrorError& e) {
    // The message has to carry both the file name and the server's own reason.
    EXPECT_NE(e.Message.find(L"x.xls"), UnicodeString::npos);
    EXPECT_NE(e.Message.find(L"Der Datenträger ist voll."), UnicodeString::npos);
  }
  // The unsaved new workbook is closed without saving before the server quits, otherwise it could
  // hold up the quitting with a question.
  ExpectInOrder({L"new book.SaveAs(C:\\full\\x.xls)", L"new book.Close(False)", L"excel.Quit"});

  // A running server's workbook stays open for its user; the server runs on.
  log->clear();
  excelRunning = true;
  openBooks = 1;
  AddSheet(*activeBook, L"Active");
  activeBook->SaveFails = true;
  EXPECT_THROW(g->SaveToXLS(L"y.xls", false), EZevIrorError);
  EXPECT_TRUE(Logged(L"active book.Save"));
  EXPECT_FALSE(Logged(L"active book.Close(False)"));
  EXPECT_FALSE(Logged(L"excel.Quit"));
}

TEST_F(Automation, AWorkbookThatCannotBeObtainedRaisesAndQuits) {
  // Opening fails first and then the fallback of adding a new workbook fails too, so there is
  // nothing left to save into.
  openFails = addFails = true;
  GridPtr g = SampleGrid();
  const UnicodeString dir = TestUtil::TempDir();
  TestUtil::WriteFile(dir + L"\\locked.xls", "x");
  try {
    g->SaveToXLSSheet(dir + L"\\locked.xls", L"S");
    FAIL();
  } catch (const EZevIrorError& e) {
    EXPECT_NE(e.Message.find(L"locked.xls"), UnicodeString::npos);
  }
  EXPECT_EQ(log->back(), L"excel.Quit");
}
