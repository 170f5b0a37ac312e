// Row and column selection, repainting, navigation, selection queries, the
// parked selection and scrolling into view.
#include "RowsFixture.h"
#include "grid/model/GridOptions.h"
#include "grid_test_util.h"

using namespace RowsFixture;

namespace {
// The grid is built with a null owner, so the returned unique_ptr alone deletes it. It is never
// shown, which suits checks of stored selection state but not of painting.
std::unique_ptr<TZorOdudazEviv> Grid(Integer cols, Integer rows) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// Whether a call left some of the rectangle invalid.
template <class F>
bool Invalidates(HWND h, const TRect& r, F&& f) {
  // The whole client area is validated first, so whatever is invalid afterwards was caused by f
  // alone.
  ValidateRect(h, nullptr);
  f();
  RECT u;
  if (!GetUpdateRect(h, &u, FALSE)) return false;
  RECT x;
  const RECT rr = r;
  // GetUpdateRect reports the bounding box of the update region. True therefore means that this
  // box overlaps r, while false rules out any invalid part inside r.
  return IntersectRect(&x, &u, &rr) != FALSE;
}
}  // namespace

TEST(RowSelection, ReadsAndRangeErrors) {
  auto g = Grid(5, 10);
  // Ten rows are numbered 0 to 9, so 10 is the first index out of range; for the five columns it
  // is 5.
  EXPECT_EQ(L"Invalid row 10 accessed", MessageOf<EZevIrorError>([&] { g->GetRowSelect(10); }));
  EXPECT_EQ(L"Invalid row -1 accessed", MessageOf<EZevIrorError>([&] { g->GetRowSelect(-1); }));
  EXPECT_EQ(L"Invalid column accessed", MessageOf<EZevIrorError>([&] { g->GetColSelect(5); }));
  g->GetMouseActions()->RowSelectPersistent = true;
  g->GetMouseActions()->DisjunctRowSelect = true;
  EXPECT_FALSE(g->GetRowSelect(40)) << "persistent selection reads past the rows";
  // The read itself grew the list: holding an entry for index 40 takes 41 entries.
  EXPECT_EQ(41, g->FRowSelect->GetCount());
  EXPECT_EQ(L"Invalid row -2 accessed", MessageOf<EZevIrorError>([&] { g->GetRowSelect(-2); }))
      << "negative rows raise in every mode";
  g->GetMouseActions()->DisjunctRowSelect = false;
  // The rectangle is given as left, top, right, bottom. Here top 7 lies below bottom 4, and the
  // query has to treat it as rows 4 to 7.
  g->SetSelection(TGridRect{1, 7, 1, 4});
  EXPECT_TRUE(g->GetRowSelect(5)) << "a selection made bottom to top";
  EXPECT_FALSE(g->GetRowSelect(8));
}

TEST(RowSelection, BulkSelectAndCounts) {
  auto g = Grid(5, 10);
  g->GetMouseActions()->DisjunctRowSelect = true;
  // The second argument is a count. Five rows from row 8 would run to 12, but the grid ends at row
  // 9, so two are selected.
  g->SelectRows(8, 5);
  EXPECT_EQ(2, g->GetRowSelectCount()) << "rows 8 and 9 only";
  EXPECT_TRUE(g->GetRowSelect(9));
  std::vector<Integer> cleared;
  // The event also fires when a row is deselected. It reports 9 for the single row, and then only
  // 8 for the clear, because row 9 was no longer selected.
  g->OnRowDisjunctSelected = [&](TObject*, Integer r) { cleared.push_back(r); };
  g->UnSelectRows(9, 1);
  EXPECT_EQ((std::vector<Integer>{9}), cleared);
  g->ClearRowSelect();
  EXPECT_EQ((std::vector<Integer>{9, 8}), cleared);
  EXPECT_EQ(0, g->GetRowSelectCount());

  g->GetMouseActions()->DisjunctRowSelect = false;
  // Columns 1 to 3 and rows 2 to 4 are covered. The column count follows the rectangle at once,
  // while the row count stays 0 until goRowSelect is set.
  g->SetSelection(TGridRect{1, 2, 3, 4});
  EXPECT_EQ(0, g->GetRowSelectCount()) << "without goRowSelect";
  EXPECT_EQ(3, g->GetColSelectCount());
  g->SetOptions(g->GetOptions() + TGridOptions{goRowSelect});
  EXPECT_EQ(3, g->GetRowSelectCount());
  g->ClearRowSelect();
  EXPECT_TRUE(g->IsSelectionHidden()) << "the rectangle is parked";

  g->GetMouseActions()->DisjunctColSelect = true;
  g->SelectCols(1, 2);
  EXPECT_TRUE(g->GetColSelect(2));
  EXPECT_EQ(2, g->GetColSelectCount());
  g->UnSelectCols(1, 1);
  EXPECT_EQ(1, g->GetColSelectCount());
  g->ClearColSelect();
  EXPECT_EQ(0, g->GetColSelectCount());
}

