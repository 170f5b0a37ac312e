// The cell appearance decision: brush, gradient, font, alignment and state
// of a cell, asked the way the pipeline asks; the selection blend; the
// formatted text of a number cell.
#include <memory>

#include "common/PinnedSettings.h"
#include "grid/model/GridIOSettings.h"
#include "grid/model/GridLists.h"
#include "render/ZezOdorText.h"
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/view/ZevIrorPaint.h"
#include "grid_paint_util.h"

using namespace GridPaintTest;

namespace {

// One answer as plain values, copied out so that it outlives the brush and font. State is what the
// decision leaves, which can differ from the state passed in.
struct TLook {
  TColor Brush, ColorTo, Mirror, MirrorTo;
  TColor FontColor;
  Integer FontHeight;
  UnicodeString FontName;
  TGridDrawState State;
  TAlignment HA;
};

// Asks about column c, row r with a fresh brush and font, so nothing carries over between calls.
// An HA of taLeftJustify can also mean that the decision left the starting alignment alone.
TLook Decide(TZorOdudazEviv* g, Integer c, Integer r, TGridDrawState state = {}, bool print = false) {
  TBrush brush;
  TFont font;
  TLook l{};
  TAlignment ha = taLeftJustify;
  TVAlignment va = vtaTop;
  bool ww = true;
  TCellGradientDirection gd = GradientVertical;
  g->GetVisualProperties(c, r, state, print, true, true, &brush, l.ColorTo, l.Mirror, l.MirrorTo, &font, ha, va, ww,
                         gd);
  l.Brush = brush.GetColor();
  l.FontColor = font.GetColor();
  l.FontHeight = font.GetHeight();
  l.FontName = font.GetName();
  l.State = state;
  l.HA = ha;
  return l;
}

// Turns the selection off so that its colour does not cover the one under test; tests about the
// selection turn it on again.
struct TAppearance : TPlainGrid {
  TAppearance() { Grid->SetShowSelection(false); }
};

TEST(CellAppearance, APlainCellTakesTheGridsColourAndFont) {
  TAppearance f;
  f.Grid->GetFont()->SetColor(0x112233);
  const TLook l = Decide(f.Grid, 2, 3);
  EXPECT_EQ(l.Brush, clWhite);
  EXPECT_EQ(l.ColorTo, clNone);
  EXPECT_EQ(l.Mirror, clNone);
  EXPECT_EQ(l.FontColor, TColor(0x112233));
  EXPECT_FALSE(l.State.Contains(gdFixed));
  EXPECT_TRUE(Decide(f.Grid, 0, 3).State.Contains(gdFixed));
  EXPECT_EQ(Decide(f.Grid, 0, 3).Brush, TPlainGrid::kFixed);
}

TEST(CellAppearance, BandsAlternateOverNormalRowsOnly) {
  TAppearance f;
  TBands* b = f.Grid->GetBands();
  b->SetPrimaryColor(0x00FF00);
  b->SetSecondaryColor(0xFF0000);
  // One primary and two secondary rows make a cycle of three. Counted from the first normal row,
  // rows 1 to 5 give primary, secondary, secondary, primary, secondary.
  b->SetPrimaryLength(1);
  b->SetSecondaryLength(2);
  b->SetActive(true);
  f.Grid->SetFixedFooters(1);
  f.Grid->SetFixedRightCols(1);
  const TColor expected[] = {0x00FF00, 0xFF0000, 0xFF0000, 0x00FF00, 0xFF0000};
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(Decide(f.Grid, 2, r).Brush, expected[r - 1]) << r;
  EXPECT_EQ(Decide(f.Grid, 2, 9).Brush, TPlainGrid::kFixed);  // the footer row
  EXPECT_EQ(Decide(f.Grid, 4, 2).Brush, TPlainGrid::kFixed);  // the fixed right column
}

TEST(CellAppearance, AFixedCellWithItsOwnColourKeepsItWithoutTheFixedState) {
  TAppearance f;
  f.Grid->SetLook(glWYN);
  // Cells (2, 0) and (3, 0) lie in the same fixed row and differ only in this colour, so the
  // second shows what the first loses: the fixed state and the gradient.
  f.Grid->GetCellProperties(2, 0)->FBrushColor = 0x00FFFF;
  const TLook own = Decide(f.Grid, 2, 0);
  EXPECT_EQ(own.Brush, TColor(0x00FFFF));
  EXPECT_FALSE(own.State.Contains(gdFixed));
  EXPECT_EQ(own.ColorTo, clNone);
  const TLook plain = Decide(f.Grid, 3, 0);
  EXPECT_TRUE(plain.State.Contains(gdFixed));
  EXPECT_EQ(plain.Brush, TColor(0xFFFFFF));  // the look's fixed gradient
  EXPECT_EQ(plain.ColorTo, TColor(0xC0C0C0));
}

TEST(CellAppearance, TheMixerBlendsTheSelectionIntoACellsOwnColour) {
  TAppearance f;
  f.Grid->SetShowSelection(true);
  f.Grid->SetSelectionColor(clBlue);
  f.Grid->SetSelectionColorMixer(true);
  // Covers columns 1 and 2 of row 1. Only the first has its own colour, so one selection shows
  // both the blended and the plain case.
  f.Grid->SetSelection(TGridRect{1, 1, 2, 1});
  f.Grid->GetCellProperties(1, 1)->FBrushColor = clRed;
  EXPECT_EQ(Decide(f.Grid, 1, 1).Brush, TColor(0x800080));  // each channel halfway, halves to even
  EXPECT_EQ(Decide(f.Grid, 2, 1).Brush, clBlue);            // the grid's own colour: plain selection
  EXPECT_TRUE(Decide(f.Grid, 2, 1).State.Contains(gdSelected));
  f.Grid->SetSelectionColorMixerFactor(150);
  EXPECT_EQ(f.Grid->GetSelectionColorMixerFactor(), 100);
  f.Grid->SetSelectionColorMixerFactor(-5);
  EXPECT_EQ(f.Grid->GetSelectionColorMixerFactor(), 0);
}

TEST(CellAppearance, BlendColorRules) {
  struct Case {
    TColor A, B;
    // Share of A in percent, with B filling the rest: at 25, black and white give 0.75 * 255 =
    // 191.25 per channel, which is stored as 191, or 0xBF.
    Integer Factor;
    TColor Expected;
  };
  const Case cases[] = {
      {clBtnFace, clRed, 100, clBtnFace},  // 100 and more: the first, unresolved
      {clRed, clBtnFace, 0, clBtnFace},    // 0 and less: the second
      {clNone, clRed, 50, clRed},         {clRed, clNone, 50, clRed},
      {0x000000, 0xFFFFFF, 25, 0xBFBFBF},  // 191.25
      {0x0000FF, 0xFF0000, 50, 0x800080},  // 127.5 rounds to 128
      {0x000001, 0x000002, 50, 0x000002},  // 1.5 rounds to 2
      {0x000002, 0x000003, 50, 0x000002},  // 2.5 rounds to 2
  };
  for (const Case& c : cases) EXPECT_EQ(ZevIror::BlendColor(c.A, c.B, c.Factor), c.Expected) << c.Factor;
  EXPECT_EQ(ZevIror::ColorMixer(clRed, clBlue, false, 50), clRed);
}

TEST(CellAppearance, AutomaticNumberColoursDependOnTheSign) {
  PinnedFormatSettings english(EnglishSettings());
  TAppearance f;
  f.Grid->GetAutoColor()->GetNegativeNumber()->SetTextColor(clRed);
  f.Grid->GetAutoColor()->GetPositiveNumber()->SetBkgColor(0x00FF00);
  const std::pair<const wchar_t*, TColor> texts[] = {{L"-3.5", clRed}, {L"0", clBlack}, {L"12", clBlack},
                                                     {L"abc", clBlack}};
  f.Grid->GetFont()->SetColor(clBlack);
  for (auto [text, color] : texts) {
    f.Grid->SetCells(2, 2, text);
    const TLook l = Decide(f.Grid, 2, 2);
    EXPECT_EQ(l.FontColor, color) << text;
    // Zero counts as positive: "0" and "12" get the green background. "-3.5" changes only its text
    // colour, because no background was set for negative numbers, and "abc" changes nothing.
    EXPECT_EQ(l.Brush, text[0] == L'a' || text[0] == L'-' ? clWhite : TColor(0x00FF00)) << text;
  }
}

TEST(CellAppearance, AutoNumAlignRightAlignsNumbersAndIgnoresTheCellsAlignment) {
  PinnedFormatSettings english(EnglishSettings());
  TAppearance f;
  f.Grid->AutoNumAlign = true;
  // The centred alignment must not show while AutoNumAlign is on: even "abc", which is not a
  // number, comes back left-aligned. Once the option is off, the same cell is centred again.
  f.Grid->GetCellProperties(2, 2)->FAlignment = taCenter;
  const std::pair<const wchar_t*, TAlignment> texts[] = {
      {L"12", taRightJustify}, {L"1.5", taRightJustify}, {L"1e5", taRightJustify}, {L"abc", taLeftJustify}};
  for (auto [text, align] : texts) {
    f.Grid->SetCells(2, 2, text);
    EXPECT_EQ(Decide(f.Grid, 2, 2).HA, align) << text;
  }
  f.Grid->AutoNumAlign = false;
  EXPECT_EQ(Decide(f.Grid, 2, 2).HA, taCenter);
}

TEST(CellAppearance, ACellsOwnFontSizeAndFaceApplyOnScreenWhateverThePrintSettingsSay) {
  TAppearance f;
  TCellProperties* cp = f.Grid->GetCellProperties(2, 2);
  cp->FFontHeight = -20;
  cp->FFontName = L"Courier New";
  f.Grid->GetPrintSettings()->UseDisplayFont = false;
  const TLook screen = Decide(f.Grid, 2, 2);
  EXPECT_EQ(screen.FontHeight, -20);
  EXPECT_EQ(screen.FontName, L"Courier New");
  // Here print is true, so the print settings count: with UseDisplayFont off, the cell's own face
  // is dropped. Which face replaces it is not pinned.
  const TLook paper = Decide(f.Grid, 2, 2, {}, true);
  EXPECT_NE(paper.FontName, L"Courier New");
}

TEST(CellAppearance, DisjunctSelectionsColourTheirRowsAndCells) {
  TAppearance f;
  f.Grid->SetShowSelection(true);
  f.Grid->GetMouseActions()->DisjunctRowSelect = true;
  f.Grid->SetRowSelect(3, true);
  EXPECT_TRUE(Decide(f.Grid, 2, 3).State.Contains(gdSelected));
  // Row 4 is not marked, so the gdSelected passed in is taken out: the marked rows decide, not the
  // caller's state.
  EXPECT_FALSE(Decide(f.Grid, 2, 4, TGridDrawState{gdSelected}).State.Contains(gdSelected));
  // Persistent rows other than the current one are drawn 10 percent darker.
  EXPECT_EQ(Decide(f.Grid, 2, 3).Brush, TColor(ZezOdor::ChangeColorPerc(TPlainGrid::kSelection, -10)));
  f.Grid->GetMouseActions()->DisjunctRowSelect = false;

  f.Grid->GetMouseActions()->DisjunctCellSelect = true;
  // The key packs the row into the high word and the column into the low one: (2 << 16) | 3 is row
  // 2, column 3, asked below as Decide(f.Grid, 3, 2).
  f.Grid->FSelectedCells->Add((2 << 16) | 3);
  EXPECT_EQ(Decide(f.Grid, 3, 2).Brush, TPlainGrid::kSelection);
  f.Grid->SetCol(1);
  f.Grid->SetRow(1);
  const TLook current = Decide(f.Grid, 1, 1, TGridDrawState{gdSelected});
  EXPECT_FALSE(current.State.Contains(gdSelected));
  EXPECT_EQ(current.Brush, clWhite);
}

TEST(CellAppearance, TheFormattedTextOfANumberCell) {
  PinnedFormatSettings english(EnglishSettings());
  TAppearance f;
  f.Grid->SetCells(2, 2, L"1234.567");
  EXPECT_EQ(f.Grid->GetFormattedCell(2, 2), L"1234.567");  // no handler: unchanged
  UnicodeString fmt;
  // The lambda captures fmt by reference, so each assignment below changes what the handler
  // answers without installing it again.
  f.Grid->OnGetFloatFormat = [&](TObject*, Integer, Integer, bool&, UnicodeString& Fmt) { Fmt = fmt; };
  // "%d" rounds instead of cutting off, so 1234.567 gives 1235. A format with two placeholders, or
  // an empty one, leaves the cell text as it is.
  const std::pair<const wchar_t*, const wchar_t*> vcl[] = {
      {L"%.2f", L"1234.57"}, {L"%d items", L"1235 items"}, {L"%s %s", L"1234.567"}, {L"", L"1234.567"}};
  for (auto [code, text] : vcl) {
    fmt = code;
    EXPECT_EQ(f.Grid->GetFormattedCell(2, 2), text) << code;
  }
  f.Grid->SetFormatType(ftExcel);
  fmt = L"#,##0.00";
  EXPECT_EQ(f.Grid->GetFormattedCell(2, 2), L"1,234.57");
  f.Grid->SetCells(2, 2, L"text");
  EXPECT_EQ(f.Grid->GetFormattedCell(2, 2), L"text");
}

}  // namespace
