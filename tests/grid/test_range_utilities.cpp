// Cell range utilities: trimming, colouring, merging by equal values,
// splitting, joining columns, finding cells and wide text.
#include "RowsFixture.h"
#include "render/ZezOdorText.h"

namespace {
// The grid gets no owner component, so the returned unique_ptr alone frees it. Fixed rows and
// columns keep the grid's defaults.
std::unique_ptr<TZorOdudazEviv> Grid(Integer cols, Integer rows) {
  std::unique_ptr<TZorOdudazEviv> g(new TZorOdudazEviv(nullptr));
  g->SetColCount(cols);
  g->SetRowCount(rows);
  return g;
}

// Writes downwards from the first row below the fixed ones and does not add rows, so the caller
// sizes the grid first: with one fixed row, five texts need six rows.
void FillColumn(TZorOdudazEviv* g, Integer col, std::initializer_list<const wchar_t*> texts) {
  Integer r = g->GetFixedRows();
  for (const wchar_t* t : texts) g->SetCells(col, r++, t);
}
}  // namespace

TEST(RangeUtilities, TrimAndColor) {
  auto g = Grid(3, 3);
  g->SetCells(1, 1, L"  a b  ");
  g->SetCells(2, 2, L"\t\tx\r\n");
  g->TrimAll();
  EXPECT_EQ(L"a b", g->GetCells(1, 1));
  EXPECT_EQ(L"x", g->GetCells(2, 2));
  g->ColorRect(1, 1, 2, 2, clRed);
  EXPECT_EQ(clRed, g->GetColors(2, 2));
  EXPECT_EQ(clNone, g->GetColors(0, 0));
}

TEST(RangeUtilities, MergeColumnCellsByValue) {
  auto g = Grid(3, 6);
  FillColumn(g.get(), 1, {L"X", L"X", L"Y", L"Y", L"Y"});
  FillColumn(g.get(), 2, {L"p", L"p", L"p", L"q", L"q"});
  // CellSpan counts the cells beyond the first, so two merged rows give Y = 1 and three give Y =
  // 2.
  g->MergeColumnCells(1, true);
  EXPECT_EQ(TPoint(0, 1), g->CellSpan(1, 1)) << "rows 1-2";
  EXPECT_EQ(TPoint(0, 2), g->CellSpan(1, 3)) << "rows 3-5";
  // With false, the blocks of column 1 limit the merge: p fills rows 1-3, but X ends at row 2, so
  // only rows 1-2 join.
  g->MergeColumnCells(2, false);
  EXPECT_EQ(TPoint(0, 1), g->CellSpan(2, 1)) << "p p inside the X block";
  EXPECT_FALSE(g->IsMergedCell(2, 3) && g->CellSpan(2, 3).Y > 1) << "p does not join across blocks";
  EXPECT_EQ(TPoint(0, 1), g->CellSpan(2, 4)) << "q q inside the Y block";
  g->SplitColumnCells(1);
  EXPECT_FALSE(g->IsMergedCell(1, 1));
  // Row 4 lay inside the block of rows 3-5, not at its top, so this checks that covered cells are
  // released too.
  EXPECT_FALSE(g->IsMergedCell(1, 4));
  auto other = Grid(2, 5);
  FillColumn(other.get(), 1, {L"a", L"b", L"c", L"d"});
  other->MergeColumnCells(1, true);
  EXPECT_EQ(0, other->GetMergeCount()) << "all different: no merge";
}

TEST(RangeUtilities, MergeRowCellsAndSplit) {
  auto g = Grid(6, 3);
  // The empty entry at index 0 makes the index equal the column number; the loop starts at 1.
  const wchar_t* texts[] = {L"", L"a", L"a", L"b", L"b", L"b"};
  for (Integer c = 1; c < 6; ++c) g->SetCells(c, 1, texts[c]);
  g->MergeRowCells(1, true);
  EXPECT_EQ(TPoint(1, 0), g->CellSpan(1, 1));
  EXPECT_EQ(TPoint(2, 0), g->CellSpan(3, 1));
  g->SplitRowCells(1);
  EXPECT_FALSE(g->IsMergedCell(1, 1));
  EXPECT_FALSE(g->IsMergedCell(4, 1));
  g->MergeCells(1, 1, 2, 2);
  g->SplitAllCells();
  EXPECT_FALSE(g->IsMergedCell(2, 2));
}

TEST(RangeUtilities, MergeColsJoinsAndRemoves) {
  auto g = Grid(4, 3);
  g->SetCells(1, 1, L"a");
  g->SetCells(2, 1, L"b");
  g->SetCells(3, 1, L"z");
  g->SetCells(1, 2, L"a");
  g->MergeCols(1, 2, L" ");
  EXPECT_EQ(3, g->GetColCount());
  EXPECT_EQ(L"a b", g->GetCells(1, 1));
  EXPECT_EQ(L"a", g->GetCells(1, 2)) << "an empty second text adds nothing";
  EXPECT_EQ(L"z", g->GetCells(2, 1));
}

TEST(RangeUtilities, FindCellsAndWideText) {
  auto g = Grid(4, 4);
  // Two cells hold the text: (3, 1) and (1, 2). Expecting (3, 1) pins the search to going row by
  // row, since column by column would reach (1, 2) first.
  g->SetCells(3, 1, L"x");
  g->SetCells(1, 2, L"x");
  g->SetCells(0, 1, L"X");
  Integer c = -5, r = -5;
  ASSERT_TRUE(g->IsCell(L"x", c, r));
  EXPECT_EQ(3, c);
  EXPECT_EQ(1, r);
  c = r = -5;
  EXPECT_FALSE(g->IsCell(L"y", c, r));
  EXPECT_EQ(-5, c) << "left as they were";
  EXPECT_FALSE(g->IsWideCell(2, 2));
  g->SetWideCells(2, 2, L"\u0416\u00e9");
  EXPECT_TRUE(g->IsWideCell(2, 2));
  EXPECT_EQ(WideString(L"\u0416\u00e9"), g->GetWideCells(2, 2));
}
