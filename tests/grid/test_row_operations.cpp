// Inserting, removing and clearing rows and columns with their side lists.
#include "RowsFixture.h"
#include "grid/model/GridLists.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"

using namespace RowsFixture;

namespace {
// Works on its own copy, so the caller's list stays whole. The range from..from+count must lie
// inside the list, because erase has undefined behaviour past the end.
std::vector<Integer> Without(std::vector<Integer> v, Integer from, Integer count) {
  v.erase(v.begin() + from, v.begin() + from + count);
  return v;
}

// Counts the removals that reach RemoveRowsInternal.
class TLoggingGrid : public TZorOdudazEviv {
 public:
  using TZorOdudazEviv::TZorOdudazEviv;
  // The call is logged before the base class runs, so a removal that the base refuses would be
  // listed too. The order of entries is the order of the calls.
  bool RemoveRowsInternal(Integer RowIndex, Integer RCount) override {
    calls.emplace_back(RowIndex, RCount);
    return TZorOdudazEviv::RemoveRowsInternal(RowIndex, RCount);
  }
  std::vector<std::pair<Integer, Integer>> calls;
};
}  // namespace

TEST(RowOperations, RemoveRowsTable) {
  struct Case {
    const char* name;
    Integer row, count;
    Integer rowsAfter;
    std::vector<Integer> removedIndexes;  // positions in the id list
  };
  // Each grid starts with 10 rows. In the last case rows 8 to 12 are asked for but only 8 and 9
  // exist, so 8 rows remain.
  const Case cases[] = {
      {"one row", 3, 1, 9, {3}},
      {"a block", 2, 3, 7, {2, 3, 4}},
      {"past the count does nothing", 10, 1, 10, {}},
      {"no rows does nothing", 2, 0, 10, {}},
      {"a count past the end is cut", 8, 5, 8, {8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIdGrid t(10, 3);
    std::vector<Integer> expected = t.Ids();
    // Erasing from the highest position down keeps the lower ones valid: for {2, 3, 4} position 4
    // goes first, then 3, then 2. The positions in a case must therefore be listed in ascending
    // order.
    for (auto it = c.removedIndexes.rbegin(); it != c.removedIndexes.rend(); ++it) expected.erase(expected.begin() + *it);
    t.g->RemoveRows(c.row, c.count);
    EXPECT_EQ(c.rowsAfter, t.g->GetRowCount());
    EXPECT_EQ(expected, t.Ids());
    CheckRows(t.g.get(), PlainColumns(t.g.get()), "after removal");
  }
}

TEST(RowOperations, RemovedRowsLeaveEmptyStorage) {
  TIdGrid t(10, 3);
  t.g->SetRowHeights(9, 40);
  // Two rows go above row 9, so its height of 40 must be found at row 7.
  t.g->RemoveRows(2, 2);
  EXPECT_EQ(40, t.g->GetRowHeights(7)) << "heights move with their rows";
  // Growing back to 10 brings rows 8 and 9 into the count again. Texts or objects left in their
  // storage by the removal would show up here.
  t.g->SetRowCount(10);
  for (Integer r = 8; r < 10; ++r)
    for (Integer c = 0; c < 3; ++c) {
      EXPECT_EQ(L"", t.g->GetCells(c, r));
      EXPECT_EQ(nullptr, t.g->GetGridObject(c, r));
    }
}

TEST(RowOperations, RemovingTheCurrentLastRowAndEveryNormalRow) {
  TIdGrid t(6, 3);
  // The current row is the one about to go. With rows 0 to 4 left, the selection has to move up to
  // row 4 instead of pointing past the end.
  t.g->SetRow(5);
  t.g->RemoveRows(5, 1);
  EXPECT_EQ(4, t.g->GetRow()) << "the new last normal row";
  // Takes rows 1 to 4 and leaves row 0 alone, so no normal row remains to carry the selection and
  // it must be hidden.
  t.g->RemoveRows(1, 4);
  EXPECT_EQ(1, t.g->GetRowCount());
  EXPECT_TRUE(t.g->IsSelectionHidden());
}

TEST(RowOperations, InsertRowsKeepsHeightsAndGivesNewRowsTheDefault) {
  TIdGrid t(6, 3);
  for (Integer r = 0; r < 6; ++r) t.g->SetRowHeights(r, 30 + r);
  const std::vector<Integer> ids = t.Ids();
  t.g->InsertRows(2, 2);
  EXPECT_EQ(8, t.g->GetRowCount());
  // Rows 0 and 1 stay put, the new rows 2 and 3 get the default of 22, and old row 2 with its
  // height of 32 moves to row 4.
  const Integer heights[] = {30, 31, 22, 22, 32, 33, 34, 35};
  for (Integer r = 0; r < 8; ++r) EXPECT_EQ(heights[r], t.g->GetRowHeights(r)) << r;
  EXPECT_EQ(L"", t.g->GetCells(0, 2));
  std::vector<Integer> expected = ids;
  // Ids() gives -1 for a row without an id, which is what the two blank inserted rows must report.
  expected.insert(expected.begin() + 2, {-1, -1});
  EXPECT_EQ(expected, t.Ids());
  t.g->AddRow();
  EXPECT_EQ(9, t.g->GetRowCount());
  EXPECT_EQ(L"", t.g->GetCells(0, 8));
}

TEST(RowOperations, InsertedRowsDoNotShowCellsKeptPastTheCount) {
  TIdGrid t(8, 3);
  t.g->SetRowCount(6);  // rows 6 and 7 stay stored past the count
  // The count returns to 8, so the slots of the two stored rows are in use again. The new rows 1
  // and 2 must come out blank and without properties, whatever those slots held.
  t.g->InsertRows(1, 2);
  EXPECT_EQ(L"", t.g->GetCells(0, 1));
  EXPECT_EQ(L"", t.g->GetCells(0, 2));
  EXPECT_EQ(nullptr, t.g->FindCellProperties(1, 1));
}

TEST(RowOperations, SideListsFollowTheirRows) {
  TIdGrid t(10, 3);
  t.g->GetShowModified()->Enabled = true;
  t.g->GetMouseActions()->DisjunctRowSelect = true;
  t.g->SetRowModified(6, true);
  t.g->SetRowSelect(4, true);
  t.g->SetRowSelect(7, true);
  t.g->SetRowEnabled(8, false);
  // Everything from row 2 on moves down by one: the modified row 6 to 7, the selected rows 4 and 7
  // to 5 and 8, the disabled row 8 to 9. Row 4 now holds the old row 3, which was not selected.
  t.g->InsertRows(2, 1);
  EXPECT_TRUE(t.g->GetRowModified(7));
  EXPECT_TRUE(t.g->GetRowSelect(5));
  EXPECT_TRUE(t.g->GetRowSelect(8));
  EXPECT_FALSE(t.g->GetRowSelect(4));
  EXPECT_FALSE(t.g->GetRowEnabled(9));
  // Rows 1 and 2 carry no marks, so every mark moves up by two: modified 7 to 5, selected 5 and 8
  // to 3 and 6, disabled 9 to 7.
  t.g->RemoveRows(1, 2);
  EXPECT_TRUE(t.g->GetRowModified(5));
  EXPECT_TRUE(t.g->GetRowSelect(3)) << "removing rows deselects none of the rows that follow";
  EXPECT_TRUE(t.g->GetRowSelect(6));
  EXPECT_FALSE(t.g->GetRowEnabled(7));
  EXPECT_EQ(2, t.g->SelectedRowCount());
  EXPECT_EQ(3, t.g->GetSelectedRow(0));
  EXPECT_EQ(6, t.g->GetSelectedRow(1));
}

TEST(RowOperations, RemoveSelectedRowsRemovesRunsBottomFirst) {
  std::unique_ptr<TLoggingGrid> g(new TLoggingGrid(nullptr));
  g->SetRowCount(10);
  // Each row's text is its starting number, so a later read tells which row has moved where.
  for (Integer r = 0; r < 10; ++r) g->SetCells(0, r, std::to_wstring(r));
  g->GetMouseActions()->DisjunctRowSelect = true;
  for (Integer r : {2, 3, 6}) g->SetRowSelect(r, true);
  g->RemoveSelectedRows();
  // Rows 2 and 3 are neighbours and go in one call, row 6 in its own. Row 6 goes first because
  // removing 2 and 3 first would shift it to 4. Rows 0, 1, 4, 5, 7, 8 and 9 remain, which puts "4"
  // at row 2.
  const std::vector<std::pair<Integer, Integer>> expected{{6, 1}, {2, 2}};
  EXPECT_EQ(expected, g->calls);
  EXPECT_EQ(7, g->GetRowCount());
  EXPECT_EQ(L"4", g->GetCells(0, 2));
  EXPECT_EQ(0, g->GetRowSelectCount());
}

TEST(RowOperations, RemoveDuplicatesByCase) {
  for (bool doCase : {false, true}) {
    TIdGrid t(6, 3);
    const wchar_t* const texts[] = {L"", L"abc", L"ABC", L"x", L"abc", L"y"};
    for (Integer r = 1; r < 6; ++r) t.g->SetCells(2, r, texts[r]);
    t.g->RemoveDuplicates(2, doCase);
    // With case respected only the second "abc" in row 4 is a duplicate, leaving 5 of 6 rows.
    // Without it "ABC" in row 2 goes as well, leaving 4.
    EXPECT_EQ(doCase ? 5 : 4, t.g->GetRowCount()) << doCase;
    EXPECT_EQ(L"abc", t.g->GetCells(2, 1)) << "the first occurrence stays";
  }
}

TEST(RowOperations, ARefusedRemovalIsReportedAndKeepsTheRows) {
  TIdGrid t(6, 3);
  Integer asked = 0;
  // The handler refuses everything and counts the questions. It is in place before SetRow, so the
  // expected total of 2 also requires that moving the current row asks nothing.
  t.g->OnRowChanging = [&](TObject*, Integer, Integer, bool& allow) {
    ++asked;
    allow = false;
  };
  t.g->SetRow(5);
  const std::vector<Integer> ids = t.Ids();
  EXPECT_FALSE(t.g->RemoveRowsInternal(2, 1));
  EXPECT_FALSE(t.g->IRemoveRows(3, 1, true));
  EXPECT_EQ(2, asked);
  EXPECT_EQ(ids, t.Ids());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "refused: nothing lost");
  // Hiding is the grid's own re-layout: never asked, never half done.
  t.g->HideRows(1, 2);
  EXPECT_EQ(2, asked);
  EXPECT_EQ(4, t.g->GetRowCount());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "hidden despite the handler");
  // The refusing handler has to go first, or the removal below would be turned down as well.
  t.g->OnRowChanging = nullptr;
  EXPECT_TRUE(t.g->RemoveRowsInternal(1, 1));
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "allowed");
}

