// Calculations over columns, rows and rectangles (also over hidden, filtered
// and grouped rows), group calculations through them, the footer row,
// selection helpers, numbering, swaps and hit-testing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RowsFixture.h"
#include "common/PinnedSettings.h"
#include "grid/model/CellProperties.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "grid_test_util.h"

namespace {

// Column 1 holds the values; one fixed row.
std::unique_ptr<TZorOdudazEviv> Values(std::initializer_list<const wchar_t*> values) {
  auto g = RowsFixture::Grid(3, Integer(values.size()) + 1);
  Integer r = 1;
  for (const wchar_t* v : values) g->SetCells(1, r++, v);
  return g;
}

TEST(Calculations, ColumnsRowsAndRectangles) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Values({L"1.5", L"word", L""});
  EXPECT_DOUBLE_EQ(1.5, g->ColumnSum(1));
  EXPECT_DOUBLE_EQ(0.5, g->ColumnAvg(1)) << "divided by the rows, not the numbers";
  EXPECT_DOUBLE_EQ(0, g->ColumnMin(1)) << "the empty cell counts as 0";
  EXPECT_DOUBLE_EQ(1.5, g->ColumnMax(1));
  EXPECT_DOUBLE_EQ(3, g->ColumnCount(1));
  EXPECT_DOUBLE_EQ(2, g->ColumnCount(1, 1, 2));

  auto h = Values({L"n/a", L"4", L"2", L"Word", L"WORD"});
  EXPECT_DOUBLE_EQ(2, h->ColumnMin(1)) << "a heading neither aborts nor seeds";
  EXPECT_DOUBLE_EQ(4, h->ColumnMax(1));
  EXPECT_DOUBLE_EQ(4, h->ColumnDistinct(1)) << "letter case does not make a value distinct";
  EXPECT_DOUBLE_EQ(1, h->ColumnStdDev(1, 2, 3));
  EXPECT_DOUBLE_EQ(0, h->ColumnStdDev(1, 3, 2)) << "an empty range has no spread";
  EXPECT_THROW(h->ColumnStdDev(1, 1, 2), EZevIrorError);
  double custom = 0;
  h->OnColumnCalc = [&](TObject*, Integer col, Integer from, Integer to, double& res) {
    res = col * 100 + from * 10 + to;
    custom = res;
  };
  EXPECT_DOUBLE_EQ(125, h->ColumnCustomCalc(1, 2, 5));
  EXPECT_DOUBLE_EQ(0, h->ColumnCustomCalcGrp(1, 2, 5)) << "no group event";

  // A merged block counts its base cell once.
  auto m = Values({L"5", L"5", L"1"});
  m->MergeCells(1, 1, 1, 2);
  EXPECT_DOUBLE_EQ(6, m->ColumnSum(1));

  // Rows and rectangles.
  auto r = RowsFixture::Grid(5, 3);
  const wchar_t* row1[] = {L"", L"1", L"x", L"3", L"5"};
  for (Integer c = 0; c < 5; ++c) r->SetCells(c, 1, row1[c]);
  for (Integer c = 1; c < 5; ++c) r->SetCells(c, 2, std::to_wstring(c * 10));
  EXPECT_DOUBLE_EQ(9, r->RowSum(1));
  EXPECT_DOUBLE_EQ(2.25, r->RowAvg(1));
  EXPECT_DOUBLE_EQ(1, r->RowMin(1));
  EXPECT_DOUBLE_EQ(5, r->RowMax(1));
  EXPECT_DOUBLE_EQ(0, r->RowAvg(1, 3, 2));
  EXPECT_DOUBLE_EQ(0, r->RowSum(1, 3, 2));
  EXPECT_DOUBLE_EQ(100, r->RectSum(TGridRect{4, 2, 1, 2})) << "a reversed rectangle";
  EXPECT_DOUBLE_EQ(25, r->RectAvg(TGridRect{1, 2, 4, 2}));
  EXPECT_DOUBLE_EQ(10, r->RectMin(TGridRect{1, 2, 4, 2}));
  EXPECT_THROW(r->RectMax(TGridRect{1, 1, 4, 2}), EZevIrorError) << "x is no number";
  r->SetSelection(TGridRect{3, 1, 4, 2});
  EXPECT_DOUBLE_EQ(78, r->SelectionSum());
  EXPECT_DOUBLE_EQ(3, r->SelectionMin());
}

