// The base painting pipeline: grid lines, merged blocks, hover, active-row
// and selection colours, painted into a memory bitmap.
#include "common/TestUtil.h"
#include "grid/model/GridFilter.h"
#include "grid_paint_util.h"

using namespace GridPaintTest;

namespace {

TEST(PaintPipeline, GridLinesLieInsideTheCellAndTheContentShrinksByTheLineWidth) {
  for (int w : {1, 2, 3}) {
    TPlainGrid f;
    f.Grid->SetGridLineWidth(w);
    const TDib& d = f.Paint();
    const TRect c = f.Cell(2, 2);
    const int mx = (c.Left + c.Right) / 2, my = (c.Top + c.Bottom) / 2;
    // Counts line pixels along one column and one row through the middle of the cell. As the count
    // covers the whole cell, a line drawn at the top or left edge as well would make it larger
    // than w.
    int bottom = 0, right = 0;
    for (int y = c.Top; y < c.Bottom; ++y) bottom += d.At(mx, y) == TPlainGrid::kLine;
    for (int x = c.Left; x < c.Right; ++x) right += d.At(x, my) == TPlainGrid::kLine;
    EXPECT_EQ(bottom, w) << "width " << w;
    EXPECT_EQ(right, w) << "width " << w;
    EXPECT_EQ(d.At(mx, c.Bottom - 1), TPlainGrid::kLine) << w;
    EXPECT_EQ(d.At(c.Right - 1, my), TPlainGrid::kLine) << w;
    // The first pixel past the line is background again: with a width of 3 the line takes Bottom -
    // 1 to Bottom - 3, and Bottom - 4 is white.
    EXPECT_EQ(d.At(mx, c.Bottom - 1 - w), clWhite) << w;
    // The content gets the cell inside the lines on every side.
    EXPECT_EQ(f.Grid->LastRect[std::make_pair(2, 2)], TRect(c.Left + w, c.Top + w, c.Right - w, c.Bottom - w)) << w;
  }
}

TEST(PaintPipeline, FixedCellsHaveOnePixelLinesAndLoseOneRightAndTwoBottom) {
  TPlainGrid f;
  // The wide line is there to show that fixed cells ignore it: their line is one pixel, and the
  // next pixel already has the fixed colour.
  f.Grid->SetGridLineWidth(3);
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 0);
  const int mx = (c.Left + c.Right) / 2, my = (c.Top + c.Bottom) / 2;
  EXPECT_EQ(d.At(mx, c.Bottom - 1), TPlainGrid::kFixedLine);
  EXPECT_EQ(d.At(mx, c.Bottom - 2), TPlainGrid::kFixed);
  EXPECT_EQ(d.At(c.Right - 1, my), TPlainGrid::kFixedLine);
  EXPECT_EQ(d.At(c.Right - 2, my), TPlainGrid::kFixed);
  // Fixed content starts right at the left and top edge, unlike normal content, which is moved in
  // on all four sides.
  EXPECT_EQ(f.Grid->LastRect[std::make_pair(2, 0)], TRect(c.Left, c.Top, c.Right - 1, c.Bottom - 2));
}

TEST(PaintPipeline, AMergedBlockIsPaintedOncePerPassAsOneRectangle) {
  TPlainGrid f;
  // The block starts at (1, 1) and spans three columns and two rows, so it covers columns 1 to 3
  // of rows 1 and 2.
  f.Grid->MergeCells(1, 1, 3, 2);
  f.Grid->GetCellProperties(1, 1)->FBrushColor = 0x00FFFF;
  for (int pass = 0; pass < 2; ++pass) {
    // The counts add up over paints, so they are cleared to get the number for this pass alone.
    // The second pass shows that the block is painted again and not just the first time.
    f.Grid->Painted.clear();
    const TDib& d = f.Paint();
    EXPECT_EQ(f.Grid->Painted[std::make_pair(1, 1)], 1);
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 2; ++r)
        if (c != 1 || r != 1) {
          // Looked up with count, because the index operator would add an entry for a cell that
          // was not painted.
          EXPECT_EQ(f.Grid->Painted.count({c, r}), 0u) << c << "," << r;
        }
    // One background over the whole block, without inner grid lines.
    const TRect b = TRect(f.PlainCell(1, 1).Left, f.PlainCell(1, 1).Top, f.PlainCell(3, 2).Right, f.PlainCell(3, 2).Bottom);
    // A cell inside the block answers with the rectangle of the whole block, while PlainCell still
    // gives the place of the single cell.
    EXPECT_EQ(f.Grid->CellRect(2, 2), b);
    // These two points lie where the inner lines would be, on the right edge of (1, 1) and the
    // bottom edge of (2, 1).
    EXPECT_EQ(d.At(f.PlainCell(1, 1).Right - 1, f.PlainCell(1, 1).Top + 5), TColor(0x00FFFF));
    EXPECT_EQ(d.At(f.PlainCell(2, 1).Left + 5, f.PlainCell(2, 1).Bottom - 1), TColor(0x00FFFF));
    EXPECT_EQ(d.At(b.Right - 1, b.Top + 5), TPlainGrid::kLine);
  }
}