TEST(RowOperations, ClearRectKeepsOrDropsProperties) {
  for (bool textOnly : {false, true}) {
    TIdGrid t(5, 3);
    t.g->ClearTextOnly = textOnly;
    // Read before the clear, which empties the row's cells. The fixture's cell colour is this id,
    // so it shows whether the properties survived.
    const Integer id = t.Ids()[2];
    t.g->ClearRect(0, 2, 2, 2);
    EXPECT_EQ(L"", t.g->GetCells(1, 2));
    EXPECT_EQ(textOnly ? TColor(id) : clNone, t.g->GetColors(1, 2)) << textOnly;
  }
}

TEST(RowOperations, ClearingPartOfAMergedBlockLeavesWholeCells) {
  TIdGrid t(6, 4);
  t.g->MergeCells(1, 2, 2, 2);  // columns 1-2, rows 2-3
  t.g->SetCells(1, 2, L"block");
  t.g->ClearRect(0, 0, 1, 2);  // covers the block's base cell only
  // Clearing the base cell must break up the whole block, including the three cells outside the
  // rectangle. A cell still marked as merged would point to a base that no longer spans it.
  for (Integer c = 1; c <= 2; ++c)
    for (Integer r = 2; r <= 3; ++r) {
      EXPECT_FALSE(t.g->IsMergedCell(c, r)) << c << "," << r;
      EXPECT_TRUE(t.g->IsBaseCell(c, r)) << c << "," << r;
    }
  EXPECT_EQ(L"", t.g->GetCells(1, 2));
  EXPECT_EQ(CellText(t.Ids()[3], 2), t.g->GetCells(2, 3)) << "a cell of the block shows its own text again";
  // Properties are dropped only with this switched off, and the last check needs them gone from a
  // cell that was not the block's base.
  t.g->ClearTextOnly = false;
  t.g->MergeCells(1, 4, 2, 2);
  t.g->ClearRect(1, 4, 2, 5);  // the whole block
  EXPECT_FALSE(t.g->HasCellProperties(2, 5));
}

