// The cell text every exporter takes, and the grid's own text file and
// UTF-16 stream: exact contents, reading back, bad and hostile input.
#include "common/Fuzz.h"
#include "exchange_test_util.h"
#include "grid/model/GridFilter.h"
#include "vcl/Forms.h"

using namespace ExchangeTest;

namespace {

const std::string kCrlf = "\r\n";

// The first line holds the size, then comes one cw line per column, then a column,row,text line
// for each cell that has text; the empty cells get none. A line break inside a cell becomes tab
// plus backspace, so a cell stays on one line. The comma in x,y needs no escape because only the
// first two commas separate fields.
TEST(GridTextFile, WritesHeaderWidthsAndCellLines) {
  auto g = NewGrid(3, 2);
  g->SetColWidths(0, 40);
  g->SetColWidths(1, 50);
  g->SetColWidths(2, 60);
  g->SetGridCell(1, 0, L"a\r\nb");
  g->SetGridCell(2, 1, L"x,y");
  const UnicodeString dir = TestUtil::TempDir();
  g->SaveToFile(dir + L"g.txt");
  EXPECT_EQ("3,2\r\ncw 0,40\r\ncw 1,50\r\ncw 2,60\r\n1,0,a\t\bb\r\n2,1,x,y\r\n", TestUtil::ReadFile(dir + L"g.txt"));
  g->SetGridCell(0, 1, L"\x03A9");
  g->SaveToFile(dir + L"u.txt", true);
  const std::string u = TestUtil::ReadFile(dir + L"u.txt");
  ASSERT_GE(u.size(), 2u);
  // With the second argument true the file is UTF-16 and opens with the little-endian byte order
  // mark.
  EXPECT_EQ("\xFF\xFE", u.substr(0, 2));
  EXPECT_NE(std::string::npos, u.find(U16(L"0,1,\x03A9\r\n")));
}

TEST(GridTextFile, ReadsBackWhereCellsWere) {
  struct Case {
    const char* name;
    bool fixedCells, multiline;
  } cases[] = {{"fixed cells saved", true, true}, {"normal cells only", false, true}, {"first lines", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = NewGrid(4, 5);
    // Writer and reader get the same setting, so that cells come back at their old places and the
    // size is 4 by 5 in each case.
    g->SaveFixedCells = c.fixedCells;
    g->SetGridCell(0, 0, L"corner");
    g->SetGridCell(2, 3, L"a\r\nb");
    g->SetGridCell(3, 4, L"tab\there");
    g->SetGridCell(1, 2, L"lone\nfeed");
    // Cells far longer than 255 characters, one over two lines.
    UnicodeString longText;
    for (int i = 0; i < 700; ++i) longText += wchar_t(L'a' + i % 26);
    g->SetGridCell(2, 1, longText);
    g->SetGridCell(1, 3, longText + L"\r\n" + longText);
    g->SetColWidths(2, 77);
    const UnicodeString f = TestUtil::TempDir() + L"g.txt";
    g->SaveToFile(f);
    // Starts smaller than the saved grid, so the load itself has to grow it.
    auto h = NewGrid(2, 2);
    h->SaveFixedCells = c.fixedCells;
    h->Multilinecells = c.multiline;
    h->LoadFromFile(f);
    EXPECT_EQ(4, h->GetColCount());
    EXPECT_EQ(5, h->GetRowCount());
    EXPECT_EQ(77, h->GetColWidths(2));
    // The corner is a fixed cell, so its text reaches the file only when fixed cells are saved.
    EXPECT_EQ(c.fixedCells ? L"corner" : L"", h->GetGridCell(0, 0));
    // Without Multilinecells the reader keeps only the text before the first CRLF: "a\r\nb" comes
    // back as "a".
    EXPECT_EQ(c.multiline ? L"a\r\nb" : L"a", h->GetGridCell(2, 3));
    EXPECT_EQ(L"tab\there", h->GetGridCell(3, 4));
    EXPECT_EQ(L"lone\nfeed", h->GetGridCell(1, 2)) << "a lone line feed stays inside its cell";
    EXPECT_EQ(longText, h->GetGridCell(2, 1));
    EXPECT_EQ(c.multiline ? longText + L"\r\n" + longText : longText, h->GetGridCell(1, 3));
  }
}

// The switches and handlers set here stay on for the checks below them, so the order of the steps
// matters.
TEST(GridTextFile, CellTextForExport) {
  PinnedFormatSettings pin(EnglishSettings());
  auto g = NewGrid(4, 4);
  g->AddCheckBox(1, 1, true, false);
  g->AddCheckBox(2, 1, false, false);
  g->AddCheckBox(3, 1, cbGrayed);
  g->SetGridCell(1, 2, L"<b>x</b>");
  // The block starts at column 1, row 3 and is two columns wide, so it covers cell 2,3, which
  // still keeps its own stored text.
  g->MergeCells(1, 3, 2, 1);
  g->SetGridCell(1, 3, L"base");
  g->SetGridCell(2, 3, L"covered");
  EXPECT_EQ(L"Y", g->SaveCell(1, 1));
  EXPECT_EQ(L"N", g->SaveCell(2, 1));
  EXPECT_EQ(L"N", g->SaveCell(3, 1)) << "a grayed box is not checked";
  EXPECT_EQ(L"<b>x</b>", g->SaveCell(1, 2));
  g->SaveWithHTML = false;
  EXPECT_EQ(L"x", g->SaveCell(1, 2));
  g->SaveVirtCells = false;
  EXPECT_EQ(L"covered", g->SaveCell(2, 3)) << "a covered cell contributes its own stored text";
  // Turning this off blanks the covered cell only; the block's base cell still gives its text.
  g->SaveMergedCells = false;
  EXPECT_EQ(L"", g->SaveCell(2, 3));
  EXPECT_EQ(L"base", g->SaveCell(1, 3));
  // The handler receives the finished text by reference and may change it. For cell 1,3 it appends
  // 1 * 10 + 3, giving base@13.
  g->OnSaveCell = [](TObject*, Integer c, Integer r, UnicodeString& v) { v += L"@" + std::to_wstring(c * 10 + r); };
  EXPECT_EQ(L"base@13", g->SaveCell(1, 3));
  // On loading, the handler runs before the text is stored, so the cell holds what the handler
  // left in v.
  g->OnLoadCell = [](TObject*, Integer, Integer, UnicodeString& v) { v = L"[" + v + L"]"; };
  g->LoadCell(2, 2, L"in");
  EXPECT_EQ(L"[in]", g->GetGridCell(2, 2));
}

TEST(GridTextFile, CoveredCellsTakeTheirColumnsNumberFormat) {
  // Each covered cell's own number, not its block's, in the format every
  // other cell of its column gets.
  struct Case {
    const wchar_t *format, *covered, *saved;
  };
  // The text is read as a number first and then formatted: 1,234.56 loses its thousands comma and
  // rounds to 1234.6. Text that is no number, like none, passes through unchanged even though the
  // handler calls the cell a float.
  const Case cases[] = {
      {L"%.2f", L"2", L"2.00"},
      {L"%.1f", L"1,234.56", L"1234.6"},
      {L"%d", L"7", L"7"},
      {L"%.2f", L"none", L"none"},
  };
  PinnedFormatSettings pin(EnglishSettings());
  for (const Case& k : cases) {
    SCOPED_TRACE(WideToUtf8(k.format) + " " + WideToUtf8(k.covered));
    auto g = NewGrid(4, 4);
    g->OnGetFloatFormat = [&](TObject*, Integer, Integer, bool& isFloat, UnicodeString& fmt) {
      isFloat = true;
      fmt = k.format;
    };
    g->MergeCells(1, 2, 2, 1);
    // The base holds a different number, so that taking the block's value by mistake would show:
    // with %.2f it would give 1.00, not 2.00.
    g->SetGridCell(1, 2, L"1");
    g->SetGridCell(2, 2, k.covered);
    // Same column and same text but outside the block, as the reference for the covered cell.
    g->SetGridCell(2, 1, k.covered);
    EXPECT_EQ(g->SaveCell(2, 1), g->SaveCell(2, 2)) << "as a cell of no block";
    EXPECT_EQ(k.saved, g->SaveCell(2, 2));
  }
}

// A thousands comma is skipped, parentheses make a number negative, and a cell that was never set
// counts as 0. The pinned English settings fix which characters are the comma and the point.
TEST(GridTextFile, CellToReal) {
  PinnedFormatSettings pin(EnglishSettings());
  auto g = NewGrid(4, 6);
  g->SetGridCell(1, 1, L"1,234.5");
  g->SetGridCell(1, 2, L"(12)");
  g->SetGridCell(2, 5, L"1..2");
  EXPECT_DOUBLE_EQ(1234.5, g->CellToReal(1, 1));
  EXPECT_DOUBLE_EQ(-12, g->CellToReal(1, 2));
  EXPECT_DOUBLE_EQ(0, g->CellToReal(3, 3));
  try {
    g->CellToReal(2, 5);
    ADD_FAILURE() << "no error";
  } catch (const EZevIrorError& e) {
    // Positions count from 1: in 1..2 the second point is the third character. The brackets hold
    // the column, then the row.
    EXPECT_EQ(L"Error at position: 3 in Cell [2, 5].", e.Message);
  }
}

TEST(GridTextFile, ProgressStaysWithinTheRange) {
  auto g = NewGrid(3, 1);
  // With no fixed row, row 0 is the one row to save, and exactly one report is expected.
  g->SetFixedRows(0);
  std::vector<int> seen;
  g->OnFileProgress = [&](TObject*, SmallInt p) { seen.push_back(p); };
  const UnicodeString f = TestUtil::TempDir() + L"one.txt";
  g->SaveToFile(f);
  EXPECT_EQ(std::vector<int>{0}, seen) << "a single row reports 0";
  seen.clear();
  // Rows 1 to 20 are saved. Row 1 must report 0; counted from row 0 it would already stand at 5
  // percent.
  g->SetRowCount(21);
  g->SetFixedRows(1);
  g->SaveFixedCells = false;
  g->SaveToFile(f);
  // Stops here when nothing was reported, because front and back on an empty vector are undefined.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(0, seen.front());
  EXPECT_EQ(100, seen.back()) << "counted from the first saved row, up to 100";
  for (int p : seen) EXPECT_LE(p, 100);
}

// A long load lets the window answer while it runs: a message posted at
// the first cell is handled before the last cell is loaded. It does so now
// and then, every 30 ms, not after every line: a message posted again at
// each cell once the last one was handled counts the passes.
TEST(GridTextFile, ALongLoadStillHandlesMessages) {
  constexpr UINT kPing = WM_APP + 58;
  auto g = NewGrid(2, 31);
  for (Integer r = 1; r <= 30; ++r) g->SetGridCell(1, r, L"x");
  const UnicodeString f = TestUtil::TempDir() + L"long.txt";
  g->SaveToFile(f);
  Integer loaded = 0, handledAt = -1, passes = 0;
  bool posted = false;
  const TMessageEvent before = Application->OnMessage;
  // Application outlives this test while the handler below refers to its locals, so the old
  // handler must return on every way out.
  auto restore = ScopeExit([&] { Application->OnMessage = before; });
  Application->OnMessage = [&](MSG& m, bool& handled) {
    if (m.message != kPing) return;
    if (handledAt < 0) handledAt = loaded;
    ++passes;
    posted = false;
    handled = true;
  };
  auto h = NewGrid(2, 2);
  h->OnLoadCell = [&](TObject*, Integer, Integer, UnicodeString&) {
    ++loaded;
    // Posts again only after the last ping was handled, so at most one is waiting and each pass
    // through the queue adds at most one to passes. If posting fails, the next cell tries again.
    if (!posted) posted = PostThreadMessageW(GetCurrentThreadId(), kPing, 0, 0) != FALSE;
    Sleep(5);  // 30 cells: the load lasts well beyond the time between two passes
  };
  const DWORD start = GetTickCount();
  h->LoadFromFile(f);
  const DWORD took = GetTickCount() - start;
  EXPECT_EQ(30, loaded);
  EXPECT_GT(handledAt, 0) << "handled during the load";
  EXPECT_LT(handledAt, 30) << "handled before the last cell";
  // Passes at least 30 ms apart bound the count: a load of 150 ms allows 150 / 30 + 1 = 6, far
  // below one for each of the 30 lines.
  EXPECT_LE(passes, Integer(took / 30) + 1) << "passes in a load of " << took << " ms";
  // Must run while the handler is still installed, or the ping would stay in the thread's queue
  // for whatever pumps messages next.
  Application->ProcessMessages();  // the last ping, posted after the last pass
}

TEST(GridTextFile, RefusedFilesLeaveTheGridAsItWas) {
  const UnicodeString dir = TestUtil::TempDir();
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"no data", "0,0\r\n1,1,x\r\n"},
      {"negative size", "-5,-5\r\n"},
      {"huge size", "99999999,99999999\r\n1,1,x\r\n"},
      {"too many columns", "70000,2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = NewGrid(3, 3);
    g->SaveFixedCells = true;
    g->SetGridCell(1, 1, L"keep");
    // The whole state is compared after the failed load, so a file must be refused before it
    // changes anything.
    const Snapshot before(g.get());
    TestUtil::WriteFile(dir + L"bad.txt", c.content);
    try {
      g->LoadFromFile(dir + L"bad.txt");
      ADD_FAILURE() << "no error";
    } catch (const EZevIrorError& e) {
      EXPECT_EQ(L"File contains no data or corrupt file " + dir + L"bad.txt", e.Message);
    }
    EXPECT_TRUE(before == Snapshot(g.get()));
  }
  auto g = NewGrid(3, 3);
  // A file that cannot be opened gives the stream's own error, not the corrupt-file message.
  EXPECT_THROW(g->LoadFromFile(dir + L"missing.txt"), EFOpenError);
}

TEST(GridTextFile, LinesOutsideTheGridAreSkipped) {
  auto g = NewGrid(2, 2);
  // Set before the load, so that garbage or an empty line read as 0,0 would overwrite it and be
  // noticed.
  g->SetGridCell(0, 0, L"origin");
  const UnicodeString f = TestUtil::TempDir() + L"g.txt";
  TestUtil::WriteFile(f, "3,3\r\ncw 9,100\r\ncw -1,5\r\ncw 1,33\r\n-1,2,neg\r\n2,-1,neg\r\n7,1,far\r\n1,70000,far\r\n"
                         "garbage\r\n\r\n2,2,ok\r\n1x,1,lenient\r\n");
  g->LoadFromFile(f);
  EXPECT_EQ(3, g->GetColCount());
  EXPECT_EQ(33, g->GetColWidths(1));
  EXPECT_EQ(L"ok", g->GetGridCell(2, 2));
  EXPECT_EQ(L"lenient", g->GetGridCell(1, 1)) << "a number reads up to its first bad character";
  EXPECT_EQ(L"origin", g->GetGridCell(0, 0)) << "a line without two numbers stores nothing";
  EXPECT_EQ(L"", g->GetGridCell(7, 1));
  EXPECT_EQ(L"", g->GetGridCell(2, 0));
}

TEST(GridTextStream, WritesUtf16LinesWithRelativeCells) {
  auto g = NewGrid(3, 3);
  g->SaveFixedCells = false;
  g->SetColWidths(0, 10);
  g->SetColWidths(1, 20);
  g->SetColWidths(2, 30);
  g->SetGridCell(2, 2, L"z\r\n\x03A9");
  TMemoryStream ms;
  g->SaveToStream(&ms);
  // Without fixed cells the size shrinks to 2,2 and cell 2,2 is written as 1,1, yet the widths
  // still cover all three columns. Unlike the Unicode file, the stream has no byte order mark.
  EXPECT_EQ(U16(L"2,2\r\ncw 0,10\r\ncw 1,20\r\ncw 2,30\r\n1,1,z\t\b\x03A9\r\n"), Bytes(ms));
}

TEST(GridTextStream, StopsAtTheFirstLineThatIsNotPartOfTheGrid) {
  auto g = NewGrid(3, 3);
  g->SetGridCell(1, 1, L"cell");
  TMemoryStream ms;
  g->SaveToStream(&ms);
  const Int64 end = ms.GetSize();
  const std::string tail = U16(L"trailer line\r\nmore");
  ms.WriteBuffer(tail.data(), Integer(tail.size()));
  ms.SetPosition(0);
  auto h = NewGrid(2, 2);
  h->LoadFromStream(&ms);
  EXPECT_EQ(L"cell", h->GetGridCell(1, 1));
  // The reader has to look at the trailer line to see that the block is over, then go back to its
  // start, so a caller can read its own data from there.
  EXPECT_EQ(end, ms.GetPosition()) << "left at the first byte of the line after the block";
}

TEST(GridTextStream, AssignCellsCopiesTextsWidthsAndSizes) {
  auto g = NewGrid(5, 4);
  g->SetColWidths(3, 91);
  g->SetGridCell(4, 3, L"last\r\nlines");
  g->SetGridCell(0, 0, L"\x6F22\x5B57");
  auto h = NewGrid(2, 2);
  h->AssignCells(g.get());
  EXPECT_EQ(5, h->GetColCount());
  EXPECT_EQ(4, h->GetRowCount());
  EXPECT_EQ(91, h->GetColWidths(3));
  EXPECT_EQ(L"last\r\nlines", h->GetGridCell(4, 3)) << "the stream form keeps every line";
  EXPECT_EQ(L"\x6F22\x5B57", h->GetGridCell(0, 0));
}

// A hidden record's check box arrives as a shown one's does, as its check
// text, whoever hid the record.
TEST(GridTextStream, AssignCellsWritesHiddenCheckBoxesAsShownOnes) {
  const struct {
    const char* name;
    std::function<void(TZorOdudazEviv*)> hide;  // hides records 1 and 2
  } cases[] = {
      {"hidden by the program", [](TZorOdudazEviv* g) { g->HideRows(1, 2); }},
      {"hidden by a filter",
       [](TZorOdudazEviv* g) {
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 0;
         // Keeps the records whose column 0 is not x. Records 1 and 2 hold x and vanish; record 0
         // is empty and stays.
         f->Condition = L"!x";
         g->SetFilterActive(true);
       }},
      {"in a contracted node",
       [](TZorOdudazEviv* g) {
         // The node spans three rows starting with row 0, so contracting it leaves row 0 and hides
         // 1 and 2.
         g->AddNode(0, 3);
         g->ContractNode(0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = NewGrid(2, 5);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    for (Integer r = 1; r < 5; ++r) {
      g->SetGridCell(0, r, r <= 2 ? L"x" : L"y");
      g->AddCheckBox(1, r, r % 2 == 1, false);
    }
    c.hide(g.get());
    // The row count covers shown records only, 5 - 2 = 3. The copy must have all 5 again.
    ASSERT_EQ(3, g->GetRowCount());
    auto h = NewGrid(2, 2);
    h->AssignCells(g.get());
    ASSERT_EQ(5, h->GetRowCount());
    for (Integer r = 1; r < 5; ++r) EXPECT_EQ(r % 2 == 1 ? L"Y" : L"N", h->GetGridCell(1, r)) << "record " << r;
  }
}

// The stream reader is stricter than the file reader: 1a raises here, while the file takes 1x as
// 1. Cells and widths beyond the grid are skipped by both.
TEST(GridTextStream, BadInput) {
  struct Case {
    const char* name;
    UnicodeString text;
    bool raises;
  } cases[] = {
      {"number that does not convert", L"2,2\r\nx,1,a\r\n", true},
      {"bad column number", L"2,2\r\n1a,1,a\r\n", true},
      {"bad width", L"2,2\r\ncw 1,wide\r\n", true},
      {"size out of range", L"99999999,2\r\n", true},
      {"cells and widths beyond the grid", L"2,2\r\ncw 7,99\r\n5,0,far\r\n0,900,far\r\n1,1,in\r\n", false},
      {"odd last byte", L"2,2\r\n1,1,in", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = NewGrid(2, 2);
    TMemoryStream ms;
    std::string b = U16(c.text);
    // Finds its case by name, so the two strings must stay equal. The extra byte leaves half a
    // UTF-16 character at the end.
    if (std::string(c.name) == "odd last byte") b += 'x';
    Fill(ms, b);
    if (c.raises) {
      EXPECT_ANY_THROW(g->LoadFromStream(&ms));
      continue;
    }
    g->LoadFromStream(&ms);
    EXPECT_EQ(L"", g->GetGridCell(5, 0));
    EXPECT_EQ(L"", g->GetGridCell(0, 900));
  }
}

// Mutated text files and streams load or are refused with an error; the
// grid keeps a size it can hold.
TEST(GridTextFile, MutatedFilesAndStreams) {
  const UnicodeString f = TestUtil::TempDir() + L"fuzz.txt";
  auto src = NewGrid(4, 4);
  src->SetGridCell(1, 1, L"a\r\nb");
  src->SetGridCell(2, 3, L"x,y");
  src->SetGridCell(3, 2, L"\x03A9");
  src->SaveToFile(f, true);
  // Read before the next save, which writes to the same file.
  const std::string seedUnicode = TestUtil::ReadFile(f);
  src->SaveToFile(f);
  const std::string seedAnsi = TestUtil::ReadFile(f);
  TMemoryStream ms;
  src->SaveToStream(&ms);
  const std::string seedStream = Bytes(ms);
  Fuzz::Options o;
  o.Seed = 25;
  o.Rounds = 300;
  // The last token needs its length given, since a plain literal would end at the zero byte.
  o.Tokens = {"cw ", ",", "\r\n", "\t\b", "-1", "65536", "\xFF\xFE", "\xEF\xBB\xBF", std::string("\0\r", 2)};
  // One grid serves all rounds, so each load also meets whatever state an earlier load or refusal
  // left.
  auto grid = NewGrid(4, 4);
  Fuzz::Run({seedAnsi, seedUnicode}, o, [&](const std::string& input) {
    TestUtil::WriteFile(f, input);
    try {
      grid->LoadFromFile(f);
    } catch (const Exception&) {
    }
    ASSERT_LE(grid->GetColCount(), 65536);
    ASSERT_GT(grid->GetRowCount(), 0);
  });
  o.Rounds = 3000;  // a stream needs no file: ten times the rounds in less time
  Fuzz::Run({seedStream}, o, [&](const std::string& input) {
    TMemoryStream in;
    Fill(in, input);
    try {
      grid->LoadFromStream(&in);
    } catch (const Exception&) {
    }
    ASSERT_LE(grid->GetColCount(), 65536);
  });
}

}  // namespace