TEST(PaintPipeline, ABlockWhoseBaseIsScrolledAwayStillPaintsBelowTheFixedRow) {
  TPlainGrid f;
  f.Grid->SetRowCount(40);
  // The block covers rows 2 to 5 of column 1. With row 4 on top its base row is out of view, and
  // only rows 4 and 5 can show it.
  f.Grid->MergeCells(1, 2, 1, 4);
  f.Grid->GetCellProperties(1, 2)->FBrushColor = 0x00FFFF;
  f.Grid->SetTopRow(4);
  const TDib& d = f.Paint();
  EXPECT_EQ(f.Grid->Painted[std::make_pair(1, 2)], 1);
  const TRect head = f.Cell(1, 0), first = f.PlainCell(1, 4);
  // The rectangle of the block reaches up behind the fixed row, so its background must not spill
  // over the heading.
  EXPECT_EQ(d.At(head.Left + 5, head.Top + 5), TPlainGrid::kFixed);
  EXPECT_EQ(d.At(first.Left + 5, first.Top + 1), TColor(0x00FFFF));
  EXPECT_LT(f.Grid->GetCellRect(1, 2).Top, 0 + f.Grid->FixedRowsHeight());
  EXPECT_LT(f.Grid->GetCellRect(1, 1).Top, 0);  // a row above the top row lies above the client area
}

TEST(PaintPipeline, TheHoverRowColoursItsCellsByTheRulesOfHoverRowCells) {
  // Selected and Fixed tell whether the hover colour is expected on the current cell and on the
  // fixed column for this set of cells.
  struct Case {
    THoverRowCells Cells;
    bool Selected, Fixed;
  };
  const Case cases[] = {{{hcNormal, hcSelected}, true, false},
                        {{hcNormal}, false, false},
                        {{hcNormal, hcFixed}, false, true}};
  for (const Case& c : cases) {
    TPlainGrid f;
    // The current cell (2, 3) lies in the hover row, so one paint shows a normal, a selected and a
    // fixed cell of that row side by side. Row 4 is the control that must stay white.
    f.Grid->SetRow(3);
    f.Grid->SetCol(2);
    f.Grid->SetHoverRow(true);
    f.Grid->SetHoverRowColor(0x00FFFF);
    f.Grid->SetHoverRowCells(c.Cells);
    f.Grid->SetHoverRowIdx(3);
    const TDib& d = f.Paint();
    auto colourAt = [&](int col, int row) { return d.At(f.Cell(col, row).Left + 3, f.Cell(col, row).Top + 3); };
    EXPECT_EQ(colourAt(3, 3), TColor(0x00FFFF));
    EXPECT_EQ(colourAt(3, 4), clWhite);
    EXPECT_EQ(colourAt(2, 3), c.Selected ? TColor(0x00FFFF) : TPlainGrid::kSelection);
    EXPECT_EQ(colourAt(0, 3), c.Fixed ? TColor(0x00FFFF) : TPlainGrid::kFixed);
  }
}

TEST(PaintPipeline, TheActiveRowColoursTheCurrentRowButNotTheCurrentCell) {
  TPlainGrid f;
  f.Grid->SetRow(3);
  f.Grid->SetCol(2);
  f.Grid->SetActiveRowShow(true);
  f.Grid->SetActiveRowColor(0x80FF80);
  const TDib& d = f.Paint();
  auto colourAt = [&](int col, int row) { return d.At(f.Cell(col, row).Left + 3, f.Cell(col, row).Top + 3); };
  EXPECT_EQ(colourAt(1, 3), TColor(0x80FF80));
  EXPECT_EQ(colourAt(4, 3), TColor(0x80FF80));
  // The current cell keeps the selection colour and the fixed column its own; the active-row
  // colour goes to the other cells of the row.
  EXPECT_EQ(colourAt(2, 3), TPlainGrid::kSelection);
  EXPECT_EQ(colourAt(0, 3), TPlainGrid::kFixed);
  EXPECT_EQ(colourAt(1, 4), clWhite);
}