TEST(Calculations, HiddenAndFilteredRowsByTheRange) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Values({L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"});
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 1;
  f->Condition = L"1|3|5|7|9";
  g->SetFilterActive(true);
  ASSERT_EQ(6, g->GetRowCount());
  EXPECT_DOUBLE_EQ(25, g->ColumnSum(1)) << "the shown rows";
  EXPECT_DOUBLE_EQ(45, g->ColumnSum(1, 1, 9)) << "a range past the shown rows reads every real row";
  EXPECT_DOUBLE_EQ(9, g->ColumnMax(1, 1, 9));
  EXPECT_DOUBLE_EQ(5, g->ColumnAvg(1, 1, 9));
}

// A filter that lets no row through leaves the header alone on the platform
// grid, which then counts it as a normal row; with the fixed row kept, the
// calculations count no row: the header's text used to be summed.
TEST(Calculations, NoRowThroughTheFilterCountsNothing) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = Values({L"1", L"2", L"3"});
  g->SetFixedRowAlways(true);
  g->SetCells(1, 0, L"5");  // a header that reads as a number
  TFilterData* f = g->GetFilter()->Add();
  f->Column = 1;
  f->Condition = L"none";
  g->SetFilterActive(true);
  ASSERT_EQ(1, g->GetRowCount());
  EXPECT_DOUBLE_EQ(0, g->ColumnSum(1));
  EXPECT_DOUBLE_EQ(0, g->ColumnMax(1));
  EXPECT_DOUBLE_EQ(6, g->ColumnSum(1, 1, 3)) << "every real row";
}

namespace {
// A grid of six rows under a header: column 1 the group keys, column 3 the
// values, grouped on column 1. While grouped the headers hold their keys in
// column 1 (empty in the records) and the values are column 2.
std::unique_ptr<TZorOdudazEviv> GroupedValues(const std::vector<const wchar_t*>& keys,
                                              const std::vector<const wchar_t*>& nums, bool summary = false) {
  auto g = RowsFixture::Grid(5, 7);
  g->GetGrouping()->Summary = summary;
  for (Integer r = 1; r <= 6; ++r) {
    g->SetCells(1, r, keys[size_t(r - 1)]);
    g->SetCells(3, r, nums[size_t(r - 1)]);
  }
  g->Group(1);
  return g;
}
}  // namespace

TEST(Calculations, GroupsLeaveTheirNodesOutAndGetTheirResults) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = GroupedValues({L"a", L"b", L"a", L"b", L"a", L"b"}, {L"1", L"10", L"2", L"20", L"3", L"30"});
  ASSERT_EQ(2, g->GetNumNodes());
  EXPECT_DOUBLE_EQ(66, g->ColumnSum(2)) << "node rows are left out";
  g->GroupSum(2);
  g->GroupMax(2);
  std::vector<UnicodeString> written;
  for (Integer r = 1; r < g->GetRowCount(); ++r)
    if (g->IsNode(r)) written.push_back(g->GetGridCell(2, r));
  EXPECT_EQ((std::vector<UnicodeString>{L"3.00", L"30.00"}), written);
  g->GroupStdDev(2);
  g->GroupCustomCalc(2);
  // Contracted groups: hidden rows of a range past the display count.
  g->ContractAll();
  EXPECT_DOUBLE_EQ(66, g->ColumnSum(2, 1, 8));
}

