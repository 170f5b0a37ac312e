// Grouping and what the grouped column gives back: each heading and footer
// row's text of the grouped column, and a sub-group on the last column, in
// the grid and in what it writes (HTML, CSV, the binary file).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

using TestUtil::TempDir;
using GridPtr = std::unique_ptr<TZorOdudazEviv>;

// The texts of real column Col as each output holds them, by row: the grid
// itself, and a fresh grid loaded from CSV and from the binary file.
std::map<std::string, std::vector<UnicodeString>> ColumnAsWritten(TZorOdudazEviv* g, Integer Col) {
  std::map<std::string, std::vector<UnicodeString>> out;
  for (Integer r = 0; r < g->GetAllRowCount(); ++r) out["grid"].push_back(g->GetCells(Col, r));
  const UnicodeString dir = TempDir();
  const UnicodeString csv = dir + L"headings.csv", bin = dir + L"headings.bin";
  g->SaveToCSV(csv);
  g->SaveToBinFile(bin);
  const std::pair<std::string, std::function<void(TZorOdudazEviv*)>> loads[] = {
      {"CSV", [&](TZorOdudazEviv* b) { b->LoadFromCSV(csv); }},
      {"binary file", [&](TZorOdudazEviv* b) { b->LoadFromBinFile(bin); }}};
  for (const auto& [name, load] : loads) {
    GridPtr back(new TZorOdudazEviv(nullptr));
    load(back.get());
    for (Integer r = 0; r < back->GetRowCount(); ++r) out[name].push_back(back->GetCells(Col, r));
  }
  DeleteFileW(csv.c_str());
  DeleteFileW(bin.c_str());
  return out;
}

// A timesheet under two heading rows: Id (fixed), Department, Hours.
GridPtr Timesheet(Integer FixedFooters) {
  GridPtr g(new TZorOdudazEviv(nullptr));
  const wchar_t* rows[][3] = {{L"#", L"Team", L"Work"},  {L"Id", L"Department", L"Hours"}, {L"1", L"Ops", L"7"},
                              {L"2", L"Dev", L"8"},     {L"3", L"Ops", L"6"},               {L"4", L"QA", L"5"},
                              {L"", L"all teams", L"26"}, {L"", L"signed", L"ok"}};
  const Integer n = 6 + FixedFooters;
  g->SetColCount(3);
  g->SetRowCount(n);
  g->SetFixedRows(2);
  for (Integer r = 0; r < 6; ++r)
    for (Integer c = 0; c < 3; ++c) g->SetCells(c, r, rows[r][c]);
  for (Integer k = 0; k < FixedFooters; ++k)
    for (Integer c = 0; c < 3; ++c) g->SetCells(c, 6 + k, rows[6 + k][c]);
  g->SetFixedFooters(FixedFooters);
  return g;
}

