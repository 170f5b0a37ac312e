// The clock's presets: the twelve clock designs of Style, and the colour
// schemes of the component styles that the clock and the time picker share.
#include "dropdowns/ZuvTimePickerDropDown.h"
#include "vcl/Math.h"

namespace {
// Stands for "no colour given" in SetPresetFont. It has to differ from any colour a preset may
// want to set, clNone included, because clNone is a value that is passed on to the setters while
// this one is never passed on.
constexpr TColor kKeep = 0x7FFFFFFF;
// fwKeep leaves the font's style set alone. The other two replace the whole set, so italic or
// underline is dropped as well: fwRegular leaves it empty and fwBold leaves only fsBold.
enum TFontWeight { fwKeep, fwRegular, fwBold };

// Changes only the font attributes that the caller names. A null name, a size of 0, fwKeep and
// kKeep each mean that the attribute stays as it is, so a size of 0 cannot be requested through
// this helper.
void SetPresetFont(TFont* f, const wchar_t* name, Integer size = 0, TFontWeight weight = fwKeep, TColor colour = kKeep) {
  if (name) f->SetName(name);
  if (size) f->SetSize(size);
  if (weight == fwRegular) f->SetStyle(TFontStyles());
  if (weight == fwBold) f->SetStyle(TFontStyles{fsBold});
  if (colour != kKeep) f->SetColor(colour);
}

// Mark lengths are bytes: a preset's length for a very large clock wraps.
Byte AsByte(Integer v) { return Byte(v); }

// The rows of kSchemes fill these fields by position, and all of them are TColor, so reordering
// the fields without reordering every row would swap colours with no compile error. Hands feeds
// four settings (hour and minute colour, hour and minute pointer) and Shadows feeds both pointer
// shadows.
struct TComponentScheme {
  TColor AMPMBorder, AMPM, Background, BackgroundTo, Border, CenterBorder, Center, Hands, Shadows, Second;
};
// Shares its value with kKeep but is resolved in ApplyWatchComponentStyle, so it never reaches a
// setter.
constexpr TColor kSame = kKeep;  // BackgroundTo: the same as Background
// Indexed directly by the numeric value of TWYNStyle, so the rows must stand in the order of that
// enum. The empty tsCustom row holds a place to keep the later rows aligned; its zeros are not
// applied. Colours are in TColor order, blue-green-red: 0xFFD2AF is blue FF, green D2, red AF, a
// light blue.
const TComponentScheme kSchemes[] = {
    /* tsOffice2003Blue     */ {0x962D00, 0xD68759, 0xFFD2AF, kSame, 0xD68759, 0xD68759, 0xD68759, 0xD68759, clWhite, clWhite},
    /* tsOffice2003Silver   */ {0x962D00, 0xBDA4A5, 0xE6D8D8, kSame, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, 0xBDA4A5, clWhite, clWhite},
    /* tsOffice2003Olive    */ {0x962D00, 0x82C0AF, 0xB9EAE1, kSame, 0x82C0AF, 0x82C0AF, 0x82C0AF, 0x82C0AF, clWhite, clWhite},
    /* tsOffice2003Classic  */ {0x962D00, clGray, 0xF2F2F2, kSame, clGray, clGray, clGray, clGray, clWhite, clGray},
    /* tsOffice2007Luna     */ {0xF0DED0, 0xF0DED0, 0xFFEFE3, kSame, 0xF0DED0, 0xFFEFE3, 0xFFEFE3, 0x723708, clWhite, 0x723708},
    /* tsOffice2007Obsidian */ {0xF2F1F0, 0x5C534C, 0x5C534C, kSame, 0xF2F1F0, 0xFFEFE3, 0xFFEFE3, 0xF2F1F0, clWhite, 0xF2F1F0},
    /* tsWindowsXP          */ {clBlack, clBtnFace, clBtnFace, kSame, clBlack, clBlack, clBlack, clBlack, clWhite, clBlack},
    /* tsWhidbey            */ {0x7E9898, 0xF5F9FA, 0xF5F9FA, kSame, 0x7E9898, 0x7E9898, 0x7E9898, 0x7E9898, clWhite, 0x7E9898},
    /* tsCustom             */ {},
    /* tsOffice2007Silver   */ {0xE8E0DB, 0xF8F4F1, 0xF8F4F1, kSame, 0xE8E0DB, 0xE8E0DB, 0x74706F, 0x74706F, clWhite, 0x74706F},
    /* tsWindowsVista       */ {0xFEDF9A, 0xFFFDF9, 0xFFFDF9, 0xFFFAF0, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, 0xFEDF9A, clWhite, 0xFEDF9A},
    /* tsWindows7           */ {0xFBD6B8, 0xFDFBFA, 0xFDFBFA, 0xFDF3EB, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, 0xFBD6B8, clWhite, 0xFBD6B8},
    /* tsTerminal           */ {clGray, clBtnFace, clBtnFace, kSame, clGray, clGray, clGray, clGray, clWhite, clGray},
    /* tsOffice2010Blue     */ {0xC7B29F, 0xF0DAC7, 0xFDF6EF, kSame, 0xC7B29F, 0xC7B29F, 0xC7B29F, 0xC7B29F, clWhite, 0xC7B29F},
    /* tsOffice2010Silver   */ {0xD2CDC8, 0xEDE5E0, clWhite, kSame, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, 0xD2CDC8, clSilver, 0xD2CDC8},
    /* tsOffice2010Black    */ {0x6D6D6D, 0x919191, 0xBFBFBF, kSame, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, 0x6D6D6D, clWhite, 0x6D6D6D},
};
}  // namespace