TEST(Calculations, GroupResultsGoToTheShownHeaderOrSummaryRow) {
  // Three groups a, b, c; the first one contracted, so the later groups
  // stand higher on the display than in the real rows.
  PinnedFormatSettings en(EnglishSettings());
  for (bool summary : {false, true}) {
    SCOPED_TRACE(summary);
    auto g = GroupedValues({L"a", L"a", L"b", L"b", L"c", L"c"}, {L"1", L"2", L"5", L"7", L"10", L"20"}, summary);
    g->ContractNode(g->RealRowIndex(1));
    const Integer rows = g->GetRowCount();
    g->GroupSum(2);
    // The shown rows (column 1 | column 2), the contracted group's hidden
    // rows excluded.
    std::vector<UnicodeString> shown;
    for (Integer r = 1; r < g->GetRowCount(); ++r) shown.push_back(g->GetGridCell(1, r) + L"|" + g->GetGridCell(2, r));
    const std::vector<UnicodeString> expected =
        summary ? std::vector<UnicodeString>{L"a|", L"|", L"b|", L"|5", L"|7", L"|12.00", L"c|", L"|10", L"|20", L"|30.00"}
                : std::vector<UnicodeString>{L"a|", L"b|12.00", L"|5", L"|7", L"c|30.00", L"|10", L"|20"};
    EXPECT_EQ(expected, shown);
    EXPECT_EQ(rows, g->GetRowCount()) << "nothing written past the last row";
  }
}

TEST(Calculations, GroupResultsCoverTheRowsShownInTheGroup) {
  // Groups a (1, 2, 3) and b (10, 20, 30); rows hidden inside a group, by
  // hand or by a filter, and a sort within the groups. The sum goes to
  // column 2, the count to column 3, of the header or the summary row.
  PinnedFormatSettings en(EnglishSettings());
  auto hideValue = [](TZorOdudazEviv* g, const wchar_t* v) {
    for (Integer r = 1; r < g->GetRowCount(); ++r)
      if (g->GetCellEx(2, r) == v) return g->HideRow(g->RealRowIndex(r));
  };
  struct Case {
    const char* name;
    std::function<void(TZorOdudazEviv*)> change;
    std::vector<UnicodeString> plain, summary;  // the shown rows, column 2 | column 3
  } cases[] = {
      {"a row hidden in the first group", [&](TZorOdudazEviv* g) { hideValue(g, L"2"); },
       {L"4.00|2", L"1|", L"3|", L"60.00|3", L"10|", L"20|", L"30|"},
       {L"|", L"1|", L"3|", L"4.00|2", L"|", L"10|", L"20|", L"30|", L"60.00|3"}},
      {"a filter",
       [](TZorOdudazEviv* g) {
         TFilterData* f = g->GetFilter()->Add();
         f->Column = 2;
         f->Condition = L"!20";
         g->SetFilterActive(true);
       },
       {L"6.00|3", L"1|", L"2|", L"3|", L"40.00|2", L"10|", L"30|"},
       {L"|", L"1|", L"2|", L"3|", L"6.00|3", L"|", L"10|", L"30|", L"40.00|2"}},
      {"a row hidden, then a sort within the groups",
       [&](TZorOdudazEviv* g) {
         hideValue(g, L"2");
         g->GetSortSettings()->Column = 2;
         g->GetSortSettings()->Direction = sdDescending;
         g->QSortGroup();
       },
       {L"4.00|2", L"3|", L"1|", L"60.00|3", L"30|", L"20|", L"10|"},
       {L"|", L"3|", L"1|", L"4.00|2", L"|", L"30|", L"20|", L"10|", L"60.00|3"}},
  };
  for (const Case& c : cases)
    for (bool summary : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (summary ? ", summary rows" : ""));
      auto g = GroupedValues({L"a", L"a", L"a", L"b", L"b", L"b"}, {L"1", L"2", L"3", L"10", L"20", L"30"}, summary);
      c.change(g.get());
      g->GroupSum(2);
      g->GroupCount(3);
      std::vector<UnicodeString> shown;
      for (Integer r = 1; r < g->GetRowCount(); ++r) shown.push_back(g->GetGridCell(2, r) + L"|" + g->GetGridCell(3, r));
      EXPECT_EQ(summary ? c.summary : c.plain, shown);
    }
}

