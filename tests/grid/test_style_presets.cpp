// Style presets: each of the 24 presets gives the grid the colours of its
// table; the older colour schemes; following the Office theme, also when the
// theme notifier reports a change.
#include <algorithm>
#include <memory>

#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid_test_util.h"
#include "vcl/Registry.h"

namespace {

constexpr TColor K = TColor(0x7FFFFFFF);  // not checked: the preset leaves it as it was
// Unlike K, this is an expected value: a field given as N must read back as clNone, so a preset
// that leaves an old colour there fails.
constexpr TColor N = clNone;

// One row of the preset table. The nineteen colours stand in the same order here, in Colours(),
// and in the want and names arrays of the first test; a field added or moved in one has to change
// in all four, or values are compared under the wrong name. Rows are filled by position, so a row
// that is one value short still compiles and leaves its last field 0, which is black.
struct Expected {
  TWYNStyle style;
  int look;  // -1: unchanged
  TColor activeFrom, activeTo, sel, selTo, selText, gridLine, fixedLine;
  TColor gradFrom, gradTo, mirrorFrom, mirrorTo;
  TColor lookFrom, lookTo;     // ControlLook.FixedGradientFrom, To
  TColor sortHeader, border;   // SortSettings.HeaderColor, BorderColor
  TColor hoverFrom, hoverBorder, downFrom, downBorder;  // ControlLook
};

// The colours of the tables, with the application colour 404040.
constexpr TColor kHi = clHighlight, kHiText = clHighlightText, kFace = clBtnFace;
// TColor values are written blue, green, red: 0x94E6FB is red FB, green E6, blue 94. Each row
// carries its own style, and the test makes a new grid for each, so the order of the rows does not
// matter.
const Expected kPresets[] = {
    {tsOffice2003Blue, glXP, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0, 0xC0C0C0, 0x808080, 0xFCE1CB, 0xE0A57D, N, N,
     0xFCE1CB, 0xE0A57D, N, K, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080},
    {tsOffice2003Silver, glXP, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0, 0xC0C0C0, 0x808080, 0xECE2E1, 0xB39698, N, N,
     0xECE2E1, 0xB39698, N, K, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080},
    {tsOffice2003Olive, glXP, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0, 0xC0C0C0, 0x808080, 0xCFF0EA, 0x8CC0B1, N, N,
     0xCFF0EA, 0x8CC0B1, N, K, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080},
    {tsOffice2003Classic, glXP, 0xD8D5D4, 0xD8D5D4, kHi, N, kHiText, 0xC0C0C0, 0x808080, 0xFFFFFF, 0xCCD4D8, N, N, N, N,
     N, K, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080},
    {tsOffice2007Luna, glOffice2007, 0x9DD8F9, 0x5EC1F1, 0x5EC1F1, N, 0, 0xF1EDEB, 0xD1BBA4, 0xFBF9F6, 0xE8DBD2, N, N,
     0xFBF9F6, 0xE8DBD2, N, K, 0xE4E2DF, 0xB79F87, 0xE4C19D, 0xE4C19D},
    // The look change runs Luna first: its hover and pressed colours stay.
    {tsOffice2007Obsidian, glOffice2007, 0x9DD8F9, 0x5EC1F1, 0x5EC1F1, N, 0, 0xE5D7D0, 0x808080, 0xF7F7F7, 0xDEDEDE, N,
     N, 0xF7F7F7, 0xDEDEDE, N, K, 0xE4E2DF, 0xB79F87, 0xE4C19D, 0xE4C19D},
    {tsWindowsXP, glXP, kFace, kFace, kHi, N, kHiText, 0xC0C0C0, 0x808080, kFace, kFace, N, N, N, N, N, K, 0xFFFFFF,
     0xC0C0C0, 0xC0C0C0, 0x808080},
    {tsWhidbey, -1, 0x94E6FB, 0x1595EE, kHi, N, kHiText, 0xC0C0C0, 0x808080, 0xFFFFFF, kFace, N, N, N, N, N, K,
     0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080},
    {tsCustom, -1, K, K, kHi, N, kHiText, K, K, K, K, K, K, N, N, N, K, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080},
    // Silver leaves the mirror colours to the look change (Luna: none).
    {tsOffice2007Silver, glOffice2007, 0x99CCFF, 0x699CFF, 0x95C7F5, N, 0, 0xE5D7D0, 0x808080, 0xF3F3F1, 0xCAC9C8, N, N,
     0xF3F3F1, 0xCAC9C8, N, K, 0xE4E2DF, 0xB79F87, 0xE4C19D, 0xE4C19D},
    {tsWindowsVista, glVista, 0xFDF8F1, 0xFCEFD5, 0xEACAB6, N, 0, 0xECECF0, 0xD4D2D1, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7,
     0xF4F2F1, N, N, 0xFCF9F2, K, 0xFFF7E3, 0xC0C0C0, 0xF9E4BC, 0xAE904F},
    {tsWindows7, glWin7, 0xFCEBDC, 0xFCDBC1, 0xEACAB6, N, 0, 0xECECF0, 0xD4D2D1, 0xFDFCFA, 0xFAF0E6, 0xF4E6DC, 0xF7E9DD,
     N, N, 0xFCF9F2, K, 0xFEFBF8, 0xC0C0C0, 0xF1E8DD, 0xD5BCAA},
    {tsTerminal, glStandard, K, K, K, K, K, K, K, K, K, K, K, K, K, K, K, K, K, K, K},
    {tsOffice2010Blue, glOffice2007, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, N, 0, 0xC0C0C0, 0xC7B0A0, 0xF5E7DA, 0xF5E7DA,
     0xF5E7DA, 0xF5E7DA, N, N, 0xD6CEC7, K, 0x6BDFFF, 0x3ABFE8, 0x5BD5FF, 0x308AC2},
    {tsOffice2010Silver, glOffice2007, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, N, 0, 0xC0C0C0, 0xBAB5B1, 0xE8E3DF, 0xE8E3DF,
     0xE8E3DF, 0xE8E3DF, N, N, 0xAAAAAA, K, 0x6BDFFF, 0x3ABFE8, 0x5BD5FF, 0x308AC2},
    {tsOffice2010Black, glOffice2007, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, N, 0, 0xC0C0C0, 0x444444, 0x6A6A6A, 0x6A6A6A,
     0x6A6A6A, 0x6A6A6A, N, N, 0xBABABA, K, 0x6BDFFF, 0x3ABFE8, 0x5BD5FF, 0x308AC2},
    {tsWindows8, glOffice2007, 0xF7F6F5, 0xF7F6F5, 0xDAA026, N, 0xFFFFFF, 0xDCDBDA, 0xDCDBDA, 0xF7F6F5, 0xF7F6F5,
     0xF7F6F5, 0xF7F6F5, N, N, 0xF7F6F5, 0xE4E3E2, 0xF7EFE8, 0xF9CEA4, 0xF7E0C9, 0xE4A262},
    {tsOffice2013White, glOffice2007, 0xEEEEEE, 0xEEEEEE, 0xDAA026, N, 0xFFFFFF, 0xD4D4D4, 0xD4D4D4, 0xEEEEEE, 0xEEEEEE,
     0xEEEEEE, 0xEEEEEE, N, N, 0xEEEEEE, 0xD4D4D4, 0xFCF0E4, 0xEAB47E, 0xFCE2C8, 0xE59D56},
    {tsOffice2013LightGray, glOffice2007, 0xFAFAFA, 0xFAFAFA, 0xDAA026, N, 0xFFFFFF, 0xC6C6C6, 0xC6C6C6, 0xFAFAFA,
     0xFAFAFA, 0xFAFAFA, 0xFAFAFA, N, N, 0xFAFAFA, 0xC6C6C6, 0xFCF0E4, 0xEAB47E, 0xFCE2C8, 0xE59D56},
    {tsOffice2013Gray, glOffice2007, 0xF3F3F3, 0xF3F3F3, 0xDAA026, N, 0xFFFFFF, 0xABABAB, 0xABABAB, 0xF3F3F3, 0xF3F3F3,
     0xF3F3F3, 0xF3F3F3, N, N, 0xF3F3F3, 0xABABAB, 0xFCF0E4, 0xEAB47E, 0xFCE2C8, 0xE59D56},
    {tsWindows10, glOffice2007, 0xF7F6F5, 0xF7F6F5, 0xDAA026, N, 0xFFFFFF, 0xDCDBDA, 0xDCDBDA, 0xF7F6F5, 0xF7F6F5,
     0xF7F6F5, 0xF7F6F5, N, N, 0xF7F6F5, 0xE4E3E2, 0xF7EFE8, 0xF9CEA4, 0xF7E0C9, 0xE4A262},
    {tsOffice2016White, glOffice2007, 0xE1E1E1, 0xE1E1E1, 0xC6C6C6, N, 0, 0xD4D4D4, 0xD5D5D5, 0xFFFFFF, 0xFFFFFF,
     0xFFFFFF, 0xFFFFFF, N, N, 0xFFFFFF, 0xABABAB, 0x666666, 0xB1B1B1, 0x4D4D4D, 0xABABAB},
    {tsOffice2016Gray, glOffice2007, 0x262626, 0x262626, 0xC6C6C6, N, 0, 0xD4D4D4, 0xD3D3D3, 0x6A6A6A, 0x6A6A6A,
     0x6A6A6A, 0x6A6A6A, N, N, 0x6A6A6A, 0x999999, 0x666666, 0xB1B1B1, 0x4D4D4D, 0xABABAB},
    {tsOffice2016Black, glOffice2007, 0x646464, 0x646464, 0xC6C6C6, N, 0, 0xD4D4D4, 0xB0B0B0, 0x252525, 0x252525,
     0x252525, 0x252525, N, N, 0x252525, 0x999999, 0x666666, 0xB1B1B1, 0x4D4D4D, 0xABABAB},
};

// Every checked colour of a grid, in the order of Expected.
std::vector<TColor> Colours(TZorOdudazEviv& g) {
  TControlLook* cl = g.GetControlLook();
  // The colours are returned as values, so a list taken before a preset is applied keeps the old
  // colours and can be compared with a second list taken afterwards.
  return {g.GetActiveCellColor(),   g.GetActiveCellColorTo(),   g.GetSelectionColor(),
          g.GetSelectionColorTo(),  g.GetSelectionTextColor(),  g.GetGridLineColor(),
          g.GetGridFixedLineColor(), g.GetWYNGradFrom(),         g.GetWYNGradTo(),
          g.GetWYNGradMirrorFrom(), g.GetWYNGradMirrorTo(),     cl->GetFixedGradientFrom(),
          cl->GetFixedGradientTo(), g.GetSortSettings()->GetHeaderColor(), g.GetBorderColor(),
          cl->GetFixedGradientHoverFrom(), cl->GetFixedGradientHoverBorder(), cl->GetFixedGradientDownFrom(),
          cl->GetFixedGradientDownBorder()};
}

// Applies each row's preset to a new grid, so no colour of one preset can carry over and satisfy
// the next row, then compares the look, the nineteen colours and the search footer with the row.
TEST(StylePresets, EachPresetGivesTheColoursOfItsTable) {
  // A preset added to the enumeration without a row here stops the test at once, instead of going
  // unchecked.
  ASSERT_EQ(size_t(WYNStyleCount), std::size(kPresets));
  for (const Expected& e : kPresets) {
    SCOPED_TRACE(testing::Message() << "preset " << int(e.style));
    TZorOdudazEviv g(nullptr);
    const TGridLook lookBefore = g.GetLook();
    // Has to be read before the preset is applied; the tsCustom row needs these colours to show
    // that its K fields did not change.
    const std::vector<TColor> before = Colours(g);
    g.SetComponentStyleAndAppColor(e.style, 0x404040);
    EXPECT_EQ(e.style, g.GetComponentStyle());
    // A row with look -1 expects the look the new grid started with. tsWhidbey, for example, must
    // leave lookBefore in place, while tsWindowsXP must switch to glXP.
    EXPECT_EQ(e.look < 0 ? int(lookBefore) : e.look, int(g.GetLook()));
    // The loop below runs to got.size() and indexes this array and names with the same i, so both
    // need at least as many entries as Colours() returns.
    const TColor want[] = {e.activeFrom, e.activeTo, e.sel,       e.selTo,     e.selText,    e.gridLine, e.fixedLine,
                           e.gradFrom,   e.gradTo,   e.mirrorFrom, e.mirrorTo, e.lookFrom,   e.lookTo,   e.sortHeader,
                           e.border,     e.hoverFrom, e.hoverBorder, e.downFrom, e.downBorder};
    const std::vector<TColor> got = Colours(g);
    static const char* names[] = {"active from", "active to", "selection",   "selection to", "selection text",
                                  "grid line",   "fixed line", "grad from",  "grad to",      "mirror from",
                                  "mirror to",   "look from",  "look to",    "sort header",  "border",
                                  "hover from",  "hover border", "down from", "down border"};
    for (size_t i = 0; i < got.size(); ++i)
      if (want[i] != K || e.style == tsCustom) {
      // For tsCustom a K field must equal the colour read before the call: its grid line has to
      // stay before[5], while its selection, given as kHi, must become clHighlight. In the other
      // rows a K field never gets here, as with the border of tsOffice2003Blue.
      EXPECT_EQ(want[i] == K ? before[i] : want[i], got[i]) << names[i];
    }
    // Both rows hold K for gradFrom and mirrorTo, so they offer no expected footer colours.
    if (e.style == tsTerminal || e.style == tsCustom) continue;
    // The search footer takes the fixed gradient's start and mirror end.
    EXPECT_EQ(e.gradFrom, g.GetSearchFooter()->GetColor());
    // The end colour comes from the mirror, not from gradTo: tsWindowsVista expects 0xF4F2F1 here
    // although its gradTo is 0xFFFFFF, and tsOffice2003Blue, which has no mirror colours, expects
    // clNone.
    EXPECT_EQ(e.mirrorTo, g.GetSearchFooter()->GetColorTo());
  }
}

// Covers what the preset table leaves out: the selection style, the grid's own hover colours and
// the two fonts. The second half reuses one grid on purpose, because it checks what one style call
// leaves behind for the next.
TEST(StylePresets, SelectionStylesFontsAndTheGridsHoverColours) {
  struct Case {
    TWYNStyle style;
    TGridSelectionStyle selection;
    TColor hoverFrom, hoverBorder, fixedFont, activeFont;
  };
  const Case cases[] = {
      {tsOffice2007Luna, ssOffice2007, K, K, 0, clWindowText},
      {tsWindowsVista, ssVista, 0xFFF7E3, 0xE3C993, 0, clWindowText},
      {tsWindows7, ssWin7, 0xFDF8F3, 0xEEE8E3, 0, clWindowText},
      {tsOffice2010Blue, ssDefault, N, N, 0, clWindowText},
      {tsOffice2016White, ssDefault, N, N, 0, 0x404040},
      {tsOffice2016Black, ssDefault, N, N, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "preset " << int(c.style));
    TZorOdudazEviv g(nullptr);
    g.SetComponentStyleAndAppColor(c.style, 0x404040);
    EXPECT_EQ(c.selection, g.GetSelectionStyle());
    // Only hoverFrom decides whether the pair is checked, so a row gives both hover colours or
    // sets both to K, as the Luna row does.
    if (c.hoverFrom != K) {
      // These are the grid's own hover colours, separate from those of ControlLook in the preset
      // table: tsWindows7 expects 0xFDF8F3 here but 0xFEFBF8 there, and tsOffice2010Blue expects
      // clNone here but 0x6BDFFF there.
      EXPECT_EQ(c.hoverFrom, g.FWYNGradHoverFrom);
      EXPECT_EQ(c.hoverBorder, g.FWYNGradHoverBorder);
    }
    EXPECT_EQ(c.fixedFont, g.GetFixedFont()->GetColor());
    // The 0x404040 expected for tsOffice2016White is the application colour passed above;
    // tsOffice2016Black is given the same colour but expects white.
    EXPECT_EQ(c.activeFont, g.GetActiveCellFont()->GetColor());
  }
  // A style outside the presets only resets; SetStyle remembers nothing.
  TZorOdudazEviv g(nullptr);
  // Gives the grid colours that differ from the reset ones, a selection of 0x94E6FB among them, so
  // that the checks below can tell what the reset touches.
  g.SetComponentStyle(tsOffice2003Blue);
  g.SetStyle(TWYNStyle(30));
  EXPECT_EQ(tsOffice2003Blue, g.GetComponentStyle());
  // The selection goes from 0x94E6FB back to clHighlight, while the gradient checked next still
  // holds the start colour of the blue preset: the reset does not reach every colour.
  EXPECT_EQ(clHighlight, g.GetSelectionColor());
  EXPECT_EQ(0xFCE1CB, g.GetWYNGradFrom());
  // A preset leaves the metro scroll bars; tsCustom keeps them.
  g.SetScrollType(ssMetro);
  // This call has to come before tsWindows8, which turns the scroll bars back to normal and would
  // leave nothing for tsCustom to keep.
  g.SetComponentStyle(tsCustom);
  EXPECT_EQ(ssMetro, g.GetScrollType());
  g.SetComponentStyle(tsWindows8);
  EXPECT_EQ(ssNormal, g.GetScrollType());
}

TEST(StylePresets, OlderColourSchemes) {
  struct Case {
    ZevIror::TXPColorScheme scheme;
    TColor from, to, mirrorFrom, mirrorTo, activeFrom, activeTo, lookFrom, footer, footerTo;
  };
  // The footer does not always follow the gradient. vistaAero expects the footer colours of
  // xpGray, 0xECE2E1 to 0xB39698, and xpNone expects its active cell colours, 0xFFFFFF to
  // 0xFFD9B3.
  const Case cases[] = {
      {ZevIror::xpBlue, 0xFCE1CB, 0xE0A57D, N, N, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xFCE1CB, 0xE0A57D},
      {ZevIror::xpGreen, 0xCFF0EA, 0x8CC0B1, N, N, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1},
      {ZevIror::xpGray, 0xECE2E1, 0xB39698, N, N, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xECE2E1, 0xB39698},
      {ZevIror::vistaAero, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0x94E6FB, 0x1595EE, 0xFFFFFF, 0xECE2E1, 0xB39698},
      {ZevIror::xpNone, 0xFFFFFF, clBtnFace, N, N, 0xFFFFFF, 0xFFD9B3, N, 0xFFFFFF, 0xFFD9B3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scheme " << int(c.scheme));
    TZorOdudazEviv g(nullptr);
    const TGridLook look = g.GetLook();
    g.SetTheme(c.scheme);
    // A scheme changes colours only; unlike most presets, it must leave the look alone.
    EXPECT_EQ(look, g.GetLook());
    EXPECT_EQ(c.from, g.GetWYNGradFrom());
    EXPECT_EQ(c.to, g.GetWYNGradTo());
    EXPECT_EQ(c.mirrorFrom, g.GetWYNGradMirrorFrom());
    EXPECT_EQ(c.mirrorTo, g.GetWYNGradMirrorTo());
    EXPECT_EQ(c.activeFrom, g.GetActiveCellColor());
    EXPECT_EQ(c.activeTo, g.GetActiveCellColorTo());
    EXPECT_EQ(c.lookFrom, g.GetControlLook()->GetFixedGradientFrom());
    EXPECT_EQ(c.footer, g.GetSearchFooter()->GetColor());
    EXPECT_EQ(c.footerTo, g.GetSearchFooter()->GetColorTo());
  }
}

// The Office keys of the test prefix, removed before and after; the XP
// colour scheme is read from a library without a theme.
class OfficeTheme : public ::testing::Test {
 protected:
  // Cleaning first removes keys left by a run that ended before its TearDown. The library access
  // is saved before IsThemedApp is replaced, so TearDown can put back the original.
  void SetUp() override {
    Clean();
    saved_ = ZuvStyleIF::ThemeLibrary;
    ZuvStyleIF::ThemeLibrary.IsThemedApp = [] { return false; };
  }
  // GoogleTest runs this also after a failed ASSERT in the test body, so the replaced library
  // access does not reach later tests.
  void TearDown() override {
    ZuvStyleIF::ThemeLibrary = saved_;
    Clean();
  }
  // Also called in the middle of a test, to make the grid find no Office at all.
  static void Clean() {
    TRegistry reg;
    for (const wchar_t* v : {L"12.0", L"14.0", L"15.0", L"16.0"})
      reg.DeleteKey(UnicodeString(L"Software\\Microsoft\\Office\\") + v);
  }
  // Writes under 16.0 only, so the number is read as an Office 2016 theme: 0 is white, 2 black and
  // 5 grey in the tests below. A failed ASSERT_TRUE leaves this helper but not the calling test,
  // which then runs on with the old theme.
  static void SetUITheme(int value) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(L"Software\\Microsoft\\Office\\16.0\\Common", true));
    reg.WriteInteger(L"UI Theme", value);
  }
  ZuvStyleIF::TThemeLibraryAccess saved_;
};

