// One grid of every kind of cell written and read back through each format
// that has a reader, compared cell by cell; what a format cannot carry is
// named with what comes back instead.
#include <functional>
#include <map>

#include "exchange_test_util.h"
#include "grid/model/CellGraphic.h"
#include "grid/model/GridLists.h"

using namespace ExchangeTest;

namespace {

const UnicodeString kUnicode = L"\x03A9\x6F22 \x2713";
const UnicodeString kMultiLine = L"line1\r\nline2";

// Plain, numeric, multi-line, quoted, empty, Unicode, merged and graphic cells.
struct Source {
  GridPtr g = NewGrid(4, 4);
  TBitmap bmp{3, 3};
  Source() {
    g->SetGridCell(0, 0, L"Name");
    g->SetGridCell(1, 0, L"Value");
    g->SetGridCell(0, 1, L"plain text");
    g->SetGridCell(1, 1, L"1234.5");
    g->SetGridCell(0, 2, kMultiLine);
    g->SetGridCell(1, 2, L"say \"hi\", ok");
    g->SetGridCell(0, 3, L"");
    g->SetGridCell(1, 3, kUnicode);
    g->MergeCells(2, 1, 2, 1);
    g->SetGridCell(2, 1, L"merged");
    g->AddCheckBox(2, 2, true, false);
    g->AddBitmap(3, 2, &bmp, false, haLeft, vaTop);
    g->SetGridCell(3, 2, L"pic");
    g->SetGridCell(3, 3, L"end");
  }
};

using Cells = std::map<std::pair<Integer, Integer>, UnicodeString>;

struct Format {
  const char* name;
  std::function<void(TZorOdudazEviv*, const UnicodeString&)> save;
  std::function<void(TZorOdudazEviv*, const UnicodeString&)> load;
  Cells differs;  // cells that come back otherwise, and what comes back
  bool merges;    // the merged block comes back merged
  bool graphics;  // the check box and the bitmap come back
};

TEST(ExchangeRoundTrip, EveryFormatWithAReader) {
  PinnedFormatSettings pin(EnglishSettings());
  // Every cell of a merged block is written with the block's text, and read
  // back as the cell's own (only XML leaves covered cells out).
  const Cells merged = {{{3, 1}, L"merged"}};
  // Graphic cells go into text formats as their text: a check box as "Y".
  const Cells asText = {{{2, 2}, L"Y"}, {{3, 1}, L"merged"}};
  auto with = [](Cells c, std::initializer_list<Cells::value_type> more) {
    for (const auto& m : more) c[m.first] = m.second;
    return c;
  };
  TIntList widths;
  const Format formats[] = {
      {"text file, Unicode", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToFile(f, true); },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->Multilinecells = true;
         g->LoadFromFile(f);
       },
       asText, false, false},
      {"text file, ANSI", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToFile(f); },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->Multilinecells = true;
         g->LoadFromFile(f);
       },
       with(asText, {{{1, 3}, L"O? ?"}}),
       false, false},
      {"text stream",
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         TMemoryStream ms;
         g->SaveToStream(&ms);
         ms.SaveToFile(f);
       },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         TMemoryStream ms;
         ms.LoadFromFile(f);
         g->LoadFromStream(&ms);
       },
       asText, false, false},
      {"binary file", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToBinFile(f); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromBinFile(f); }, merged, true, true},
      {"CSV, Unicode", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToCSV(f, true); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromCSV(f); }, asText, false, false},
      {"CSV, ANSI", [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToCSV(f); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromCSV(f); }, with(asText, {{{1, 3}, L"O? ?"}}),
       false, false},
      {"CSV, Java form",
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->JavaCSV = true;
         g->SaveToCSV(f, true);
       },
       [](TZorOdudazEviv* g, const UnicodeString& f) {
         g->JavaCSV = true;
         g->LoadFromCSV(f);
       },
       asText, false, false},
      {"XML",
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->SaveToXML(f, L"list", L"row", nullptr, true); },
       [](TZorOdudazEviv* g, const UnicodeString& f) { g->LoadFromXML(f); },
       // ANSI output; the parser reads a line break as LF alone.
       with(asText, {{{1, 3}, L"O? ?"}, {{0, 2}, L"line1\nline2"}, {{3, 1}, L""}}), false, false},
      {"fixed width",
       [&](TZorOdudazEviv* g, const UnicodeString& f) {
         widths.Clear();
         g->SaveToFixed(f, &widths);
       },
       [&](TZorOdudazEviv* g, const UnicodeString& f) {
         TIntList pos;
         Integer at = 1;
         pos.Add(at);
         for (Integer w : widths.Items()) pos.Add(at += w);
         g->LoadFromFixed(f, &pos, -1, true);
       },
       // ANSI; one line per record, so a cell keeps its first line.
       with(asText, {{{1, 3}, L"O? ?"}, {{0, 2}, L"line1"}}), false, false},
  };
  for (const auto& fmt : formats) {
    SCOPED_TRACE(fmt.name);
    Source src;
    const UnicodeString f = TestUtil::TempDir() + L"round.trip";
    fmt.save(src.g.get(), f);
    auto g = NewGrid(2, 2);
    fmt.load(g.get(), f);
    ASSERT_GE(g->GetColCount(), 4) << Dump(g.get());
    ASSERT_GE(g->GetRowCount(), 4) << Dump(g.get());
    for (Integer r = 0; r < 4; ++r)
      for (Integer c = 0; c < 4; ++c) {
        const auto d = fmt.differs.find({c, r});
        const UnicodeString want = d != fmt.differs.end() ? d->second : src.g->GetGridCell(c, r);
        EXPECT_EQ(want, g->GetGridCell(c, r)) << "cell " << c << "," << r;
      }
    EXPECT_EQ(fmt.merges, g->IsMergedCell(3, 1));
    EXPECT_EQ(fmt.name == std::string("XML") ? L"" : L"merged", g->GetCellEx(3, 1));
    EXPECT_EQ(fmt.graphics ? ctCheckBox : ctEmpty, g->GetCellType(2, 2));
    EXPECT_EQ(fmt.graphics ? ctBitmap : ctEmpty, g->GetCellType(3, 2));
  }
}

// JSON and HTML have no reader: they are written, not read back.
TEST(ExchangeRoundTrip, ExportOnlyFormats) {
  Source src;
  const UnicodeString dir = TestUtil::TempDir();
  src.g->SaveToJSON(dir + L"g.json", L"", nullptr);
  EXPECT_NE(std::string::npos, TestUtil::ReadFile(dir + L"g.json").find("\\u03a9\\u6f22 \\u2713"));
  src.g->SaveToHTML(dir + L"g.html", false, true);
  EXPECT_NE(std::string::npos, TestUtil::ReadFile(dir + L"g.html").find(U8(kUnicode)));
}

}  // namespace
