// Look presets: the colours each look gives and paints, and their names.
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_paint_util.h"

using namespace GridPaintTest;

namespace {

// The fixed cell (2, 0): its colour near the top and near the bottom.
struct TFixedShade {
  TColor Top, Bottom;
};

// Paints the grid and reads two pixels of one column. The offsets, two from the top and four from
// the bottom, stay clear of the lines at the edges, so on a gradient they come close to its end
// colours without reaching them.
TFixedShade FixedShade(TGridOnForm& f) {
  const TDib& d = f.Paint();
  const TRect r = f.Cell(2, 0);
  const int x = (r.Left + r.Right) / 2 + 20;  // beside the text
  return {d.At(x, r.Top + 2), d.At(x, r.Bottom - 4)};
}

TEST(LookPresets, EachLookGivesItsColours) {
  // A system colour is only an index until ColorToRGB looks it up. Painted pixels are compared
  // with the looked-up value, while the property getters below are compared with the symbolic
  // constants that the looks store.
  const TColor btnFace = ColorToRGB(clBtnFace);
  struct Case {
    TGridLook Look;
    TColor Top, Bottom;  // the fixed cell near its top and bottom (approximately for gradients)
    TColor Selection, SelectionText;
    TGridSelectionStyle Style;
  };
  const Case cases[] = {
      {glStandard, btnFace, btnFace, clHighlight, clHighlightText, ssDefault},
      {glSoft, btnFace, btnFace, clHighlight, clHighlightText, ssDefault},
      {glClassic, btnFace, btnFace, clHighlight, clHighlightText, ssDefault},
      {glWYN, 0xFFFFFF, 0xC0C0C0, 0xEACAB6, clBlack, ssDefault},
      {glXP, 0xFFFFFF, btnFace, 0xEACAB6, clBlack, ssDefault},
      {glListView, btnFace, btnFace, clHighlight, clHighlightText, ssDefault},
  };
  // Compares the three colour bytes one by one and allows a difference of 12 in each: 0xC0C0C0 and
  // 0xC8C8C8 are close, as each byte differs by 8. Both arguments must be real RGB values, not
  // system colour indexes.
  auto Close = [](TColor a, TColor b) {
    for (int s = 0; s < 24; s += 8)
      if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 12) return false;
    return true;
  };
  for (const Case& c : cases) {
    TGridOnForm f;
    // Setting the look a grid already has does nothing, so going through glCustom makes sure that
    // the preset is applied even when it is the one the grid starts with.
    f.Grid->SetLook(glCustom);
    f.Grid->SetLook(c.Look);
    // The line and border colours are the same in all six looks, which is why they are not in the
    // table.
    EXPECT_EQ(f.Grid->GetGridLineColor(), TColor(0xC0C0C0)) << c.Look;
    EXPECT_EQ(f.Grid->GetGridFixedLineColor(), TColor(0x808080)) << c.Look;
    EXPECT_EQ(f.Grid->GetSelectionColor(), c.Selection) << c.Look;
    EXPECT_EQ(f.Grid->GetSelectionTextColor(), c.SelectionText) << c.Look;
    EXPECT_EQ(f.Grid->GetSelectionStyle(), c.Style) << c.Look;
    EXPECT_EQ(f.Grid->GetBorderColor(), TColor(0xB99D7F)) << c.Look;
    const TFixedShade s = FixedShade(f);
    EXPECT_TRUE(Close(s.Top, c.Top)) << c.Look << std::hex << " top " << s.Top;
    EXPECT_TRUE(Close(s.Bottom, c.Bottom)) << c.Look << std::hex << " bottom " << s.Bottom;
  }
}

// The six looks above leave the selection style at ssDefault; each of these three brings a style
// of its own.
TEST(LookPresets, TheNewestLooksChooseTheirSelectionStyle) {
  const std::pair<TGridLook, TGridSelectionStyle> cases[] = {
      {glVista, ssVista}, {glWin7, ssWin7}, {glOffice2007, ssOffice2007}};
  for (auto [look, style] : cases) {
    TGridOnForm f;
    f.Grid->SetLook(look);
    EXPECT_EQ(f.Grid->GetSelectionStyle(), style);
    EXPECT_EQ(f.Grid->GetLook(), look);
  }
}

