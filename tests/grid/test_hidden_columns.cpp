// Hidden and suppressed columns, moving columns and rows, the column order.
#include "RowsFixture.h"
#include "grid/model/GridFilter.h"
#include "grid/model/GridSettings.h"

using namespace RowsFixture;

namespace {
std::vector<Integer> Widths(TZorOdudazEviv* g) {
  std::vector<Integer> w;
  for (Integer c = 0; c < g->GetColCount(); ++c) w.push_back(g->GetColWidths(c));
  return w;
}

void SetWidths(TZorOdudazEviv* g) {
  for (Integer c = 0; c < g->GetColCount(); ++c) g->SetColWidths(c, 40 + 10 * c);
}
}  // namespace

TEST(HiddenColumns, HideAndUnhideKeepWidthsAndCells) {
  TIdGrid t(4, 5);
  SetWidths(t.g.get());
  const Integer id = t.Ids()[1];
  t.g->HideColumn(2);
  EXPECT_EQ(4, t.g->GetColCount());
  EXPECT_EQ(1, t.g->NumHiddenColumns());
  EXPECT_EQ(5, t.g->TotalColCount());
  EXPECT_EQ((std::vector<Integer>{40, 50, 70, 80}), Widths(t.g.get()));
  EXPECT_EQ(3, t.g->RemapCol(2));
  EXPECT_EQ(2, t.g->RemapColInv(3));
  EXPECT_TRUE(t.g->IsHiddenColumn(2));
  EXPECT_EQ(CellText(id, 3), t.g->GetCellEx(t.g->RemapCol(2), 1)) << "display column 2 shows real column 3";
  t.g->UnHideColumn(2);
  EXPECT_EQ((std::vector<Integer>{40, 50, 60, 70, 80}), Widths(t.g.get()));
  EXPECT_EQ(0, t.g->NumHiddenColumns());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "back");
}

TEST(HiddenColumns, EdgeCases) {
  TIdGrid t(4, 4);
  t.g->HideColumns(0, 3);
  EXPECT_EQ(1, t.g->GetColCount()) << "the last shown column stays";
  EXPECT_EQ(3, t.g->RemapCol(0));
  t.g->UnHideColumnsAll();
  EXPECT_EQ(4, t.g->GetColCount());
  t.g->SetCol(3);
  t.g->HideColumn(3);
  EXPECT_EQ(2, t.g->GetCol()) << "the current column moves left with its column hidden";
  EXPECT_FALSE(t.g->IsHiddenColumn(40));
  EXPECT_EQ(40, t.g->RemapCol(40));
  EXPECT_EQ(40, t.g->RemapColInv(40));
}

// Columns inserted after the last real column while a column is hidden: the
// display widths are kept and the new column shows at the end. The display
// place of the insertion used to be taken as the real count, past the
// display widths, which wrote out of range.
TEST(HiddenColumns, InsertingAtTheEndWithAColumnHidden) {
  TIdGrid t(4, 5);
  SetWidths(t.g.get());
  t.g->HideColumn(1);
  t.g->InsertCols(5, 2);
  EXPECT_EQ(7, t.g->TotalColCount());
  EXPECT_EQ(6, t.g->GetColCount());
  const Integer d = t.g->GetDefaultColWidth();
  EXPECT_EQ((std::vector<Integer>{40, 60, 70, 80, d, d}), Widths(t.g.get()));
  EXPECT_FALSE(t.g->IsHiddenColumn(5));
  EXPECT_TRUE(t.g->IsHiddenColumn(1));
  t.g->UnHideColumn(1);
  EXPECT_EQ((std::vector<Integer>{40, 50, 60, 70, 80, d, d}), Widths(t.g.get()));
  CheckRows(t.g.get(), {0, 1, 2, 3, 4, -1, -1}, "inserted at the end");
}

// Removing the only shown column while the others are hidden: the platform
// grid keeps one display column, and a remaining column is shown in it. The
// display column used to stay without a real column behind it, one column
// more than the grid holds.
TEST(HiddenColumns, RemovingTheOnlyShownColumnShowsAnother) {
  TIdGrid t(4, 4);
  t.g->HideColumn(0);
  t.g->HideColumn(2);
  t.g->HideColumn(3);
  ASSERT_EQ(1, t.g->GetColCount());
  t.g->RemoveCols(1, 1);
  EXPECT_EQ(3, t.g->TotalColCount());
  EXPECT_EQ(1, t.g->GetColCount());
  EXPECT_EQ(2, t.g->NumHiddenColumns());
  EXPECT_FALSE(t.g->IsHiddenColumn(0));
  EXPECT_EQ(0, t.g->RemapCol(0));
  t.g->UnHideColumnsAll();
  EXPECT_EQ(3, t.g->GetColCount());
  const Integer id = IdOf(t.g->GetCellsEx(0, 1));
  EXPECT_EQ(CellText(id, 2), t.g->GetCellsEx(1, 1));
  EXPECT_EQ(CellText(id, 3), t.g->GetCellsEx(2, 1));
}

