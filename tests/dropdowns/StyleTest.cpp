// The component style presets of the drop-downs (popup, header and footer,
// their buttons, the item selector's cells), colour tones and selection
// colours.
#include "DropDownTestUtil.h"

#include "dropdowns/ZuvItemSelector.h"

using namespace DropDownTest;

namespace {
// A real expected value: the preset must set clNone, for instance where a surface has no second
// gradient colour. It is not a gap in the table.
constexpr TColor N = clNone;
// A marker outside the 24-bit colours in the table. Only the popup border and the item border
// translate it into the value read beforehand; in another column it would be compared as a colour
// and fail.
constexpr TColor Same = 0x7FFFFFFF;  // the preset leaves the value as it was
}  // namespace

TEST(DropDownStyles, EachPresetColoursPopupBarsButtonsAndItems) {
  // The rows are filled by position, so the order of these fields must match the order of the
  // values below. Colours are written as blue, green, red: 0xFCE1CB has blue FC, green E1 and red
  // CB.
  struct Row {
    TWYNStyle style;
    TColor ddColor, ddColorTo, ddBorder;            // popup
    TColor barColor, barColorTo, barFont, barBorder;  // header
    TColor btnColor, btnColorTo, btnHot, btnChecked;  // header and footer buttons
    TColor itemSelected, itemBorder;                  // item selector cells
  } rows[] = {
      {tsOffice2003Blue, clWhite, N, Same, 0xFCE1CB, 0xE0A57D, clBlack, clBlack, 0xFCE1CB, 0xE0A57D, 0xEBFDFF, 0x76AFF1, 0xAAD9FF, 0x42AEFE},
      {tsOffice2003Silver, clWhite, N, Same, 0xECE2E1, 0xB39698, clBlack, 0x947C7C, 0xECE2E1, 0xB39698, 0xEBFDFF, 0x76AFF1, 0xAAD9FF, 0x42AEFE},
      {tsOffice2003Olive, clWhite, N, N, 0xCFF0EA, 0x8CC0B1, clBlack, 0x588060, 0xCFF0EA, 0x8CC0B1, 0xEBFDFF, 0x76AFF1, 0xAAD9FF, 0x42AEFE},
      {tsOffice2003Classic, 0xF2F2F2, 0xF2F2F2, N, clGray, clGray, clWhite, clGray, clWhite, 0xC9D1D5, 0xD2BDB6, 0xD8D5D4, 0xB59285, clGray},
      {tsOffice2007Luna, 0xF3E5DA, 0xF0DED0, N, 0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF, 0xFFEFE3, 0xFFDDC4, 0xEBFDFF, 0x76AFF1, 0xAAD9FF, 0x42AEFE},
      {tsOffice2007Obsidian, clWhite, N, N, 0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C, 0xF2F1F0, 0xC9C2BD, 0xEBFDFF, 0x76AFF1, 0xAAD9FF, 0x42AEFE},
      {tsWindowsXP, clWhite, N, Same, clWhite, clBtnFace, clBlack, clGray, clWhite, clBtnFace, 0xEFD3C6, 0xB9D8DC, clHighlight, clHighlight},
      {tsWhidbey, 0xF5F9FA, 0xF5F9FA, N, 0xEBEEEF, 0x7E9898, clWhite, 0x962D00, clWhite, 0xDFEDF0, 0xEBFDFF, 0x76AFF1, 0xAAD9FF, 0x42AEFE},
      {tsOffice2007Silver, 0xF8F4F1, 0xF0E8E3, N, 0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F, 0xF9F8F8, 0xE4E2DF, 0xEBFDFF, 0x76AFF1, 0xAAD9FF, 0x42AEFE},
      {tsWindowsVista, clWhite, clWhite, 0x979797, 0xFFFDF9, 0xFFFAF0, clBlack, 0xFCF2DA, 0xFFFDF9, 0xFFFAF0, 0xFEF9F0, 0xFEF9F0, 0xFEF9F0, 0xFEDF9A},
      {tsWindows7, clWhite, clWhite, 0x979797, 0xFDFBFA, 0xFDF3EB, clBlack, 0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFDFBFA, 0xFEF9F0, 0xFCEBDC, 0xCEA27D},
      {tsTerminal, clWhite, clWhite, clGray, clBtnFace, clBtnFace, clBlack, N, clBtnFace, clBtnFace, clSilver, clBtnFace, clHighlight, clGray},
      {tsOffice2010Blue, clWhite, 0xF1EFED, 0xEDEDEC, 0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F, 0xFDF6EF, 0xF0DAC7, 0x8AE3FD, 0x45E1FE, 0x7BEEFF, 0x308AC2},
      {tsOffice2010Silver, clWhite, 0xF1EFED, 0xEDEDEC, clWhite, 0xEDE5E0, 0x5B391E, 0xD2CDC8, clWhite, 0xEDE5E0, 0x8AE3FD, 0x45E1FE, 0x7BEEFF, 0x308AC2},
      {tsOffice2010Black, clWhite, 0xF1EFED, 0xEDEDEC, 0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D, 0xBFBFBF, 0x919191, 0x8AE3FD, 0x45E1FE, 0x7BEEFF, Same},
      {tsWindows8, clWhite, clWhite, 0xE4E3E2, 0xF7F6F5, 0xF7F6F5, clBlack, 0xE4E3E2, 0xF7F6F5, N, 0xF7EFE8, 0xDAA026, 0xF7E0C9, Same},
      {tsOffice2013White, clWhite, N, 0xD4D4D4, clWhite, N, clBlack, 0xD4D4D4, clWhite, N, 0xFCF0E4, 0xFF9933, 0xFCE2C8, Same},
      {tsOffice2013LightGray, clWhite, N, 0xD4D4D4, 0xF6F6F6, N, clBlack, 0xC6C6C6, 0xF6F6F6, N, 0xFCF0E4, 0xFF9933, 0xFCE2C8, Same},
      {tsOffice2013Gray, clWhite, N, 0xD4D4D4, 0xE5E5E5, N, clBlack, 0xABABAB, 0xE5E5E5, N, 0xFCF0E4, 0xFF9933, 0xFCE2C8, Same},
      {tsWindows10, clWhite, clWhite, 0xE4E3E2, 0xF7F6F5, 0xF7F6F5, clBlack, 0xE4E3E2, 0xF7F6F5, N, 0xF7EFE8, 0xDAA026, 0xF7E0C9, Same},
      {tsOffice2016White, clWhite, N, 0xD4D4D4, clWhite, N, 0x505050, 0xD4D4D4, clWhite, N, 0xF2E1D5, 0xF2D5C2, 0xE3BDA3, Same},
      {tsOffice2016Gray, 0xB2B2B2, N, 0x444444, 0x444444, N, 0xF0F0F0, 0x444444, 0xB2B2B2, N, 0xF2E1D5, 0xF2D5C2, 0xE3BDA3, Same},
      {tsOffice2016Black, 0x363636, N, 0x444444, 0x444444, N, 0xF0F0F0, 0x444444, 0x363636, 0x363636, 0x6A6A6A, 0x575757, 0x444444, Same},
  };
  for (const Row& r : rows) {
    // Each row gets a new drop-down and a new item appearance. Values left by the preset of an
    // earlier row would otherwise become the starting point, and an unchanged border could no
    // longer be told from a wrong one.
    TZivEduzAzod dd(nullptr);
    // Has to be read before the style is set, because rows marked Same compare against it.
    const TColor borderBefore = dd.GetDropDownBorderColor();
    TItemAppearance items(nullptr);
    const TColor itemBorderBefore = items.GetBorderColor();
    dd.SetComponentStyle(r.style);
    // The item appearance stands alone here and does not belong to the drop-down, so setting the
    // drop-down's style does not reach it; the static function applies the same preset to it.
    TZuvCustomDropDown::SetAppearanceStyle(&items, r.style);
    // Printed with a failing check, so that the row can be found by its style number.
    const int s = int(r.style);
    EXPECT_EQ(dd.GetComponentStyle(), r.style);
    EXPECT_EQ(dd.GetDropDownColor(), r.ddColor) << s;
    EXPECT_EQ(dd.GetDropDownColorTo(), r.ddColorTo) << s;
    // Two rows as examples: tsOffice2003Blue is marked Same and must keep the border of a new
    // drop-down, while tsOffice2003Olive has N and must change it to clNone.
    EXPECT_EQ(dd.GetDropDownBorderColor(), r.ddBorder == Same ? borderBefore : r.ddBorder) << s;
    THeaderAppearance* h = dd.GetDropDownHeader();
    EXPECT_EQ(h->GetColor(), r.barColor) << s;
    EXPECT_EQ(h->GetColorTo(), r.barColorTo) << s;
    EXPECT_EQ(h->GetFont()->GetColor(), r.barFont) << s;
    EXPECT_EQ(h->GetBorderColor(), r.barBorder) << s;
    TZuvButtonAppearance* b = dd.GetButtonAppearance();
    EXPECT_EQ(b->GetColor(), r.btnColor) << s;
    EXPECT_EQ(b->GetColorTo(), r.btnColorTo) << s;
    EXPECT_EQ(b->GetColorHot(), r.btnHot) << s;
    EXPECT_EQ(b->GetColorChecked(), r.btnChecked) << s;
    EXPECT_EQ(items.GetColorSelected(), r.itemSelected) << s;
    EXPECT_EQ(items.GetBorderColor(), r.itemBorder == Same ? itemBorderBefore : r.itemBorder) << s;
  }
}