TEST(Calculations, AGroupWhoseSummaryIsHiddenWritesNowhere) {
  // Groups a (1, 2) and b (10, 20) with summary rows; a's summary row and
  // the whole of group b but its summary hidden by the program. The row
  // shown after a's block is then b's summary, which is not a's.
  PinnedFormatSettings en(EnglishSettings());
  auto g = RowsFixture::Grid(3, 5);
  g->GetGrouping()->Summary = true;
  const wchar_t* const keys[] = {L"a", L"a", L"b", L"b"};
  const wchar_t* const nums[] = {L"1", L"2", L"10", L"20"};
  for (Integer r = 1; r <= 4; ++r) {
    g->SetCells(1, r, keys[r - 1]);
    g->SetCells(2, r, nums[r - 1]);
  }
  g->Group(1);
  // Real rows (read by real row below): 1 a, 2-3 its rows, 4 its summary, 5 b, 6-7 its rows, 8 its summary.
  ASSERT_EQ(9, g->GetRowCount());
  ASSERT_TRUE(g->IsSummary(4) && g->IsSummary(8));
  g->SetCells(1, 8, L"b's");
  g->HideRows(4, 7);
  ASSERT_EQ(5, g->GetRowCount());
  g->GroupSum(1);
  EXPECT_EQ(L"b's", g->GetCellsEx(1, 8));
  EXPECT_EQ(L"a", g->GetCellsEx(1, 1)) << "a header takes no result while there are summary rows";
  g->UnHideRowsAll();
  g->GroupSum(1);
  EXPECT_EQ(L"3.00", g->GetCellsEx(1, 4));
  EXPECT_EQ(L"30.00", g->GetCellsEx(1, 8));
}

TEST(Calculations, AGroupReachingPastTheLastRowTakesOnlyTheRowsThere) {
  // A sort of the whole grouped grid can leave a header at the bottom with
  // its span still reaching below: the rows past the end held texts once
  // (the grid was longer), and none of them may count.
  PinnedFormatSettings en(EnglishSettings());
  auto g = Values({L"1", L"2", L"3", L"4", L"5"});
  g->SetRowCount(4);
  g->AddNode(3, 4);
  g->GroupSum(1);
  g->GroupCount(2);
  EXPECT_EQ(L"0.00", g->GetGridCell(1, 3));
  EXPECT_EQ(L"0", g->GetGridCell(2, 3));
  EXPECT_EQ(4, g->GetRowCount());
}