// Shared by the clock and the time picker, which differ only in the appearance object they pass
// in. The pointer is used without a check, so it must not be null. The three black settings come
// first because the table has no column for them: they undo the light fonts of
// tsOffice2007Obsidian when another style follows, and they apply even to tsCustom.
void ZuvTimePickerDropDown::ApplyWatchComponentStyle(TWatchAppearance* a, TWYNStyle AStyle) {
  a->SetCenterPointOuterBorderColor(clBlack);
  a->GetHourFont()->SetColor(clBlack);
  a->GetAMPMFont()->SetColor(clBlack);
  // tsCustom keeps the current colours apart from the three set above. The upper bound keeps a
  // style value beyond the last row from reading past the table.
  if (AStyle != tsCustom && Integer(AStyle) < Integer(std::size(kSchemes))) {
    const TComponentScheme& s = kSchemes[AStyle];
    a->SetAMPMBorderColor(s.AMPMBorder);
    a->SetAMPMColor(s.AMPM);
    a->SetBackgroundColor(s.Background);
    // Most rows give one background colour, which is then used for both ends: tsOffice2007Luna
    // gets 0xFFEFE3 twice. tsWindowsVista names its own end colour and runs from 0xFFFDF9 to
    // 0xFFFAF0.
    a->SetBackgroundColorTo(s.BackgroundTo == kSame ? s.Background : s.BackgroundTo);
    a->SetBorderColor(s.Border);
    a->SetCenterPointBorderColor(s.CenterBorder);
    a->SetCenterPointColor(s.Center);
    a->SetHourColor(s.Hands);
    a->SetMinuteColor(s.Hands);
    a->SetHourPointer(s.Hands);
    a->SetMinutePointer(s.Hands);
    a->SetHourPointerShadow(s.Shadows);
    a->SetMinutePointerShadow(s.Shadows);
    a->SetSecondPointer(s.Second);
    // This scheme has a dark background, 0x5C534C, on which the black text set at the top would be
    // hard to read. The override must therefore come after those resets.
    if (AStyle == tsOffice2007Obsidian) {
      a->GetAMPMFont()->SetColor(0xF2F1F0);
      a->GetHourFont()->SetColor(0xF2F1F0);
    }
  }
  // Runs for each style, tsCustom included, since the black resets have altered the appearance
  // even when no row was applied.
  a->Changed();
}

// Recolours the appearance without touching FStyle, so the clock still counts as having its
// earlier design, and calling SetStyle with that same design returns early and keeps these
// colours.
void TZuvWatch::SetComponentStyle(TWYNStyle AStyle) { ZuvTimePickerDropDown::ApplyWatchComponentStyle(FAppearance.get(), AStyle); }

// The base class takes the style first. The clock colours follow only when a watch appearance
// exists; otherwise the base call is all that happens.
void TZuvTimePickerDropDown::SetComponentStyle(TWYNStyle AStyle) {
  TZuvCustomDropDown::SetComponentStyle(AStyle);
  if (FWatchAppearance) ZuvTimePickerDropDown::ApplyWatchComponentStyle(FWatchAppearance.get(), AStyle);
}

