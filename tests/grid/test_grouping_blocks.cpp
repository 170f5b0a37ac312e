// Grouping a grid that holds merged blocks: each record is grouped by the
// value it holds itself, blocks that can stand while grouped stand, and
// ungrouping gives every block back as it was, with every text, and leaves
// no cell properties grouping made.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "grid/model/CellProperties.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"

namespace {

// Records in #, Name, Source (the grouped column), Amount. Sorted by source
// (ties by the columns after it), the auth group reads r1, r6, r2.
struct TRecord {
  const wchar_t *id, *name, *source, *amount;
};
const TRecord kRecords[] = {{L"r1", L"Anna", L"auth", L"10"}, {L"r2", L"Fay", L"auth", L"20"},
                            {L"r3", L"Cleo", L"disk", L"30"}, {L"r4", L"Dirk", L"net", L"40"},
                            {L"r5", L"Emma", L"disk", L"50"}, {L"r6", L"Bert", L"auth", L"15"}};
constexpr Integer kSource = 2;

std::unique_ptr<TZorOdudazEviv> Records() {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(4);
  g->SetRowCount(7);
  const wchar_t* head[] = {L"#", L"Name", L"Source", L"Amount"};
  for (Integer c = 0; c < 4; ++c) g->SetCells(c, 0, head[c]);
  for (Integer r = 1; r <= 6; ++r) {
    const TRecord& k = kRecords[r - 1];
    const wchar_t* cells[] = {k.id, k.name, k.source, k.amount};
    for (Integer c = 0; c < 4; ++c) g->SetCells(c, r, cells[c]);
  }
  return g;
}

// The row of a record by the text it holds in column 0; the header row for "#".
Integer RowOf(TZorOdudazEviv* g, const UnicodeString& id) {
  for (Integer r = 0; r < g->GetRowCount(); ++r)
    if (g->GetGridCell(0, r) == id) return r;
  return -1;
}

// A block by its rows' records, top to bottom, and its columns.
struct TBlock {
  std::vector<const wchar_t*> rows;
  Integer col, cols;
};

// Where the block stands, "" when it stands whole with col shown as column.
std::string Stands(TZorOdudazEviv* g, const TBlock& b, Integer col) {
  const Integer top = RowOf(g, b.rows.front());
  if (top < 0) return "its first record is gone";
  for (size_t k = 0; k < b.rows.size(); ++k)
    if (g->GetGridCell(0, top + Integer(k)) != b.rows[k]) return "its records are parted";
  if (g->CellSpan(col, top) != TPoint(b.cols - 1, Integer(b.rows.size()) - 1)) return "it is not merged";
  for (Integer j = 0; j < b.cols; ++j)
    for (Integer k = 0; k < Integer(b.rows.size()); ++k)
      if (g->BaseCell(col + j, top + k) != TPoint(col, top)) return "a cell is not in it";
  return "";
}

// The records under each group header while grouped.
std::map<UnicodeString, std::set<UnicodeString>> Groups(TZorOdudazEviv* g, std::vector<UnicodeString>& headers) {
  std::map<UnicodeString, std::set<UnicodeString>> groups;
  for (Integer r = 1; r < g->GetRowCount(); ++r) {
    if (!g->IsNode(r)) continue;
    headers.push_back(g->GetGridCell(1, r));
    for (Integer k = r + 1; k < r + g->GetNodeSpan(r); ++k) groups[headers.back()].insert(g->GetGridCell(0, k));
  }
  return groups;
}

}  // namespace

