// The cell painter's decorations: fixed-cell looks and their hover and
// pressed states, the active-cell header, the sorted column's header, the
// modified-row bar, the row indicator, custom borders, always-visible
// editor buttons, zoom, the focus rectangle and rich text.
#include <memory>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_paint_util.h"

using namespace GridPaintTest;

namespace {

// The colour where a fixed cell's gradient starts (below its white top
// edge), right of its text.
TColor Inside(TGridOnForm& f, const TDib& d, int c, int r) {
  const TRect cell = f.Cell(c, r);
  return d.At(cell.Right - 6, cell.Top + 1);
}

// Each channel within a few steps: the first band of a gradient is
// already one step on.
bool Close(TColor a, TColor b) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 6) return false;
  return true;
}

TEST(CellPainter, FixedCellsOfTheGradientLooksShowHoverAndPressedColours) {
  TGridOnForm f;
  f.Grid->SetLook(glWYN);
  f.Grid->HoverFixedCells = hfAll;
  EXPECT_TRUE(Close(Inside(f, f.Paint(), 2, 0), 0xFFFFFF));  // the look's gradient starts white
  f.Grid->FHoverFixedX = 2;
  f.Grid->FHoverFixedY = 0;
  EXPECT_TRUE(Close(Inside(f, f.Paint(), 2, 0), 0xCFD0D1));
  f.Grid->FMouseDown = true;
  EXPECT_TRUE(Close(Inside(f, f.Paint(), 2, 0), 0x868788));
  f.Grid->FMouseDown = false;
  f.Grid->HoverFixedCells = hfFixedColumns;  // a fixed row is not admitted then
  EXPECT_TRUE(Close(Inside(f, f.Paint(), 2, 0), 0xFFFFFF));
}

TEST(CellPainter, TheActiveCellHeaderAndTheSortedColumnsHeaderTakeTheirColours) {
  TGridOnForm f;
  f.Grid->SetLook(glXP);
  f.Grid->SetCol(3);
  f.Grid->SetRow(4);
  f.Grid->SetActiveCellShow(true);
  f.Grid->SetActiveCellColor(0x00C0FF);
  f.Grid->SetActiveCellColorTo(clNone);
  TSortSettings* ss = f.Grid->GetSortSettings();
  ss->Column = 2;
  ss->SetHeaderColor(0xFF8000);
  const TDib& d = f.Paint();
  EXPECT_EQ(Inside(f, d, 3, 0), TColor(0x00C0FF));  // header of the current column
  EXPECT_EQ(Inside(f, d, 0, 4), TColor(0x00C0FF));  // header of the current row
  EXPECT_EQ(Inside(f, d, 2, 0), TColor(0xFF8000));
  EXPECT_TRUE(Close(Inside(f, d, 1, 0), 0xFFFFFF));
}

TEST(CellPainter, AModifiedRowShowsABarAndTheCurrentRowItsIndicator) {
  TPlainGrid f;
  f.Grid->GetShowModified()->Enabled = true;
  f.Grid->GetShowModified()->SetColor(clPurple);
  f.Grid->SetRowModified(3, true);
  auto arrow = TwoColours(8, 8, clWhite, TRect(2, 2, 6, 6), clPurple);
  f.Grid->GetRowIndicator()->Assign(arrow.get());
  f.Grid->SetRow(5);
  const TDib& d = f.Paint();
  const TRect modified = f.Cell(0, 3), current = f.Cell(0, 5), other = f.Cell(0, 6);
  EXPECT_EQ(d.At(modified.Right - 4, modified.Top + 5), clPurple);
  EXPECT_EQ(d.At(modified.Right - 8, modified.Top + 5), TPlainGrid::kFixed);
  EXPECT_GT(d.Count(current, clPurple), 10);
  EXPECT_EQ(d.Count(other, clPurple), 0);
}

TEST(CellPainter, CustomBordersAreDrawnWithTheirPens) {
  TPlainGrid f;
  f.Grid->SetColWidths(2, 100);
  f.Grid->SetRowHeights(2, 40);
  f.Grid->OnGetCellBorder = [](TObject*, Integer ARow, Integer ACol, TPen* Pen, TCellBorders& Borders) {
    if (ACol == 2 && ARow == 2) {
      Borders = TCellBorders{cbLeft, cbBottom};
      Pen->SetColor(clPurple);
    }
  };
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 2);
  const TRect left(c.Left - 1, c.Top + 5, c.Left + 3, c.Bottom - 5), bottom(c.Left + 5, c.Bottom - 4, c.Right - 5, c.Bottom + 1);
  const TRect right(c.Right - 4, c.Top + 5, c.Right + 1, c.Bottom - 5);
  EXPECT_GT(d.Count(left, clPurple), c.Height() - 12);
  EXPECT_GT(d.Count(bottom, clPurple), c.Width() - 12);
  EXPECT_EQ(d.Count(right, clPurple), 0);
  EXPECT_EQ(d.Count(f.Cell(3, 3), clPurple), 0);
}

