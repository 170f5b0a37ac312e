// Check boxes, radio buttons and sort indicators in every style and state.
#include <memory>
#include <vector>

#include "grid/model/GridLists.h"
#include "grid/model/GridSettings.h"
#include "grid_paint_util.h"

using namespace GridPaintTest;

namespace {

using TImage = std::vector<uint32_t>;

// Paints with the grid's own canvas on a small bitmap and returns its pixels.
struct TGlyphs : TGridOnForm {
  // Holds the latest drawing only. Draw returns a copy of the pixels, so tests can compare copies
  // with each other, but must read Small right after the drawing they mean.
  TDib Small{64, 64};
  TImage Draw(const std::function<void(TCanvas*)>& paint) {
    Small.Fill(clWhite);
    auto* cc = dynamic_cast<TControlCanvas*>(Grid->GetCanvas());
    // Sends the grid's canvas to the bitmap for the length of the callback, so that DrawCheck,
    // which is given no canvas, paints there too.
    cc->PaintWith(Small.DC, [&] { paint(Grid->GetCanvas()); });
    // GDI may batch its calls, so they must be finished before the pixels are read directly from
    // memory.
    GdiFlush();
    return TImage(Small.Bits, Small.Bits + Small.W * Small.H);
  }
  TImage Check(ZevIror::TControlStyle style, bool state, bool enabled, bool grayed = false, bool tri = false,
               TCheckBoxState cb = cbUnchecked) {
    return Draw([&](TCanvas*) { Grid->DrawCheck(TRect(4, 4, 24, 24), state, enabled, grayed, style, tri, cb); });
  }
  bool Blank(const TImage& i) {
    for (uint32_t p : i)
      if ((p & 0xFFFFFF) != 0xFFFFFF) return false;
    return true;
  }
};

TEST(Glyphs, CheckBoxesShowEachStateInEveryStyle) {
  TGlyphs f;
  for (ZevIror::TControlStyle style : {csClassic, csFlat, csWinXP, csWYN, csBorland, csTheme}) {
    const TImage checked = f.Check(style, true, true), unchecked = f.Check(style, false, true);
    EXPECT_FALSE(f.Blank(checked)) << style;
    EXPECT_FALSE(f.Blank(unchecked)) << style;
    EXPECT_NE(checked, unchecked) << style;
    EXPECT_NE(f.Check(style, true, false), checked) << "inactive " << style;
    // A disabled box drawn as always active looks active.
    f.Grid->GetControlLook()->CheckAlwaysActive = true;
    EXPECT_EQ(f.Check(style, true, false), checked) << style;
    // One grid serves every style in the loop, so the option must go back before the next
    // comparison.
    f.Grid->GetControlLook()->CheckAlwaysActive = false;
    // A tri-state box takes its look from its state.
    EXPECT_EQ(f.Check(style, false, true, false, true, cbChecked), checked) << style;
    // The state argument says true but the box state is cbUnchecked, and the box still looks
    // unchecked.
    EXPECT_EQ(f.Check(style, true, true, false, true, cbUnchecked), unchecked) << style;
  }
  for (ZevIror::TControlStyle style : {csClassic, csFlat}) {
    const TImage mixed = f.Check(style, false, true, false, true, cbGrayed);
    EXPECT_NE(mixed, f.Check(style, false, true)) << style;
    EXPECT_NE(mixed, f.Check(style, true, true)) << style;
  }
  // Without common controls 6 the themed style is the classic one.
  EXPECT_EQ(f.Check(csTheme, true, true), f.Check(csClassic, true, true));
}

TEST(Glyphs, GlyphCheckBoxesUseTheirBitmapsAndDrawNothingWithoutThem) {
  TGlyphs f;
  EXPECT_TRUE(f.Blank(f.Check(csGlyph, true, true)));
  // The bitmap's own bottom-left colour is its transparent one.
  auto glyph = TwoColours(12, 12, clWhite, TRect(1, 1, 11, 11), clPurple);
  f.Grid->GetControlLook()->GetCheckedGlyph()->Assign(glyph.get());
  const TImage i = f.Check(csGlyph, true, true);
  // Row 10, column 10 of the 64-pixel-wide bitmap. It falls in the purple square whether the glyph
  // sits in the box's corner (purple from 5 to 14) or is centred in it (9 to 18).
  EXPECT_EQ(i[size_t(10 * 64 + 10)] & 0xFFFFFF, TDib::Pack(clPurple));
}

TEST(Glyphs, RadioGroupsCheckTheIndexedOptionOrTheOneEqualToTheCellText) {
  TGlyphs f;
  std::unique_ptr<TStringList> sl(new TStringList());
  for (const wchar_t* o : {L"a", L"b", L"c"}) sl->Add(o);
  f.Grid->SetCells(2, 2, L"b");
  for (ZevIror::TControlStyle style : {csClassic, csFlat, csWinXP, csWYN, csBorland}) {
    // An idx of -1 names no option, so the one equal to the text of cell (2, 2) is checked. With
    // "b" that is index 1, hence the same picture as radio(1).
    auto radio = [&](Integer idx, bool dir = false) {
      return f.Draw([&](TCanvas* cv) {
        f.Grid->DrawRadio(cv, TRect(0, 0, 64, 64), 3, idx, dir, false, sl.get(), false, 2, 2, style, 1.0, false);
      });
    };
    const TImage byText = radio(-1), second = radio(1), first = radio(0);
    EXPECT_EQ(byText, second) << style;
    EXPECT_NE(first, second) << style;
    f.Grid->SetCells(2, 2, L"none");
    EXPECT_NE(radio(-1), second) << style;
    f.Grid->SetCells(2, 2, L"b");
    EXPECT_NE(radio(1, true), second) << "horizontal " << style;
  }
}

TEST(Glyphs, APrintedVerticalRadioGroupStepsUpwardsInDeviceUnits) {
  TGlyphs f;
  std::unique_ptr<TStringList> sl(new TStringList());
  for (const wchar_t* o : {L"a", L"b", L"c"}) sl->Add(o);
  auto ink = [&](bool print) {
    f.Draw([&](TCanvas* cv) {
      // A top edge of 30 leaves room above the options: on screen they start there and go down,
      // while in print y shrinks with each option and ink appears above 30.
      f.Grid->DrawRadio(cv, TRect(0, 30, 64, 64), 3, 0, false, false, sl.get(), false, 2, 2, csClassic, 1.0, print);
    });
    return f.Small.Ink(TRect(0, 0, 64, 64), clWhite);
  };
  EXPECT_GE(ink(false).Top, 30);
  EXPECT_LT(ink(true).Top, 30);  // on paper the y axis points up: the options run down the page
}

TEST(Glyphs, SortIndicatorsShowDirectionPositionAndGlyphs) {
  TGlyphs f;
  TSortSettings* ss = f.Grid->GetSortSettings();
  auto indicator = [&](Integer col) {
    return f.Draw([&](TCanvas* cv) { f.Grid->DrawSortIndicator(cv, col, 30, 30); });
  };
  ss->Direction = sdAscending;
  const TImage up = indicator(1);
  ss->Direction = sdDescending;
  const TImage down = indicator(1);
  EXPECT_FALSE(f.Blank(up));
  EXPECT_NE(up, down);

  ss->IndexShow = true;
  f.Grid->GetSortIndexes()->AddIndex(3, true);
  // Column 3 now comes first and column 1 second, with opposite direction flags; column 2 is not
  // in the list.
  f.Grid->GetSortIndexes()->AddIndex(1, false);
  EXPECT_TRUE(f.Blank(indicator(2)));  // not sorted: nothing
  const TImage first = indicator(3), second = indicator(1);
  EXPECT_NE(first, second);  // the position shows, and the direction
  // Small still holds column 1, which was drawn last, so this counts the index colour in the
  // second indicator.
  EXPECT_GT(f.Small.Count(TRect(0, 0, 64, 64), ss->IndexColor), 20);

  ss->IndexShow = false;
  auto glyph = TwoColours(8, 8, clLime, TRect(1, 1, 7, 7), clPurple);
  ss->GetUpGlyph()->Assign(glyph.get());
  ss->GetDownGlyph()->Assign(glyph.get());
  indicator(1);
  // Pixel (29, 29) is inside the purple part: an 8-pixel glyph placed at 26 has purple from 27 to
  // 32.
  EXPECT_EQ(f.Small.At(30 - 4 + 3, 30 - 4 + 3), clPurple);  // the glyph's top-left at (x - 4, y - 4)
}

}  // namespace
