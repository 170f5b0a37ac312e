// The time-picker drop-down and its analogue clock.
//
// TZuvWatch is a clock control: a circular or square dial with hour and
// minute needles, an optional second needle and an AM/PM box. A click in the
// ring outside the dial sets the minute, a click on the dial the hour, a
// click on the AM/PM box moves the time by twelve hours; needle changes are
// animated. In auto mode it is a live clock (now plus an offset) and ignores
// input. TWatchAppearance is its look, TWatchSettings its auto mode; the
// Style property and the component styles fill the appearance from presets.
//
// TZuvTimePickerDropDown is a masked time edit ("hh:mm:ss" with the locale's
// separator) whose popup holds the clock and, optionally, the platform's
// time picker below it.
#pragma once

#include <memory>

#include "dropdowns/ZivEduzAzod.h"
#include "render/ZuvGDIPAntiAlias.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TTimer;
class TPanel;
class TDateTimePicker;
class TGPGraphics;
class TGPGraphicsPath;
class TGPPen;
class TGPBrush;

enum TWatchShape { wsCircle, wsRect, wsRoundRect };
enum THourMarkStyle { hmsLine, hmsQuartDblLine };
enum TTickMarks { tmAll, tmHours, tmQuartHours, tmNone };
enum TPointerStyle { psLine, psShortLine, psPointer, psLineArrow };
enum TAMPMFrame { apRect, apRoundRect };
enum TWatchGradient { wgRadial, wgVertical, wgDiagonalForward, wgDiagonalBackward };
enum TWatchStyle {
  wsClassic, wsTower, wsFluorescent, wsEmerald, wsBlueStar, wsFuchsia,
  wsBlack, wsBlackWhite, wsGray, wsSuperNova, wsSports, wsSmooth, wsCustom
};
VCL_ENUM_INFO(TWatchShape, L"wsCircle", L"wsRect", L"wsRoundRect")
VCL_ENUM_INFO(THourMarkStyle, L"hmsLine", L"hmsQuartDblLine")
VCL_ENUM_INFO(TTickMarks, L"tmAll", L"tmHours", L"tmQuartHours", L"tmNone")
VCL_ENUM_INFO(TPointerStyle, L"psLine", L"psShortLine", L"psPointer", L"psLineArrow")
VCL_ENUM_INFO(TAMPMFrame, L"apRect", L"apRoundRect")
VCL_ENUM_INFO(TWatchGradient, L"wgRadial", L"wgVertical", L"wgDiagonalForward", L"wgDiagonalBackward")
VCL_ENUM_INFO(TWatchStyle, L"wsClassic", L"wsTower", L"wsFluorescent", L"wsEmerald", L"wsBlueStar", L"wsFuchsia",
              L"wsBlack", L"wsBlackWhite", L"wsGray", L"wsSuperNova", L"wsSports", L"wsSmooth", L"wsCustom")

// ---- Face appearance ---------------------------------------------------------------