TEST(HiddenColumns, SuppressedSizes) {
  TIdGrid t(5, 4);
  t.g->SetColWidths(2, 0);
  t.g->SuppressColumn(2);  // width 0: nothing stored
  t.g->SetColWidths(1, 77);
  t.g->SuppressColumn(1);
  EXPECT_TRUE(t.g->IsSuppressedColumn(1));
  t.g->SetRowHeights(3, 41);
  t.g->SuppressRow(3);
  EXPECT_TRUE(t.g->IsSuppressedRow(3));
  t.g->UnSuppressColumn(1);
  EXPECT_EQ(77, t.g->GetColWidths(1));
  t.g->SuppressColumn(1);
  t.g->UnSuppressAllRows();
  EXPECT_EQ(41, t.g->GetRowHeights(3));
  EXPECT_EQ(0, t.g->GetColWidths(1)) << "rows only";
  t.g->UnSuppressAllColumns();
  EXPECT_EQ(77, t.g->GetColWidths(1));
  EXPECT_EQ(64, t.g->GetColWidths(3)) << "never suppressed";
  t.g->UnSuppressColumn(3);
  EXPECT_EQ(64, t.g->GetColWidths(3)) << "the width the count setter stored";
}

TEST(MovingColumns, WithHiddenColumnsAndRowsPresent) {
  TIdGrid t(8, 6);
  SetWidths(t.g.get());
  t.g->HideRows(3, 4);
  t.g->HideColumn(1);
  // Display 0 1 2 3 4 = real 0 2 3 4 5; move display 3 (real 4) to display 1.
  t.g->MoveColumn(3, 1);
  t.g->UnHideColumn(1);
  t.g->UnHideRows(3, 4);
  // Real order now: 0 1 4 2 3 5.
  CheckRows(t.g.get(), {0, 1, 4, 2, 3, 5}, "moved past a hidden column");
  EXPECT_EQ((std::vector<Integer>{40, 50, 80, 60, 70, 90}), Widths(t.g.get()));
}

TEST(MovingColumns, FiltersFollowTheirColumns) {
  TIdGrid t(4, 6);
  for (Integer c : {1, 2, 3, 4, 5}) static_cast<TFilterData*>(t.g->GetFilter()->TCollection::Add())->Column = SmallInt(c);
  t.g->MoveColumn(4, 1);
  std::vector<Integer> cols;
  for (Integer i = 0; i < t.g->GetFilter()->GetCount(); ++i) cols.push_back(t.g->GetFilter()->GetItems(i)->Column);
  EXPECT_EQ((std::vector<Integer>{2, 3, 4, 1, 5}), cols);
}

TEST(MovingColumns, ResetColumnOrderRestoresTheInitialOrder) {
  TIdGrid t(4, 5);
  t.g->MoveColumn(0, 3);
  t.g->MoveColumn(4, 1);
  EXPECT_EQ(3, t.g->ColumnPosition(3)) << "order 1 4 2 3 0";
  t.g->ResetColumnOrder();
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "order restored");
  for (Integer p = 0; p < 5; ++p) EXPECT_EQ(p, t.g->ColumnAtPosition(p));
}