TEST(RowSelection, SelectToRowSelect) {
  auto g = Grid(4, 10);
  g->GetMouseActions()->DisjunctRowSelect = true;
  // Rows 3 to 5 become marked rows. The later move to row 6 with shift drops these three and
  // leaves one.
  g->SetSelection(TGridRect{1, 3, 1, 5});
  EXPECT_TRUE(g->SelectToRowSelect(false));
  EXPECT_EQ(3, g->GetRowSelectCount());
  EXPECT_FALSE(g->SelectToRowSelect(true)) << "the selection top did not move";
  g->SetSelection(TGridRect{1, 6, 1, 6});
  EXPECT_TRUE(g->SelectToRowSelect(true));
  EXPECT_EQ(1, g->GetRowSelectCount()) << "with shift the rows outside are cleared";
}

TEST(SelectionQueries, ParkedSelection) {
  auto g = Grid(5, 10);
  g->SetSelection(TGridRect{2, 3, 2, 3});
  g->HideSelection();
  EXPECT_TRUE(g->IsSelectionHidden());
  g->UnHideSelection();
  EXPECT_EQ((TGridRect{2, 3, 2, 3}), g->GetSelection());
  g->HideSelection();
  // With three rows the last index is 2, so the parked row 3 no longer exists and cannot be
  // restored.
  g->SetRowCount(3);
  g->UnHideSelection();
  EXPECT_EQ((TGridRect{1, 1, 1, 1}), g->GetSelection()) << "the first normal cell";
}

TEST(SelectionQueries, CellsRowsAndColumns) {
  auto g = Grid(6, 10);
  g->SetSelection(TGridRect{1, 7, 1, 4});
  // Indexes count from the smaller row whatever the direction of the selection: 0 gives row 4, 3
  // gives row 7, and 4 is past the end and gives -1.
  EXPECT_EQ(4, g->GetSelectedRow(0));
  EXPECT_EQ(7, g->GetSelectedRow(3));
  EXPECT_EQ(-1, g->GetSelectedRow(4));
  EXPECT_EQ(4, g->SelectedRowCount());
  g->SetSelection(TGridRect{1, 2, 3, 3});
  EXPECT_EQ(6, g->SelectedCellsCount());
  EXPECT_TRUE(g->GetSelectedCells(3, 2));
  // For columns 1 to 3 and rows 2 to 3 the order is (1,2), (1,3), (2,2) and so on, so index 1 is
  // still in column 1.
  EXPECT_EQ((TGridCoord{1, 3}), g->GetSelectedCell(1)) << "column by column";
  g->GetMouseActions()->DisjunctCellSelect = true;
  // The row is far outside the grid and is still accepted. 70000 minus 65536 leaves 4464, and the
  // new cell comes at index 6, after the six of the rectangle. Deselecting with 70000 finds the
  // same entry again.
  g->SetSelectedCells(3, 70000, true);
  EXPECT_EQ((TGridCoord{3, 70000 & 0xFFFF}), g->GetSelectedCell(6)) << "rows are kept in 16 bits";
  g->SetSelectedCells(3, 70000, false);
  EXPECT_EQ(6, g->SelectedCellsCount());
  g->ClearSelectedCells();
  EXPECT_EQ(0, g->SelectedCellsCount());
  // A merged cell counts with its span.
  g->GetMouseActions()->DisjunctCellSelect = false;
  // The merge starts at column 1, row 2 and spans one column and three rows, so selecting its top
  // cell alone counts rows 2 to 4.
  g->MergeCells(1, 2, 1, 3);
  g->SetSelection(TGridRect{1, 2, 1, 2});
  EXPECT_EQ(3, g->SelectedRowCount());
}

