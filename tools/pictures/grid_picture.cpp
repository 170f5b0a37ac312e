// Paints one library grid with a look preset, merged cells, mini-HTML cells,
// check boxes, a progress bar and a few other cell graphics into a bitmap
// and saves it as a PNG picture for the documentation.
//   tool_grid_picture.exe [file.png]
#include <cstdio>
#include <memory>

#include "grid/model/CellGraphic.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/Forms.h"
#include "render/ZezOdorDraw.h"
#include "vcl/PngImage.h"

namespace {

// The column widths set in Fill add up to 616, which leaves 4 of the 620 pixels; a wider column
// has to be matched here.
constexpr int kWidth = 620, kHeight = 262;

// Attaches a graphic of the given kind to a cell and hands it back for the caller to complete. The
// general fields such as FCellAngle, FCellIndex and FCellBitmap carry different things for
// different kinds, so they are set next to each call.
TCellGraphic* Graphic(TZorOdudazEviv* g, int c, int r, TCellType kind) {
  TCellGraphic* cg = g->CreateCellGraphic(c, r);
  cg->FCellType = kind;
  cg->FCellCreated = true;
  return cg;
}

// Stores a colour as the value of a pointer, for fields typed as objects that carry colours here.
// The result points to nothing and must not be dereferenced or deleted. Going through intptr_t
// widens the colour to pointer size first.
TObject* Slot(TColor c) { return reinterpret_cast<TObject*>(intptr_t(c)); }

// Row 0 takes the headings and rows 1 to 9 the samples, so the arrays are read at r - 1; row 10
// gets no text.
void Fill(TZorOdudazEviv* g) {
  g->SetColCount(6);
  g->SetRowCount(11);
  g->SetDefaultRowHeight(22);
  const int widths[] = {90, 130, 100, 110, 90, 96};
  for (int c = 0; c < 6; ++c) g->SetColWidths(c, widths[c]);
  const wchar_t* heads[] = {L"Item", L"Description", L"Progress", L"Rating", L"Done", L"Trend"};
  for (int c = 0; c < 6; ++c) g->SetCells(c, 0, heads[c]);
  const wchar_t* items[] = {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo", L"Foxtrot", L"Golf", L"Hotel", L"India"};
  for (int r = 1; r <= 9; ++r) g->SetCells(0, r, items[r - 1]);

  g->SetCells(1, 1, L"<b>Bold</b> and <i>italic</i>");
  g->SetCells(1, 2, L"<font color=\"clRed\">red</font> <u>underlined</u>");
  g->SetCells(1, 3, L"H<sub>2</sub>O and x<sup>2</sup>");
  g->SetCells(1, 4, L"A merged block of two columns and two rows");
  // The block covers columns 1 and 2 in rows 4 and 5, which is why the progress loop below leaves
  // those two rows out.
  g->MergeCells(1, 4, 2, 2);
  g->SetCells(1, 6, L"<a href=\"http://example.com\">a link</a>");
  g->SetCells(1, 7, L"Plain text");
  g->SetCells(1, 8, L"<hi>Highlighted</hi> text");
  g->SetCells(1, 9, L"Totals");
  g->MergeCells(0, 9, 2, 1);
  // Replaces "India" from the loop above, as this cell is now the first of the merged pair.
  g->SetCells(0, 9, L"<b>Totals</b>");

  // One entry for each of rows 1 to 9. The zeros at positions 3 and 4 only keep the index in step
  // for the skipped rows 4 and 5, while the last zero is a real value.
  const int percent[] = {80, 45, 100, 0, 0, 65, 20, 90, 0};
  for (int r = 1; r <= 9; ++r) {
    if (r == 4 || r == 5) continue;
    g->SetCells(2, r, std::to_wstring(percent[r - 1]));
    TCellGraphic* cg = Graphic(g, 2, r, ctProgress);
    cg->FCellBitmap = Slot(0x00C08040);
    cg->FCellIcon = Slot(clWhite);
    cg->FCellBoolean = true;  // the given text colours
    // For this kind, FCellIndex and FCellAngle hold text colours, not an index and an angle.
    cg->FCellIndex = clWhite;
    cg->FCellAngle = clBlack;
    cg->FCellErrFrom = 0;
    cg->FCellErrLen = 100;
    cg->FCellText = L"%d%%";
  }
  TCellGraphic* pie = Graphic(g, 3, 4, ctProgressPie);
  pie->FCellBitmap = Slot(0x0000A000);
  // The share is given twice, as a number here and as the cell text below; change both together.
  pie->FCellAngle = 60;
  g->SetCells(3, 4, L"60%");
  pie->FCellHAlign = haCenter;
  pie->FCellVAlign = vaCenter;

  const wchar_t* ratings[] = {L"4", L"2.5", L"5", L"", L"3", L"1.5", L"4.5", L"2", L"3.5"};
  for (int r = 1; r <= 9; ++r) {
    // Row 4 of this column already holds the pie.
    if (r == 4) continue;
    g->SetCells(3, r, ratings[r - 1]);
    TCellGraphic* cg = Graphic(g, 3, r, ctRating);
    cg->FCellAngle = 5;
    cg->FCellIndex = 0x0000C0FF;
    cg->FCellBitmap = Slot(0x00D0D0D0);
    cg->FCellVAlign = vaCenter;
  }

  for (int r = 1; r <= 9; ++r) {
    TCellGraphic* cg = Graphic(g, 4, r, ctCheckBox);
    // Rows 3, 6 and 9 are unchecked; the text below is taken from the same flag, so box and word
    // agree.
    cg->FCellBoolean = r % 3 != 0;
    cg->FCellHAlign = haBeforeText;
    cg->FCellVAlign = vaCenter;
    g->SetCells(4, r, cg->FCellBoolean ? L"yes" : L"no");
  }

  const TCellShape shapes[] = {csArrowUp, csArrowDown, csCircle, csArrowUp, csDiamond,
                               csArrowDown, csTriangleRight, csArrowUp, csSquare};
  const TColor colors[] = {0x0000A000, 0x000000D0, 0x0000C0FF, 0x0000A000, 0x00C08040,
                           0x000000D0, 0x00808080, 0x0000A000, 0x00A000A0};
  for (int r = 1; r <= 9; ++r) {
    TCellGraphic* cg = Graphic(g, 5, r, ctShape);
    cg->FCellAngle = shapes[r - 1];
    cg->FCellIndex = colors[r - 1];
    cg->FCellBitmap = Slot(colors[r - 1]);
    cg->FCellHAlign = haLeft;
    cg->FCellVAlign = vaCenter;
    g->SetCells(5, r, r % 2 ? L"rising" : L"falling");
    cg->FCellHAlign = haBeforeText;
  }
  // Comes after SetDefaultRowHeight, which would reset a single row height in a VCL grid.
  g->SetRowHeights(0, 24);
}

}  // namespace

int main(int argc, char** argv) {
  const UnicodeString file = argc > 1 ? Utf8ToWide(argv[1]) : UnicodeString(L"grid-painting.png");
  TForm* form = new TForm(nullptr);
  form->SetBounds(0, 0, kWidth + 40, kHeight + 60);
  auto* g = new TZorOdudazEviv(form);
  g->SetParent(form);
  g->SetBorderStyle(bsNone);
  g->SetScrollBars(ssNone);
  g->SetBounds(0, 0, kWidth, kHeight);
  g->SetLook(glWYN);
  g->SetOptions(g->GetOptions() + TGridOptions{goEditing});
  g->GetControlLook()->SetControlStyle(csWinXP);
  Fill(g);
  // The form is never shown, so the window handle is asked for explicitly before the grid is
  // painted.
  g->HandleNeeded();
  // Set after Fill, since columns 1 to 2 and rows 7 to 8 must exist to be selected.
  g->SetSelection(TGridRect{1, 7, 2, 8});

  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf24bit);
  bmp->SetSize(kWidth, kHeight);
  // The grid paints straight into the bitmap, so unlike a screen copy the result does not depend
  // on what covers the window.
  g->PaintTo(bmp->GetCanvas()->GetHandle(), 0, 0);
  auto png = std::make_unique<TPngImage>();
  png->Assign(bmp.get());
  png->SaveToFile(file);
  std::printf("saved %ls\n", file.c_str());
  // Frees the grid as well, because the form owns it; g is not valid after this.
  delete form;
  return 0;
}