TEST_F(OfficeTheme, ThemeAdaptAppliesThePresetOncePerTheme) {
  TZorOdudazEviv g(nullptr);
  SetUITheme(5);  // Office 2016 grey
  g.ThemeAdapt();
  EXPECT_EQ(tsOffice2016Gray, g.GetComponentStyle());
  EXPECT_EQ(0x6A6A6A, g.GetWYNGradFrom());
  // Red serves as a marker: if ThemeAdapt applied the grey preset again, the selection would
  // return to that preset's 0xC6C6C6.
  g.SetSelectionColor(clRed);
  g.ThemeAdapt();
  EXPECT_EQ(clRed, g.GetSelectionColor()) << "the same theme applies nothing again";
  Clean();  // no Office: the Windows classic scheme gives Office 2003 classic
  g.ThemeAdapt();
  EXPECT_EQ(tsOffice2003Classic, g.GetComponentStyle());
}

// Follows one change from the registry through the notifier to a shown grid. The theme and the
// General key must exist before the grid starts to follow the theme, and the notifier must be
// armed before the theme changes.
TEST_F(OfficeTheme, AChangedThemeReachesTheGridThroughTheNotifier) {
  SetUITheme(0);  // Office 2016 white
  {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(L"Software\\Microsoft\\Office\\16.0\\Common\\General", true));
  }
  delete ZuvStyleIF::ThemeNotifierInstance;  // a notifier made before the key existed watches nothing
  GridTest::ShownGrid sg;
  TZorOdudazEviv* g = sg.grid;
  g->SetAutoThemeAdapt(true);
  EXPECT_EQ(tsOffice2016White, g->GetComponentStyle());
  EXPECT_TRUE(g->GetSearchFooter()->GetAutoThemeAdapt());
  ASSERT_NE(nullptr, ZuvStyleIF::ThemeNotifierInstance);
  ASSERT_TRUE(ZuvStyleIF::ThemeNotifierInstance->IsWatching());
  // The second theme is written only once the notifier is armed; a change made earlier could pass
  // unnoticed, and the wait below would then run out.
  ASSERT_TRUE(ControlsTest::PumpUntil([] { return ZuvStyleIF::ThemeNotifierInstance->IsArmed(); }));
  SetUITheme(2);  // Office 2016 black
  // The new theme arrives some time after the write, so the test waits for the style instead of
  // reading it at once.
  EXPECT_TRUE(ControlsTest::PumpUntil([&] { return g->GetComponentStyle() == tsOffice2016Black; }));
  EXPECT_EQ(0x252525, g->GetWYNGradFrom());
  g->SetAutoThemeAdapt(false);
  const auto windows = ZuvStyleIF::ThemeNotifierInstance->GetWindows();
  // Once the grid stops following the theme, its window must be gone from the notifier's list. The
  // list is read before the notifier is deleted below.
  EXPECT_EQ(windows.end(), std::find(windows.begin(), windows.end(), sg.h));
  // Removed so that a later test does not inherit a notifier tied to the keys that TearDown
  // deletes.
  delete ZuvStyleIF::ThemeNotifierInstance;
  GridTest::Pump();
}

}  // namespace