// Without summary rows a group's results go to its header row, whose one
// written cell holds the group's value (a sub-group's in the column after
// its own), read back by ungrouping as every record's value. A result never
// takes that cell, also not through a header merged over the row, nor
// with a record of the group hidden; the other cells take theirs.
TEST(Calculations, GroupResultsLeaveEveryHeadersValue) {
  PinnedFormatSettings en(EnglishSettings());
  const std::map<std::wstring, std::vector<std::wstring>> records = {
      {L"Supplier", {L"north", L"south", L"north", L"south", L"north"}},
      {L"Kind", {L"x", L"y", L"x", L"x", L"y"}},
      {L"Qty", {L"5", L"7", L"8", L"2", L"50"}},
      {L"Price", {L"1.5", L"2.5", L"3", L"4", L"10"}},
  };
  struct Layout {
    const char* name;
    std::vector<std::wstring> order;
    const wchar_t *group, *subGroup;  // headings of the columns, null for none
    const wchar_t* firstAvg;  // the first group's average price
  } layouts[] = {
      {"grouped by the first column", {L"Supplier", L"Qty", L"Price", L"Kind"}, L"Supplier", nullptr, L"4.83"},
      {"grouped by another column", {L"Qty", L"Price", L"Supplier", L"Kind"}, L"Supplier", nullptr, L"4.83"},
      // The sub-headers count among the group's rows.
      {"grouped, then sub-grouped", {L"Supplier", L"Kind", L"Qty", L"Price"}, L"Supplier", L"Kind", L"2.90"},
      // The first record stays out of the sub-groups.
      {"sub-grouped only", {L"Supplier", L"Kind", L"Qty", L"Price"}, nullptr, L"Kind", L"2.50"},
  };
  auto column = [](TZorOdudazEviv* g, const wchar_t* heading) {
    for (Integer c = 0; c < g->TotalColCount(); ++c)
      if (g->GetCellsEx(c, 0) == heading) return c;
    return Integer(-1);
  };
  auto cells = [](TZorOdudazEviv* g) {
    std::map<UnicodeString, std::vector<UnicodeString>> v;
    for (Integer r = 1; r < g->GetRowCount(); ++r)
      for (Integer c = 1; c < g->TotalColCount(); ++c) v[g->GetCellsEx(0, r)].push_back(g->GetCellsEx(c, r));
    return v;
  };
  for (const Layout& l : layouts)
    for (bool summary : {false, true})
      for (bool merged : {false, true})
        for (bool hidden : {false, true}) {
          SCOPED_TRACE(std::string(l.name) + (summary ? ", summary rows" : "") + (merged ? ", merged headers" : "") +
                       (hidden ? ", a record hidden" : ""));
          auto g = RowsFixture::Grid(5, 6);
          g->GetGrouping()->Summary = summary;
          g->GetGrouping()->MergeHeader = merged;
          for (Integer c = 1; c <= 4; ++c) {
            g->SetCells(c, 0, l.order[size_t(c - 1)]);
            for (Integer r = 1; r <= 5; ++r) g->SetCells(c, r, records.at(l.order[size_t(c - 1)])[size_t(r - 1)]);
          }
          for (Integer r = 1; r <= 5; ++r) g->SetCells(0, r, L"r" + std::to_wstring(r));
          const auto before = cells(g.get());
          if (l.group) g->Group(column(g.get(), l.group));
          if (l.subGroup) g->SubGroup(column(g.get(), l.subGroup));
          if (hidden) {
            // The first record under a header.
            Integer r = 1;
            while (r < g->GetRowCount() && !g->IsNode(r)) ++r;
            while (r < g->GetRowCount() && (g->IsNode(r) || g->IsSummary(r))) ++r;
            ASSERT_LT(r, g->GetRowCount());
            g->HideRow(g->RealRowIndex(r));
          }
          // The header rows, each with the texts it holds.
          std::map<Integer, std::vector<UnicodeString>> headers;
          for (Integer r = 1; r < g->GetRowCount(); ++r)
            if (g->IsNode(r))
              for (Integer c = 0; c < g->TotalColCount(); ++c) headers[r].push_back(g->GetGridCell(c, r));
          ASSERT_GE(headers.size(), 2u);
          for (Integer c = 1; c < g->TotalColCount(); ++c) {
            g->GroupSum(c);
            g->GroupCount(c);
            g->GroupAvg(c);
          }
          for (const auto& [r, texts] : headers)
            for (Integer c = 0; c < Integer(texts.size()); ++c)
              if (!texts[size_t(c)].empty()) EXPECT_EQ(texts[size_t(c)], g->GetGridCell(c, r)) << "row " << r;
          if (!hidden && (!merged || summary)) {
            const Integer first = headers.begin()->first;
            const Integer result = summary ? first + g->GetNodeSpan(first) : first;
            if (!summary || g->IsSummary(result))
              EXPECT_EQ(l.firstAvg, g->GetGridCell(column(g.get(), L"Price"), result));
          }
          g->UnGroup();
          EXPECT_EQ(0, g->GetNumNodes());
          g->UnHideRowsAll();
          EXPECT_EQ(before, cells(g.get()));
        }
}