// Covers values that do not fit the columns of the table above. The presets are applied one after
// another to the same drop-down, so each group of checks has to stay directly behind the style it
// belongs to.
TEST(DropDownStyles, PresetExceptions) {
  TZivEduzAzod dd(nullptr);
  dd.SetComponentStyle(tsOffice2003Blue);
  EXPECT_EQ(dd.GetDropDownFooter()->GetBorderColor(), TColor(0x962D00)) << "the footer's own border";
  dd.SetComponentStyle(tsWindowsVista);
  // The header runs from 0xFFFDF9 to 0xFFFAF0 in this style, so the footer must run from 0xFFFAF0
  // to 0xFFFDF9.
  EXPECT_EQ(dd.GetDropDownFooter()->GetColor(), dd.GetDropDownHeader()->GetColorTo()) << "the footer runs the other way";
  EXPECT_EQ(dd.GetDropDownFooter()->GetColorTo(), dd.GetDropDownHeader()->GetColor());
  EXPECT_EQ(dd.GetButtonAppearance()->GetBorderColorChecked(), TColor(0xFEDF9A)) << "the pressed border";
  dd.SetComponentStyle(tsWindows8);
  // With the border in the colour of the face, a disabled button shows no visible frame.
  EXPECT_EQ(dd.GetButtonAppearance()->GetBorderColorDisabled(), dd.GetButtonAppearance()->GetColor());
  dd.SetComponentStyle(tsOffice2016Black);
  // This is the font of the drop-down itself, which the preset changes along with the popup and
  // the bars.
  EXPECT_EQ(dd.GetFont()->GetColor(), TColor(0xA6A6A6));
  TItemAppearance items(nullptr);
  TZuvCustomDropDown::SetAppearanceStyle(&items, tsOffice2016Black);
  EXPECT_EQ(items.GetFont()->GetColor(), clWhite);
  // The same object is styled a second time, so this also shows that a later preset replaces what
  // an earlier one set.
  TZuvCustomDropDown::SetAppearanceStyle(&items, tsTerminal);
  EXPECT_EQ(items.GetColorSelectedText(), clHighlightText);

  // tsCustom only stores the style.
  const TColor color = dd.GetDropDownColor(), header = dd.GetDropDownHeader()->GetColor();
  // The last preset on dd was tsOffice2016Black, as the later ones went to items only. The popup
  // must therefore stay 0x363636 and the header 0x444444.
  dd.SetComponentStyle(tsCustom);
  EXPECT_EQ(dd.GetComponentStyle(), tsCustom);
  EXPECT_EQ(dd.GetDropDownColor(), color);
  EXPECT_EQ(dd.GetDropDownHeader()->GetColor(), header);
}