class TWatchAppearance : public TPersistent {
 public:
  TWatchAppearance();
  ~TWatchAppearance() override;
  void Assign(TPersistent* Source) override;
  // Back to the defaults; the fonts keep their colour and style.
  void InitializeDefault();
  void Changed() {
    if (OnChange) OnChange(this);
  }
  TNotifyEvent OnChange;

#define WATCH_PROP(Type, Name)                 \
  Type Get##Name() const { return F##Name; }   \
  void Set##Name(Type Value) {                 \
    if (F##Name == Value) return;              \
    F##Name = Value;                           \
    Changed();                                 \
  }
  WATCH_PROP(TAMPMFrame, AMPMFrame)
  WATCH_PROP(TColor, BorderColor)
  WATCH_PROP(Integer, BorderWidth)
  WATCH_PROP(TColor, BackgroundColor)
  WATCH_PROP(TColor, BackgroundColorTo)
  WATCH_PROP(TWatchGradient, BackgroundGradient)
  WATCH_PROP(TColor, CenterPointBorderColor)
  WATCH_PROP(TColor, CenterPointOuterBorderColor)
  WATCH_PROP(TColor, CenterPointColor)
  WATCH_PROP(Byte, CenterPointSize)
  WATCH_PROP(TColor, HourColor)
  WATCH_PROP(Byte, HourMarkLength)
  WATCH_PROP(Byte, HourMarkWidth)
  WATCH_PROP(THourMarkStyle, HourMarkStyle)
  WATCH_PROP(TColor, HourPointer)
  WATCH_PROP(TColor, HourPointerShadow)
  WATCH_PROP(Byte, HourPointerSize)
  WATCH_PROP(TColor, MinuteColor)
  WATCH_PROP(TColor, MinutePointer)
  WATCH_PROP(TColor, MinutePointerShadow)
  WATCH_PROP(Byte, MinutePointerSize)
  WATCH_PROP(Byte, MinuteMarkLength)
  WATCH_PROP(Byte, MinuteMarkWidth)
  WATCH_PROP(TPointerStyle, PointerStyle)
  WATCH_PROP(TColor, SecondPointer)
  WATCH_PROP(Byte, SecondPointerSize)
  WATCH_PROP(TWatchShape, Shape)
  WATCH_PROP(Integer, Size)
  WATCH_PROP(TTickMarks, TickMarks)
#undef WATCH_PROP
  // The AM/PM box's colours are plain values: no OnChange.
  TColor GetAMPMBorderColor() const { return FAMPMBorderColor; }
  void SetAMPMBorderColor(TColor Value) { FAMPMBorderColor = Value; }
  TColor GetAMPMColor() const { return FAMPMColor; }
  void SetAMPMColor(TColor Value) { FAMPMColor = Value; }
  TFont* GetAMPMFont() const { return FAMPMFont.get(); }
  void SetAMPMFont(TFont* Value) {
    FAMPMFont->Assign(Value);
    Changed();
  }
  TFont* GetHourFont() const { return FHourFont.get(); }
  void SetHourFont(TFont* Value) {
    FHourFont->Assign(Value);
    Changed();
  }
  TPicture* GetPicture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value) {
    FPicture->Assign(Value);
    Changed();
  }

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  std::unique_ptr<TFont> FAMPMFont;
  TColor FAMPMBorderColor = clBlack, FAMPMColor = clWhite;
  TAMPMFrame FAMPMFrame = apRect;
  TColor FBorderColor = clBlack;
  Integer FBorderWidth = 4;
  TColor FBackgroundColor = clWhite, FBackgroundColorTo = clNone;
  TWatchGradient FBackgroundGradient = wgVertical;
  TColor FCenterPointBorderColor = clNone, FCenterPointOuterBorderColor = clNone;
  TColor FCenterPointColor = clBlack;
  Byte FCenterPointSize = 4;
  std::unique_ptr<TFont> FHourFont;
  TColor FHourColor = clBlack;
  Byte FHourMarkLength = 0, FHourMarkWidth = 1;
  THourMarkStyle FHourMarkStyle = hmsLine;
  TColor FHourPointer = clBlack, FHourPointerShadow = clBtnShadow;
  Byte FHourPointerSize = 4;
  TColor FMinuteColor = clGray, FMinutePointer = clBlack, FMinutePointerShadow = clBtnShadow;
  Byte FMinutePointerSize = 3, FMinuteMarkLength = 0, FMinuteMarkWidth = 1;
  std::unique_ptr<TPicture> FPicture;
  TPointerStyle FPointerStyle = psLine;
  TColor FSecondPointer = clRed;
  Byte FSecondPointerSize = 1;
  TWatchShape FShape = wsCircle;
  Integer FSize = 0;
  TTickMarks FTickMarks = tmAll;
};

// The clock's live mode: now plus TimeOffset minutes, with or without the
// second needle.
class TWatchSettings : public TPersistent {
 public:
  void Assign(TPersistent* Source) override;
  bool GetAuto() const { return FAuto; }
  void SetAuto(bool Value);
  bool GetSecond() const { return FSeconds; }
  void SetSecond(bool Value);
  Integer GetTimeOffset() const { return FTimeOffset; }
  void SetTimeOffset(Integer Value);
  TNotifyEvent OnChange;

 protected:
  void DeclareProperties(TPropertyList& P) override;

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  bool FAuto = false;
  bool FSeconds = true;
  Integer FTimeOffset = 0;
};

// ---- The clock --------------------------------------------------------------------

class TZuvWatch : public TCustomControl {
 public:
  explicit TZuvWatch(TComponent* AOwner);
  ~TZuvWatch() override;

  TWatchAppearance* GetAppearance() const { return FAppearance.get(); }
  void SetAppearance(TWatchAppearance* Value) { FAppearance->Assign(Value); }
  TWatchSettings* GetSettings() const { return FSettings.get(); }
  void SetSettings(TWatchSettings* Value) { FSettings->Assign(Value); }
  TDateTime GetTime() const { return FTime; }
  // Stores a different time and redraws the needles; no event, no animation.
  void SetTime(TDateTime Value);
  bool GetAnimation() const { return FAnimation; }
  void SetAnimation(bool Value) { FAnimation = Value; }
  Integer GetAnimationFactor() const { return FAnimationFactor; }
  // At least 1: the animation step divides by it.
  void SetAnimationFactor(Integer Value) { FAnimationFactor = std::max(1, Value); }
  bool GetReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  Integer GetResolution() const { return FResolution; }
  void SetResolution(Integer Value) {
    if (Value <= 30) FResolution = Value;
  }
  bool GetShowAMPM() const { return FShowAMPM; }
  void SetShowAMPM(bool Value);
  bool GetShowNumbers() const { return FShowNumbers; }
  void SetShowNumbers(bool Value);
  TWatchStyle GetStyle() const { return FStyle; }
  void SetStyle(TWatchStyle Value);
  void SetComponentStyle(TWYNStyle AStyle);
  bool GetAM() const { return FAM; }
  virtual Integer GetVersionNr() { return 16908544; }  // 1.2.1.0
  UnicodeString GetVersion();
  void SetVersion(const UnicodeString&) {}
  TTimer* GetAnimationTimer() const { return FAnimationTimer; }
  TTimer* GetWatchTimer() const { return FWatchTimer; }