TEST(LookPresets, WYNAndXPDifferOnlyInTheEndOfTheFixedGradient) {
  TGridOnForm wyn, xp;
  wyn.Grid->SetLook(glWYN);
  xp.Grid->SetLook(glCustom);
  xp.Grid->SetLook(glXP);
  EXPECT_EQ(wyn.Grid->GetControlLook()->GetFixedGradientTo(), TColor(0xC0C0C0));
  // The look stores the system colour itself, so the getter gives back the constant and not its
  // RGB value.
  EXPECT_EQ(xp.Grid->GetControlLook()->GetFixedGradientTo(), TColor(clBtnFace));
  EXPECT_EQ(wyn.Grid->GetControlLook()->GetFixedGradientFrom(), xp.Grid->GetControlLook()->GetFixedGradientFrom());
  EXPECT_EQ(wyn.Grid->GetControlLook()->GetFixedGradientHoverFrom(), TColor(0xCFD0D1));
  EXPECT_EQ(wyn.Grid->GetSearchFooter()->GetColor(), TColor(clWhite));
}

TEST(LookPresets, SettingTheSameLookOrCustomChangesNothingButTheScrollType) {
  TGridOnForm f;
  f.Grid->SetLook(glWYN);
  // Both colours differ from what glWYN sets, 0xEACAB6 for the selection and 0xB99D7F for the
  // border, so applying the preset again would show at once.
  f.Grid->SetSelectionColor(0x123456);
  f.Grid->SetBorderColor(0x654321);
  f.Grid->SetScrollType(ssFlat);
  f.Grid->SetLook(glWYN);  // the same: nothing at all
  EXPECT_EQ(f.Grid->GetScrollType(), ssFlat);
  f.Grid->SetLook(glCustom);  // colours stay, the scroll type resets
  EXPECT_EQ(f.Grid->GetSelectionColor(), TColor(0x123456));
  EXPECT_EQ(f.Grid->GetBorderColor(), TColor(0x654321));
  EXPECT_EQ(f.Grid->GetScrollType(), ssNormal);
  // Still the gradient end of glWYN: glCustom takes over the colours it finds.
  EXPECT_EQ(f.Grid->GetControlLook()->GetFixedGradientTo(), TColor(0xC0C0C0));
}

TEST(LookPresets, WhileLoadingALookKeepsTheLoadedColours) {
  TGridOnForm f;
  f.Grid->SetLook(glCustom);
  f.Grid->SetSelectionStyle(ssWin7);
  f.Grid->SetSelectionColor(0x123456);
  // The state is kept and put back, as csLoading is set by hand here to act as a form being read
  // from its stream.
  TComponentState st = f.Grid->GetComponentState();
  f.Grid->SetComponentState(st + TComponentState{csLoading});
  f.Grid->SetLook(glXP);
  f.Grid->SetComponentState(st);
  // The selection style follows the new look even while loading, from ssWin7 to ssDefault. The
  // colour does not: outside loading, glXP would have made it 0xEACAB6.
  EXPECT_EQ(f.Grid->GetSelectionStyle(), ssDefault);
  EXPECT_EQ(f.Grid->GetSelectionColor(), TColor(0x123456));
}

// Each look has two names, one equal to its identifier and one for display. glCustom has neither,
// and both functions return an empty string for it.
TEST(LookPresets, NamesOfTheLooks) {
  const std::tuple<TGridLook, const wchar_t*, const wchar_t*> names[] = {
      {glStandard, L"glStandard", L"Standard"}, {glSoft, L"glSoft", L"Soft"},
      {glClassic, L"glClassic", L"Classic"},    {glWYN, L"glWYN", L"WYN"},
      {glXP, L"glXP", L"Windows XP"},           {glListView, L"glListView", L"ListView"},
      {glVista, L"glVista", L"Windows Vista"},  {glWin7, L"glWin7", L"Windows 7"},
      {glOffice2007, L"glOffice2007", L"Office2007"}, {glCustom, L"", L""}};
  for (auto [look, id, friendly] : names) {
    EXPECT_EQ(TZorOdudazEviv::GetLookAsString(look), id);
    EXPECT_EQ(TZorOdudazEviv::GetLookAsFriendlyString(look), friendly);
  }
}

}  // namespace