// Blocks across, over, beside and within the grouped column, over one row
// and over rows of one group or of two: grouped, each record stands under
// the group of its own value and each group once; ungrouped, every block is
// back over the same records, every cell holds its text, and no cell outside
// a block keeps properties. Also when a column is sub-grouped meanwhile
// (its values go to the sub-headers, which part the records): Name, whose
// cells blocks cover, and Amount, the last column; and so with the block's
// first record hidden by the program while sub-grouped (the sub-group passes
// it over) and ungrouped.
TEST(GroupingBlocks, EveryBlockComesBackWithEveryText) {
  struct Case {
    const char* what;
    TBlock block;
    bool standsGrouped;  // merged while grouped (the column shifted left when after the grouped one)
  } cases[] = {
      {"a banner across the grouped column", {{L"r1"}, 0, 4}, false},
      {"a block beside it", {{L"r3"}, 0, 2}, true},
      {"a block from the grouped column on", {{L"r4"}, 2, 2}, false},
      {"a block over the grouped cell from beside", {{L"r3"}, 1, 2}, false},
      {"a block down the grouped column over one value", {{L"r1", L"r2"}, 2, 1}, false},
      {"a block down the grouped column over two values", {{L"r5", L"r6"}, 2, 1}, false},
      {"a block down a column beside over one group", {{L"r1", L"r2"}, 3, 1}, true},
      {"a block down a column beside over two groups", {{L"r3", L"r4"}, 1, 1}, false},
      {"a block over the headers across the grouped column", {{L"#"}, 1, 2}, false},
  };
  const std::map<UnicodeString, std::set<UnicodeString>> expected = {
      {L"auth", {L"r1", L"r2", L"r6"}}, {L"disk", {L"r3", L"r5"}}, {L"net", {L"r4"}}};
  for (const Case& c : cases)
    for (const Integer sub : {-1, 1, 2})  // the column sub-grouped, while grouped
      for (const bool hide : {false, true}) {
        if (hide && (sub < 0 || c.block.rows.size() < 2)) continue;
        SCOPED_TRACE(std::string(c.what) + (sub < 0 ? "" : sub == 1 ? ", Name sub-grouped" : ", Amount sub-grouped") +
                     (hide ? ", its first record hidden" : ""));
        std::unique_ptr<TZorOdudazEviv> g = Records();
        const TBlock& b = c.block;
        g->MergeCells(b.col, RowOf(g.get(), b.rows.front()), b.cols, Integer(b.rows.size()));
        ASSERT_EQ("", Stands(g.get(), b, b.col));
        std::map<std::pair<UnicodeString, Integer>, UnicodeString> texts;
        for (Integer r = 0; r < 7; ++r)
          for (Integer c2 = 0; c2 < 4; ++c2) texts[std::make_pair(g->GetGridCell(0, r), c2)] = g->GetGridCell(c2, r);

        g->Group(kSource);
        std::vector<UnicodeString> headers;
        EXPECT_EQ(expected, Groups(g.get(), headers));
        EXPECT_EQ(3u, headers.size()) << "each group once";
        if (c.standsGrouped) EXPECT_EQ("", Stands(g.get(), b, b.col > kSource ? b.col - 1 : b.col));
        if (hide) g->HideRow(RowOf(g.get(), b.rows.front()));
        if (sub >= 0) g->SubGroup(sub);

        g->UnGroup();
        g->UnHideRowsAll();
        EXPECT_EQ(7, g->GetRowCount());
        EXPECT_EQ(4, g->GetColCount());
        EXPECT_EQ("", Stands(g.get(), b, b.col));
        for (Integer r = 0; r < 7; ++r)
          for (Integer c2 = 0; c2 < 4; ++c2) {
            const UnicodeString id = g->GetGridCell(0, r);
            EXPECT_EQ(texts[std::make_pair(id, c2)], g->GetGridCell(c2, r)) << WideToUtf8(id) << " column " << c2;
            if (!g->IsMergedCell(c2, r)) {
              EXPECT_EQ(nullptr, g->FindCellProperties(c2, r)) << WideToUtf8(id) << " column " << c2;
            }
          }
      }
}