  void SetHour(Byte Value);
  void SetMinute(Byte Value);
  void SetTimeDirect(TDateTime Value);
  // Keyboard control, fed with key-down codes (A, P, PgUp, PgDn, Home, End,
  // Left, Right).
  void HandleKey(wchar_t Key);
  Integer XYToMinute(Integer X, Integer Y);
  Integer XYToHour(Integer X, Integer Y);
  TRect GetWatchRect();
  TPoint GetCenterPoint();
  double GetRadius();
  Integer GetWatchBorderWidth() const { return FAppearance->GetBorderWidth(); }
  TRect GetAMPMRect();
  // The shown time: the set time, or in auto mode now plus the offset.
  TDateTime GetDisplayTime();
  void InvalidateWatch() { Invalidate(); }
  // The whole face into the cache, then the needles.
  void UpdateCache();
  // The needles only, over a copy of the cached face.
  void RepaintTime();

  // The face's parts, drawn on a GDI+ surface and (numbers, AM/PM) a canvas.
  void DrawBackground(TGPGraphics* g, TCanvas* Canvas, const TRect& R);
  void DrawTickMarks(TGPGraphics* g, TCanvas* Canvas);
  void DrawNumbers(TGPGraphics* g, TCanvas* Canvas);
  void DrawContent(TGPGraphics* g, TCanvas* Canvas);
  void DrawAMPM(TGPGraphics* g, TCanvas* Canvas);
  void DrawNeedles(TGPGraphics* g, TCanvas* Canvas);

  TNotifyEvent OnChange;

  void Paint() override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;
  void WMSetCursor(TWMSetCursor& Message) override;

 protected:
  void DeclareProperties(TPropertyList& P) override;
  void SetAM(bool Value);
  void OnSettingsChanged(TObject* Sender);
  void OnAnimationTimerTime(TObject* Sender);
  void AppearanceChanged(TObject* Sender);
  // The AM/PM box slides from one text to the other.
  void SlideAMPM(bool ToAM);

 private:
  std::unique_ptr<TWatchAppearance> FAppearance;
  std::unique_ptr<TWatchSettings> FSettings;
  TDateTime FTime = 0;
  std::unique_ptr<TBitmap> FBKGCache;
  TTimer* FWatchTimer = nullptr;
  bool FAnimation = true;
  Integer FAnimationFactor = 10;
  TTimer* FAnimationTimer = nullptr;
  Byte FCurrentHourTo = 0;
  Byte FCurrentMinuteTo = 0;
  Byte FMinuteFrom = 0;
  bool FHourAnimating = false;
  bool FInternalCall = false;
  bool FAM = true;
  bool FShowAMPM = true;
  bool FShowNumbers = true;
  bool FInternalSet = false;
  TWatchStyle FStyle = wsClassic;
  bool FReadOnly = false;
  Integer FResolution = 1;
};

// ---- The time-picker drop-down ------------------------------------------------------

class TZuvTimePickerDropDown : public TZuvCustomDropDown {
 public:
  explicit TZuvTimePickerDropDown(TComponent* AOwner);
  ~TZuvTimePickerDropDown() override;

