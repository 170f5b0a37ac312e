// Cell graphics: every kind draws inside its own cell; values that do not
// convert and empty ranges paint without raising; rating stars, expand
// buttons and comment marks where they belong.
#include <functional>
#include <memory>
#include <vector>

#include "grid/model/GridLists.h"
#include "grid/model/GridNodes.h"
#include "grid/model/GridSettings.h"
#include "grid_paint_util.h"
#include "render/ZezOdorDraw.h"
#include "vcl/ComObj.h"
#include "vcl/ImgList.h"

using namespace GridPaintTest;

namespace {

// Packs a colour into a pointer-sized value so that it fits the TObject* fields of a graphic,
// which some kinds read as colours. The result points at no object and must never be dereferenced
// or deleted.
TObject* Slot(TColor c) { return reinterpret_cast<TObject*>(intptr_t(c)); }

// The block keeps a white margin of two pixels: for size 16 it covers 2 to 14 in both directions,
// so 12 x 12 pixels carry the colour. The caller owns the bitmap.
std::unique_ptr<TBitmap> Square(int size, TColor c) { return TwoColours(size, size, clWhite, TRect(2, 2, size - 2, size - 2), c); }

// An interfaced cell graphic that fills what it is given.
class TFiller : public TInterfaced<ICellGraphicInterface> {
 public:
  // Fills 16 x 16 pixels, the size that GetWidth and GetHeight report, set four pixels in from the
  // corner of R. The canvas keeps the purple brush afterwards.
  void STDMETHODCALLTYPE Draw(TCanvas* Canvas, const TRect& R, Integer, Integer, bool, TZorOdudazEviv*) override {
    Canvas->GetBrush()->SetColor(clPurple);
    Canvas->FillRect(TRect(R.Left + 4, R.Top + 4, R.Left + 20, R.Top + 20));
  }
  Integer STDMETHODCALLTYPE GetWidth() override { return 16; }
  Integer STDMETHODCALLTYPE GetHeight() override { return 16; }
  bool STDMETHODCALLTYPE IsFullCell() override { return false; }
};

// A grid whose cell (2, 2) is 200 x 40 and holds the graphic under test.
struct TGraphicGrid : TPlainGrid {
  TGraphicGrid() : TPlainGrid(460, 300) {
    // With the selection hidden, its colour cannot mix with the pixels that the tests count in the
    // cell.
    Grid->SetShowSelection(false);
    Grid->SetColWidths(2, 200);
    Grid->SetRowHeights(2, 40);
    Images.reset(new TImageList(nullptr));
    Images->SetSize(16, 16);
    // The temporary bitmap dies at the end of this statement; the list keeps its own copy of the
    // pixels.
    Images->Add(Square(16, clPurple).get(), nullptr);
    Grid->GridImages = Images.get();
  }
  // Puts a graphic of the given kind into cell (2, 2) and hands it back so that the caller can
  // fill the fields this kind reads. What a field means depends on the kind, so the setups below
  // use the same few fields for quite different values.
  TCellGraphic* Graphic(TCellType kind) {
    TCellGraphic* cg = Grid->CreateCellGraphic(2, 2);
    cg->FCellType = kind;
    return cg;
  }
  // Pixels changed inside and outside cell (2, 2) by what Setup adds.
  std::pair<int, int> Changes(const std::function<void(TGraphicGrid&)>& Setup) {
    const TDib& before = Paint();
    // Paint returns a reference to a bitmap that the second Paint may draw into again, so the old
    // pixels have to be copied before Setup runs.
    std::vector<uint32_t> old(before.Bits, before.Bits + before.W * before.H);
    Setup(*this);
    const TDib& after = Paint();
    // Taken after Setup, so the bounds are those of the cell as it was last painted.
    const TRect c = Cell(2, 2);
    int inside = 0, outside = 0;
    // Both paints must have the same size, as one index serves both pixel arrays. The right and
    // bottom edges of the cell are exclusive, and the conditional picks which of the two counters
    // goes up.
    for (int y = 0; y < after.H; ++y)
      for (int x = 0; x < after.W; ++x)
        if (old[size_t(y * after.W + x)] != after.Bits[y * after.W + x])
          ++(x >= c.Left && x < c.Right && y >= c.Top && y < c.Bottom ? inside : outside);
    return {inside, outside};
  }
  std::unique_ptr<TImageList> Images;
};

// One row of a test table: Setup runs on a fresh grid between two paints, and Name tells the rows
// apart when a check fails.
struct Kind {
  const char* Name;
  std::function<void(TGraphicGrid&)> Setup;
};

TEST(CellGraphics, EveryKindDrawsInsideItsCell) {
  // These objects are static so that the lambdas in the table can use them without a capture, and
  // so that they outlive each grid that holds a pointer to them.
  static std::unique_ptr<TBitmap> bitmap = Square(16, clPurple), glyph = Square(12, clPurple);
  static std::unique_ptr<TStringList> options(new TStringList());
  // The static list survives a repeated run of the test in the same process; without clearing it
  // the options would pile up, three more each time.
  options->Clear();
  for (const wchar_t* o : {L"one", L"two", L"three"}) options->Add(o);
  static TFiller* filler = nullptr;
  if (!filler) {
    filler = new TFiller();
    // This reference is held for good, so the grid letting go of its own cannot delete the object
    // while the static pointer still names it.
    filler->AddRef();
  }
  const Kind kinds[] = {
      {"bitmap", [](TGraphicGrid& f) { f.Graphic(ctBitmap)->FCellBitmap = bitmap.get(); }},
      {"image list", [](TGraphicGrid& f) { f.Graphic(ctImageList)->FCellIndex = 0; }},
      {"data image", [](TGraphicGrid& f) { f.Grid->SetCells(2, 2, L"0"); f.Graphic(ctDataImage); }},
      {"check box", [](TGraphicGrid& f) { f.Graphic(ctCheckBox)->FCellBoolean = true; }},
      {"data check box", [](TGraphicGrid& f) { f.Grid->SetCells(2, 2, L"Y"); f.Graphic(ctDataCheckBox); }},
      {"tri-state", [](TGraphicGrid& f) { f.Graphic(ctTriStateCheckBox)->FCellCheckBoxState = cbGrayed; }},
      {"radio", [](TGraphicGrid& f) {
         TCellGraphic* cg = f.Graphic(ctRadio);
         // The field takes any TObject; for this kind it is the string list with the options, not
         // a bitmap.
         cg->FCellBitmap = options.get();
         cg->FCellIndex = 1;
         cg->FCellBoolean = true;
       }},
      {"radio button", [](TGraphicGrid& f) { f.Graphic(ctRadioButton)->FCellBoolean = true; }},
      {"rotated", [](TGraphicGrid& f) { f.Grid->SetCells(2, 2, L"Up"); f.Graphic(ctRotated)->FCellAngle = 90; }},
      {"images", [](TGraphicGrid& f) {
         // The graphic owns its index list and frees it with the cell.
         auto* indexes = new TIntList();
         // Both entries name image 0, the only one the constructor puts into the image list; the
         // same index may occur twice.
         indexes->Add(0);
         indexes->Add(0);
         TCellGraphic* cg = f.Graphic(ctImages);
         cg->FCellBitmap = indexes;
         cg->FCellBoolean = true;
       }},
      {"picture", [](TGraphicGrid& f) { f.Graphic(ctPicture)->FCellBitmap = bitmap.get(); }},
      {"progress", [](TGraphicGrid& f) {
         // The cell text is the value, 40, and FCellErrLen is the upper end of its range. The two
         // colours travel as pointer values through Slot.
         f.Grid->SetCells(2, 2, L"40");
         TCellGraphic* cg = f.Graphic(ctProgress);
         cg->FCellBitmap = Slot(clPurple);
         cg->FCellIcon = Slot(clWhite);
         cg->FCellErrLen = 100;
       }},
      {"progress pie", [](TGraphicGrid& f) {
         TCellGraphic* cg = f.Graphic(ctProgressPie);
         cg->FCellBitmap = Slot(clPurple);
         // No cell text is set here: this kind gets its value, 60, from the graphic.
         cg->FCellAngle = 60;
       }},
      {"range indicator", [](TGraphicGrid& f) {
         // A negative value, so the part of the drawing below zero is what gets exercised.
         f.Grid->SetCells(2, 2, L"-4");
         TCellGraphic* cg = f.Graphic(ctRangeIndicator);
         cg->FCellIndex = 10;
         cg->FCellBitmap = Slot(clRed);
         cg->FCellIcon = Slot(clGreen);
       }},
      {"gauge", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"70");
         f.Graphic(ctXPProgress)->FCellErrLen = 100;
       }},
      {"button", [](TGraphicGrid& f) {
         TCellGraphic* cg = f.Graphic(ctButton);
         cg->FCellText = L"Go";
         // Two numbers share the field: 40 in the low 16 bits and 20 in the high 16 bits, together
         // 0x00140028.
         cg->FCellIndex = 40 | (20 << 16);
       }},
      {"bitmap button", [](TGraphicGrid& f) {
         TCellGraphic* cg = f.Graphic(ctBitButton);
         cg->FCellBitmap = glyph.get();
         cg->FCellIndex = 40 | (20 << 16);
       }},
      {"expand", [](TGraphicGrid& f) { f.Graphic(ctExpand)->FCellVar = false; }},
      {"interface", [](TGraphicGrid& f) { f.Graphic(ctInterface)->FCellBitmap = filler; }},
      {"shape", [](TGraphicGrid& f) {
         TCellGraphic* cg = f.Graphic(ctShape);
         // The fields are reused once more: FCellAngle selects the shape, FCellIndex holds a
         // colour as a plain number and FCellBitmap a second colour as a pointer value.
         cg->FCellAngle = csCircle;
         cg->FCellIndex = clPurple;
         cg->FCellBitmap = Slot(clBlack);
       }},
      {"rating", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"3");
         TCellGraphic* cg = f.Graphic(ctRating);
         // FCellAngle is the number of stars, so the text 3 asks for three of five.
         cg->FCellAngle = 5;
         cg->FCellIndex = clPurple;
         cg->FCellBitmap = Slot(clSilver);
       }},
  };
  // A new grid for each kind keeps the leftovers of one graphic out of the counts of the next.
  // Text that a setup writes into the cell counts as a change inside too, while a single changed
  // pixel outside the cell fails the check.
  for (const Kind& k : kinds) {
    TGraphicGrid f;
    const auto [inside, outside] = f.Changes(k.Setup);
    EXPECT_GT(inside, 10) << k.Name;
    EXPECT_EQ(outside, 0) << k.Name;
  }
}