TEST(DropDownStyles, ColourTonesTouchTheButtonAndTheFrameOnly) {
  ShownForm f;
  auto* dd = Make<TZivEduzAzod>(f.get());
  const TColor popup = dd->GetDropDownColor();
  TColorTones tones;
  // The first value becomes the face of the button. The second, 0x445566, is used twice: as the
  // border of the button and as the border of the edit.
  tones.Background = {0x112233, 0x445566, clNone};
  tones.Hover = {0x778899, clNone, clNone};
  tones.Selected = {0xAABBCC, clNone, clNone};
  IWYNTones* intf = nullptr;
  // The pointer can be used only after S_OK, so a refusal ends the test before the call through
  // it.
  ASSERT_EQ(dd->QueryStyleInterface(ZuvStyleIF::IID_IWYNTones, reinterpret_cast<void**>(&intf)), S_OK);
  intf->SetColorTones(tones);
  TDropDownEditButton* b = dd->GetDropDownButton();
  EXPECT_EQ(b->ButtonColor, TColor(0x112233));
  EXPECT_EQ(b->ButtonColorHot, TColor(0x778899));
  EXPECT_EQ(b->ButtonColorDown, TColor(0xAABBCC));
  EXPECT_EQ(b->ButtonBorderColor, TColor(0x445566));
  EXPECT_EQ(dd->GetBorderColor(), TColor(0x445566));
  // The colour was read before the tones were set; equality shows that tones stay away from the
  // popup.
  EXPECT_EQ(dd->GetDropDownColor(), popup);
  IWYNStyle* style = nullptr;
  ASSERT_EQ(dd->QueryStyleInterface(ZuvStyleIF::IID_IWYNStyle, reinterpret_cast<void**>(&style)), S_OK);
  // Setting the style through the interface must end in the same property that SetComponentStyle
  // changes. It also puts a preset on top of the tones, and the pixel check below still expects
  // the button in its tone.
  style->SetComponentStyle(tsOffice2013Gray);
  EXPECT_EQ(dd->GetComponentStyle(), tsOffice2013Gray);

  // The face is painted in the tone, with the arrow in its text colour.
  b->ButtonTextColor = clBlack;
  // Painting into a bitmap of the button's size gives pixels that do not depend on other windows
  // or on the screen.
  TBitmap bmp(b->GetWidth(), b->GetHeight());
  b->PaintTo(bmp.GetCanvas()->GetHandle(), 0, 0);
  // Near the right edge but inside the border and away from the arrow, so the pixel shows the
  // plain face.
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(b->GetWidth() - 2, 2), TColor(0x112233));
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(8, 8), clBlack) << "the arrow";
}

TEST(DropDownStyles, SelectionColourPresetsAndPlainCustomFill) {
  TZivEduzAzod dd(nullptr);
  EXPECT_EQ(dd.GetSelectionColorStyle(), scOffice2007);
  EXPECT_EQ(dd.GetSelectionColor(), TColor(0xD7FFFD));
  dd.SetSelectionColorStyle(scWindows7);
  EXPECT_EQ(dd.GetSelectionColor(), TColor(0xFCEBDC));
  EXPECT_EQ(dd.GetSelectionColorTo(), TColor(0xFCDBC1));
  // Changing a single colour by hand turns the preset into scCustom, so the style no longer claims
  // to be scWindows7.
  dd.SetSelectionColor(clRed);
  EXPECT_EQ(dd.GetSelectionColorStyle(), scCustom);
  TBitmap bmp(40, 20);
  dd.DrawSelectionBackground(bmp.GetCanvas(), TRect(0, 0, 40, 20), clWhite, gpFull);
  // This pixel and the next lie one pixel inside opposite corners. Both must be the same red,
  // which a gradient towards the preset's second colour, 0xFCDBC1, would not give.
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(1, 1), clRed);
  EXPECT_EQ(bmp.GetCanvas()->GetPixels(38, 18), clRed);
}