TEST(PaintPipeline, ASelectionStylePaintsOneBandOverTheSelectedColumns) {
  const TColor border = 0xCEA27D;  // ssWin7
  for (int right : {1, 3}) {
    TPlainGrid f;
    // goRangeSelect permits a selection of several columns, and goDrawFocusSelected has the
    // focused cell drawn as selected too, so that the band has no gap.
    f.Grid->SetOptions(f.Grid->GetOptions() + TGridOptions{goDrawFocusSelected, goRangeSelect});
    f.Grid->SetSelectionStyle(ssWin7);
    f.Grid->SetSelection(TGridRect{1, 2, right, 2});
    const TDib& d = f.Paint();
    for (int c = 1; c <= right; ++c) {
      const TRect r = f.Cell(c, 2);
      const int my = (r.Top + r.Bottom) / 2;
      // For columns 1 to 3 the left border may appear in column 1 only and the right border in
      // column 3 only; column 2 has neither. With a single column both belong to the same cell.
      EXPECT_EQ(d.At(r.Left, my) == border, c == 1) << "left edge of column " << c;
      // One pixel further in than the edge, because the grid line takes Right - 1.
      EXPECT_EQ(d.At(r.Right - 2, my) == border, c == right) << "right edge of column " << c;
    }
  }
}

TEST(PaintPipeline, TheHiddenLastRowShowsOnlyTheGridColour) {
  TPlainGrid f;
  f.Grid->SetCells(1, 9, L"hidden");
  f.Grid->SetHideLastRow(true);
  const TDib& d = f.Paint();
  // Not even grid lines are allowed here, and the text written above would leave ink if the row
  // were painted.
  EXPECT_EQ(d.CountOther(f.Cell(1, 9), clWhite), 0);
  EXPECT_EQ(f.Grid->Painted.count({1, 9}), 0u);
}

TEST(PaintPipeline, PaintCellExtPaintsASelectedCellInTheActiveRowColoursWithoutContent) {
  TPlainGrid f;
  f.Grid->SetCells(2, 2, L"text");
  f.Grid->SetActiveRowColor(0x80FF80);
  TDib d(200, 80);
  // Black shows each pixel that the call fails to paint.
  d.Fill(clBlack);
  TCanvas cv;
  cv.SetHandle(d.DC);
  f.Grid->PaintCellExt(&cv, 2, 2, TRect(100, 40, 160, 60), TGridDrawState{gdSelected});
  cv.SetHandle(nullptr);
  // The checked area ends two pixels short of the given rectangle on the right and at the bottom.
  EXPECT_EQ(d.CountOther(TRect(100, 40, 158, 58), TColor(0x80FF80)), 0);
  EXPECT_EQ(f.Grid->Painted.count({2, 2}), 0u);
}

// The canvas keeps fonts, pens and brushes selected through a change (the
// header cells go to their look's pens and fonts and back for every cell):
// painting over and over holds no more GDI objects, in any look, and a grid
// that goes frees what its paints made.
TEST(PaintPipeline, PaintingOverAndOverHoldsNoMoreGdiObjects) {
  // One whole life of a grid: it is built, painted and destroyed on return. Bold headings, the
  // filter row and the URLs in row 3 make each paint switch between several fonts and colours.
  auto life = [](TGridLook look, int paints) {
    TGridOnForm f;
    f.Grid->SetLook(look);
    f.Grid->SetFixedCols(1);
    f.Grid->GetFixedFont()->SetStyle(TFontStyles{fsBold});
    f.Grid->GetFilterEdit()->SetEnabled(true);
    f.Grid->GetFilterEdit()->SetRow(1);
    f.Grid->SetURLShow(true);
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 5; ++c) f.Grid->SetCells(c, r, r == 3 ? L"http://x.example" : L"Cell " + IntToStr(c + r));
    f.Grid->SetCells(2, 1, L"abc");
    // The first paints may create objects that are kept for later ones, so the count starts only
    // after three of them.
    for (int i = 0; i < 3; ++i) f.Paint();
    const int before = TestUtil::LiveGdiObjects();
    for (int i = 0; i < paints; ++i) f.Paint();
    EXPECT_EQ(TestUtil::LiveGdiObjects(), before) << "look " << int(look);
  };
  for (TGridLook look : {glStandard, glSoft, glClassic, glWYN, glXP, glVista}) {
    // The short life lets anything shared between grids come into being before the count is taken.
    // The second life paints 23 times instead of 5, so an object left behind by each paint, or by
    // the grid itself, would raise the number.
    life(look, 2);
    const int gone = TestUtil::LiveGdiObjects();
    life(look, 20);
    EXPECT_EQ(TestUtil::LiveGdiObjects(), gone) << "look " << int(look);
  }
}

}  // namespace