// The setups run through Changes as above, but the pixel counts are dropped: what matters is that
// neither paint lets an exception out.
TEST(CellGraphics, ValuesThatDoNotConvertAndEmptyRangesPaintWithoutRaising) {
  const Kind cases[] = {
      {"progress of a text", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"abc");
         TCellGraphic* cg = f.Graphic(ctProgress);
         cg->FCellErrLen = 100;
       }},
      {"progress over an empty range", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"5");
         TCellGraphic* cg = f.Graphic(ctProgress);
         // The range runs from 3 to 3, so the share of the value 5 would be (5 - 3) / (3 - 3), a
         // division by zero unless the empty range is handled first.
         cg->FCellErrFrom = cg->FCellErrLen = 3;
       }},
      {"gauge over an empty range", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"5");
         TCellGraphic* cg = f.Graphic(ctXPProgress);
         cg->FCellErrFrom = cg->FCellErrLen = 0;
       }},
      {"gauge of a text", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"n/a");
         f.Graphic(ctXPProgress)->FCellErrLen = 100;
       }},
      {"range of zero", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"x");
         // Two cases in one: the text is no number and the range is zero.
         f.Graphic(ctRangeIndicator)->FCellIndex = 0;
       }},
      {"rating of a text", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"good");
         f.Graphic(ctRating)->FCellAngle = 5;
       }},
      {"data image of a text", [](TGraphicGrid& f) {
         f.Grid->SetCells(2, 2, L"first");
         f.Graphic(ctDataImage);
       }},
      {"image index beyond the list", [](TGraphicGrid& f) { f.Graphic(ctImageList)->FCellIndex = 99; }},
      {"automatic colours of a text", [](TGraphicGrid& f) {
         f.Grid->GetAutoColor()->GetNegativeNumber()->SetTextColor(clRed);
         // Made of digits and dots only, this text resembles a number but does not convert to one.
         f.Grid->SetCells(2, 2, L"1.2.3");
       }},
  };
  for (const Kind& k : cases) {
    TGraphicGrid f;
    EXPECT_NO_THROW(f.Changes(k.Setup)) << k.Name;
  }
}