TEST(Calculations, TheFooterRowTakesEachColumnsResult) {
  PinnedFormatSettings en(EnglishSettings());
  auto g = RowsFixture::Grid(4, 11);
  for (Integer r = 1; r <= 9; ++r) g->SetCells(1, r, std::to_wstring(r));
  g->GetFloatingFooter()->SetVisible(true);
  ASSERT_EQ(1, g->GetFixedFooters());
  g->GetFloatingFooter()->SetColumnCalc(1, acSUM);
  g->GetFloatingFooter()->SetColumnCalc(2, acCOUNT);
  g->GetFloatingFooter()->SetColumnCalc(3, acCUSTOM);
  g->SetCells(3, 10, L"old");
  g->CalcFooter(-1);
  EXPECT_EQ(L"45.00", g->GetGridCell(1, 10));
  EXPECT_EQ(L"9", g->GetGridCell(2, 10));
  EXPECT_EQ(L"", g->GetGridCell(3, 10)) << "no handler: emptied";
  g->OnFooterCalc = [](TObject*, Integer col, Integer row, UnicodeString& v) { v = std::to_wstring(col * 100 + row); };
  g->HideRows(2, 4);
  g->CalcFooter(3);
  EXPECT_EQ(L"310", g->GetGridCell(3, 7)) << "the footer row counts the hidden rows";
  g->CalcFooter(-1);
  EXPECT_EQ(L"9", g->GetGridCell(2, 7));
  EXPECT_EQ(L"45.00", g->GetGridCell(1, 7));
  g->GetFloatingFooter()->CalculateHiddenRows = false;
  g->CalcFooter(-1);
  EXPECT_EQ(L"6", g->GetGridCell(2, 7));
  EXPECT_EQ(L"36.00", g->GetGridCell(1, 7));
}

// The floating footer shows the last row, so that row must follow every way
// rows are filtered out or hidden, counting them or not as the footer says.
TEST(Calculations, TheFloatingFooterFollowsFiltersAndHiddenRows) {
  PinnedFormatSettings en(EnglishSettings());
  for (const bool hiddenToo : {true, false}) {
    GridTest::ShownGrid s(4, 11);
    TZorOdudazEviv* g = s.grid;
    for (Integer r = 1; r <= 9; ++r) g->SetCells(1, r, std::to_wstring(r));
    TFloatingFooter* ff = g->GetFloatingFooter();
    ff->CalculateHiddenRows = hiddenToo;
    ff->SetVisible(true);
    ff->SetColumnCalc(1, acSUM);
    ff->SetColumnCalc(2, acCOUNT);
    const struct {
      const char* what;
      std::function<void()> act;
      const wchar_t *sumAll, *sumShown;
      const wchar_t *countAll, *countShown;
    } steps[] = {
        {"nothing hidden", [] {}, L"45.00", L"45.00", L"9", L"9"},
        {"filtered to 1..4",
         [&] {
           TFilterData* f = g->GetFilter()->Add();
           f->Column = 1;
           f->Condition = L"<5";
           g->SetFilterActive(true);
         },
         L"45.00", L"10.00", L"9", L"4"},
        {"filter removed", [&] { g->RemoveAllFilters(); }, L"45.00", L"45.00", L"9", L"9"},
        {"narrowed down to 7", [&] { g->NarrowDown(L"7"); }, L"45.00", L"7.00", L"9", L"1"},
        {"narrowed down to 78", [&] { g->NarrowDown(L"78"); }, L"45.00", L"0.00", L"9", L"0"},
        {"narrow-down emptied", [&] { g->NarrowDown(L""); }, L"45.00", L"45.00", L"9", L"9"},
        {"rows 2..4 hidden", [&] { g->HideRows(2, 4); }, L"45.00", L"36.00", L"9", L"6"},
        {"emptied again, no filter", [&] { g->NarrowDown(L""); }, L"45.00", L"36.00", L"9", L"6"},
        {"rows shown again", [&] { g->UnHideRowsAll(); }, L"45.00", L"45.00", L"9", L"9"},
    };
    for (const auto& step : steps) {
      step.act();
      const Integer footer = g->GetRowCount() - 1;
      const std::string what = std::string(step.what) + (hiddenToo ? ", counting hidden rows" : "");
      EXPECT_EQ(hiddenToo ? step.sumAll : step.sumShown, g->GetGridCell(1, footer)) << what;
      EXPECT_EQ(hiddenToo ? step.countAll : step.countShown, g->GetGridCell(2, footer)) << what;
      EXPECT_EQ(acSUM, ff->GetColumnCalc(1)) << what << ": the footer row stays the last";
    }
  }
}

