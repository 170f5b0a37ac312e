// Component style presets, colour tones and selection colours of the
// drop-downs, and the preset routine for the item selector's look.
#include "dropdowns/ZivEduzAzod.h"
#include "dropdowns/ZuvItemSelector.h"
#include "render/ZivEduzAzodGradient.h"

namespace {
// A preset leaves a value marked so unchanged.
constexpr TColor kKeep = 0x7FFFFFFF;

// Popup, header and footer colours per style (tsCustom is never read).
struct TPopupPreset {
  // Of these values only DropDownBorderColor goes through Put. The others are written as they
  // stand, so a row that gets applied must hold real colours or clNone in them, or the marker
  // itself would be stored as a colour.
  TColor DropDownColor, DropDownColorTo, DropDownBorderColor;
  // One set serves header and footer alike; where a footer differs, SetComponentStyle corrects it
  // after both bars are filled.
  TColor BarColor, BarColorTo, BarFontColor, BarBorderColor;
};
// Indexed by TWYNStyle itself, so a row's place decides its style and the name in front of it is
// only a reading aid. A style inserted into the enum needs its row at the same place in all three
// tables. Colours are TColor values in blue, green, red order: 0xFCE1CB is blue FC, green E1, red
// CB, a light blue.
const TPopupPreset kPopupPresets[WYNStyleCount] = {
    /* tsOffice2003Blue      */ {clWhite, clNone, kKeep, 0xFCE1CB, 0xE0A57D, clBlack, clBlack},
    /* tsOffice2003Silver    */ {clWhite, clNone, kKeep, 0xECE2E1, 0xB39698, clBlack, 0x947C7C},
    /* tsOffice2003Olive     */ {clWhite, clNone, clNone, 0xCFF0EA, 0x8CC0B1, clBlack, 0x588060},
    /* tsOffice2003Classic   */ {0xF2F2F2, 0xF2F2F2, clNone, clGray, clGray, clWhite, clGray},
    /* tsOffice2007Luna      */ {0xF3E5DA, 0xF0DED0, clNone, 0xFFEFE3, 0xFFD2AF, 0x723708, 0xFFD2AF},
    /* tsOffice2007Obsidian  */ {clWhite, clNone, clNone, 0xF2F1F0, 0xC9C2BD, 0x433C37, 0x5C534C},
    /* tsWindowsXP           */ {clWhite, clNone, kKeep, clWhite, clBtnFace, clBlack, clGray},
    /* tsWhidbey             */ {0xF5F9FA, 0xF5F9FA, clNone, 0xEBEEEF, 0x7E9898, clWhite, 0x962D00},
    /* tsCustom              */ {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    /* tsOffice2007Silver    */ {0xF8F4F1, 0xF0E8E3, clNone, 0xF8F7F6, 0xE8E0DB, 0x8B4215, 0x74706F},
    /* tsWindowsVista        */ {clWhite, clWhite, 0x979797, 0xFFFDF9, 0xFFFAF0, clBlack, 0xFCF2DA},
    /* tsWindows7            */ {clWhite, clWhite, 0x979797, 0xFDFBFA, 0xFDF3EB, clBlack, 0xFBD6B8},
    /* tsTerminal            */ {clWhite, clWhite, clGray, clBtnFace, clBtnFace, clBlack, clNone},
    /* tsOffice2010Blue      */ {clWhite, 0xF1EFED, 0xEDEDEC, 0xFDF6EF, 0xF0DAC7, 0x5B391E, 0xC7B29F},
    /* tsOffice2010Silver    */ {clWhite, 0xF1EFED, 0xEDEDEC, clWhite, 0xEDE5E0, 0x5B391E, 0xD2CDC8},
    /* tsOffice2010Black     */ {clWhite, 0xF1EFED, 0xEDEDEC, 0xBFBFBF, 0x919191, 0xD7D7D6, 0x6D6D6D},
    /* tsWindows8            */ {clWhite, clWhite, 0xE4E3E2, 0xF7F6F5, 0xF7F6F5, clBlack, 0xE4E3E2},
    /* tsOffice2013White     */ {clWhite, clNone, 0xD4D4D4, clWhite, clNone, clBlack, 0xD4D4D4},
    /* tsOffice2013LightGray */ {clWhite, clNone, 0xD4D4D4, 0xF6F6F6, clNone, clBlack, 0xC6C6C6},
    /* tsOffice2013Gray      */ {clWhite, clNone, 0xD4D4D4, 0xE5E5E5, clNone, clBlack, 0xABABAB},
    /* tsWindows10           */ {clWhite, clWhite, 0xE4E3E2, 0xF7F6F5, 0xF7F6F5, clBlack, 0xE4E3E2},
    /* tsOffice2016White     */ {clWhite, clNone, 0xD4D4D4, clWhite, clNone, 0x505050, 0xD4D4D4},
    /* tsOffice2016Gray      */ {0xB2B2B2, clNone, 0x444444, 0x444444, clNone, 0xF0F0F0, 0x444444},
    /* tsOffice2016Black     */ {0x363636, clNone, 0x444444, 0x444444, clNone, 0xF0F0F0, 0x444444},
};

// The look of the header and footer buttons per style.
struct TButtonPreset {
  // Rows are filled by position. A border colour follows its pair of fill colours, except the
  // disabled border, which stands last, behind the checked colours. Two fields swapped here would
  // still compile and mix up the looks.
  TColor Color, ColorTo, BorderColor, ColorHot, ColorHotTo, BorderColorHot, ColorDown, ColorDownTo,
      BorderColorDown, ColorDisabled, ColorDisabledTo, ColorChecked, ColorCheckedTo, BorderColorChecked,
      BorderColorDisabled;
};
// Styles built with this differ only in the normal fill, c to cto; their hot, pressed, disabled
// and checked looks are common. The final kKeep leaves the disabled border as the appearance holds
// it.
#define OFFICE_BUTTONS(c, cto)                                                                                  \
  {c, cto, clNone, 0xEBFDFF, 0xACECFF, 0x99CEDB, 0xAAD9FF, 0x6EBBFF, 0x42AEFE, 0xF2F2F2, 0xB6B6B6, 0x76AFF1, \
   0x4190F3, 0x45667B, kKeep}
// Here the normal border b varies too. Hot, pressed and checked faces have clNone as second
// colour, while the disabled face still runs from 0xF2F2F2 to 0xB6B6B6.
#define OFFICE2010_BUTTONS(c, cto, b) \
  {c, cto, b, 0x8AE3FD, clNone, 0x58CAF1, 0x6CD0FF, clNone, 0x308AC2, 0xF2F2F2, 0xB6B6B6, 0x45E1FE, clNone, 0x4FA0CE, kKeep}
// Every second fill colour is clNone, and the last value is a real disabled border, which the
// second branch in SetComponentStyle applies.
#define OFFICE2013_BUTTONS(c, b) \
  {c, clNone, b, 0xFCF0E4, clNone, 0xEAB47E, 0xFCE2C8, clNone, 0xE59D56, 0xEEEEEE, clNone, 0xFF9933, clNone, 0xFF9933, 0xACACAC}
// The disabled border of the Windows 8 and 10 looks is the face colour.
#define WINDOWS8_BUTTONS \
  {0xF7F6F5, clNone, 0xE4E3E2, 0xF7EFE8, clNone, 0xF9CEA4, 0xF7E0C9, clNone, 0xE4A262, 0xF7F7F7, clNone, 0xDAA026, clNone, 0xDAA026, 0xF7F6F5}
// Rows up to tsOffice2010Black end in kKeep, those from tsWindows8 on end in a disabled border
// colour. SetComponentStyle splits at the same place, so a new row has to follow the rule of the
// half it lands in.
const TButtonPreset kButtonPresets[WYNStyleCount] = {
    /* tsOffice2003Blue      */ OFFICE_BUTTONS(0xFCE1CB, 0xE0A57D),
    /* tsOffice2003Silver    */ OFFICE_BUTTONS(0xECE2E1, 0xB39698),
    /* tsOffice2003Olive     */ OFFICE_BUTTONS(0xCFF0EA, 0x8CC0B1),
    /* tsOffice2003Classic   */
    {clWhite, 0xC9D1D5, clNone, 0xD2BDB6, 0xD2BDB6, clGray, 0xB59285, 0xB59285, clGray, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4,
     0xD8D5D4, clGray, kKeep},
    /* tsOffice2007Luna      */ OFFICE_BUTTONS(0xFFEFE3, 0xFFDDC4),
    /* tsOffice2007Obsidian  */ OFFICE_BUTTONS(0xF2F1F0, 0xC9C2BD),
    /* tsWindowsXP           */
    {clWhite, clBtnFace, clNone, 0xEFD3C6, 0xEFD3C6, clHighlight, clInactiveCaption, clInactiveCaption, clHighlight,
     0xB6B6B6, 0xB6B6B6, 0xB9D8DC, 0xB9D8DC, clBlack, kKeep},
    /* tsWhidbey             */ OFFICE_BUTTONS(clWhite, 0xDFEDF0),
    /* tsCustom              */
    {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    /* tsOffice2007Silver    */ OFFICE_BUTTONS(0xF9F8F8, 0xE4E2DF),
    // The checked border of the Vista look is its pressed border.
    /* tsWindowsVista        */
    {0xFFFDF9, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFFFAF0, 0xFCF2DA, 0xFEF9F0, 0xFDF0D7, 0xFEDF9A, clWhite, clWhite,
     0xFEF9F0, 0xFDF0D7, 0xFEDF9A, kKeep},
    /* tsWindows7            */
    {0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFCEBDC, 0xFCDBC1, 0xCEA27D, clWhite, clWhite,
     0xFEF9F0, 0xFCDBC1, 0xCEA27D, kKeep},
    /* tsTerminal            */
    {clBtnFace, clBtnFace, clNone, clSilver, clSilver, clGray, clHighlight, clHighlight, clGray, clBtnFace,
     clBtnFace, clBtnFace, clBtnFace, clHighlight, kKeep},
    /* tsOffice2010Blue      */ OFFICE2010_BUTTONS(0xFDF6EF, 0xF0DAC7, 0xC7B29F),
    /* tsOffice2010Silver    */ OFFICE2010_BUTTONS(clWhite, 0xEDE5E0, 0xD2CDC8),
    /* tsOffice2010Black     */ OFFICE2010_BUTTONS(0xBFBFBF, 0x919191, 0xD7D7D6),
    /* tsWindows8            */ WINDOWS8_BUTTONS,
    /* tsOffice2013White     */ OFFICE2013_BUTTONS(clWhite, 0xD4D4D4),
    /* tsOffice2013LightGray */ OFFICE2013_BUTTONS(0xF6F6F6, 0xC6C6C6),
    /* tsOffice2013Gray      */ OFFICE2013_BUTTONS(0xE5E5E5, 0xABABAB),
    /* tsWindows10           */ WINDOWS8_BUTTONS,
    /* tsOffice2016White     */
    {clWhite, clNone, 0xD4D4D4, 0xF2E1D5, clNone, 0xF2E1D5, 0xE3BDA3, clNone, 0xE3BDA3, clWhite, clNone, 0xF2D5C2,
     clNone, 0xF2D5C2, 0xD4D4D4},
    /* tsOffice2016Gray      */
    {0xB2B2B2, clNone, 0x444444, 0xF2E1D5, clNone, 0xF2E1D5, 0xE3BDA3, clNone, 0xE3BDA3, 0xB2B2B2, clNone, 0xF2D5C2,
     clNone, 0xF2D5C2, 0x444444},
    /* tsOffice2016Black     */
    {0x363636, 0x363636, 0x444444, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x444444, 0x444444, 0x444444, 0x363636, clNone,
     0x575757, 0x575757, 0x575757, 0x444444},
};
#undef OFFICE_BUTTONS
#undef OFFICE2010_BUTTONS
#undef OFFICE2013_BUTTONS
#undef WINDOWS8_BUTTONS

// The item selector's hot and selected cells per style.
struct TItemPreset {
  // SetAppearanceStyle sends all fourteen values through Put, so kKeep is allowed in any column.
  // For the hot and selected borders of a real style it amounts to clNone, because these two are
  // reset before the row is read; in the other columns the appearance's present colour stays.
  TColor ColorHot, ColorHotTo, ColorMirrorHot, ColorMirrorHotTo, BorderColorHot, ColorSelected, ColorSelectedTo,
      ColorMirrorSelected, ColorMirrorSelectedTo, BorderColorSelected, BorderColor, BorderColorTop,
      BorderColorBottom, EdgeColor;
};
// Serves the Office 2003 rows except Classic, the Office 2007 rows and Whidbey. The parameters are
// BorderColorTop, BorderColorBottom and EdgeColor; only the Office 2007 rows pass colours for
// them, the others clNone.
#define OFFICE2003_ITEMS(top, bottom, edge)                                                                    \
  {0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF, kKeep, 0xAAD9FF, 0x6EBBFF, 0x42AEFE, 0x7AE1FE, kKeep, 0x42AEFE, top, \
   bottom, edge}
// The four trailing kKeep values leave BorderColor and the top, bottom and edge colours as the
// appearance already has them.
#define OFFICE2013_ITEMS \
  {0xFCF0E4, 0xFCF0E4, clNone, clNone, 0xEAB47E, 0xFCE2C8, clNone, clNone, clNone, 0xE59D56, kKeep, kKeep, kKeep, kKeep}
// The mirror pair repeats the first pair backwards: hot goes from 0xD9F9FD to 0x8AE3FD, its mirror
// from 0x8AE3FD back to 0xD9F9FD. tsOffice2010Black has a row of its own because it sets the hot
// and selected borders and keeps BorderColor.
#define OFFICE2010_ITEMS                                                                                    \
  {0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, kKeep, 0x7BEEFF, 0x6CD0FF, 0x6CD0FF, 0x7BEEFF, kKeep, 0x308AC2, clNone, \
   clNone, clNone}
// All four hot colours are one value, so the hot fill shows no gradient and only its border,
// 0xF9CEA4, stands out.
#define WINDOWS8_ITEMS \
  {0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF9CEA4, 0xF7E0C9, clNone, clNone, clNone, 0xE4A262, kKeep, kKeep, kKeep, kKeep}
// The tsCustom row is really read here, whereas SetComponentStyle returns before it would use the
// one in its own two tables.
const TItemPreset kItemPresets[WYNStyleCount] = {
    /* tsOffice2003Blue      */ OFFICE2003_ITEMS(clNone, clNone, clNone),
    /* tsOffice2003Silver    */ OFFICE2003_ITEMS(clNone, clNone, clNone),
    /* tsOffice2003Olive     */ OFFICE2003_ITEMS(clNone, clNone, clNone),
    /* tsOffice2003Classic   */
    {0xD2BDB6, 0xD2BDB6, clNone, clNone, kKeep, 0xB59285, 0xB59285, clNone, clNone, kKeep, clGray, clNone, clNone,
     clNone},
    /* tsOffice2007Luna      */ OFFICE2003_ITEMS(0xF4FEFF, 0xCAF8FF, 0xC3D9DF),
    /* tsOffice2007Obsidian  */ OFFICE2003_ITEMS(0xF4FEFF, 0xCAF8FF, 0xC3D9DF),
    /* tsWindowsXP           */
    {0xEFD3C6, 0xEFD3C6, clNone, clNone, kKeep, clHighlight, clNone, clNone, clNone, kKeep, clHighlight, clNone,
     clNone, clNone},
    /* tsWhidbey             */ OFFICE2003_ITEMS(clNone, clNone, clNone),
    /* tsCustom              */
    {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    /* tsOffice2007Silver    */ OFFICE2003_ITEMS(0xF4FEFF, 0xCAF8FF, 0xC3D9DF),
    /* tsWindowsVista        */
    {0xFFFDF9, 0xFFFAF0, clNone, clNone, kKeep, 0xFEF9F0, 0xFDF0D7, clNone, clNone, kKeep, 0xFEDF9A, 0xFDFBF6,
     0xFDF5E7, 0xFCEDCB},
    /* tsWindows7            */
    {0xFDFBFA, 0xFDF3EB, clNone, clNone, kKeep, 0xFCEBDC, 0xFCDBC1, clNone, clNone, kKeep, 0xCEA27D, 0xFDF4EB,
     0xFDEADB, 0xE0C5AE},
    /* tsTerminal            */
    {clSilver, clSilver, clNone, clNone, kKeep, clHighlight, clNone, clNone, clNone, kKeep, clGray, clNone, clNone,
     clNone},
    /* tsOffice2010Blue      */ OFFICE2010_ITEMS,
    /* tsOffice2010Silver    */ OFFICE2010_ITEMS,
    /* tsOffice2010Black     */
    {0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, 0x58CAF1, 0x7BEEFF, 0x6CD0FF, 0x6CD0FF, 0x7BEEFF, 0x308AC2, kKeep,
     clNone, clNone, clNone},
    /* tsWindows8            */ WINDOWS8_ITEMS,
    /* tsOffice2013White     */ OFFICE2013_ITEMS,
    /* tsOffice2013LightGray */ OFFICE2013_ITEMS,
    /* tsOffice2013Gray      */ OFFICE2013_ITEMS,
    /* tsWindows10           */ WINDOWS8_ITEMS,
    /* tsOffice2016White     */
    {0xF2E1D5, clNone, clNone, clNone, 0xF2E1D5, 0xE3BDA3, clNone, clNone, clNone, 0xE3BDA3, kKeep, kKeep, kKeep,
     kKeep},
    /* tsOffice2016Gray      */
    {0xF2E1D5, 0xF2E1D5, clNone, clNone, 0xF2E1D5, 0xE3BDA3, clNone, clNone, clNone, 0xE3BDA3, kKeep, kKeep, kKeep,
     kKeep},
    /* tsOffice2016Black     */
    {0x6A6A6A, 0x6A6A6A, clNone, clNone, 0x6A6A6A, 0x444444, clNone, clNone, clNone, 0x444444, kKeep, kKeep, kKeep,
     kKeep},
};
#undef OFFICE2003_ITEMS
#undef OFFICE2013_ITEMS
#undef OFFICE2010_ITEMS
#undef WINDOWS8_ITEMS

// Only the marker is held back; clNone is an ordinary value here and reaches the setter. Taking
// any callable lets a row value go to a plain field as well as to a property setter.
template <class Setter>
void Put(TColor Value, Setter set) {
  if (Value != kKeep) set(Value);
}
}  // namespace

// Copies one row of the popup table and one of the button table into the live settings. Nothing
// remembers which colours came from a preset, so colours set by hand before the call are
// overwritten. The calculator's override runs this first and then copies the button colours to its
// keypad.
void TZuvCustomDropDown::SetComponentStyle(TWYNStyle AStyle) {
  FComponentStyle = AStyle;
  // The style is recorded, but the colours of the previous style stay as the starting point for
  // custom ones.
  if (AStyle == tsCustom) return;
  // The index is not checked: AStyle must lie between 0 and WYNStyleCount - 1.
  const TPopupPreset& p = kPopupPresets[AStyle];
  SetDropDownColor(p.DropDownColor);
  FDropDownColorTo = p.DropDownColorTo;
  // tsOffice2003Blue, tsOffice2003Silver and tsWindowsXP hold kKeep here, so with them the popup's
  // border colour stays as it is.
  Put(p.DropDownBorderColor, [this](TColor c) { FDropDownBorderColor = c; });
  // The casts give both list elements the same type, which the braced list of the loop needs; the
  // colours live in the common base class anyway.
  for (TBarAppearance* bar : {static_cast<TBarAppearance*>(FDropDownHeader.get()),
                              static_cast<TBarAppearance*>(FDropDownFooter.get())}) {
    // The bar's colour setters store silently, so no OnChange of the header or footer comes from
    // them.
    bar->SetColor(p.BarColor);
    bar->SetColorTo(p.BarColorTo);
    bar->GetFont()->SetColor(p.BarFontColor);
    bar->SetBorderColor(p.BarBorderColor);
  }
  // Has to follow the loop, which gave the footer the header's clBlack. Only the footer's border
  // turns dark blue.
  if (AStyle == tsOffice2003Blue) FDropDownFooter->SetBorderColor(0x962D00);
  if (AStyle == tsWindowsVista) {
    // The footer's gradient runs the other way.
    FDropDownFooter->SetColor(0xFFFAF0);
    // These are the header's two colours with the ends swapped: the header fills from 0xFFFDF9 to
    // 0xFFFAF0, the footer from 0xFFFAF0 to 0xFFFDF9.
    FDropDownFooter->SetColorTo(0xFFFDF9);
  }

  // Each setter below fires the appearance's OnChange by itself when its value differs. A handler
  // can therefore run several times during one style change and see a mixture of old and new
  // colours.
  const TButtonPreset& b = kButtonPresets[AStyle];
  TZuvButtonAppearance* a = FButtonAppearance.get();
  a->SetColor(b.Color);
  a->SetColorTo(b.ColorTo);
  a->SetBorderColor(b.BorderColor);
  a->SetColorHot(b.ColorHot);
  a->SetColorHotTo(b.ColorHotTo);
  a->SetBorderColorHot(b.BorderColorHot);
  a->SetColorDown(b.ColorDown);
  a->SetColorDownTo(b.ColorDownTo);
  a->SetBorderColorDown(b.BorderColorDown);
  // Depends on the order of the enum: styles up to tsOffice2010Black have no disabled border of
  // their own, so BorderColorDisabled is not touched, for instance it stays clGray on a fresh
  // appearance.
  if (AStyle <= tsOffice2010Black) {
    a->SetColorDisabled(b.ColorDisabled);
    a->SetColorDisabledTo(b.ColorDisabledTo);
    a->SetColorChecked(b.ColorChecked);
    a->SetColorCheckedTo(b.ColorCheckedTo);
    a->SetBorderColorChecked(b.BorderColorChecked);
  } else {
    a->SetColorChecked(b.ColorChecked);
    a->SetColorCheckedTo(b.ColorCheckedTo);
    a->SetBorderColorChecked(b.BorderColorChecked);
    a->SetColorDisabled(b.ColorDisabled);
    a->SetColorDisabledTo(b.ColorDisabledTo);
    // The rows that come here hold a real colour, such as 0xACACAC for the Office 2013 styles, so
    // the disabled border is replaced.
    Put(b.BorderColorDisabled, [a](TColor c) { a->SetBorderColorDisabled(c); });
  }
  // The one style that changes the text colour of the edit itself: its popup is nearly black, and
  // 0xA6A6A6 is a light grey.
  if (AStyle == tsOffice2016Black) GetFont()->SetColor(0xA6A6A6);
}

// Colours the edit's button and border from a set of tones, apart from the presets:
// FComponentStyle and the popup's colours stay as they are. Background supplies the normal state,
// Hover the hot one and Selected the pressed one.
void TZuvCustomDropDown::SetColorTones(const TColorTones& ATones) {
  // Without a button only the border of the edit is coloured.
  if (FButton) {
    FButton->ButtonColor = ATones.Background.BrushColor;
    FButton->ButtonColorHot = ATones.Hover.BrushColor;
    FButton->ButtonColorDown = ATones.Selected.BrushColor;
    FButton->ButtonBorderColor = ATones.Background.BorderColor;
    // Comes after the four assignments, so that one repaint shows the whole new set. The inner
    // button may be absent even when FButton exists.
    if (FButton->GetButton()) FButton->GetButton()->Invalidate();
  }
  // The same colour as the button's border, which keeps the outline of edit and button uniform.
  SetBorderColor(ATones.Background.BorderColor);
}

// Writes the two colour fields directly. Going through SetSelectionColor would set the style back
// to scCustom.
void TZuvCustomDropDown::SetSelectionColorStyle(TSelectionColorStyle Value) {
  FSelectionColorStyle = Value;
  switch (Value) {
    case scOffice2007:
      FSelectionColor = 0xD7FFFD, FSelectionColorTo = 0x58D4FC;
      break;
    case scWindowsVista:
      FSelectionColor = 0xFDF8F1, FSelectionColorTo = 0xFCEFD5;
      break;
    case scWindows7:
      FSelectionColor = 0xFCEBDC, FSelectionColorTo = 0xFCDBC1;
      break;
    // Keeps the colours of the style before, which DrawSelectionBackground then uses only in part:
    // it fills with FSelectionColor alone.
    case scCustom:
      break;
  }
}

// An own colour ends any preset, even when it equals the preset's first colour. From then on the
// selection is painted flat and FSelectionColorTo is not used.
void TZuvCustomDropDown::SetSelectionColor(TColor Value) {
  FSelectionColor = Value;
  FSelectionColorStyle = scCustom;
}

// Paints a selected area in one of two ways: a flat fill for scCustom, or the gradient with inner
// lines and border for the preset styles. Color and Part matter only to the gradient.
void TZuvCustomDropDown::DrawSelectionBackground(TCanvas* Canvas, const TRect& Rect, TColor Color,
                                                 TGradientPart Part) {
  if (!Canvas) return;
  if (FSelectionColorStyle == scCustom) {
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(FSelectionColor);
    // Pen and brush are not restored, so code that draws on the same canvas afterwards has to set
    // its own.
    Canvas->GetPen()->SetColor(FSelectionColor);
    Canvas->FillRect(Rect);
    return;
  }
  // Colours that go with a preset but are not kept in the component; only the two main gradient
  // colours are fields.
  struct Lines {
    TColor Mirror1, Mirror2, Top, Bottom, Border, Edge;
  };
  // One row per preset style, in the order Office 2007, Vista, Windows 7. The top, bottom and edge
  // values equal those in the item selector's rows for these looks, so a change to one belongs in
  // both.
  static const Lines lines[] = {
      {0x58D4FC, 0xB3F1FC, 0xF4FEFF, 0xCAF8FF, 0x8DD7D3, 0xC3D9DF},
      {clNone, clNone, 0xFDFBF6, 0xFDF5E7, 0xFDDE99, 0xFCEDCB},
      {clNone, clNone, 0xFDF4EB, 0xFDEADB, 0xCEA27D, 0xE0C5AE},
  };
  // scCustom has returned above. The subtraction needs the three preset styles to be consecutive
  // in the enum from scOffice2007 on: scOffice2007 gives row 0, scWindows7 must give row 2.
  const Lines& l = lines[FSelectionColorStyle - scOffice2007];
  // The main colours come from the fields and the rest from the row. They match because
  // SetSelectionColorStyle sets the fields and SetSelectionColor leaves the preset styles.
  ZezOdor::DrawSelectionGradient(Canvas, FSelectionColor, FSelectionColorTo, l.Mirror1, l.Mirror2, l.Top, l.Bottom,
                                 l.Border, l.Edge, Color, Rect, Part);
}

// Turns the direction into the flag the drawing routine takes: gdHorizontal gives true, any other
// value false.
void TZuvCustomDropDown::DrawGradientBackground(TCanvas* Canvas, TColor FromColor, TColor ToColor, Integer Steps,
                                                const TRect& Rect, TGradientDirection Direction) {
  ZivEduzAzod::DrawGradient(Canvas, FromColor, ToColor, Steps, Rect, Direction == gdHorizontal);
}

// Works only on the appearance it is given; the drop-down's own style and colours are neither read
// nor changed.
void TZuvCustomDropDown::SetAppearanceStyle(TItemAppearance* Appearance, TWYNStyle AStyle) {
  if (!Appearance) return;
  TItemAppearance* ia = Appearance;
  // A base that the table then builds on. The Office 2003 rows keep the hot border, so it ends as
  // clNone; the Windows 8 row writes 0xF9CEA4 over it. Resetting after the Put calls would wipe
  // such borders out.
  if (AStyle != tsCustom) {
    ia->SetBorderColorHot(clNone);
    ia->SetBorderColorSelected(clNone);
    ia->SetColorSelectedText(clBlack);
    ia->SetColorHotText(clBlack);
  }
  // Stands outside the condition, so the font turns black for tsCustom too, the only change that
  // style makes here.
  ia->GetFont()->SetColor(clBlack);
  const TItemPreset& p = kItemPresets[AStyle];
  Put(p.ColorHot, [ia](TColor c) { ia->SetColorHot(c); });
  Put(p.ColorHotTo, [ia](TColor c) { ia->SetColorHotTo(c); });
  Put(p.ColorMirrorHot, [ia](TColor c) { ia->SetColorMirrorHot(c); });
  Put(p.ColorMirrorHotTo, [ia](TColor c) { ia->SetColorMirrorHotTo(c); });
  Put(p.BorderColorHot, [ia](TColor c) { ia->SetBorderColorHot(c); });
  Put(p.ColorSelected, [ia](TColor c) { ia->SetColorSelected(c); });
  Put(p.ColorSelectedTo, [ia](TColor c) { ia->SetColorSelectedTo(c); });
  Put(p.ColorMirrorSelected, [ia](TColor c) { ia->SetColorMirrorSelected(c); });
  Put(p.ColorMirrorSelectedTo, [ia](TColor c) { ia->SetColorMirrorSelectedTo(c); });
  Put(p.BorderColorSelected, [ia](TColor c) { ia->SetBorderColorSelected(c); });
  // This colour and the next three are not reset above, so kKeep leaves whatever the appearance
  // had before the call.
  Put(p.BorderColor, [ia](TColor c) { ia->SetBorderColor(c); });
  Put(p.BorderColorTop, [ia](TColor c) { ia->SetBorderColorTop(c); });
  Put(p.BorderColorBottom, [ia](TColor c) { ia->SetBorderColorBottom(c); });
  Put(p.EdgeColor, [ia](TColor c) { ia->SetEdgeColor(c); });
  // These two styles select with clHighlight, which needs the system's matching text colour. Must
  // follow the reset to black above.
  if (AStyle == tsWindowsXP || AStyle == tsTerminal) ia->SetColorSelectedText(clHighlightText);
  // Replaces the black set before the table was read; the cells of this style are dark grey.
  if (AStyle == tsOffice2016Black) ia->GetFont()->SetColor(clWhite);
}