// An order of all the columns is put back in one pass; the moves it reports
// (the column-moved event) are those one column at a time would make, and
// making them on a twin grid leaves it the same in every respect that
// follows a column: cells of shown and hidden rows, widths and suppressed
// widths, check boxes, the node column's outline, the current cell, the
// sort column and the filters.
TEST(MovingColumns, AnOrderResetAtOnceEndsAsItsMovesOneAtATime) {
  auto make = [] {
    auto t = std::make_unique<TIdGrid>(7, 7);
    TZorOdudazEviv* g = t->g.get();
    SetWidths(g);
    g->AddCheckBox(2, 2, true, false);
    g->AddNode(3, 2);
    g->SuppressColumn(5);
    g->GetSortSettings()->Column = 4;
    for (Integer c : {1, 6}) static_cast<TFilterData*>(g->GetFilter()->TCollection::Add())->Column = SmallInt(c);
    g->HideRow(5);
    for (const auto& [from, to] : std::vector<std::pair<Integer, Integer>>{{0, 5}, {6, 1}, {2, 4}, {3, 0}, {5, 6}})
      g->MoveColumn(from, to);
    g->SetCol(2);
    return t;
  };
  auto snapshot = [](TZorOdudazEviv* g) {
    std::wstring s;
    for (Integer c = 0; c < g->GetColCount(); ++c) {
      s += L"|w" + std::to_wstring(g->GetColWidths(c)) + L"," + std::to_wstring(g->FAllColWidths[size_t(c)]) +
           L"," + std::to_wstring(c < g->FSuppressColSizes->GetCount() ? g->FSuppressColSizes->GetInteger(c) : -1);
      for (Integer r = 0; r < g->GetAllRowCount(); ++r) {
        bool on = false;
        s += L" " + g->GetCellsEx(c, r) + (g->GetCheckBoxState(c, r, on) ? (on ? L"+" : L"-") : L"");
      }
    }
    for (Integer r = 0; r < g->GetRowCount(); ++r) s += L"|n" + std::to_wstring(g->GetNodeLevel(r));
    s += L"|col " + std::to_wstring(g->GetCol()) + L" sort " + std::to_wstring(g->GetSortSettings()->Column);
    for (Integer i = 0; i < g->GetFilter()->GetCount(); ++i) s += L" f" + std::to_wstring(g->GetFilter()->GetItems(i)->Column);
    return s;
  };
  auto once = make();
  std::vector<std::pair<Integer, Integer>> moves;
  once->g->OnColumnMoved = [&](TObject*, Integer from, Integer to) { moves.emplace_back(from, to); };
  once->g->ResetColumnOrder();
  for (Integer p = 0; p < 7; ++p) EXPECT_EQ(p, once->g->ColumnAtPosition(p));
  EXPECT_FALSE(moves.empty());

  auto stepwise = make();
  for (const auto& [from, to] : moves) stepwise->g->MoveColumn(from, to);
  EXPECT_EQ(snapshot(stepwise->g.get()), snapshot(once->g.get()));
  once->g->UnHideRowsAll();
  CheckRows(once->g.get(), PlainColumns(once->g.get()), "order reset at once");
}

TEST(MovingColumns, ColumnByHeaderFindsHiddenColumns) {
  TIdGrid t(3, 4);
  t.g->SetCells(2, 0, L"Price");
  t.g->HideColumn(2);
  EXPECT_EQ(2, t.g->ColumnByHeader(L"Price"));
  EXPECT_EQ(-1, t.g->ColumnByHeader(L"Nothing"));
}

TEST(MovingRows, MoveRowsAndMoveRow) {
  struct Case {
    const char* name;
    Integer from, to, count;
    std::vector<Integer> order;  // positions of the original ids
  };
  const Case cases[] = {
      {"down past itself", 2, 6, 2, {0, 1, 4, 5, 2, 3, 6, 7, 8, 9}},
      {"up", 6, 1, 3, {0, 6, 7, 8, 1, 2, 3, 4, 5, 9}},
      {"onto itself", 3, 3, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TIdGrid t(10, 3);
    const std::vector<Integer> ids = t.Ids();
    t.g->MoveRows(c.from, c.to, c.count);
    std::vector<Integer> expected;
    for (Integer i : c.order) expected.push_back(ids[size_t(i)]);
    EXPECT_EQ(expected, t.Ids());
    CheckRows(t.g.get(), PlainColumns(t.g.get()), "moved rows");
  }
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->SetRowHeights(2, 44);
  t.g->MoveRow(2, 7);
  EXPECT_EQ(44, t.g->GetRowHeights(7));
  EXPECT_EQ(ids[2], t.Ids()[7]);
}

TEST(MovingRows, HiddenRowsStayBetweenTheRowsThatDoNotMove) {
  TIdGrid t(10, 3);
  const std::vector<Integer> ids = t.Ids();
  t.g->HideRows(4, 5);  // between real 3 and 6
  t.g->MoveRow(2, 6);   // display 6 is real 8
  t.g->MoveRows(6, 1, 1);
  // Real 2 went after real 8 and came back to display 1; the hidden rows are
  // real 4 and 5 again.
  EXPECT_TRUE(t.g->IsHiddenRow(4));
  t.g->UnHideRows(4, 5);
  const std::vector<Integer> expected{ids[0], ids[2], ids[1], ids[3], ids[4], ids[5], ids[6], ids[7], ids[8], ids[9]};
  EXPECT_EQ(expected, t.Ids());
  CheckRows(t.g.get(), PlainColumns(t.g.get()), "rows moved around hidden rows");
}