TEST(Calculations, SelectionHelpers) {
  auto g = RowsFixture::Grid(4, 5);
  for (Integer r = 0; r < 5; ++r)
    for (Integer c = 0; c < 4; ++c) g->SetCells(c, r, std::to_wstring(c) + L"." + std::to_wstring(r));
  g->SelectCells(1, 1, 2, 2);
  EXPECT_TRUE(g->IsSelected(2, 2));
  EXPECT_FALSE(g->IsSelected(3, 2));
  EXPECT_FALSE(g->IsSelected(0, 1)) << "fixed cells are never selected";
  EXPECT_EQ(L"1.1\t2.1\r\n1.2\t2.2", g->SelectedText());
  g->SelectCells(3, 3, 3, 3);
  EXPECT_EQ(3, g->GetCol());
  EXPECT_EQ(3, g->GetRow());
  g->GetMouseActions()->DisjunctCellSelect = true;
  g->SelectCells(1, 2, 2, 2);
  EXPECT_TRUE(g->IsSelected(1, 2));
  EXPECT_FALSE(g->IsSelected(1, 1));
  EXPECT_EQ(2, g->SelectedCellsCount());
  g->GetMouseActions()->DisjunctCellSelect = false;
  g->GetMouseActions()->DisjunctRowSelect = true;
  g->SetRowSelect(1, true);
  g->SetRowSelect(3, true);
  EXPECT_TRUE(g->IsSelected(2, 3));
  EXPECT_FALSE(g->IsSelected(2, 2));
  g->SetSelection(TGridRect{1, 1, 2, 1});
  EXPECT_EQ(L"1.1\t2.1\r\n1.3\t2.3\r\n", g->SelectedText());
}

