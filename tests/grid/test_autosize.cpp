// Automatic sizing: columns to their widest cell within the limits, growing
// only, the node column, rows to their tallest cell or their lines, fitting
// the columns into the control and the control around its cells.
#include <gtest/gtest.h>

#include "grid/model/GridNodes.h"
#include "grid/model/ZevIror.h"
#include "grid_test_util.h"

namespace {

// The width a column takes for a plain one-line text in the grid's font (or
// its fixed cells' font).
Integer ColumnFor(TZorOdudazEviv* g, const UnicodeString& s, bool fixed = false) {
  TCanvas* c = g->GetCanvas();
  c->GetFont()->Assign(fixed ? g->GetFixedFont() : g->GetFont());
  return g->XOffsetSize() + c->TextWidth(s) + 2 * g->GetGridLineWidth() + 2;
}

TEST(AutoSize, ColumnsTakeTheirWidestCellWithinTheLimits) {
  GridTest::ShownGrid s(4, 6);
  TZorOdudazEviv* g = s.grid;
  g->SetCells(1, 2, L"short");
  g->SetCells(1, 3, L"a rather longer text");
  g->SetCells(2, 1, L"x");
  g->SetCells(2, 0, L"header");
  g->AutoSizeColumns(false);
  EXPECT_EQ(ColumnFor(g, L"a rather longer text"), g->GetColWidths(1));
  EXPECT_EQ(ColumnFor(g, L"header", true), g->GetColWidths(2)) << "the fixed row counts with arAll";
  EXPECT_EQ(64, g->GetColWidths(0)) << "fixed columns only when asked";
  // Growing only never narrows.
  g->SetColWidths(2, 300);
  g->AutoGrowColumns(false);
  EXPECT_EQ(300, g->GetColWidths(2));
  g->AutoSizeCol(2, 6);
  EXPECT_EQ(ColumnFor(g, L"header", true) + 6, g->GetColWidths(2)) << "padding on top";
  // Limits apply; equal limits do not.
  g->MaxColWidth = 40;
  g->AutoSizeCol(1);
  EXPECT_EQ(40, g->GetColWidths(1));
  g->AutoSizeCol(1, 10);
  EXPECT_EQ(40, g->GetColWidths(1)) << "padding stays within the limit";
  g->MinColWidth = 40;
  g->AutoSizeCol(1);
  EXPECT_EQ(ColumnFor(g, L"a rather longer text"), g->GetColWidths(1));
  // The application has the last word.
  g->MinColWidth = g->MaxColWidth = 0;
  g->OnUpdateColumnSize = [](TObject*, Integer col, Integer& w) {
    if (col == 2) w = 77;
  };
  g->AutoSizeCol(2);
  EXPECT_EQ(77, g->GetColWidths(2));
}

TEST(AutoSize, TheNodeColumnMakesRoomForItsGlyphs) {
  GridTest::ShownGrid s(3, 8);
  TZorOdudazEviv* g = s.grid;
  g->AddNode(1, 4);
  g->AddNode(2, 2);
  g->GetCellNode()->SetNodeIndent(20);
  g->AutoSizeCol(0);
  EXPECT_GE(g->GetColWidths(0), 16 + g->XOffsetSize()) << "a node row has room for its glyph";
  g->SetColWidths(0, 1);
  g->SizeToWidth(0, false);
  const Integer plain = g->GetColWidths(0);
  g->RemoveAllNodes();
  g->SizeToWidth(0, false);
  EXPECT_EQ(plain - 16, g->GetColWidths(0));
}

TEST(AutoSize, RowsTakeTheirTallestCellOrTheirLines) {
  GridTest::ShownGrid s(3, 5);
  TZorOdudazEviv* g = s.grid;
  g->SetCells(1, 1, L"one");
  g->SetCells(1, 2, L"one\r\ntwo\r\nthree");
  g->SetColWidths(1, 200);
  g->AutoSizeRow(1);
  g->AutoSizeRow(2);
  const Integer one = g->GetRowHeights(1), three = g->GetRowHeights(2);
  EXPECT_GT(three, 2 * one);
  // Without word wrap rows are sized by their largest line count.
  g->Multilinecells = true;
  g->SetWordWrap(false);
  g->AutoSizeRows(false);
  const Integer h1 = g->GetRowHeights(1), h2 = g->GetRowHeights(2);
  EXPECT_GT(h2, h1);
  TCanvas* c = g->GetCanvas();
  c->GetFont()->Assign(g->GetFont());
  TRect r(0, 0, 4096, 20);
  DrawTextExW(c->GetHandle(), const_cast<wchar_t*>(L"gh"), 2, r.ptr(), DT_CALCRECT | DT_SINGLELINE, nullptr);
  EXPECT_EQ(3 * (r.Height() + 2) + g->XYOffset.Y, h2);
  // One pass over every cell: each row as high as its tallest cell.
  g->SetWordWrap(true);
  g->SetRowHeights(1, 90);
  g->AutoSizeCells(false, 0, 0);
  EXPECT_LT(g->GetRowHeights(1), 90);
  EXPECT_GT(g->GetRowHeights(2), g->GetRowHeights(1));
  g->SizeGrowOnly = true;
  g->SetRowHeights(1, 90);
  g->AutoSizeCells(false, 0, 0);
  EXPECT_EQ(90, g->GetRowHeights(1));
}

// Rows are sized under one update of the scroll bars (per row it took
// about 25 ms under Wine, over a minute for 3,000 rows): the bar still
// follows the rows that no longer fit, and the view moves back when they
// shrink again.
TEST(AutoSize, RowsSizedTogetherUpdateTheScrollBarOnce) {
  GridTest::ShownGrid s(3, 12);
  TZorOdudazEviv* g = s.grid;
  g->SetWordWrap(false);
  g->Multilinecells = true;
  auto vbar = [&] { return (GetWindowLongW(s.h, GWL_STYLE) & WS_VSCROLL) != 0; };
  ASSERT_FALSE(vbar()) << "twelve rows of the default height fit";
  for (Integer r = 1; r < 12; ++r) g->SetCells(1, r, L"one\r\ntwo\r\nthree");
  g->AutoSizeRows(false);
  EXPECT_TRUE(vbar());
  g->SetTopRow(8);
  for (Integer r = 1; r < 12; ++r) g->SetCells(1, r, L"one");
  g->AutoSizeRows(false);
  EXPECT_FALSE(vbar());
  EXPECT_EQ(1, g->GetTopRow());
}

// The program's own loop over the rows: the bars are set only where they
// change, and still follow the rows and the view.
TEST(AutoSize, RowsSizedOneByOneKeepTheScrollBarInStep) {
  GridTest::ShownGrid s(3, 12);
  TZorOdudazEviv* g = s.grid;
  auto vbar = [&] { return (GetWindowLongW(s.h, GWL_STYLE) & WS_VSCROLL) != 0; };
  ASSERT_FALSE(vbar());
  for (Integer r = 1; r < 12; ++r) g->SetRowHeights(r, 60);
  EXPECT_TRUE(vbar());
  EXPECT_EQ(0, GetScrollPos(s.h, SB_VERT));
  g->SetTopRow(6);
  const Integer middle = GetScrollPos(s.h, SB_VERT);
  EXPECT_GT(middle, 0);
  for (Integer r = 1; r < 12; ++r) g->SetRowHeights(r, 61);
  EXPECT_EQ(middle, GetScrollPos(s.h, SB_VERT)) << "same top row, same position";
  g->SetTopRow(1);
  EXPECT_EQ(0, GetScrollPos(s.h, SB_VERT));
  for (Integer r = 1; r < 12; ++r) g->SetRowHeights(r, 20);
  EXPECT_FALSE(vbar());
}

TEST(AutoSize, FittingColumnsIntoTheControl) {
  GridTest::ShownGrid s(4, 3);
  TZorOdudazEviv* g = s.grid;
  for (Integer c = 0; c < 4; ++c) g->SetColWidths(c, 50 + 10 * c);
  g->AutoFitColumns(true);
  Integer sum = 0;
  for (Integer c = 0; c < 4; ++c) sum += g->GetColWidths(c);
  const Integer border = g->GetBorderStyle() == bsSingle ? (g->GetCtl3D() ? 4 : 2) : 0;
  EXPECT_EQ(g->GetWidth() - border, sum) << "the columns fill the control";
  EXPECT_LT(g->GetColWidths(0), g->GetColWidths(3)) << "in their proportions";
  const std::vector<Integer> fitted = {g->GetColWidths(0), g->GetColWidths(1), g->GetColWidths(2), g->GetColWidths(3)};
  g->AutoFitColumns(true);
  for (Integer c = 0; c < 4; ++c) EXPECT_EQ(fitted[size_t(c)], g->GetColWidths(c)) << "already fitted";
  // Columns of no width: nothing to scale, nothing divided by zero.
  for (Integer c = 1; c < 4; ++c) g->SetColWidths(c, 0);
  g->AutoFitColumns(false);
  for (Integer c = 1; c < 4; ++c) EXPECT_EQ(0, g->GetColWidths(c));
}

TEST(AutoSize, TheControlAroundItsCells) {
  GridTest::ShownGrid s(3, 3);
  TZorOdudazEviv* g = s.grid;
  g->SetScrollBarsEx(ssBoth);
  g->SizeToCells();
  EXPECT_EQ(ssBoth, g->GetScrollBarsEx()) << "the scroll bars come back";
  Integer w = 0, h = 0;
  for (Integer c = 0; c < 3; ++c) w += g->GetColWidths(c) + g->GetGridLineWidth();
  for (Integer r = 0; r < 3; ++r) h += g->GetRowHeights(r) + g->GetGridLineWidth();
  EXPECT_EQ(w, g->GetClientWidth());
  EXPECT_EQ(h, g->GetClientHeight());
}

}  // namespace