TEST(SelectionQueries, UsedCellsAndSaveRange) {
  auto g = Grid(6, 10);
  // An empty grid and one with text only in cell (0,0) give the same result, so a caller cannot
  // tell them apart by this rectangle.
  EXPECT_EQ(TRect(0, 0, 0, 0), g->GetUsedCells());
  g->SetCells(0, 0, L"x");
  EXPECT_EQ(TRect(0, 0, 0, 0), g->GetUsedCells());
  g->SetCells(4, 7, L"y");
  g->SetCells(2, 2, L"z");
  EXPECT_EQ(TRect(0, 0, 4, 7), g->GetUsedCells());
  // Without the fixed cells, two header rows and one footer leave rows 2 to 8, which is seven, and
  // one fixed column leaves columns 1 to 5.
  g->SaveFixedCells = false;
  g->SetFixedRows(2);
  g->SetFixedFooters(1);
  EXPECT_EQ(2, g->GetSaveStartRow());
  EXPECT_EQ(8, g->GetSaveEndRow());
  EXPECT_EQ(7, g->GetSaveRowCount());
  EXPECT_EQ(1, g->GetSaveStartCol());
  EXPECT_EQ(5, g->GetSaveColCount());
}

TEST(Navigation, GotoFocusAndScrollInView) {
  GridTest::ShownGrid s(6, 100);
  TZorOdudazEviv* g = s.grid;
  g->GotoCell(2, 5);
  EXPECT_EQ(TPoint(2, 5), s.Cur());
  g->FocusCell(3, 4);
  EXPECT_EQ((TGridRect{3, 4, 3, 4}), g->GetSelection());
  const Integer top = g->GetTopRow();
  g->ScrollInView(3, 5, spMiddle);
  EXPECT_EQ(top, g->GetTopRow()) << "a visible cell: nothing moves";
  EXPECT_EQ(TPoint(3, 4), s.Cur());
  g->ScrollInView(3, 60, spMiddle);
  EXPECT_EQ(60, g->GetRow());
  const Integer vrc = g->GetVisibleRowCount();
  // Half of the visible rows, rounded down, end up above the target; with 10 visible rows the top
  // row would be 55.
  EXPECT_EQ(60 - vrc / 2, g->GetTopRow());
  // The last row cannot become the top row while rows would be missing below it, so only bounds
  // are checked.
  g->ScrollInView(3, 99, spLeading);
  EXPECT_LE(g->GetTopRow(), 99);
  EXPECT_GE(g->GetTopRow() + vrc, 99) << "as far as the grid can scroll";
  g->ScrollInView(3, 120, spMiddle);
  EXPECT_EQ(99, g->GetRow()) << "past the rows: nothing";
}

TEST(Repainting, OnlyWhatIsInView) {
  auto hidden = Grid(5, 10);
  hidden->RepaintCell(1, 1);  // no window: nothing to do, nothing raised
  hidden->RepaintRect(TRect(-1, 0, 2, 2));

  GridTest::ShownGrid s(20, 100);
  TZorOdudazEviv* g = s.grid;
  g->SetTopRow(50);
  GridTest::Pump();
  // The rectangle is taken after scrolling because it depends on the top row.
  const TRect row60 = g->CellRect(1, 60);
  EXPECT_TRUE(Invalidates(s.h, row60, [&] { g->RepaintCell(1, 60); }));
  EXPECT_FALSE(Invalidates(s.h, TRect(0, 0, 480, 360), [&] { g->RepaintCell(1, 10); })) << "scrolled out";
  EXPECT_TRUE(Invalidates(s.h, g->CellRect(1, 0), [&] { g->RepaintCell(1, 0); })) << "a fixed row";
  EXPECT_TRUE(Invalidates(s.h, row60, [&] { g->RepaintRow(60); }));
  EXPECT_TRUE(Invalidates(s.h, row60, [&] { g->RepaintCol(1); }));
  // A negative edge makes the whole call do nothing, although rows 50 to 52 of the range are in
  // view.
  EXPECT_FALSE(Invalidates(s.h, TRect(0, 0, 480, 360), [&] { g->RepaintRect(TRect(1, -1, 2, 52)); }));
  // Column 40 is beyond the 20 columns, yet the visible part of the range is still repainted.
  EXPECT_TRUE(Invalidates(s.h, row60, [&] { g->RepaintRect(TRect(1, 55, 40, 61)); }));
}
