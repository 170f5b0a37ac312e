// Style presets and following the Office theme: each of the 24 presets sets
// the grid's look and a coherent set of colours (fixed-cell gradients, active
// cell, selection, grid lines, sort header, search footer, hover and pressed
// fixed cells); the tables below are where those colour tones are defined.
#include "grid/model/GridOptions.h"
#include "grid/model/GridSettings.h"
#include "grid/model/ZevIror.h"
#include "vcl/SysUtils.h"

namespace {

// Table entries that leave a value as it is, or that stand for a colour
// computed from the application colour or the fixed gradient.
constexpr TColor kKeep = TColor(0x7FFFFFFF);
// This marker is resolved only by the tone step of SetStyleAndAppColor, which reads kFixed. The
// kMain columns are tested against kKeep alone, so in that table it would be passed on as a real
// colour.
constexpr TColor kApp60 = TColor(0x7FFFFFFE);  // ChangeColor(AppColor, -60)
constexpr TColor kApp20 = TColor(0x7FFFFFFD);  // ChangeColor(AppColor, -20)
constexpr TColor kGradFrom = TColor(0x7FFFFFFC);  // the preset's FWYNGradFrom
// Skips the SetLook call, so the preset is laid over whichever look the grid has now.
constexpr int kNoLook = -1;

// The main colours of a preset (colours written BBGGRR).
struct TPresetMain {
  // An int rather than TGridLook so that it can also hold kNoLook; it is cast just before SetLook.
  int Look;
  TColor ActiveFrom, ActiveTo;
  TColor Selection, SelectionTo, SelectionText;  // kKeep: the reset values
  TColor GridLine, GridFixedLine;
  // These four go straight into the FWYNGrad fields, which the common reset does not write itself.
  // A kKeep here therefore leaves what the fields hold at that point, not a fixed default.
  TColor GradFrom, GradTo, MirrorFrom, MirrorTo;
};

// The style's numeric value is the row index, so rows must stay in the order of TWYNStyle. A row
// left out at the end would still compile and be filled with zeros, which means look 0 and black
// in every column. As an example of the byte order, 0x94E6FB is blue 94, green E6, red FB.
const TPresetMain kMain[WYNStyleCount] = {
    /* 0 Office 2003 blue */ {glXP, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0x000000, 0xC0C0C0, 0x808080, 0xFCE1CB,
                              0xE0A57D, clNone, clNone},
    /* 1 Office 2003 silver */ {glXP, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0x000000, 0xC0C0C0, 0x808080, 0xECE2E1,
                                0xB39698, clNone, clNone},
    /* 2 Office 2003 olive */ {glXP, 0x94E6FB, 0x1595EE, 0x94E6FB, 0x1595EE, 0x000000, 0xC0C0C0, 0x808080, 0xCFF0EA,
                               0x8CC0B1, clNone, clNone},
    /* 3 Office 2003 classic */ {glXP, 0xD8D5D4, 0xD8D5D4, kKeep, kKeep, kKeep, 0xC0C0C0, 0x808080, 0xFFFFFF, 0xCCD4D8,
                                 clNone, clNone},
    /* 4 Office 2007 Luna */ {glOffice2007, 0x9DD8F9, 0x5EC1F1, 0x5EC1F1, kKeep, 0x000000, 0xF1EDEB, 0xD1BBA4, 0xFBF9F6,
                              0xE8DBD2, clNone, clNone},
    /* 5 Office 2007 Obsidian */ {glOffice2007, 0x9DD8F9, 0x5EC1F1, 0x5EC1F1, kKeep, 0x000000, 0xE5D7D0, 0x808080,
                                  0xF7F7F7, 0xDEDEDE, clNone, clNone},
    /* 6 Windows XP */ {glXP, clBtnFace, clBtnFace, kKeep, kKeep, kKeep, 0xC0C0C0, 0x808080, clBtnFace, clBtnFace,
                        clNone, clNone},
    /* 7 Whidbey */ {kNoLook, 0x94E6FB, 0x1595EE, kKeep, kKeep, kKeep, 0xC0C0C0, 0x808080, 0xFFFFFF, clBtnFace, clNone,
                     clNone},
    /* 8 custom */ {kNoLook, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    /* 9 Office 2007 silver */ {glOffice2007, 0x99CCFF, 0x699CFF, 0x95C7F5, kKeep, 0x000000, 0xE5D7D0, 0x808080,
                                0xF3F3F1, 0xCAC9C8, kKeep, kKeep},
    /* 10 Windows Vista */ {glVista, 0xFDF8F1, 0xFCEFD5, 0xEACAB6, kKeep, 0x000000, 0xECECF0, 0xD4D2D1, 0xFFFFFF,
                            0xFFFFFF, 0xFAF8F7, 0xF4F2F1},
    /* 11 Windows 7 */ {glWin7, 0xFCEBDC, 0xFCDBC1, 0xEACAB6, kKeep, 0x000000, 0xECECF0, 0xD4D2D1, 0xFDFCFA, 0xFAF0E6,
                        0xF4E6DC, 0xF7E9DD},
    /* 12 terminal */ {glStandard, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep},
    /* 13 Office 2010 blue */ {glOffice2007, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, kKeep, 0x000000, 0xC0C0C0, 0xC7B0A0,
                               0xF5E7DA, 0xF5E7DA, 0xF5E7DA, 0xF5E7DA},
    /* 14 Office 2010 silver */ {glOffice2007, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, kKeep, 0x000000, 0xC0C0C0, 0xBAB5B1,
                                 0xE8E3DF, 0xE8E3DF, 0xE8E3DF, 0xE8E3DF},
    /* 15 Office 2010 black */ {glOffice2007, 0x5BD5FF, 0x71EFFF, 0xFFDBB7, kKeep, 0x000000, 0xC0C0C0, 0x444444,
                                0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A},
    /* 16 Windows 8 */ {glOffice2007, 0xF7F6F5, 0xF7F6F5, 0xDAA026, kKeep, 0xFFFFFF, 0xDCDBDA, 0xDCDBDA, 0xF7F6F5,
                        0xF7F6F5, 0xF7F6F5, 0xF7F6F5},
    /* 17 Office 2013 white */ {glOffice2007, 0xEEEEEE, 0xEEEEEE, 0xDAA026, kKeep, 0xFFFFFF, 0xD4D4D4, 0xD4D4D4,
                                0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE},
    /* 18 Office 2013 light grey */ {glOffice2007, 0xFAFAFA, 0xFAFAFA, 0xDAA026, kKeep, 0xFFFFFF, 0xC6C6C6, 0xC6C6C6,
                                     0xFAFAFA, 0xFAFAFA, 0xFAFAFA, 0xFAFAFA},
    /* 19 Office 2013 grey */ {glOffice2007, 0xF3F3F3, 0xF3F3F3, 0xDAA026, kKeep, 0xFFFFFF, 0xABABAB, 0xABABAB,
                               0xF3F3F3, 0xF3F3F3, 0xF3F3F3, 0xF3F3F3},
    /* 20 Windows 10: as Windows 8 */ {glOffice2007, 0xF7F6F5, 0xF7F6F5, 0xDAA026, kKeep, 0xFFFFFF, 0xDCDBDA, 0xDCDBDA,
                                       0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5},
    /* 21 Office 2016 white */ {glOffice2007, 0xE1E1E1, 0xE1E1E1, 0xC6C6C6, kKeep, 0x000000, 0xD4D4D4, 0xD5D5D5,
                                0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    /* 22 Office 2016 grey */ {glOffice2007, 0x262626, 0x262626, 0xC6C6C6, kKeep, 0x000000, 0xD4D4D4, 0xD3D3D3,
                               0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A},
    /* 23 Office 2016 black */ {glOffice2007, 0x646464, 0x646464, 0xC6C6C6, kKeep, 0x000000, 0xD4D4D4, 0xB0B0B0,
                                0x252525, 0x252525, 0x252525, 0x252525},
};

// The fixed cells' hover and pressed colours (From, To, MirrorFrom,
// MirrorTo, Border), the sort header (Color, ColorTo, MirrorColor,
// MirrorColorTo) and the grid's border; kKeep leaves the reset values.
struct TPresetFixed {
  // The position in Hover and Down decides which setter receives the colour. Sort is treated as
  // one unit: its first entry alone decides whether all four are applied, so do not mix kKeep with
  // real colours there.
  TColor Hover[5], Down[5], Sort[4], Border;
};
// For presets that keep the hover, pressed and sort header colours already in place after the
// reset and the change of look.
constexpr TPresetFixed kNoFixed = {{kKeep, kKeep, kKeep, kKeep, kKeep},
                                   {kKeep, kKeep, kKeep, kKeep, kKeep},
                                   {kKeep, kKeep, kKeep, kKeep},
                                   kKeep};
// One colour fills all four sort header slots, which gives a flat header instead of a gradient;
// hover and pressed tones are common to the three Office 2010 presets.
constexpr TPresetFixed kOffice2010(TColor Sort) {
  return {{0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8},
          {0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2},
          {Sort, Sort, Sort, Sort},
          kKeep};
}
// Used for both row 16 and row 20, so a change here alters Windows 8 and Windows 10 together.
constexpr TPresetFixed kWindows8 = {{0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF7EFE8, 0xF9CEA4},
                                    {0xF7E0C9, 0xF7E0C9, 0xF7E0C9, 0xF7E0C9, 0xE4A262},
                                    {0xF7F6F5, 0xF7F6F5, 0xF7F6F5, 0xF7F6F5},
                                    0xE4E3E2};
// The sort header borrows the preset's own header colour through kGradFrom, so only the border
// differs between the three variants. For Office 2013 white the sort header becomes 0xEEEEEE, the
// GradFrom of row 17 in kMain.
constexpr TPresetFixed kOffice2013(TColor Border) {
  return {{0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xFCF0E4, 0xEAB47E},
          {0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xFCE2C8, 0xE59D56},
          {kGradFrom, kGradFrom, kGradFrom, kGradFrom},
          Border};
}
// The hover and pressed fills are not constants: they are computed from the application colour
// when the preset is applied. Only their borders are fixed tones.
constexpr TPresetFixed kOffice2016(TColor Border) {
  return {{kApp60, kApp60, kApp60, kApp60, 0xB1B1B1},
          {kApp20, kApp20, kApp20, kApp20, 0xABABAB},
          {kGradFrom, kGradFrom, kGradFrom, kGradFrom},
          Border};
}
// Indexed by the same style value as kMain, so the two tables must be extended together and in the
// same order. Most rows carry no label; count them when editing: four empty, Luna, five empty,
// Vista, Windows 7, one empty for terminal, then the presets from 13 on.
const TPresetFixed kFixed[WYNStyleCount] = {
    kNoFixed, kNoFixed, kNoFixed, kNoFixed,
    /* 4 Luna */
    {{0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC, 0xB79F87},
     {0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D},
     {kKeep, kKeep, kKeep, kKeep},
     kKeep},
    kNoFixed, kNoFixed, kNoFixed, kNoFixed, kNoFixed,
    /* 10 Vista */
    {{0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, kKeep},
     {0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F},
     {0xFCF9F2, 0xFCF9F2, 0xF9F1E1, 0xF6ECD8},
     kKeep},
    /* 11 Windows 7 */
    {{0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1, kKeep},
     {0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA},
     {0xFCF9F2, 0xFCF9F2, 0xF9F1E1, 0xF6ECD8},
     kKeep},
    kNoFixed,
    kOffice2010(0xD6CEC7), kOffice2010(0xAAAAAA), kOffice2010(0xBABABA),
    kWindows8,
    kOffice2013(0xD4D4D4), kOffice2013(0xC6C6C6), kOffice2013(0xABABAB),
    kWindows8,
    kOffice2016(0xABABAB), kOffice2016(0x999999), kOffice2016(0x999999),
};

// A range test on the enum order: it covers the Office 2010, 2013 and 2016 presets and, going by
// the table order, Windows 8 and 10 between them. A preset added after tsOffice2016Black is not
// covered until the upper bound moves.
bool IsFlatPreset(TWYNStyle s) { return s >= tsOffice2010Blue && s <= tsOffice2016Black; }

}  // namespace

// Passes clNone as the application colour, which matters for the Office 2016 presets, the ones
// that use that colour.
void STDMETHODCALLTYPE TZorOdudazEviv::SetComponentStyle(TWYNStyle AStyle) {
  SetComponentStyleAndAppColor(AStyle, clNone);
}

// Applies the preset to the grid and then carries it to the parts outside it: the editors and the
// scroll type.
void STDMETHODCALLTYPE TZorOdudazEviv::SetComponentStyleAndAppColor(TWYNStyle AStyle, TColor AppColor) {
  FStyle = AStyle;
  SetStyleAndAppColor(AStyle, AppColor);
  // A change of look on the way applies that look's own preset and records
  // it; the preset asked for is the one to remember.
  FStyle = AStyle;
  // The editors are restyled at run time only.
  if (!IsDesigning()) SetEditorsStyle(AStyle);
  // A metro scroll type is put back to normal by every preset except tsCustom; other scroll types
  // are left alone.
  if (AStyle != tsCustom && FScrollType == ssMetro) SetScrollType(ssNormal);
}

// Applies the colours only: unlike SetComponentStyle it does not itself write FStyle, restyle the
// editors or change the scroll type.
void TZorOdudazEviv::SetStyle(TWYNStyle AStyle) { SetStyleAndAppColor(AStyle, clNone); }

// Works in layers, each of which may override the one before: common reset, the look, the preset's
// main colours, the values derived from them, the fixed-cell tones, and last the per-style
// exceptions. Moving a layer changes which colour wins.
void TZorOdudazEviv::SetStyleAndAppColor(TWYNStyle AStyle, TColor AppColor) {
  TControlLook* cl = FControlLook.get();
  TSortSettings* ss = FSortSettings.get();

  // The common reset.
  SetSelectionColor(clHighlight);
  SetSelectionColorTo(clNone);
  SetSelectionMirrorColor(clNone);
  SetSelectionMirrorColorTo(clNone);
  SetSelectionTextColor(clHighlightText);
  SetSelectionStyle(ssDefault);
  ss->SetHeaderColor(clNone);
  ss->SetHeaderColorTo(clNone);
  ss->SetHeaderMirrorColor(clNone);
  ss->SetHeaderMirrorColorTo(clNone);
  // The Office 2016 presets recolour these fonts at the end of this method. Without the reset, the
  // white text of Office 2016 black would stay after a switch to a preset with a light header.
  FActiveCellFont->SetColor(clWindowText);
  FFixedFont->SetColor(clBlack);
  // Has to come before the table colours are written to the control look, or it could overwrite
  // them.
  cl->Init();

  // Guards the two table lookups below. An out-of-range style ends up with just the common reset
  // and a repaint.
  if (AStyle < 0 || AStyle >= WYNStyleCount) {
    Invalidate();
    return;
  }
  const TPresetMain& m = kMain[AStyle];
  // A change of look applies the look's own colours first (and for the
  // newest looks their whole preset); the preset's own colours win.
  if (m.Look != kNoLook) SetLook(TGridLook(m.Look));
  // Writes a value unless it is kKeep. For terminal, whose columns are all kKeep, nothing is
  // written here and only the look takes effect.
  auto set = [](TColor v, auto&& apply) {
    if (v != kKeep) apply(v);
  };
  set(m.ActiveFrom, [&](TColor v) { SetActiveCellColor(v); });
  set(m.ActiveTo, [&](TColor v) { SetActiveCellColorTo(v); });
  set(m.Selection, [&](TColor v) { SetSelectionColor(v); });
  set(m.SelectionTo, [&](TColor v) { SetSelectionColorTo(v); });
  set(m.SelectionText, [&](TColor v) { SetSelectionTextColor(v); });
  set(m.GridLine, [&](TColor v) { SetGridLineColor(v); });
  set(m.GridFixedLine, [&](TColor v) { SetGridFixedLineColor(v); });
  set(m.GradFrom, [&](TColor v) { FWYNGradFrom = v; });
  set(m.GradTo, [&](TColor v) { FWYNGradTo = v; });
  set(m.MirrorFrom, [&](TColor v) { FWYNGradMirrorFrom = v; });
  set(m.MirrorTo, [&](TColor v) { FWYNGradMirrorTo = v; });

  // Custom and terminal supply no gradient of their own, so the search footer and the fixed
  // gradient are left as the earlier layers set them.
  if (AStyle != tsCustom && AStyle != tsTerminal) {
    FSearchFooter->SetColor(FWYNGradFrom);
    // The second footer colour is the mirror end, not FWYNGradTo. For Office 2003 blue the footer
    // therefore gets 0xFCE1CB and clNone, a plain colour rather than the header's gradient.
    FSearchFooter->SetColorTo(FWYNGradMirrorTo);
    // The first comparison stands for styles 0 to 2, since negative values were turned away above.
    // Office 2003 classic is outside it and gets clNone for both fixed gradient ends.
    const bool gradientHeader = AStyle <= tsOffice2003Olive || AStyle == tsOffice2007Luna ||
                                AStyle == tsOffice2007Obsidian || AStyle == tsOffice2007Silver;
    cl->SetFixedGradientFrom(gradientHeader ? FWYNGradFrom : clNone);
    cl->SetFixedGradientTo(gradientHeader ? FWYNGradTo : clNone);
  }
  // These presets define mirror colours in kMain. For the others the control look keeps the mirror
  // colours that the layers above left.
  if (AStyle == tsWindowsVista || AStyle == tsWindows7 || IsFlatPreset(AStyle)) {
    cl->SetFixedGradientMirrorFrom(FWYNGradMirrorFrom);
    cl->SetFixedGradientMirrorTo(FWYNGradMirrorTo);
  }

  const TPresetFixed& f = kFixed[AStyle];
  // Turns a marker into a colour at the moment of use. FWYNGradFrom must already hold the preset's
  // value, so this cannot move above the main colours. It does not handle kKeep; callers filter
  // that out first.
  auto tone = [&](TColor v) {
    if (v == kApp60) return ZuvStyleIF::ChangeColor(AppColor, -60);
    if (v == kApp20) return ZuvStyleIF::ChangeColor(AppColor, -20);
    if (v == kGradFrom) return FWYNGradFrom;
    return v;
  };
  // Takes the setter as a member pointer so that the kKeep test and the marker lookup are written
  // once for all ten hover and pressed colours.
  auto fixed = [&](TColor v, void (TControlLook::*setter)(TColor)) {
    if (v != kKeep) (cl->*setter)(tone(v));
  };
  fixed(f.Hover[0], &TControlLook::SetFixedGradientHoverFrom);
  fixed(f.Hover[1], &TControlLook::SetFixedGradientHoverTo);
  fixed(f.Hover[2], &TControlLook::SetFixedGradientHoverMirrorFrom);
  fixed(f.Hover[3], &TControlLook::SetFixedGradientHoverMirrorTo);
  fixed(f.Hover[4], &TControlLook::SetFixedGradientHoverBorder);
  fixed(f.Down[0], &TControlLook::SetFixedGradientDownFrom);
  fixed(f.Down[1], &TControlLook::SetFixedGradientDownTo);
  fixed(f.Down[2], &TControlLook::SetFixedGradientDownMirrorFrom);
  fixed(f.Down[3], &TControlLook::SetFixedGradientDownMirrorTo);
  fixed(f.Down[4], &TControlLook::SetFixedGradientDownBorder);
  if (f.Sort[0] != kKeep) {
    ss->SetHeaderColor(tone(f.Sort[0]));
    ss->SetHeaderColorTo(tone(f.Sort[1]));
    ss->SetHeaderMirrorColor(tone(f.Sort[2]));
    ss->SetHeaderMirrorColorTo(tone(f.Sort[3]));
  }
  // The border is passed on without tone, so apart from kKeep the column must hold real colours,
  // not markers.
  if (f.Border != kKeep) SetBorderColor(f.Border);

  // Sets the grid's own hover colours, which are kept apart from the fixed-cell hover colours
  // stored in the control look above.
  auto gridHover = [this](TColor From, TColor To, TColor MirrorFrom, TColor MirrorTo, TColor Border) {
    FWYNGradHoverFrom = From;
    FWYNGradHoverTo = To;
    FWYNGradHoverMirrorFrom = MirrorFrom;
    FWYNGradHoverMirrorTo = MirrorTo;
    FWYNGradHoverBorder = Border;
  };
  switch (AStyle) {
    case tsOffice2007Luna:
      // Tied to the look really in force: if SetLook did not leave the grid on glOffice2007, the
      // selection style is not touched here.
      if (FLook == glOffice2007) SetSelectionStyle(ssOffice2007);
      break;
    case tsWindowsVista:
      gridHover(0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, 0xE3C993);
      SetSelectionStyle(ssVista);
      break;
    case tsWindows7:
      gridHover(0xFDF8F3, 0xF9F3EF, clNone, clNone, 0xEEE8E3);
      SetSelectionStyle(ssWin7);
      break;
    case tsOffice2016White:
      // The active header cell is marked by text in the application colour on its light grey fill,
      // 0xE1E1E1.
      FActiveCellFont->SetColor(AppColor);
      break;
    case tsOffice2016Gray:
    case tsOffice2016Black:
      // Both presets have dark headers, 0x6A6A6A and 0x252525, on which the black set by the reset
      // would be hard to read.
      FFixedFont->SetColor(0xFFFFFF);
      FActiveCellFont->SetColor(0xFFFFFF);
      break;
    default:
      break;
  }
  // Clears what an earlier preset left in the hover fields; after Vista, for example, 0xFFF7E3
  // would otherwise still be there. It also puts back the default selection style after any change
  // of look.
  if (IsFlatPreset(AStyle)) {
    gridHover(clNone, clNone, clNone, clNone, clNone);
    SetSelectionStyle(ssDefault);
  }
  Invalidate();
}

// Acts only when the Office theme differs from the one last seen, so a style chosen by hand stays
// until the theme really changes.
void TZorOdudazEviv::ThemeAdapt() {
  if (IsDesigning()) return;
  const TOfficeTheme t = ZuvStyleIF::GetOfficeTheme();
  if (t == FOldOfficeTheme) return;
  // Indexed directly by the theme value, so the order must follow TOfficeTheme and not TWYNStyle:
  // here Office 2007 silver comes before Obsidian, in the preset tables after it.
  static const TWYNStyle kForTheme[] = {
      tsOffice2003Blue,   tsOffice2003Silver, tsOffice2003Olive,     tsOffice2003Classic, tsOffice2007Luna,
      tsOffice2007Silver, tsOffice2007Obsidian, tsOffice2010Blue,    tsOffice2010Silver,  tsOffice2010Black,
      tsOffice2013White,  tsOffice2013LightGray, tsOffice2013Gray,   tsOffice2016White,   tsOffice2016Gray,
      tsOffice2016Black};
  // The bounds protect the array index. A theme outside them leaves the style alone but is still
  // remembered below, so it is not examined again on the next call.
  if (t >= ot2003Blue && t <= ot2016Black) SetComponentStyle(kForTheme[t]);
  FOldOfficeTheme = t;
}

void TZorOdudazEviv::SetAutoThemeAdapt(bool Value) {
  // Besides saving work, this keeps a repeated value from registering the window a second time.
  if (FAutoThemeAdapt == Value) return;
  FAutoThemeAdapt = Value;
  FSearchFooter->SetAutoThemeAdapt(Value);
  if (Value) {
    ThemeAdapt();
    Invalidate();
  }
  // Registration needs an existing window handle at run time, and is skipped inside a library. In
  // those cases the flag, the footer setting and any adaptation above have already been applied.
  if (IsDesigning() || IsLoading() || !HandleAllocated() || IsLibrary) return;
  if (Value)
    ThemeNotifier(this)->RegisterWindow(GetHandle());
  else if (ZuvStyleIF::ThemeNotifierInstance)
    ZuvStyleIF::ThemeNotifierInstance->UnRegisterWindow(GetHandle());
}

// Sets the header gradient, active cell and search footer colours for one scheme, writing most
// fields directly. It leaves FStyle, the selection and the hover colours as they are.
void TZorOdudazEviv::SetTheme(ZevIror::TXPColorScheme Scheme) {
  struct TScheme {
    TColor From, To, MirrorFrom, MirrorTo, ActiveFrom, ActiveTo, FooterColor, FooterColorTo;
    // Whether the control look's fixed gradient takes From and To as well; when false it is set to
    // clNone. Only xpNone uses false.
    bool LookFollows;
  };
  // Indexed by the scheme value, so the rows must keep the order of TXPColorScheme from xpNone to
  // vistaAero.
  static const TScheme kSchemes[] = {
      /* xpNone */ {0xFFFFFF, clBtnFace, clNone, clNone, 0xFFFFFF, 0xFFD9B3, 0xFFFFFF, 0xFFD9B3, false},
      /* xpBlue */ {0xFCE1CB, 0xE0A57D, clNone, clNone, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D, true},
      /* xpGreen */ {0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1, true},
      /* xpGray */ {0xECE2E1, 0xB39698, clNone, clNone, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698, true},
      /* vistaAero */ {0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698, true},
  };
  // An unknown scheme changes nothing, and the check keeps the index inside the table.
  if (Scheme < ZevIror::xpNone || Scheme > ZevIror::vistaAero) return;
  const TScheme& s = kSchemes[Scheme];
  FWYNGradFrom = s.From;
  FWYNGradTo = s.To;
  FWYNGradMirrorFrom = s.MirrorFrom;
  FWYNGradMirrorTo = s.MirrorTo;
  FActiveCellColor = s.ActiveFrom;
  FActiveCellColorTo = s.ActiveTo;
  FControlLook->FFixedGradientFrom = s.LookFollows ? s.From : TColor(clNone);
  FControlLook->FFixedGradientTo = s.LookFollows ? s.To : TColor(clNone);
  FSearchFooter->SetColor(s.FooterColor);
  FSearchFooter->SetColorTo(s.FooterColorTo);
}