// Measures the rating by area: the share of filled star pixels among all star pixels stands for
// the share of stars that are lit.
TEST(CellGraphics, RatingStarsShowTheValueRoundedDownToAHalf) {
  TGraphicGrid f;
  f.Grid->SetCells(2, 2, L"2.7");
  TCellGraphic* cg = f.Graphic(ctRating);
  cg->FCellAngle = 5;
  cg->FCellIndex = clPurple;
  cg->FCellBitmap = Slot(clSilver);
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 2);
  const double on = d.Count(c, clPurple), off = d.Count(c, clSilver);
  // 2.7 goes down to 2.5, and 2.5 / 5 is 0.5. Rounding to whole stars would give 0.4 or 0.6, both
  // outside the tolerance of 0.08.
  EXPECT_NEAR(on / (on + off), 0.5, 0.08);  // two and a half of five stars
  // Five stars of 18 pixels and a margin of four end 94 pixels from the left edge. An empty
  // rectangle means that nothing but white follows, so the number itself is not written beside the
  // stars.
  EXPECT_EQ(d.Ink(TRect(c.Left + 5 * 18 + 4, c.Top, c.Right - 1, c.Bottom - 1), clWhite), TRect());  // no text
}

TEST(CellGraphics, AnExpandButtonSitsInTheTopRightCorner) {
  TGraphicGrid f;
  // Changes leaves the graphic in the grid, so the next Paint shows the same button again and its
  // place can be measured.
  const auto [inside, outside] = f.Changes([](TGraphicGrid& g) { g.Graphic(ctExpand)->FCellVar = false; });
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 2);
  // All but the rightmost 18 pixels of the cell must be blank. The last pixel row and column are
  // left out because the grid lines lie there.
  EXPECT_EQ(d.Ink(TRect(c.Left, c.Top, c.Right - 18, c.Bottom - 1), clWhite), TRect());
  const TRect button = d.Ink(TRect(c.Right - 18, c.Top, c.Right - 1, c.Bottom - 1), clWhite);
  EXPECT_LE(button.Width(), 14);
  EXPECT_LE(button.Height(), 15);
}