TEST(RowOperations, RemovingANodeRowKeepsTheNodeCountTrue) {
  TIdGrid t(10, 3);
  t.g->AddNode(2, 3);
  t.g->AddNode(6, 2);
  EXPECT_EQ(2, t.g->GetNumNodes());
  t.g->RemoveRows(2, 1);
  EXPECT_EQ(1, t.g->GetNumNodes());
  EXPECT_TRUE(t.g->HasNodes());
  // The second node has moved from row 6 to 5. This is an ASSERT because the next step is meant to
  // remove a node row through RemoveRowsInternal directly, a second route that must also keep the
  // count right.
  ASSERT_TRUE(t.g->IsNode(5));
  EXPECT_TRUE(t.g->RemoveRowsInternal(5, 1));
  EXPECT_EQ(0, t.g->GetNumNodes());
  EXPECT_FALSE(t.g->HasNodes());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "node rows removed");
}

TEST(RowOperations, ColumnsInsertedAndRemovedAlsoInHiddenRows) {
  TIdGrid t(8, 5);
  const std::vector<Integer> ids = t.Ids();
  t.g->HideRows(3, 4);
  t.g->RemoveCols(2, 1);
  EXPECT_EQ(4, t.g->GetColCount());
  EXPECT_EQ(CellText(ids[3], 3), t.g->GetCellsEx(2, 3)) << "the hidden row's cells moved too";
  // Old column 1 moves to 3 in the hidden rows too, and the new columns 1 and 2 are blank there.
  t.g->InsertCols(1, 2);
  EXPECT_EQ(6, t.g->GetColCount());
  EXPECT_EQ(L"", t.g->GetCellsEx(1, 4));
  EXPECT_EQ(CellText(ids[4], 1), t.g->GetCellsEx(3, 4));
  t.g->UnHideRows(3, 4);
  // The list gives the original column behind each present one, with -1 for an inserted column.
  // Original column 2 is missing because it was removed.
  CheckRows(t.g.get(), {0, -1, -1, 1, 3, 4}, "columns shifted in every row", 3);
}

