// Spin controls: the repeating arrow button TZuvTimerSpeedButton, the pair of
// them TRazSpinButton, and the spin edit TRazSpinEdit that steps an integer,
// a float, a date or a time up and down by keys, its buttons and the wheel.
#pragma once

#include "editors/ButtonColors.h"
#include "editors/ButtonEdit.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"

enum TTimeBtnStateItem { tbFocusRect, tbAllowTimer };
using TTimeBtnState = Set<TTimeBtnStateItem, 2>;
enum TButtonDirection { bdLeft, bdRight, bdUp, bdDown };
enum TSpinDirection { spVertical, spHorizontal };
enum TRazSpinType { sptNormal, sptFloat, sptDate, sptTime };

namespace zogspin {

enum TEditAlign { eaLeft, eaRight, eaCenter };

// The current format settings' separators and short date format.
wchar_t TimeSeparator();
wchar_t DateSeparator();
wchar_t ThousandSeparator();
wchar_t DecimalSeparator();
UnicodeString ShortDateFormat();
// A digit (any Unicode number character) or the minus sign.
bool CheckSignedNum(wchar_t ch);
// Answers whether the system runs in high-contrast mode; replaceable so
// tests can switch it on.
extern std::function<bool()> HighContrastFunc;
bool IsHighContrast();
// The default arrow glyphs "RazSpinUp" and "RazSpinDown" (9 by 6 pixels),
// from the program's resources or, when it has none, drawn here.
void LoadDefaultGlyph(TBitmap* Glyph, bool Up);

// Repeat timing of the arrow buttons.
constexpr Cardinal InitRepeatPause = 400;
constexpr Cardinal RepeatPause = 100;

// 1-based position of sub in s after its first n characters; 0 when absent.
Integer PosFrom(const UnicodeString& sub, const UnicodeString& s, Integer n);

}  // namespace zogspin

class TRazSpinButton;

// A speed button that repeats its click while it is held: first after 400 ms,
// then every 100 ms. Drawn as a themed spin part, a system scroll arrow, its
// glyph, or in its pair's custom colours.
class TZuvTimerSpeedButton : public TSpeedButton {
 public:
  explicit TZuvTimerSpeedButton(TComponent* AOwner);
  ~TZuvTimerSpeedButton() override;

  TTimeBtnState GetTimeBtnState() const { return FTimeBtnState; }
  void SetTimeBtnState(TTimeBtnState v) { FTimeBtnState = v; }
  TButtonDirection GetButtonDirection() const { return FButtonDirection; }
  void SetButtonDirection(TButtonDirection v);
  bool GetIsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool v);
  bool GetHasMouse() const { return FHasMouse; }
  // Kept for the spin edit's SpinTransparent; the painting fills the face.
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool v) { FTransparent = v; }
  // The repeat timer; none before the first press.
  TTimer* GetRepeatTimer() const { return FRepeatTimer; }

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void Paint() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;

 protected:
  virtual void TimerExpired(TObject* Sender);
  void InvalidateParent();
  // The pair that owns the button, for its colours; nullptr elsewhere.
  TRazSpinButton* Pair() const;

  TTimer* FRepeatTimer = nullptr;
  // Tick count at which the next repeat is due: the timer's messages only
  // click once this time has come, so the repeat follows the clock.
  DWORD FRepeatDue = 0;
  TTimeBtnState FTimeBtnState;
  TButtonDirection FButtonDirection = bdUp;
  bool FIsWinXP = false;
  bool FHasMouse = false;
  bool FTransparent = false;
};

// Two arrow buttons, up above down (or down left of up), that report clicks
// and hand the focus to a companion control.
// Of its button colours only the three face colours change the drawing.
class TRazSpinButton : public TWinControl, public TButtonColors {
 public:
  explicit TRazSpinButton(TComponent* AOwner);
  ~TRazSpinButton() override;

  TZuvTimerSpeedButton* GetUpButton() const { return FUpButton; }
  TZuvTimerSpeedButton* GetDownButton() const { return FDownButton; }
  TZuvTimerSpeedButton* GetFocusedButton() const { return FFocusedButton; }
  TWinControl* GetFocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v);
  TSpinDirection GetDirection() const { return FDirection; }
  void SetDirection(TSpinDirection v);
  bool GetIsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool v);

  TBitmap* GetUpGlyph() { return FUpButton->GetGlyph(); }
  void SetUpGlyph(TBitmap* v);
  TBitmap* GetDownGlyph() { return FDownButton->GetGlyph(); }
  void SetDownGlyph(TBitmap* v);
  TNumGlyphs GetUpNumGlyphs() const { return FUpButton->GetNumGlyphs(); }
  void SetUpNumGlyphs(TNumGlyphs v) { FUpButton->SetNumGlyphs(v); }
  TNumGlyphs GetDownNumGlyphs() const { return FDownButton->GetNumGlyphs(); }
  void SetDownNumGlyphs(TNumGlyphs v) { FDownButton->SetNumGlyphs(v); }

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void WMSize(TWMSize& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 protected:
  TZuvTimerSpeedButton* CreateButton();
  void AdjustSize(Integer& W, Integer& H);
  void BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
  void BtnClick(TObject* Sender);
  void SetFocusBtn(TZuvTimerSpeedButton* Btn);

  TZuvTimerSpeedButton* FUpButton = nullptr;
  TZuvTimerSpeedButton* FDownButton = nullptr;
  TZuvTimerSpeedButton* FFocusedButton = nullptr;
  TWinControl* FFocusControl = nullptr;
  TSpinDirection FDirection = spVertical;
  bool FIsWinXP = false;
};

