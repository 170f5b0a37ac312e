// Date-time pickers with auto-tab: TCustomDateTimePicker moves to the next
// field while digits are typed and to the next control after the last one;
// TVedUzirOvarAzazez edits a date, a time, or both (with an inner picker for
// the time part), shows a null date in its own format, keeps the time in a
// range and carries an attached label.
#pragma once

#include "editors/RazDateTimePicker.h"
#include "editors/LabelledControl.h"
#include "vcl/ExtCtrls.h"

namespace VedUzirOvarAzazez {
// "DTPShiftFocus": posted by a picker to itself after a typed digit.
extern const Word WM_DTPSHIFTFOCUS;

bool IsVista();
Integer GetFileVersion(const UnicodeString& FileName);
bool IsComCtl6();
bool IsMouseButtonDown();
// The height of "0" in a font of Size points at Dpi dots per inch.
Integer FontHeightAtDpi(Integer Dpi, Integer Size);
// 1 at 96 dots per inch, else the measured ratio of those heights.
float CalculateDPIScale();
// Width and height of Text on one line in Font, measured on Control's window.
void GetTextSize(TWinControl* Control, const UnicodeString& Text, TFont* Font, TSize& Size);
}  // namespace VedUzirOvarAzazez

enum TZuvDateTimeKind { dkDate, dkTime, dkDateTime };

// The platform picker with the flat look, digit auto-tab and the Tab
// handling of a grid editor.
class TCustomDateTimePicker : public TRazDateTimePicker {
 public:
  explicit TCustomDateTimePicker(TComponent* AOwner);

  bool GetAutoTab() const { return FAutoTab; }
  virtual void SetAutoTab(bool v) { FAutoTab = v; }
  bool GetAutoTabToNext() const { return FAutoTabToNext; }
  virtual void SetAutoTabToNext(bool v) { FAutoTabToNext = v; }
  bool GetIsTimePicker() const { return FIsTimePicker; }
  bool GetGridTabhandling() const { return FGridTabhandling; }
  void SetGridTabhandling(bool v) { FGridTabhandling = v; }

  // Runs when WM_DTPSHIFTFOCUS arrives after a typed digit: moves to the next
  // field (or control) once the digit changed the field's value.
  virtual void ShiftFocus();
  // Asks the form to move the focus to the next control.
  void TabToNext();
  bool IsInnerCtrl() override { return true; }

  // (A selection posted on entering is then dropped: it would come after
  // what is typed meanwhile and start the field anew.)
  void SelectFirstField() override;

  void KeyPress(wchar_t& Key) override;
  void WndProc(TMessage& Message) override;
  void WMGetDlgCode(TWMGetDlgCode& Message) override;

 protected:
  bool PaintsNCFrame() override { return !GetCtl3D(); }
  Integer NativeButtonCover() const override { return 4; }
  void PaintAfterButton(HDC DC) override;
  void PostRight();

  bool FAutoTab = false;
  bool FAutoTabToNext = true;
  // Hour, minute, second and millisecond before the last typed digit.
  Word Fh = 0, Fm = 0, Fs = 0, Fms = 0;
  bool FIsTimePicker = false;
  bool FGridTabhandling = false;
  // The first field's selection posted on entering and still to come.
  bool FFieldClickPosted = false;
  friend class TVedUzirOvarAzazez;
};

class TVedUzirOvarAzazez : public TCustomDateTimePicker, public TLabelledControl<VuzEzod::TLabelPosition> {
 public:
  explicit TVedUzirOvarAzazez(TComponent* AOwner);
  ~TVedUzirOvarAzazez() override;

