// The grid surface: the area no cell covers, the flat looks' border, the
// XOR sizing lines and the Metro look from colour tones.
#include <memory>
#include <vector>

#include "common/TestUtil.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_paint_util.h"

using namespace GridPaintTest;

namespace {

// A few cells in a large window: free room right of and below them.
struct TSurface : TPlainGrid {
  // With three columns and four rows, (2, 3) is the last cell; the tests measure the free area
  // from its right and bottom edges.
  TSurface() {
    Grid->SetColCount(3);
    Grid->SetRowCount(4);
  }
  // An empty inner rectangle and the same colour twice give a bitmap of one plain colour. The
  // caller owns it.
  std::unique_ptr<TBitmap> Wallpaper(TColor c) { return TwoColours(600, 400, c, TRect(), c); }
};

TEST(GridSurface, AWallpaperFillsOnlyTheAreaNoCellCovers) {
  TSurface f;
  auto paper = f.Wallpaper(clPurple);
  TBackGround* bg = f.Grid->GetBackGround();
  bg->GetBitmap()->Assign(paper.get());
  bg->SetDisplay(bdFixed);
  bg->SetBackGroundCells(bcFixed);
  const TDib& d = f.Paint();
  const TRect last = f.Cell(2, 3);
  EXPECT_EQ(d.At(last.Right + 20, 10), clPurple);   // right of the columns
  EXPECT_EQ(d.At(10, last.Bottom + 20), clPurple);  // below the rows
  // With bcFixed the normal cells cover the wallpaper with their own background.
  EXPECT_EQ(d.At(f.Cell(1, 2).Left + 5, f.Cell(1, 2).Top + 5), clWhite);
  EXPECT_EQ(d.At(f.Cell(0, 2).Left + 5, f.Cell(0, 2).Top + 5), clPurple);  // fixed cells show it too
}

TEST(GridSurface, TiledWallpaperCoversTheCellsItIsFor) {
  TSurface f;
  // The left half of the tile is lime and the right half purple, so finding both colours in a cell
  // shows that the pattern is there and not just one flat fill.
  auto tile = TwoColours(16, 16, clPurple, TRect(0, 0, 8, 16), clLime);
  TBackGround* bg = f.Grid->GetBackGround();
  bg->GetBitmap()->Assign(tile.get());
  bg->SetDisplay(bdTile);
  const TRect normal = f.Cell(1, 1), fixed = f.Cell(0, 1), last = f.Cell(2, 3);
  for (TBackGroundCells cells : {bcNormal, bcFixed, bcAll}) {
    bg->SetBackGroundCells(cells);
    const TDib& d = f.Paint();
    const bool onNormal = d.Count(normal, clPurple) > 20 && d.Count(normal, clLime) > 20;
    const bool onFixed = d.Count(fixed, clPurple) > 20;
    // bcNormal reaches the normal cells only, bcFixed the fixed ones only and bcAll both.
    EXPECT_EQ(onNormal, cells != bcFixed) << cells;
    EXPECT_EQ(onFixed, cells != bcNormal) << cells;
    // A tiled wallpaper treats the free area like the normal cells, so bcFixed leaves it out. The
    // bdFixed wallpaper in the test above fills that area with the same setting.
    EXPECT_EQ(d.Count(TRect(last.Right + 1, 0, d.W, d.H), clPurple) > 100, cells != bcFixed) << cells;
  }
}

TEST(GridSurface, AGridWhoseCellsFillTheWindowPaintsNoWallpaper) {
  TSurface f;
  f.Grid->SetColCount(20);
  f.Grid->SetRowCount(40);
  auto paper = f.Wallpaper(clPurple);
  f.Grid->GetBackGround()->GetBitmap()->Assign(paper.get());
  f.Grid->GetBackGround()->SetDisplay(bdFixed);
  f.Grid->GetBackGround()->SetBackGroundCells(bcFixed);
  const TDib& d = f.Paint();
  // Starts at the first normal cell and runs to the end of the bitmap. The fixed cells are left
  // out because bcFixed lets them show the wallpaper.
  const TRect normal(f.Cell(1, 1).Left, f.Cell(1, 1).Top, d.W, d.H);
  EXPECT_EQ(d.Count(normal, clPurple), 0);
}

TEST(GridSurface, AGradientBackgroundNeedsItsEndColour) {
  TSurface f;
  TBackGround* bg = f.Grid->GetBackGround();
  bg->SetDisplay(bdGradientVert);
  bg->SetColor(0x000000);
  bg->SetColorTo(0x0000FF);
  const TRect last = f.Cell(2, 3);
  const TDib& d = f.Paint();
  // The lowest byte of a TColor is red, so the gradient from 0x000000 to 0x0000FF is followed in
  // that byte alone. Both pixels are read before the next Paint.
  const TColor top = d.At(last.Right + 20, 2), bottom = d.At(last.Right + 20, d.H - 2);
  EXPECT_LT(top & 0xFF, 30);
  EXPECT_GT(bottom & 0xFF, 220);
  bg->SetColorTo(clNone);
  const TDib& plain = f.Paint();
  EXPECT_EQ(plain.At(last.Right + 20, d.H - 2), clWhite);  // left to the platform grid's fill
}

TEST(GridSurface, ASizingLineDrawnTwiceIsGoneAndReachesTheLastRow) {
  TSurface f;
  f.Grid->SetRowCount(3);
  f.Grid->SetRowHeights(2, 500);  // taller than the window
  const TDib& d = f.Paint();
  // A copy of the picture, because the sizing lines are drawn straight into the same bitmap.
  std::vector<uint32_t> before(d.Bits, d.Bits + d.W * d.H);
  auto* cc = dynamic_cast<TControlCanvas*>(f.Grid->GetCanvas());
  // PaintWith points the canvas of the grid at the bitmap for the length of the call, so the line
  // lands on the painted picture and not on the window.
  cc->PaintWith(f.Dib.DC, [&] { f.Grid->DrawSizingLine(100); });
  // GDI may hold drawing calls back in a batch; they must be carried out before the pixels are
  // read directly from memory.
  GdiFlush();
  int changed = 0;
  for (int y = 0; y < d.H; ++y) changed += d.Bits[y * d.W + 100] != before[size_t(y * d.W + 100)];
  // Only some of the pixels in column 100 change, since the line is dotted; a third of the height
  // is enough to tell it from a short stroke.
  EXPECT_GT(changed, d.H / 3);  // a dotted line the whole height
  int lastChanged = 0;
  for (int y = 0; y < d.H; ++y)
    if (d.Bits[y * d.W + 100] != before[size_t(y * d.W + 100)]) lastChanged = y;
  // Row 2 is taller than the window, so the line has to go on to the bottom edge, give or take the
  // gap between two dots.
  EXPECT_GT(lastChanged, d.H - 6);
  cc->PaintWith(f.Dib.DC, [&] { f.Grid->DrawSizingLine(100); });
  GdiFlush();
  // Drawing with XOR a second time flips the same pixels back, so the picture must match the copy
  // exactly.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), d.Bits));
  // Here only the end result is checked: two equal lines cancel each other.
  cc->PaintWith(f.Dib.DC, [&] {
    f.Grid->DrawSizingLineR(50);
    f.Grid->DrawSizingLineR(50);
  });
  GdiFlush();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), d.Bits));
}