// Blocks that share records (grouped by Source, within one group or not):
// ungrouped, each stands again over its records, every cell with its text,
// whichever block was merged first and however many meet.
TEST(GroupingBlocks, BlocksThatShareRecordsComeBackWhole) {
  struct Case {
    const char* what;
    std::vector<TBlock> blocks;
    std::function<void(TZorOdudazEviv*)> arrange = nullptr;  // before merging
  } cases[] = {
      {"r4 to r6 in #, r3 to r5 in Name", {{{L"r4", L"r5", L"r6"}, 0, 1}, {{L"r3", L"r4", L"r5"}, 1, 1}}},
      {"r3 to r5 in #, r4 to r6 in Name", {{{L"r3", L"r4", L"r5"}, 0, 1}, {{L"r4", L"r5", L"r6"}, 1, 1}}},
      {"a chain over every record",
       {{{L"r1", L"r2"}, 0, 1}, {{L"r2", L"r3", L"r4"}, 1, 1}, {{L"r4", L"r5", L"r6"}, 3, 1}}},
      // With r3 net's, r4 and r5 auth's: the first stands while grouped,
      // and the second's r4 must not leave it when ungrouping brings r4
      // back behind r3.
      {"r4 and r5 in Amount, r3 and r4 in Name",
       {{{L"r4", L"r5"}, 3, 1}, {{L"r3", L"r4"}, 1, 1}},
       [](TZorOdudazEviv* g) { g->SetCells(kSource, 3, L"net"), g->SetCells(kSource, 4, L"auth"), g->SetCells(kSource, 5, L"auth"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TZorOdudazEviv> g = Records();
    if (c.arrange) c.arrange(g.get());
    for (const TBlock& b : c.blocks) g->MergeCells(b.col, RowOf(g.get(), b.rows.front()), b.cols, Integer(b.rows.size()));
    std::map<std::pair<UnicodeString, Integer>, UnicodeString> texts;
    for (Integer r = 0; r < 7; ++r)
      for (Integer c2 = 0; c2 < 4; ++c2) texts[std::make_pair(g->GetGridCell(0, r), c2)] = g->GetGridCell(c2, r);
    g->Group(kSource);
    g->UnGroup();
    for (const TBlock& b : c.blocks) EXPECT_EQ("", Stands(g.get(), b, b.col)) << WideToUtf8(b.rows.front());
    for (Integer r = 0; r < 7; ++r)
      for (Integer c2 = 0; c2 < 4; ++c2) {
        const UnicodeString id = g->GetGridCell(0, r);
        EXPECT_EQ(texts[std::make_pair(id, c2)], g->GetGridCell(c2, r)) << WideToUtf8(id) << " column " << c2;
      }
  }
}

// Grouping sorts whole records by the grouped column, also while a sort of
// one column is what the sort settings ask for: each record keeps its own
// values. And a record moved above every header while grouped, which a
// sub-group on Amount then leaves out, keeps its Amount when ungrouped. (A
// sort of the grouped grid keeps every record under its header.)
TEST(GroupingBlocks, RecordsStayWholeThroughGroupingSortsAndSubGroups) {
  std::unique_ptr<TZorOdudazEviv> g = Records();
  auto records = [&g] {
    std::multiset<std::wstring> s;
    for (Integer r = 1; r < g->GetRowCount(); ++r)
      s.insert(std::wstring(g->GetGridCell(0, r)) + L"|" + std::wstring(g->GetGridCell(1, r)) + L"|" +
               std::wstring(g->GetGridCell(2, r)) + L"|" + std::wstring(g->GetGridCell(3, r)));
    return s;
  };
  const std::multiset<std::wstring> before = records();
  g->GetSortSettings()->SingleColumn = true;
  g->Group(kSource);
  g->UnGroup();
  EXPECT_EQ(before, records());

  g->GetSortSettings()->SingleColumn = false;
  g->Group(kSource);
  g->Sort(0, sdDescending);
  EXPECT_TRUE(g->IsNode(1)) << "a header stays first";
  g->MoveRow(RowOf(g.get(), L"r6"), 1);
  ASSERT_EQ(L"r6", g->GetGridCell(0, 1));
  g->SubGroup(2);
  g->UnGroup();
  EXPECT_EQ(L"15", g->GetGridCell(3, RowOf(g.get(), L"r6")));
}

// What a user does while grouped: a sort within the groups, a row inserted,
// a record removed, one hidden. Ungrouped, the blocks stand again over their
// records wherever those went, a block whose record is gone does not come
// back, and the hidden record stays hidden with its block.
TEST(GroupingBlocks, BlocksFollowTheirRecordsThroughWhatIsDoneWhileGrouped) {
  std::unique_ptr<TZorOdudazEviv> g = Records();
  const TBlock banner{{L"r1"}, 0, 4}, across{{L"r5", L"r6"}, kSource, 1}, beside{{L"r3"}, 0, 2},
      gone{{L"r4"}, kSource, 2};
  for (const TBlock* b : {&banner, &across, &beside, &gone})
    g->MergeCells(b->col, RowOf(g.get(), b->rows.front()), b->cols, Integer(b->rows.size()));
  g->Group(kSource);
  // Amount (now column 2) downwards within each group.
  g->GetSortSettings()->Column = 2;
  g->GetSortSettings()->Direction = sdDescending;
  g->QSortGroup();
  g->InsertRows(RowOf(g.get(), L"r6"), 1);
  g->RemoveRows(RowOf(g.get(), L"r4"), 1);
  g->HideRow(RowOf(g.get(), L"r3"));
  g->UnGroup();

  EXPECT_EQ("", Stands(g.get(), banner, 0));
  EXPECT_EQ("", Stands(g.get(), across, kSource));
  EXPECT_EQ(-1, RowOf(g.get(), L"r4"));
  EXPECT_EQ(-1, RowOf(g.get(), L"r3")) << "still hidden";
  EXPECT_EQ(1, g->NumHiddenRows());
  g->UnHideRowsAll();
  EXPECT_EQ("", Stands(g.get(), beside, 0));
  for (const TRecord& k : kRecords) {
    if (UnicodeString(k.id) == L"r4") continue;
    const Integer r = RowOf(g.get(), k.id);
    EXPECT_EQ(k.source, g->GetGridCell(kSource, r)) << WideToUtf8(k.id);
    EXPECT_EQ(k.amount, g->GetGridCell(3, r)) << WideToUtf8(k.id);
  }
}

// A column removed while grouped takes a place of a block with it: the
// block is not merged again over the column that came up in its place, and
// the record's texts stand as they are.
TEST(GroupingBlocks, ABlockAColumnChangeWhileGroupedPartedStaysApart) {
  std::unique_ptr<TZorOdudazEviv> g = Records();
  g->SetColCount(5);
  g->SetCells(4, 4, L"note");
  g->MergeCells(kSource, 4, 2, 1);  // r4's Source and Amount
  g->Group(kSource);
  g->RemoveCols(2, 1);  // Amount
  g->UnGroup();
  const Integer r = RowOf(g.get(), L"r4");
  ASSERT_EQ(4, g->GetColCount());
  for (Integer c = 0; c < 4; ++c) EXPECT_FALSE(g->IsMergedCell(c, r)) << c;
  EXPECT_EQ(L"net", g->GetCells(kSource, r));
  EXPECT_EQ(L"note", g->GetCells(3, r));
}

// A column removed while grouped before a block that waits for ungrouping
// (Amount and Note of records of two groups) moves the block with its
// columns.
TEST(GroupingBlocks, ABlockWaitingForUngroupingMovesWithItsColumns) {
  std::unique_ptr<TZorOdudazEviv> g = Records();
  g->SetColCount(6);  // #, Name, Source, X, Amount, Note
  g->MoveColumn(3, 4);
  const TBlock block{{L"r3", L"r4"}, 4, 2};
  g->MergeCells(4, RowOf(g.get(), L"r3"), 2, 2);
  g->Group(kSource);
  g->RemoveCols(2, 1);  // X
  g->UnGroup();
  EXPECT_EQ("", Stands(g.get(), block, 3));
  EXPECT_EQ(L"30", g->GetGridCell(3, RowOf(g.get(), L"r3")));
}

// A display hook that shows a record's value otherwise does not part the
// record from its group: grouping sorts by the values the records hold, as
// it labels them.
TEST(GroupingBlocks, RecordsAreGroupedByTheValuesTheyHold) {
  std::unique_ptr<TZorOdudazEviv> g = Records();
  g->OnGetDisplText = [](TObject*, Integer c, Integer r, UnicodeString& v) {
    if (c == kSource && r == 1) v = L"zz";
  };
  g->Group(kSource);
  std::vector<UnicodeString> headers;
  const std::map<UnicodeString, std::set<UnicodeString>> expected = {
      {L"auth", {L"r1", L"r2", L"r6"}}, {L"disk", {L"r3", L"r5"}}, {L"net", {L"r4"}}};
  EXPECT_EQ(expected, Groups(g.get(), headers));
  EXPECT_EQ(3u, headers.size());
}

// A grid grouped and ungrouped holds what it held before: no properties or
// objects grouping made in any cell (header and summary rows, merged
// headers, colours, the levels of the outline), and its binary file is as
// long as before, whatever the grouping settings.
TEST(GroupingBlocks, AGridGroupedAndUngroupedHoldsWhatItHeld) {
  struct Case {
    const char* what;
    bool summary, mergeHeader, mergeSummary, colours;
  } cases[] = {{"plain", false, false, false, false},
               {"summaries", true, false, false, true},
               {"merged headers and summaries", true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<TZorOdudazEviv> g = Records();
    TGrouping* gr = g->GetGrouping();
    gr->Summary = c.summary;
    gr->MergeHeader = c.mergeHeader;
    gr->MergeSummary = c.mergeSummary;
    if (c.colours) gr->HeaderColor = gr->SummaryColor = clYellow;
    TMemoryStream before, after;
    g->SaveToBinStream(&before);
    g->Group(kSource);
    g->UnGroup();
    g->SaveToBinStream(&after);
    EXPECT_EQ(before.GetSize(), after.GetSize());
    for (Integer r = 0; r < g->GetRowCount(); ++r)
      for (Integer col = 0; col < g->GetColCount(); ++col)
        EXPECT_EQ(nullptr, g->FindCellProperties(col, r)) << WideToUtf8(g->GetGridCell(0, r)) << " column " << col;
  }
}

// Ungrouping merged headers splits cells the column's return has split
// already. A block merged afterwards must still be taken apart by the next
// grouping and come back whole: the grid's count of blocks did not drop
// below the blocks it holds.
TEST(GroupingBlocks, ABlockMergedAfterGroupingWithMergedHeadersComesBack) {
  std::unique_ptr<TZorOdudazEviv> g = Records();
  g->GetGrouping()->MergeHeader = true;
  g->Group(kSource);
  g->UnGroup();
  const TBlock banner{{L"r1"}, 0, 4};
  g->MergeCells(0, RowOf(g.get(), L"r1"), 4, 1);
  g->Group(kSource);
  g->UnGroup();
  EXPECT_EQ("", Stands(g.get(), banner, 0));
  EXPECT_EQ(L"auth", g->GetGridCell(kSource, RowOf(g.get(), L"r1")));
}