TEST(CellPainter, AlwaysVisibleDropDownButtonsTakeRoomFromTheText) {
  TPlainGrid f;
  f.Grid->SetColWidths(2, 120);
  f.Grid->SetCells(2, 2, L"WWWWWWWWWWWWWWWWWWWWWWWW");
  f.Grid->GetCellProperties(2, 2)->FWordWrap = false;
  f.Grid->GetControlLook()->SetDropDownAlwaysVisible(true);
  const TDib& plain = f.Paint();
  const TRect c = f.Cell(2, 2);
  const TRect inner(c.Left, c.Top, c.Right - 1, c.Bottom - 1);
  const int textRight = plain.Ink(inner, clWhite).Right;
  f.Grid->OnGetEditorType = [](TObject*, Integer, Integer ARow, TEditorType& e) {
    if (ARow == 2) e = edComboList;
  };
  const TDib& withButton = f.Paint();
  const TRect button(c.Right - 20, c.Top, c.Right - 1, c.Bottom - 1);
  EXPECT_GT(withButton.CountOther(button, clWhite), 40);
  // The text now stops before the button.
  int lastInk = 0;
  for (int x = c.Left; x < c.Right - 22; ++x)
    for (int y = c.Top + 2; y < c.Bottom - 2; ++y)
      if (withButton.At(x, y) == clBlack) lastInk = std::max(lastInk, x);
  EXPECT_LT(lastInk, c.Right - 18);
  EXPECT_GT(textRight, c.Right - 18);
}

TEST(CellPainter, ZoomNeverMakesAFontOfSizeZero) {
  TPlainGrid f;
  f.Grid->SetCells(2, 2, L"W");
  f.Grid->GetFont()->SetSize(8);
  f.Grid->FZoomFactor = -8;
  EXPECT_NO_THROW(f.Paint());
  f.Grid->FZoomFactor = 4;
  const TRect big = f.Paint().Ink(TRect(f.Cell(2, 2).Left, f.Cell(2, 2).Top, f.Cell(2, 2).Right - 1,
                                        f.Cell(2, 2).Bottom - 1), clWhite);
  f.Grid->FZoomFactor = 0;
  const TRect normal = f.Paint().Ink(TRect(f.Cell(2, 2).Left, f.Cell(2, 2).Top, f.Cell(2, 2).Right - 1,
                                           f.Cell(2, 2).Bottom - 1), clWhite);
  EXPECT_GT(big.Height(), normal.Height());
}

TEST(CellPainter, TheFocusRectangleNeedsTheFocusAndANormalCurrentCell) {
  TPlainGrid f;
  f.Grid->SetShowSelection(false);
  f.Grid->SetCol(2);
  f.Grid->SetRow(2);
  const TRect c = f.Cell(2, 2);
  const TRect inner(c.Left, c.Top, c.Right - 1, c.Bottom - 1);
  EXPECT_EQ(f.Paint().Ink(inner, clWhite), TRect());
  f.Form->Show();
  f.Grid->SetFocus();
  ASSERT_TRUE(f.Grid->Focused());
  EXPECT_GT(f.Paint().CountOther(inner, clWhite), 2 * (inner.Width() + inner.Height()) / 2 - 8);
  f.Grid->HideFocusRect = true;
  EXPECT_EQ(f.Paint().Ink(inner, clWhite), TRect());
}

// Shown through the rich edit where it renders into a device context; where
// it does not (some platform versions), the words still show, unformatted.
TEST(CellPainter, RichTextCellsShowTheirText) {
  TPlainGrid f;
  f.Grid->SetColWidths(2, 120);
  f.Grid->SetRowHeights(2, 40);
  f.Grid->SetCells(2, 2, L"{\\rtf1\\ansi{\\colortbl;\\red128\\green0\\blue128;}\\fs20\\cf1 Purple text}");
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 2);
  EXPECT_GT(d.Ink(TRect(c.Left, c.Top, c.Right - 1, c.Bottom - 1), clWhite).Width(), 30);
  EXPECT_GT(f.Grid->GetCellTextSize(2, 2, false, false).X, 30);  // measured by its words, not its markup
  EXPECT_LT(f.Grid->GetCellTextSize(2, 2, false, false).X, f.Grid->GetCanvas()->TextWidth(f.Grid->GetCells(2, 2)));
}

}  // namespace