TEST(RowOperations, RemoveColsPastTheLastColumnRemovesOnlyThoseThatExist) {
  TIdGrid t(4, 5);
  // Of the 10 columns asked for only 3 and 4 exist, so 3 of 5 are left.
  t.g->RemoveCols(3, 10);
  EXPECT_EQ(3, t.g->GetColCount());
  EXPECT_EQ(CellText(t.Ids()[1], 2), t.g->GetCells(2, 1));
}

TEST(RowOperations, RemoveRowListCompactsAndKeepsOrder) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->RemoveRowList(Rows({7, 2, 3}).get());
  EXPECT_EQ(7, t.g->GetRowCount());
  // The list is unsorted and its numbers mean rows as they stood before the call. Taking out
  // position 7 first leaves positions 2 and 3 where they were.
  std::vector<Integer> expected = Without(Without(ids, 7, 1), 2, 2);
  EXPECT_EQ(expected, t.Ids());
}

TEST(RowOperations, SelectionDrivenRemovalsHidingAndClearing) {
  struct Case {
    const char* name;
    std::function<void(TZorOdudazEviv*)> act;
    Integer rows, cols, hidden;
  };
  // Turns on separate row selection before marking the rows. Row 0 is never marked, yet the
  // unselected cases keep it: with 2 and 5 selected, 3 of 8 rows stay.
  auto select = [](TZorOdudazEviv* g, std::initializer_list<Integer> rows) {
    g->GetMouseActions()->DisjunctRowSelect = true;
    for (Integer r : rows) g->SetRowSelect(r, true);
  };
  const Case cases[] = {
      {"remove unselected", [&](TZorOdudazEviv* g) { select(g, {2, 5}); g->RemoveUnSelectedRows(); }, 3, 4, 0},
      {"hide selected", [&](TZorOdudazEviv* g) { select(g, {2, 5}); g->HideSelectedRows(); }, 6, 4, 2},
      {"hide unselected", [&](TZorOdudazEviv* g) { select(g, {2, 5}); g->HideUnSelectedRows(); }, 3, 4, 5},
      {"hide the rectangle's rows as a filter level",
       [](TZorOdudazEviv* g) {
         // The rectangle is left, top, right, bottom: columns 1 to 2 and rows 3 to 5. Hiding takes
         // 3 rows, while the column case below removes 2 columns.
         g->SetSelection(TGridRect{1, 3, 2, 5});
         g->HideSelectedRows();
       },
       5, 4, 3},
      {"remove the rectangle's columns",
       [](TZorOdudazEviv* g) {
         g->SetSelection(TGridRect{1, 3, 2, 5});
         g->RemoveSelectedCols();
       },
       8, 2, 0},
      {"remove unselected disjunct columns",
       [](TZorOdudazEviv* g) {
         g->GetMouseActions()->DisjunctColSelect = true;
         // One column is expected to remain, so column 0 goes with the unselected ones, unlike row
         // 0 in the row cases.
         g->SetColSelect(2, true);
         g->RemoveUnSelectedCols();
       },
       8, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIdGrid t(8, 4);
    const std::vector<Integer> ids = t.Ids();
    c.act(t.g.get());
    EXPECT_EQ(c.rows, t.g->GetRowCount());
    EXPECT_EQ(c.cols, t.g->GetColCount());
    EXPECT_EQ(c.hidden, t.g->NumHiddenRows());
    // The plain column list fits only while all 4 columns are present, so the cases that remove
    // columns check counts alone.
    if (c.cols == 4) CheckRows(t.g.get(), PlainColumns(t.g.get()), "after");
    if (c.hidden > 0) {
      t.g->UnHideRowsAll();
      EXPECT_EQ(ids, t.Ids()) << "every hidden row comes back in its place";
    }
  }
}

TEST(RowOperations, ClearingSelectionsCheckedRowsAndEverything) {
  TIdGrid t(8, 4);
  t.g->GetMouseActions()->DisjunctRowSelect = true;
  t.g->SetRowSelect(3, true);
  t.g->ClearSelection();
  EXPECT_EQ(L"", t.g->GetCells(2, 3));
  EXPECT_NE(L"", t.g->GetCells(2, 4));
  // Back to the rectangle: the second clear must empty columns 1 to 2 of rows 5 to 6 and leave
  // column 3 alone.
  t.g->GetMouseActions()->DisjunctRowSelect = false;
  t.g->SetSelection(TGridRect{1, 5, 2, 6});
  t.g->ClearSelection();
  EXPECT_EQ(L"", t.g->GetCells(2, 6));
  EXPECT_NE(L"", t.g->GetCells(3, 6));

  for (Integer r = 1; r < 8; ++r) t.g->AddCheckBox(3, r, r % 2 ? cbChecked : cbUnchecked);
  t.g->RemoveCheckedRows(3, true);
  EXPECT_EQ(4, t.g->GetRowCount()) << "rows 1, 3, 5 and 7 were checked";

  // Row 3 is the last of the 4 rows left. Its cells are read with GetCellsEx below, since the loop
  // over GetRowCount does not count hidden rows.
  t.g->HideRow(3);
  t.g->ClearAll();
  EXPECT_EQ(1, t.g->NumHiddenRows()) << "hidden rows stay hidden, empty";
  EXPECT_EQ(L"", t.g->GetCellsEx(1, 3));
  t.g->AddNode(1, 2);
  t.g->ClearAll();
  EXPECT_EQ(0, t.g->GetNumNodes());
  EXPECT_EQ(1, t.g->NumHiddenRows()) << "nodes present: every node is expanded first; the row the program hid stays hidden";
  EXPECT_EQ(L"", t.g->GetCellsEx(1, 3));
  for (Integer r = 0; r < t.g->GetRowCount(); ++r) EXPECT_EQ(L"", t.g->GetCells(1, r)) << r;
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "all clear");
}