TEST(CellGraphics, ACommentMarksTheTopRightCorner) {
  TGraphicGrid f;
  // The kind draws nothing of its own, so the ink found in the cell is the comment mark alone.
  TCellGraphic* cg = f.Graphic(ctEmpty);
  cg->FCellComment = L"note";
  cg->FCommentColor = clPurple;
  const TDib& d = f.Paint();
  const TRect c = f.Cell(2, 2);
  const TRect mark = d.Ink(TRect(c.Left, c.Top, c.Right - 1, c.Bottom - 1), clWhite);
  EXPECT_GT(d.Count(mark, clPurple), 8);
  // The mark has to lie within the last 12 pixels of the width and the first 10 of the height.
  EXPECT_GT(mark.Left, c.Right - 12);
  EXPECT_LT(mark.Bottom, c.Top + 10);
}

TEST(CellGraphics, ACollapsedFlatNodeShowsAPlusAndAnExpandedOneAMinus) {
  TGraphicGrid f;
  f.Grid->FNumNodes = 1;
  f.Grid->GetCellProperties(0, 2)->FNodeLevel = 1;
  f.Grid->GetCellNode()->SetNodeType(cnFlat);
  f.Grid->GetCellNode()->Color = clWhite;
  f.Grid->GetCellNode()->NodeColor = clPurple;
  TCellGraphic* cg = f.Grid->CreateCellGraphic(0, 2);
  cg->FCellType = ctNode;
  const TRect c = f.Cell(0, 2);
  cg->FCellBoolean = true;
  // True stands for the collapsed node, which shows the plus. Column 0 is fixed, so ink is
  // whatever differs from the fixed colour rather than from white.
  const TRect plus = f.Paint().Ink(TRect(c.Left, c.Top, c.Right - 1, c.Bottom - 1), TPlainGrid::kFixed);
  // Counted before the next Paint, which draws over these pixels.
  const int plusInk = f.Dib.Count(plus, clPurple);
  cg->FCellBoolean = false;
  // The minus is counted inside the rectangle of the plus, so the pixels that both signs share
  // cancel out in the difference.
  const int minusInk = f.Paint().Count(plus, clPurple);
  EXPECT_EQ(plusInk - minusInk, 4);  // the vertical stroke of the plus
  EXPECT_GE(plus.Width(), 9);
}

}  // namespace