// SelectedText: the selected columns shown; with hidden cells saved, the
// hidden columns among them too, and never a column outside the selection.
// The text a drag carries has the columns shown only, whatever
// SaveHiddenCells says, since a drop writes the columns shown.
TEST(Calculations, SelectedTextTakesTheSelectedColumns) {
  const struct {
    const char* what;
    Integer left, right;  // shown columns
    bool entireRows, hiddenCells;
    UnicodeString text, dragged;
    bool lastHidden = false;  // the last column hidden too
  } cases[] = {
      {"shown columns", 0, 2, false, false, L"c0\tc2\tc3", L"c0\tc2\tc3"},
      {"hidden cells among them", 0, 2, false, true, L"c0\tc1\tc2\tc3", L"c0\tc2\tc3"},
      {"no hidden cell among them", 1, 2, false, true, L"c2\tc3", L"c2\tc3"},
      {"a hidden cell between the last two", 2, 3, false, true, L"c3\tc4\tc5", L"c3\tc5"},
      {"entire rows", 1, 1, true, false, L"c0\tc2\tc3\tc5", L"c0\tc2\tc3\tc5"},
      {"entire rows, hidden cells too", 1, 1, true, true, L"c0\tc1\tc2\tc3\tc4\tc5", L"c0\tc2\tc3\tc5"},
      {"entire rows, hidden cells too, the last column hidden", 1, 1, true, true, L"c0\tc1\tc2\tc3\tc4\tc5",
       L"c0\tc2\tc3", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto g = RowsFixture::Grid(6, 3);
    for (Integer c = 0; c < 6; ++c) g->SetCells(c, 1, L"c" + std::to_wstring(c));
    if (k.lastHidden) g->HideColumn(5);
    g->HideColumn(1);
    g->HideColumn(4);
    g->SaveHiddenCells = k.hiddenCells;
    g->GetDragDropSettings()->OleEntireRows = k.entireRows;
    g->SetSelectionEx(TGridRect{k.left, 1, k.right, 1});
    EXPECT_EQ(k.text, g->SelectedText());
    EXPECT_EQ(k.dragged, g->DragText());
  }
}

TEST(Calculations, NumberingAndSwaps) {
  auto g = RowsFixture::Grid(4, 5);
  g->AutoNumberStart = 1;
  g->AutoNumberCol(1);
  EXPECT_EQ(L"", g->GetCells(1, 1));
  EXPECT_EQ(L"2", g->GetCells(1, 2));
  EXPECT_EQ(L"4", g->GetCells(1, 4));
  g->AutoNumberStart = 0;
  g->AutoNumberOffset = 10;
  g->AutoNumberDirection = sdDescending;
  g->AutoNumberRow(2);
  EXPECT_EQ(L"11", g->GetCells(3, 2));
  EXPECT_EQ(L"13", g->GetCells(1, 2));

  RowsFixture::TIdGrid t(5, 4);
  TZorOdudazEviv* h = t.g.get();
  h->SetColWidths(1, 40);
  h->SetColWidths(2, 80);
  h->GetSortSettings()->Column = 2;
  h->SwapColumns(1, 2);
  EXPECT_EQ(L"101:2", h->GetCells(1, 1));
  EXPECT_EQ(L"101:1", h->GetCells(2, 1));
  EXPECT_EQ(80, h->GetColWidths(1));
  EXPECT_EQ(1, h->GetSortSettings()->Column);
  h->SwapColumns(1, 2);
  h->SetRowHeights(1, 30);
  h->SwapRows(1, 3);
  EXPECT_EQ(L"103:1", h->GetCells(1, 1));
  EXPECT_EQ(30, h->GetRowHeights(3));
  h->SwapRows(1, 3);
  RowsFixture::CheckRows(h, RowsFixture::PlainColumns(h), "swapped back");
}

TEST(Calculations, SizeZonesAndCellsUnderThePointer) {
  GridTest::ShownGrid s(4, 6);
  TZorOdudazEviv* g = s.grid;
  g->SetOptions(g->GetOptions() + TGridOptions{goColSizing, goRowSizing});
  const TRect header = g->TCustomGrid::CellRect(2, 0);
  EXPECT_TRUE(g->InSizeZone(header.Right - 3, header.Top + 5));
  EXPECT_FALSE(g->InSizeZone(header.Right - 4, header.Top + 5));
  const TRect corner = g->TCustomGrid::CellRect(0, 0);
  EXPECT_FALSE(g->InSizeZone(corner.Left, (corner.Top + corner.Bottom) / 2)) << "the row border test decides";
  EXPECT_TRUE(g->InSizeZone(corner.Left + 5, corner.Bottom - 1));
  const TRect cell = g->TCustomGrid::CellRect(2, 3);
  POINT p{cell.Left + 3, cell.Top + 3};
  ClientToScreen(g->GetHandle(), &p);
  Integer c = -1, r = -1;
  g->ScreenToCell(p, c, r);
  EXPECT_EQ(2, c);
  EXPECT_EQ(3, r);
  // Flat scroll bars exist only where the common controls offer them.
  g->SetScrollType(ssFlat);
  HMODULE lib = GetModuleHandleW(L"comctl32.dll");
  EXPECT_EQ(lib && GetProcAddress(lib, "InitializeFlatSB"), g->FIsFlat);
  g->SetScrollType(ssNormal);
  EXPECT_FALSE(g->FIsFlat);
}

}  // namespace