TEST(GridSurface, ColourTonesGiveTheFlatMetroLook) {
  TSurface f;
  TColorTones t;
  // In each group the checks below follow the first value, which becomes the surface colour; for
  // the selection they also follow the third, which becomes its text colour.
  t.Background = {0xFFFFFF, 0xEEEEEE, 0x111111};
  t.Foreground = {0xF0E0D0, 0x0, 0x222222};
  t.Selected = {0x00CC00, 0x0, 0xFFFFFF};
  f.Grid->SetColorTones(t);
  EXPECT_EQ(f.Grid->GetLook(), glClassic);
  EXPECT_TRUE(f.Grid->GetFlat());
  EXPECT_EQ(f.Grid->GetScrollType(), ssMetro);
  EXPECT_EQ(f.Grid->GetFixedColor(), TColor(0xF0E0D0));
  EXPECT_EQ(f.Grid->GetColor(), TColor(0xFFFFFF));
  EXPECT_EQ(f.Grid->GetSelectionColor(), TColor(0x00CC00));
  EXPECT_EQ(f.Grid->GetSelectionTextColor(), TColor(0xFFFFFF));
  // This grey is in none of the tones: the line colour is fixed by the Metro look.
  EXPECT_EQ(f.Grid->GetGridLineColor(), TColor(0xE6E6E6));
  EXPECT_EQ(f.Grid->GetBorderStyle(), bsNone);
  EXPECT_EQ(f.Grid->GetControlLook()->GetControlStyle(), csGlyph);
  EXPECT_FALSE(f.Grid->GetControlLook()->GetCheckedGlyph()->Empty());
  EXPECT_FALSE(f.Grid->GetControlLook()->GetRadioOnGlyph()->Empty());
  EXPECT_TRUE(f.Grid->GetControlLook()->GetFlatButton());
  EXPECT_EQ(f.Grid->GetCellNode()->GetNodeType(), cnFlat);
  // The grid paints in those colours.
  const TDib& d = f.Paint();
  EXPECT_EQ(d.At(f.Cell(1, 2).Left + 5, f.Cell(1, 2).Top + 5), TColor(0xFFFFFF));
  // The last pixel row of the cell is its grid line.
  EXPECT_EQ(d.At(f.Cell(1, 2).Left + 5, f.Cell(1, 2).Bottom - 1), TColor(0xE6E6E6));
  EXPECT_EQ(d.At(f.Cell(1, 0).Left + 5, f.Cell(1, 0).Top + 5), TColor(0xF0E0D0));
}

TEST(GridSurface, TheSoftAndNewerLooksRedrawTheWindowBorderInTheirColour) {
  TSurface f;
  f.Grid->SetBorderStyle(bsSingle);
  f.Grid->SetLook(glSoft);
  // Set after the look, because a preset brings its own border colour and would replace this one.
  f.Grid->SetBorderColor(0x0000C0);
  f.Form->Show();
  TestUtil::PumpMessages();
  auto borderPixel = [&] {
    // The border lies outside the client area, so the DC of the whole window is needed. Its origin
    // is the corner of the window, which puts the point (1, 10) in the left border.
    HDC dc = GetWindowDC(f.Grid->GetHandle());
    const COLORREF c = GetPixel(dc, 1, 10);
    ReleaseDC(f.Grid->GetHandle(), dc);
    return c;
  };
  // A first parameter of 1 asks for the whole frame to be redrawn, and SendMessageW returns only
  // when that is done, so the pixel can be read right after it.
  SendMessageW(f.Grid->GetHandle(), WM_NCPAINT, 1, 0);
  EXPECT_EQ(borderPixel(), COLORREF(0x0000C0));
  // Looks without their own border keep the platform's.
  f.Grid->SetLook(glStandard);
  f.Grid->SetBorderColor(0x00C000);
  SendMessageW(f.Grid->GetHandle(), WM_NCPAINT, 1, 0);
  EXPECT_NE(borderPixel(), COLORREF(0x00C000));
}

}  // namespace