  TDateTime GetTime() const { return FTime; }
  void SetTime(TDateTime Value);
  void SetHour(Byte Value) { SetField(0, Value); }
  void SetMinute(Byte Value) { SetField(1, Value); }
  void SetSecond(Byte Value) { SetField(2, Value); }
  bool GetShowSeconds() const { return FShowSeconds; }
  void SetShowSeconds(bool Value);
  Integer GetResolution() const { return FResolution; }
  void SetResolutions(Integer Value) {
    if (Value <= 30) FResolution = Value;
  }
  bool GetShowTimePicker() const { return FShowTimePicker; }
  void SetShowTimePicker(bool Value) { FShowTimePicker = Value; }
  bool GetShowWatchAMPM() const { return FShowWatchAMPM; }
  void SetShowWatchAMPM(bool Value) { FShowWatchAMPM = Value; }
  bool GetShowWatchNumbers() const { return FShowWatchNumbers; }
  void SetShowWatchNumbers(bool Value) { FShowWatchNumbers = Value; }
  bool GetAnimation() const { return FAnimation; }
  void SetAnimation(bool Value) { FAnimation = Value; }
  Integer GetAnimationFactor() const { return FAnimationFactor; }
  void SetAnimationFactor(Integer Value) { FAnimationFactor = Value; }
  TWatchSettings* GetWatchSettings() const { return FWatchSettings.get(); }
  void SetWatchSettings(TWatchSettings* Value) { FWatchSettings->Assign(Value); }
  TWatchAppearance* GetWatchAppearance() const { return FWatchAppearance.get(); }
  void SetWatchAppearance(TWatchAppearance* Value) { FWatchAppearance->Assign(Value); }
  TZuvWatch* GetWatch() const { return FZuvWatch; }
  TDateTimePicker* GetDateTimePicker() const { return FDateTimePicker; }
  // hh, separator, mm and, with ShowSeconds, separator and ss.
  UnicodeString GetFormattedTimeString(Word h, Word m, Word s);

  TNotifyEvent OnTimeChange;

  void SetText(const UnicodeString& Value) override;
  void SetComponentStyle(TWYNStyle AStyle) override;
  void Change() override;
  void DoExit() override;
  void KeyDown(Word& Key, TShiftState Shift) override;

 protected:
  void DeclareProperties(TPropertyList& P) override;
  // The value is stored as Time, not as text.
  bool IsTextStored() override { return false; }
  void CreateDropDownForm() override;
  void BeforeDropDown() override;
  void DoHideDropDown(bool Cancel) override;
  void OnHideDropDown() override;
  void OnDropDownFormKeyDown(Word& Key, TShiftState Shift) override;
  void OnDropDownFormKeyUp(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyDown(Word& Key, TShiftState Shift) override;
  void OnDropDownControlKeyUp(Word& Key, TShiftState Shift) override;

  void InitEditMask();
  void OnZuvWatchChange(TObject* Sender);
  void OnDateTimePickerChange(TObject* Sender);

 private:
  // Field 0, 1 or 2 (hour, minute, second) of the time becomes Value.
  void SetField(Integer Field, Byte Value);
  bool IsValidText(const UnicodeString& s);
  void SetTextInternal(const UnicodeString& Value);

  bool FShowTimePicker = false;
  TZuvWatch* FZuvWatch = nullptr;
  TDateTimePicker* FDateTimePicker = nullptr;
  TPanel* FPanelCtrl = nullptr;
  std::unique_ptr<TWatchAppearance> FWatchAppearance;
  bool FShowWatchAMPM = true;
  bool FShowWatchNumbers = true;
  bool FAnimation = true;
  Integer FAnimationFactor = 10;
  TDateTime FTime = 0;
  std::unique_ptr<TWatchSettings> FWatchSettings;
  bool FInternalCall = false;
  bool FShowSeconds = true;
  Integer FResolution = 0;
  // The clock's time when the popup opened; a cancel brings it back.
  TDateTime FOpenTime = 0;
  bool FPickerKey = false;
};

// ---- Drawing routines of the unit --------------------------------------------------

namespace ZuvTimePickerDropDown {
// The colours of a component style over a clock's appearance; the clock and
// the time picker (for the appearance it hands its clock) share them.
void ApplyWatchComponentStyle(TWatchAppearance* a, TWYNStyle AStyle);
// Text through GDI+ in AFont (Arial when GDI+ lacks the family); answers the
// laid-out text's bounding box, and draws it when RealDraw.
TRect DrawGDIPText(TCanvas* Canvas, TGPGraphics* g, TAlignment Alignment, const TRect& r,
                   const UnicodeString& Caption, const UnicodeString& WideCaption, TFont* AFont, bool Enabled,
                   bool RealDraw, TAntiAlias AntiAlias);
void DrawRoundRect(TGPGraphics* graphics, TGPPen* Pen, float X, float Y, float Width, float Height, float Radius);
void FillRoundRect(TGPGraphics* graphics, TGPBrush* Brush, float X, float Y, float Width, float Height,
                   float Radius);
// New paths (the caller frees them) in the alternate fill mode.
TGPGraphicsPath* CreateRoundRectangle(float l, float t, float w, float h, float r);
TGPGraphicsPath* CreateGDIPRectangle(float l, float t, float w, float h);
// A picture through GDI+: PNG at its own size; other formats stretched (when
// Stretch) with the top-left pixel's colour transparent (when Transparent).
void DrawGDIPImage(TGPGraphics* gr, TCanvas* Canvas, const TRect& R, TGraphic* bmp, bool Stretch, bool Transparent);
// Whether P lies in the ellipse inside R.
bool PtInEllipse(const TPoint& P, const TRect& R);
}  // namespace ZuvTimePickerDropDown
