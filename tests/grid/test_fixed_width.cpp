// The column-aligned text report and fixed-width files.
#include "common/Fuzz.h"
#include "exchange_test_util.h"
#include "grid/model/GridLists.h"

using namespace ExchangeTest;

namespace {

TEST(FixedWidth, ReportAlignsColumns) {
  auto g = Plain(3, 2);
  g->SetGridCell(0, 0, L"abcde");
  g->SetGridCell(0, 1, L"12");
  g->GetCellProperties(0, 1)->FAlignment = taRightJustify;
  g->SetGridCell(1, 0, L"a\r\nbb");
  g->SetGridCell(2, 0, L"c");
  g->SetGridCell(2, 1, L"x");
  g->GetCellProperties(2, 1)->FAlignment = taCenter;
  const UnicodeString f = TestUtil::TempDir() + L"r.txt";
  g->SaveToASCII(f);
  // Widths 5, 5 (without multi-line cells a text counts as one line) and 1;
  // each column takes its width + 1.
  EXPECT_EQ("abcde a     c \r\n   12       x \r\n", TestUtil::ReadFile(f));
  g->Multilinecells = true;
  g->SaveToASCII(f);
  EXPECT_EQ("abcde a  c \r\n      bb\r\n   12    x \r\n", TestUtil::ReadFile(f));
  g->AppendToASCII(f);
  EXPECT_EQ(2 * std::string("abcde a  c \r\n      bb\r\n   12    x \r\n").size(), TestUtil::ReadFile(f).size());
  // A failing row still leaves the file with the rows before it.
  g->OnSaveCell = [](TObject*, Integer, Integer r, UnicodeString&) {
    if (r == 1) throw Exception(L"stop");
  };
  EXPECT_THROW(g->SaveToASCII(f), Exception);
  EXPECT_EQ(3, g->GetColCount());
}

TEST(FixedWidth, WritesByWidthsAndReadsByPositions) {
  auto g = Plain(3, 2);
  g->SetGridCell(0, 0, L"abc");
  g->SetGridCell(1, 0, L"toolongtext");
  g->SetGridCell(2, 1, L"z");
  TIntList widths;
  const UnicodeString f = TestUtil::TempDir() + L"f.txt";
  g->SaveToFixed(f, &widths);
  EXPECT_EQ(L"4,12,2", widths.GetStrValue()) << "missing widths: the longest text + 1";
  EXPECT_EQ("abc toolongtext   \r\n                z \r\n", TestUtil::ReadFile(f));
  widths.SetStrValue(L"2,4,1");
  g->SaveToFixed(f, &widths);
  EXPECT_EQ("abtool \r\n      z\r\n", TestUtil::ReadFile(f));

  TestUtil::WriteFile(f, "1234abcdXY\r\nwxyz efgh\r\n  a   b  \r\n");
  struct Case {
    const char* name;
    Integer maxRows;
    bool trim;
    Integer rows;
    UnicodeString c00, c12;
  } cases[] = {{"all", -1, true, 3, L"1234", L"b"}, {"one", 1, true, 1, L"1234", L""},
               {"zero is one", 0, true, 1, L"1234", L""}, {"untrimmed", -1, false, 3, L"1234", L"  b "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = Plain(1, 1);
    TIntList pos;
    pos.SetStrValue(L"9,1,5");
    h->LoadFromFixed(f, &pos, c.maxRows, c.trim);
    EXPECT_EQ(L"1,5,9", pos.GetStrValue()) << "sorted in place";
    EXPECT_EQ(2, h->GetColCount());
    EXPECT_EQ(c.rows, h->GetRowCount());
    EXPECT_EQ(c.c00, h->GetGridCell(0, 0));
    EXPECT_EQ(L"abcd", h->GetGridCell(1, 0));
    if (c.rows == 3) EXPECT_EQ(c.c12, h->GetGridCell(1, 2));
  }
}

// A load gives the grid exactly the file's lines, as a CSV load of the same
// lines does: a grid with more rows than the file keeps none of them (and
// none of their old texts) below the last line; one with fewer grows.
TEST(FixedWidth, ALoadGivesTheFilesLinesAsACsvLoadDoes) {
  const UnicodeString dir = TestUtil::TempDir();
  std::string lines;
  for (int i = 1; i <= 9; ++i) lines += "r" + std::to_string(i) + "\r\n";
  TestUtil::WriteFile(dir + L"f.txt", lines);
  TestUtil::WriteFile(dir + L"f.csv", lines);
  struct Case {
    const char* what;
    Integer rows;
    bool fixedCells;
    Integer wantRows;
  } cases[] = {{"a fresh grid of 10 rows", 10, true, 9},
               {"records under the heading row", 10, false, 10},
               {"a grid of 3 rows", 3, true, 9},
               {"a grid of 20 rows", 20, true, 9}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The heading row and column take the file's first line and field
    // while SaveFixedCells is on (the default).
    const Integer col = k.fixedCells ? 0 : 1, first = k.fixedCells ? 0 : 1;
    GridPtr fixed = NewGrid(2, k.rows), csv = NewGrid(2, k.rows);
    for (TZorOdudazEviv* g : {fixed.get(), csv.get()}) {
      g->SaveFixedCells = k.fixedCells;
      for (Integer r = 0; r < k.rows; ++r) g->SetGridCell(col, r, L"old");
    }
    TIntList pos;
    pos.SetStrValue(L"1,3");
    fixed->LoadFromFixed(dir + L"f.txt", &pos, -1, true);
    csv->LoadFromCSV(dir + L"f.csv");
    EXPECT_EQ(k.wantRows, fixed->GetRowCount());
    EXPECT_EQ(csv->GetRowCount(), fixed->GetRowCount());
    for (Integer r = first; r < fixed->GetRowCount(); ++r)
      EXPECT_EQ(L"r" + IntToStr(r - first + 1), fixed->GetGridCell(col, r)) << r;
  }
}

TEST(FixedWidth, Failures) {
  auto g = Plain(2, 2);
  TIntList pos;
  const UnicodeString dir = TestUtil::TempDir();
  try {
    g->LoadFromFixed(dir + L"none.txt", &pos, -1, true);
    ADD_FAILURE();
  } catch (const EZevIrorError& e) {
    EXPECT_EQ(L"File " + dir + L"none.txt not found", e.Message);
  }
  try {
    g->SaveToFixed(dir + L"no\\such\\folder\\x.txt", &pos);
    ADD_FAILURE();
  } catch (const EZevIrorError& e) {
    EXPECT_EQ(L"Cannot Create file " + dir + L"no\\such\\folder\\x.txt", e.Message);
  }
  // Fewer than two positions describe no field: nothing is read.
  TestUtil::WriteFile(dir + L"one.txt", "abc\r\n");
  pos.SetStrValue(L"3");
  g->SetGridCell(0, 0, L"keep");
  g->LoadFromFixed(dir + L"one.txt", &pos, -1, true);
  EXPECT_EQ(2, g->GetColCount());
  EXPECT_EQ(L"keep", g->GetGridCell(0, 0));
}

TEST(FixedWidth, MutatedFiles) {
  const UnicodeString f = TestUtil::TempDir() + L"m.txt";
  Fuzz::Options o;
  o.Seed = 104;
  o.Rounds = 300;
  auto g = Plain(2, 2);
  Fuzz::Run({"1234abcdXY\r\nwxyz efgh\r\n", std::string(300, 'x') + "\r\n\r\n\t"}, o, [&](const std::string& input) {
    TestUtil::WriteFile(f, input);
    TIntList pos;
    pos.SetStrValue(L"1,5,9,-3,2147483647");
    g->LoadFromFixed(f, &pos, -1, true);
    ASSERT_EQ(4, g->GetColCount());
  });
}

}  // namespace