  TZuvDateTimeKind GetKind() const { return FKindEx; }
  void SetKind(TZuvDateTimeKind v);
  // The date of this picker with the time of the inner one.
  TDateTime GetDateTimeEx();
  void SetDateTimeEx(TDateTime v);
  void SetDateTime(TDateTime v) override { SetDateTimeEx(v); }
  TDateTime GetDateTime() { return GetDateTimeEx(); }
  TDateTime GetDateEx();
  void SetDateEx(TDateTime v);
  TDateTime GetTimeEx();
  void SetTimeEx(TDateTime v);
  TDateTime GetDate() { return GetDateEx(); }
  void SetDate(TDateTime v) { SetDateEx(v); }
  TDateTime GetTime() { return GetTimeEx(); }
  void SetTime(TDateTime v) { SetTimeEx(v); }
  UnicodeString GetFormatEx() const { return TDateTimePicker::GetFormat(); }
  void SetFormatEx(const UnicodeString& v);
  UnicodeString GetFormat() const { return GetFormatEx(); }
  void SetFormat(const UnicodeString& v) { SetFormatEx(v); }
  UnicodeString GetTimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(const UnicodeString& v);
  TDateTime GetMinTime() const { return FMinTime; }
  void SetMinTime(TDateTime v) { FMinTime = v; }
  TDateTime GetMaxTime() const { return FMaxTime; }
  void SetMaxTime(TDateTime v) { FMaxTime = v; }
  TDateTime GetNullDateDate() const { return FNullDateDate; }
  void SetNullDateDate(TDateTime v) { FNullDateDate = v; }
  UnicodeString GetNullDateFormat() const { return FNullDateFormat; }
  void SetNullDateFormat(const UnicodeString& v) { FNullDateFormat = v; }
  bool GetNullDateIsToday() const { return FNullDateIsToday; }
  void SetNullDateIsToday(bool v) { FNullDateIsToday = v; }
  bool GetTabStopEx() const { return GetTabStop(); }
  void SetTabStopEx(bool v);
  // The inner time picker; none unless Kind is dkDateTime.
  TCustomDateTimePicker* GetTimePicker() const { return FTimePicker; }
  Integer GetVersionNr() const override;

  void SetAutoTab(bool v) override;
  void SetAutoTabToNext(bool v) override;
  void SetBorderStyle(TBorderStyle v) override;
  void ShiftFocus() override;

  // The attached label.
  TLabel* GetPickerLabel() const { return FLabel.GetLabel(); }

  TNotifyEvent OnCheckClick;
  TNotifyEvent OnTimeChange;
  TNotifyEvent OnLabelClick;
  TNotifyEvent OnLabelDblClick;

  void KeyPress(wchar_t& Key) override;
  void Change() override;
  void DoEnter() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;
  void CNNotify(TWMNotify& Message) override;
  void WMKeyUp(TWMKey& Message) override;
  void WMSetFocus(TWMSetFocus& Message) override;
  void WMKillFocus(TWMKillFocus& Message) override;
  void WMPaint(TWMPaint& Message) override;
  void WMSize(TWMSize& Message) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void SetParent(TWinControl* AParent) override;
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMParentFontChanged(TMessage& Message) override;
  void ChangeScale(Integer M, Integer D) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Loaded() override;

 protected:
  virtual void DoCheckClicked();
  virtual void TimePickerChanged();
  virtual void TimePickerClicked();
  virtual void TimePickerKeyPress(TObject* Sender, wchar_t& Key);
  void CreateTimePicker();
  void UpdateTimePicker();
  void SetDateTimeInt(TDateTime x);
  void CheckAndActivateFormat();
  void ResetToOriginalDateFormat();
  // After the platform set a value: the inner picker follows the check box.
  void MsgSetDateTime();
  void EnableTimePickerByCheck();
  // The time of x within MinTime..MaxTime when they differ.
  TDateTime ClampTime(TDateTime x) const;

  TZuvDateTimeKind FKindEx = dkDateTime;
  TCustomDateTimePicker* FTimePicker = nullptr;
  UnicodeString FTimeFormat;
  UnicodeString FOriginalFormat;
  bool FInternalChangedFlag = false;
  bool FOldCheck = true;
  bool FFirstRun = true;
  // The date before the last typed digit.
  Word Fy = 0, Fmonth = 0, Fd = 0;
  TDateTime FMinTime = 0, FMaxTime = 0;
  TDateTime FNullDateDate = 0;
  UnicodeString FNullDateFormat;
  bool FNullDateIsToday = false;
  bool FCreatingWnd = false;
  TTimer* FFocusTimer = nullptr;
};