// Grouping by Department and back gives each heading and footer row its
// text of the column, in the grid and in every file, whatever grouping put
// between (summaries, merged headers, a closed group).
TEST(GroupingHeadings, UnGroupGivesBackEveryHeadingAndFooterRowsText) {
  struct Case {
    const char* name;
    Integer footers;
    bool summary, mergeHeader, contract;
  } cases[] = {
      {"two heading rows", 0, false, false, false},
      {"with summaries and merged headers", 0, true, true, false},
      {"a closed group", 0, false, false, true},
      {"two footer rows", 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridPtr g = Timesheet(c.footers);
    g->GetGrouping()->Summary = c.summary;
    g->GetGrouping()->MergeHeader = c.mergeHeader;
    std::vector<UnicodeString> before;
    for (Integer r = 0; r < g->GetRowCount(); ++r) before.push_back(g->GetCells(1, r));
    g->Group(1);
    if (c.contract) g->ContractNode(2);
    g->UnGroup();
    ASSERT_EQ(Integer(before.size()), g->GetAllRowCount());
    EXPECT_EQ(L"Department", g->GetCells(1, 1));
    const std::vector<UnicodeString> heads(before.begin(), before.begin() + 2);
    const std::vector<UnicodeString> feet(before.end() - c.footers, before.end());
    for (const auto& [output, texts] : ColumnAsWritten(g.get(), 1)) {
      SCOPED_TRACE(output);
      ASSERT_EQ(before.size(), texts.size());
      EXPECT_EQ(heads, std::vector<UnicodeString>(texts.begin(), texts.begin() + 2));
      EXPECT_EQ(feet, std::vector<UnicodeString>(texts.end() - c.footers, texts.end()));
    }
    const UnicodeString html = g->SaveToHTMLString(L"c:/out/");
    for (const UnicodeString& t : heads) EXPECT_NE(UnicodeString::npos, html.find(L">" + t + L"<")) << WideToUtf8(t);
  }
}

// A grid of the rows given, four texts each (the first row the headings).
template <size_t N>
GridPtr FourColumns(const wchar_t* (&Rows)[N][4]) {
  GridPtr g(new TZorOdudazEviv(nullptr));
  g->SetColCount(4);
  g->SetRowCount(Integer(N));
  for (Integer r = 0; r < Integer(N); ++r)
    for (Integer c = 0; c < 4; ++c) g->SetCells(c, r, Rows[r][c]);
  return g;
}

// Sub-grouping on the last column: no column follows it, so its headers
// hold their values in the column itself, which every output writes while
// sub-grouped; ungrouping gives every record its value back.
TEST(GroupingHeadings, ASubGroupOnTheLastColumnKeepsItsValues) {
  for (const bool mergeHeader : {false, true}) {
    SCOPED_TRACE(mergeHeader ? "merged headers" : "plain headers");
    // Id (fixed), Department, Name, Amount.
    const wchar_t* rows[][4] = {{L"Id", L"Department", L"Name", L"Amount"},
                                {L"1", L"Ops", L"Anna", L"10"},
                                {L"2", L"Dev", L"Bert", L"20"},
                                {L"3", L"Ops", L"Cleo", L"10"},
                                {L"4", L"Dev", L"Dirk", L"30"},
                                {L"5", L"Ops", L"Emma", L"40"}};
    GridPtr g = FourColumns(rows);
    g->GetGrouping()->MergeHeader = mergeHeader;
    g->Group(1);
    ASSERT_EQ(3, g->GetColCount());
    const Integer rowsGrouped = g->GetAllRowCount();
    g->SubGroup(2);  // Amount, the last column now
    EXPECT_EQ(3, g->GetColCount());
    // A header per run of one amount in a group: Dev 20, Dev 30, Ops 10, Ops 40.
    std::multiset<std::wstring> headers;
    for (Integer r = 1; r < g->GetRowCount(); ++r)
      if (g->IsNode(r) && g->GetNodeLevel(r) == 2) headers.insert(g->GetCells(2, g->RealRowIndex(r)));
    EXPECT_EQ((std::multiset<std::wstring>{L"10", L"20", L"30", L"40"}), headers);
    const UnicodeString csv = TempDir() + L"subgrouped.csv";
    g->SaveToCSV(csv);
    const std::string file = TestUtil::ReadFile(csv);
    DeleteFileW(csv.c_str());
    for (const char* v : {"10", "20", "30", "40"}) EXPECT_NE(std::string::npos, file.find(v)) << v;
    const UnicodeString html = g->SaveToHTMLString(L"c:/out/");
    for (const wchar_t* v : {L">10<", L">20<", L">30<", L">40<"})
      EXPECT_NE(UnicodeString::npos, html.find(v)) << WideToUtf8(v);

    g->SubUnGroup(2);
    EXPECT_EQ(rowsGrouped, g->GetAllRowCount());
    g->SubGroup(2);
    g->UnGroup();
    ASSERT_EQ(6, g->GetAllRowCount());
    ASSERT_EQ(4, g->GetColCount());
    for (Integer r = 0; r < 6; ++r) {
      Integer at = -1;
      for (Integer k = 0; k < 6; ++k)
        if (g->GetCells(0, k) == rows[r][0]) at = k;
      ASSERT_GE(at, 0) << r;
      for (Integer c = 1; c < 4; ++c) EXPECT_EQ(rows[r][c], g->GetCells(c, at)) << "record " << r << ", column " << c;
    }
  }
}

// A sub-group whose walk meets no row below the first one shown (the
// group's records hidden by the program, or its header and all but one
// record removed) has nothing to head: it adds no row, no summary row, and
// changes no stored text (it used to append an empty header at the end).
TEST(GroupingHeadings, ASubGroupWithNothingBelowTheFirstRowAddsNoRow) {
  struct Case {
    const char* name;
    bool summary;
    std::function<void(TZorOdudazEviv*)> leave;
  };
  const Case cases[] = {
      {"records hidden", false, [](TZorOdudazEviv* g) { g->HideRows(2, 4); }},
      {"header removed", false, [](TZorOdudazEviv* g) { g->RemoveRows(1, 1), g->RemoveRows(2, 2); }},
      {"header and summary removed", true, [](TZorOdudazEviv* g) { g->RemoveRows(1, 1), g->RemoveRows(2, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const wchar_t* rows[][4] = {{L"Id", L"Department", L"Name", L"Amount"},
                                {L"1", L"Ops", L"Anna", L"10"},
                                {L"2", L"Ops", L"Bert", L"20"},
                                {L"3", L"Ops", L"Cleo", L"30"}};
    GridPtr g = FourColumns(rows);
    g->GetGrouping()->Summary = c.summary;
    g->Group(1);
    c.leave(g.get());
    ASSERT_EQ(2, g->GetRowCount());
    auto stored = [&] {
      std::vector<UnicodeString> v;
      for (Integer r = 0; r < g->GetAllRowCount(); ++r)
        for (Integer k = 0; k < g->TotalColCount(); ++k) v.push_back(g->GetCellsEx(k, r));
      return v;
    };
    const std::vector<UnicodeString> before = stored();
    const Integer all = g->GetAllRowCount();
    g->SubGroup(1);  // Name
    EXPECT_EQ(2, g->GetRowCount());
    EXPECT_EQ(all, g->GetAllRowCount());
    EXPECT_EQ(before, stored());
  }
}

}  // namespace