// A single-line edit with a pair of arrow buttons at its right edge that
// steps its value: an integer, a float with a fixed number of decimals, a
// date or a time (the field under the caret).
class TRazSpinEdit : public TButtonEdit {
 public:
  explicit TRazSpinEdit(TComponent* AOwner);
  ~TRazSpinEdit() override;

  // The value read from the text each time.
  Integer GetValue();
  void SetValue(Integer v);
  double GetFloatValue();
  void SetFloatValue(double v);
  TDateTime GetDateValue();
  void SetDateValue(TDateTime v);
  TDateTime GetTimeValue();
  void SetTimeValue(TDateTime v);

  Integer GetMinValue() const { return FMinValue; }
  void SetMinValue(Integer v) { FMinValue = v; }
  Integer GetMaxValue() const { return FMaxValue; }
  void SetMaxValue(Integer v) { FMaxValue = v; }
  double GetMinFloatValue() const { return FMinFloatValue; }
  void SetMinFloatValue(double v) { FMinFloatValue = v; }
  double GetMaxFloatValue() const { return FMaxFloatValue; }
  void SetMaxFloatValue(double v) { FMaxFloatValue = v; }
  TDateTime GetMinDateValue() const { return FMinDateValue; }
  void SetMinDateValue(TDateTime v) { FMinDateValue = v; }
  TDateTime GetMaxDateValue() const { return FMaxDateValue; }
  void SetMaxDateValue(TDateTime v) { FMaxDateValue = v; }
  Integer GetIncrement() const { return FIncrement; }
  void SetIncrement(Integer v) { FIncrement = v; }
  double GetIncrementFloat() const { return FIncrementFloat; }
  void SetIncrementFloat(double v) { FIncrementFloat = v; }
  double GetIncrementFloatPage() const { return FIncrementFloatPage; }
  void SetIncrementFloatPage(double v) { FIncrementFloatPage = v; }
  Integer GetIncrementHours() const { return FIncrementHours; }
  void SetIncrementHours(Integer v) { FIncrementHours = v; }
  Integer GetIncrementMinutes() const { return FIncrementMinutes; }
  void SetIncrementMinutes(Integer v) { FIncrementMinutes = v; }
  Integer GetIncrementSeconds() const { return FIncrementSeconds; }
  void SetIncrementSeconds(Integer v) { FIncrementSeconds = v; }
  TSpinDirection GetDirection() const { return FDirection; }
  void SetDirection(TSpinDirection v);
  TRazSpinType GetSpinType() const { return FSpinType; }
  void SetSpinType(TRazSpinType v);
  Integer GetPrecision() const { return FPrecision; }
  void SetPrecision(Integer v);
  bool GetReturnIsTab() const { return FReturnIsTab; }
  void SetReturnIsTab(bool v) { FReturnIsTab = v; }
  bool GetIsWinXP() const { return FIsWinXP; }
  void SetIsWinXP(bool v);
  bool GetExcelStyleDecimalSeparator() const { return FExcelStyleDecimalSeparator; }
  void SetExcelStyleDecimalSeparator(bool v) { FExcelStyleDecimalSeparator = v; }
  bool GetShowSeconds() const { return FShowSeconds; }
  void SetShowSeconds(bool v) { FShowSeconds = v; }
  zogspin::TEditAlign GetEditAlign() const { return FEditAlign; }
  void SetEditAlign(zogspin::TEditAlign v);
  bool GetSpinFlat() const { return FSpinFlat; }
  void SetSpinFlat(bool v);
  bool GetSpinTransparent() const { return FSpinTransparent; }
  void SetSpinTransparent(bool v);
  TRazSpinButton* GetButton() const { return FButton; }

  // Range helpers: the value clamped into the range, unchanged when the
  // range is empty (minimum equal to maximum).
  Integer CheckValue(Integer v);
  double CheckFloatValue(double x);
  TDateTime CheckDateValue(TDateTime x);

  virtual void DoInc(bool Page);
  virtual void DoDec(bool Page);
  virtual bool IsValidChar(wchar_t& Key);
  virtual void UpClick(TObject* Sender);
  virtual void DownClick(TObject* Sender);

  void Loaded() override;
  void CreateParams(TCreateParams& Params) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(wchar_t& Key) override;
  void WMChar(TWMChar& Message) override;
  void WMKeyDown(TWMKey& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;
  bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;

 protected:
  TControl* EdgeControl() const override { return FButton; }
  void SetEditRect() override;
  Integer GetMinHeight() override;
  // Forces a new layout of the buttons.
  void Relayout();
  void StepDate(bool Up);
  void StepTime(bool Up);

  Integer FMinValue = 0, FMaxValue = 100;
  double FMinFloatValue = 0.0, FMaxFloatValue = 100.0;
  TDateTime FMinDateValue = 0, FMaxDateValue = 0;
  TDateTime FDateValue = 0, FTimeValue = 0;
  Integer FIncrement = 1;
  double FIncrementFloat = 0.1;
  double FIncrementFloatPage = 1.0;
  Integer FIncrementHours = 1, FIncrementMinutes = 1, FIncrementSeconds = 1;
  TRazSpinButton* FButton = nullptr;
  TSpinDirection FDirection = spVertical;
  TRazSpinType FSpinType = sptNormal;
  Integer FPrecision = 0;
  bool FReturnIsTab = false;
  bool FIsWinXP = false;
  bool FExcelStyleDecimalSeparator = false;
  bool FUsDates = false;
  bool FShowSeconds = true;
  zogspin::TEditAlign FEditAlign = zogspin::eaLeft;
  bool FSpinFlat = false;
  bool FSpinTransparent = false;
};