// Applies a preset in three steps: reset the appearance, let the case for the design lay its own
// values over it, then announce the change and pass on the two display flags. Setting the current
// design again does nothing, so it does not restore settings that were edited since.
void TZuvWatch::SetStyle(TWatchStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  // Choosing wsCustom only records the choice. The appearance is left untouched, so the previous
  // design stays as the starting point for individual changes.
  if (Value == wsCustom) return;
  TWatchAppearance* a = FAppearance.get();
  // Must precede the switch, because the cases set only some of the properties and rely on this
  // call for the rest; wsSuperNova, for instance, sets no font at all.
  a->InitializeDefault();
  TFont* ampm = a->GetAMPMFont();
  TFont* hour = a->GetHourFont();
  // The shorter side, so that marks scaled from it suit a clock that is not square. Only
  // wsSuperNova and wsSports use it, and their lengths are fixed from the size at the moment of
  // this call.
  const Integer side = std::min(GetWidth(), GetHeight());
  // Start from the current flags, so a case that does not assign one leaves it unchanged. wsTower
  // does this with showAMPM; the other presets set both.
  bool showAMPM = FShowAMPM, showNumbers = FShowNumbers;
  switch (Value) {
    case wsClassic:
      SetPresetFont(ampm, L"MS Sans Serif", 0, fwRegular);
      SetPresetFont(hour, L"Comic Sans MS", 10, fwBold);
      a->SetHourMarkLength(8);
      a->SetHourPointer(clBlack);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(5);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetMinuteMarkLength(4);
      // The animation settings are fields of the clock, not of the appearance, and no other case
      // assigns them, so choosing another design here leaves them as they are.
      FAnimation = true;
      FAnimationFactor = 10;
      showAMPM = showNumbers = true;
      break;
    case wsTower:
      SetPresetFont(ampm, L"MS Sans Serif", 0, fwRegular);
      a->SetAMPMFrame(apRect);
      a->SetBorderWidth(1);
      a->SetBackgroundColor(0xB1F0FE);
      a->SetBackgroundGradient(wgDiagonalForward);
      a->SetCenterPointColor(0x002BD5);
      a->SetCenterPointSize(6);
      SetPresetFont(hour, L"Century", 0, fwBold, clWindowText);
      a->SetHourPointer(clBlack);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(5);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetSecondPointer(0x002BD5);
      a->SetShape(wsRect);
      a->SetPointerStyle(psPointer);
      a->SetBackgroundColorTo(0x5BCCE8);
      // Reads back the 0xB1F0FE set above, so the AM/PM box matches the start of the gradient. It
      // must stay after SetBackgroundColor.
      a->SetAMPMColor(a->GetBackgroundColor());
      a->SetTickMarks(tmHours);
      showNumbers = false;
      break;
    case wsFluorescent:
      SetPresetFont(ampm, L"MS Sans Serif", 10, fwRegular, clWindowText);
      a->SetAMPMFrame(apRoundRect);
      a->SetBorderColor(0xFF3E3E);
      a->SetBackgroundColor(clBlack);
      // Both ends of the background are black, which gives a plain face whatever the gradient
      // direction.
      a->SetBackgroundColorTo(clBlack);
      a->SetCenterPointColor(0xFF3E3E);
      a->SetCenterPointBorderColor(clBlack);
      a->SetCenterPointOuterBorderColor(clBlack);
      a->SetCenterPointSize(20);
      SetPresetFont(hour, L"MS Sans Serif", 8, fwRegular, clWindowText);
      a->SetHourColor(0xFF3E3E);
      a->SetHourMarkLength(10);
      a->SetHourMarkWidth(2);
      a->SetHourMarkStyle(hmsQuartDblLine);
      a->SetHourPointer(0xFF3E3E);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(2);
      a->SetMinuteColor(0xFF3E3E);
      a->SetMinutePointer(0xFF3E3E);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetMinutePointerSize(2);
      a->SetShape(wsRoundRect);
      a->SetTickMarks(tmHours);
      showAMPM = showNumbers = false;
      break;
    case wsEmerald:
      SetPresetFont(ampm, L"MS Sans Serif", 0, fwRegular, 0xA00000);
      a->SetAMPMFrame(apRoundRect);
      a->SetAMPMColor(clNone);
      a->SetBorderColor(0x3AE800);
      a->SetBackgroundColor(0x3AE800);
      a->SetBackgroundColorTo(clBlack);
      a->SetBackgroundGradient(wgDiagonalForward);
      a->SetCenterPointBorderColor(0x40FF00);
      a->SetCenterPointColor(0x38E100);
      a->SetCenterPointOuterBorderColor(clBlack);
      a->SetCenterPointSize(16);
      // The font and the hour colour both take the 0x3AE800 set above, so these lines depend on
      // SetBackgroundColor having run. The numbers are switched off in this design, so the font
      // colour matters only if they are shown later.
      SetPresetFont(hour, L"MS Sans Serif", 0, fwRegular, a->GetBackgroundColor());
      a->SetHourColor(a->GetBackgroundColor());
      a->SetHourMarkStyle(hmsQuartDblLine);
      a->SetHourPointer(0x40FF00);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(5);
      a->SetMinutePointer(0x40FF00);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetSecondPointer(clYellow);
      a->SetShape(wsRect);
      a->SetPointerStyle(psPointer);
      a->SetTickMarks(tmHours);
      showAMPM = showNumbers = false;
      break;
    case wsBlueStar:
      SetPresetFont(ampm, L"MS Sans Serif", 10, fwRegular, 0xA00000);
      a->SetAMPMBorderColor(clNone);
      a->SetAMPMColor(clNone);
      a->SetAMPMFrame(apRoundRect);
      a->SetBorderColor(0xFFD5D5);
      a->SetBackgroundColor(0xFFD5D5);
      a->SetBackgroundColorTo(0xA00000);
      a->SetBackgroundGradient(wgRadial);
      // The numerals reuse the pale start colour of the gradient, 0xFFD5D5, which contrasts with
      // its dark end, 0xA00000. SetBackgroundColor must come first.
      SetPresetFont(hour, L"MS Sans Serif", 8, fwRegular, a->GetBackgroundColor());
      a->SetHourPointer(0xA00000);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(5);
      a->SetMinutePointer(0xA00000);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetShape(wsRoundRect);
      a->SetPointerStyle(psPointer);
      showAMPM = showNumbers = true;
      break;
    case wsFuchsia:
      SetPresetFont(ampm, L"MS Sans Serif", 10, fwRegular, clWindowText);
      a->SetAMPMFrame(apRoundRect);
      a->SetBorderColor(0xFFD0FF);
      a->SetBackgroundColor(clBlack);
      a->SetBackgroundColorTo(clBlack);
      a->SetCenterPointBorderColor(0xDD68DD);
      a->SetCenterPointOuterBorderColor(clBlack);
      a->SetCenterPointSize(20);
      SetPresetFont(hour, L"MS Sans Serif", 8, fwRegular, clWindowText);
      a->SetHourColor(0xFFD0FF);
      a->SetHourMarkLength(10);
      a->SetHourMarkWidth(2);
      a->SetHourMarkStyle(hmsQuartDblLine);
      a->SetHourPointer(0xFFD0FF);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(2);
      a->SetMinuteColor(0xFFD0FF);
      a->SetMinutePointer(0xFFD0FF);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetMinutePointerSize(2);
      a->SetSecondPointer(0xDD68DD);
      a->SetShape(wsRect);
      a->SetTickMarks(tmQuartHours);
      showAMPM = showNumbers = false;
      break;
    case wsBlack:
      SetPresetFont(ampm, L"MS Sans Serif", 0, fwRegular);
      a->SetBackgroundColor(0x202020);
      a->SetBackgroundColorTo(clNone);
      a->SetBorderColor(clBlack);
      a->SetCenterPointColor(clWhite);
      a->SetCenterPointBorderColor(clWhite);
      a->SetCenterPointOuterBorderColor(clWhite);
      a->SetHourColor(0x585858);
      // fwKeep leaves the weight as InitializeDefault left it, while name, size and colour are
      // replaced.
      SetPresetFont(hour, L"Century Gothic", 11, fwKeep, clWhite);
      a->SetHourPointer(clWhite);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(5);
      a->SetMinuteColor(0x585858);
      a->SetMinutePointer(clWhite);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetMinuteMarkLength(4);
      showAMPM = false;
      showNumbers = true;
      break;
    case wsBlackWhite:
      a->SetBackgroundColor(clWhite);
      a->SetBackgroundColorTo(clNone);
      a->SetBorderColor(clBlack);
      a->SetBorderWidth(8);
      a->SetCenterPointColor(clBlack);
      a->SetCenterPointBorderColor(clBlack);
      a->SetCenterPointOuterBorderColor(clBlack);
      a->SetCenterPointSize(8);
      a->SetHourColor(0x585858);
      SetPresetFont(hour, L"Century Gothic", 14, fwBold, clBlack);
      a->SetHourPointer(clBlack);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetHourPointerSize(5);
      a->SetMinutePointer(clBlack);
      a->SetMinutePointerShadow(clBtnShadow);
      a->SetMinuteMarkLength(4);
      a->SetSecondPointer(clMaroon);
      a->SetPointerStyle(psPointer);
      a->SetTickMarks(tmQuartHours);
      showAMPM = false;
      showNumbers = true;
      break;
    case wsGray:
      SetPresetFont(ampm, L"MS Sans Serif", 10);
      a->SetBackgroundColor(0xD1D1D1);
      a->SetBackgroundColorTo(0x6C6C6C);
      a->SetBackgroundGradient(wgRadial);
      a->SetBorderColor(0x454545);
      a->SetCenterPointBorderColor(0x454545);
      a->SetCenterPointColor(clBlack);
      a->SetCenterPointOuterBorderColor(clNone);
      a->SetHourColor(clBlack);
      SetPresetFont(hour, L"Comic Sans MS", 8, fwRegular);
      a->SetHourPointer(0x4E4E4E);
      a->SetHourPointerShadow(clNone);
      a->SetHourPointerSize(1);
      a->SetMinuteColor(clGray);
      a->SetMinutePointer(0x4E4E4E);
      a->SetMinutePointerShadow(clNone);
      a->SetMinutePointerSize(1);
      a->SetSecondPointer(clRed);
      showAMPM = showNumbers = true;
      break;
    case wsSuperNova:
      a->SetBackgroundColorTo(0xD1D3D3);
      a->SetBorderColor(clNone);
      a->SetCenterPointOuterBorderColor(clBlack);
      a->SetCenterPointSize(10);
      // Lengths follow the clock's size: with a shorter side of 200, 200 / 4.5 = 44.4 gives hour
      // marks of 44, and the minute marks below get 200 / 3 = 66 by integer division. The minute
      // marks reach 256, and so wrap to 0, at a side of 768.
      a->SetHourMarkLength(AsByte(Integer(Round(side / 4.5))));
      a->SetHourPointer(clBlack);
      a->SetHourPointerShadow(clBtnShadow);
      a->SetMinuteColor(clGray);
      a->SetMinuteMarkLength(AsByte(side / 3));
      a->SetMinutePointer(clBlack);
      showAMPM = showNumbers = false;
      break;
    case wsSports:
      a->SetBackgroundColor(clBlack);
      a->SetBackgroundColorTo(clNone);
      a->SetBorderColor(clBlack);
      a->SetBorderWidth(1);
      a->SetCenterPointBorderColor(clBlue);
      a->SetCenterPointOuterBorderColor(clBlack);
      a->SetCenterPointColor(0x191919);
      // The centre is scaled too: a side of 200 gives 55.6, rounded to 56. At 919 the result is
      // 255, the largest that fits; at 920 it rounds to 256 and wraps to 0.
      a->SetCenterPointSize(AsByte(Integer(Round(side / 3.6))));
      a->SetHourColor(0xABB0B1);
      SetPresetFont(hour, L"Times New Roman", 9, fwKeep, 0x797979);
      a->SetHourPointer(clRed);
      a->SetHourPointerShadow(clNone);
      a->SetHourPointerSize(2);
      a->SetMinuteColor(clGray);
      a->SetMinutePointer(clYellow);
      a->SetMinutePointerSize(2);
      a->SetMinutePointerShadow(clNone);
      a->SetMinuteMarkLength(1);
      a->SetSecondPointer(0x188BFE);
      a->SetTickMarks(tmQuartHours);
      showAMPM = false;
      showNumbers = true;
      break;
    case wsSmooth:
      a->SetBackgroundColor(clWhite);
      a->SetBackgroundColorTo(0xABB0B1);
      a->SetBorderColor(0x585858);
      a->SetBorderWidth(1);
      a->SetCenterPointBorderColor(clBlack);
      a->SetCenterPointOuterBorderColor(0x4A4A4A);
      a->SetCenterPointColor(clWhite);
      a->SetCenterPointSize(6);
      a->SetHourColor(0xABB0B1);
      SetPresetFont(hour, L"Times New Roman", 9, fwKeep, 0x797979);
      a->SetHourPointer(0x4A4A4A);
      a->SetHourPointerShadow(0xB2B2B2);
      a->SetHourPointerSize(2);
      a->SetMinuteColor(clGray);
      a->SetMinutePointer(0x4A4A4A);
      a->SetMinutePointerSize(2);
      a->SetMinutePointerShadow(0xB2B2B2);
      a->SetMinuteMarkLength(1);
      a->SetSecondPointer(0x4A4A4A);
      a->SetTickMarks(tmQuartHours);
      showAMPM = false;
      showNumbers = true;
      break;
    // Not reached, because the early return above has already dealt with wsCustom.
    case wsCustom:
      break;
  }
  a->Changed();
  // The flags go through their setters rather than straight into the fields, and come last so that
  // the setters run when the new design is complete.
  SetShowAMPM(showAMPM);
  SetShowNumbers(showNumbers);
}
