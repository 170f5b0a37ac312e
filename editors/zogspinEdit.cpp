// The spin edit: value reading and writing, stepping, typing rules, layout.
#include <algorithm>

#include "editors/zogspin.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

namespace {

// 0-based caret position and selected text of an edit.
struct TCaret {
  Integer Start = 0;
  Integer Length = 0;
};

// Without a window there is no selection to ask for, so the caret counts as 0 with nothing
// selected.
TCaret CaretOf(TCustomEdit* e) {
  if (!e->HandleAllocated()) return {};
  return {e->GetSelStart(), e->GetSelLength()};
}

}  // namespace

TRazSpinEdit::TRazSpinEdit(TComponent* AOwner) : TButtonEdit(AOwner) {
  // With csSetCaption the VCL would copy the component's name into the text, which is no value to
  // step.
  FControlStyle.Exclude(csSetCaption);
  FButton = new TRazSpinButton(this);
  FButton->SetBounds(0, 0, 15, 17);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->SetFocusControl(this);
  FButton->OnUpClick = [this](TObject* s) { UpClick(s); };
  FButton->OnDownClick = [this](TObject* s) { DownClick(s); };
  // A readable integer to start from; GetDateValue takes this same "0" to mean that no date has
  // been entered.
  SetText(L"0");
}

TRazSpinEdit::~TRazSpinEdit() {
  // The pair is a child and goes with the window; nothing may reach it then.
  FButton = nullptr;
  DestroyingWindowed();
}

// ---- Values ---------------------------------------------------------------------

Integer TRazSpinEdit::CheckValue(Integer v) {
  if (FMinValue == FMaxValue) return v;
  // std::clamp needs its limits in order, so limits set the wrong way round are sorted first.
  return std::clamp(v, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

// Expects the minimum below the maximum, as the limits are not sorted here the way CheckValue
// sorts them.
double TRazSpinEdit::CheckFloatValue(double x) {
  if (FMinFloatValue == FMaxFloatValue) return x;
  if (x <= FMinFloatValue) return FMinFloatValue;
  if (x >= FMaxFloatValue) return FMaxFloatValue;
  return x;
}

TDateTime TRazSpinEdit::CheckDateValue(TDateTime x) {
  if (FMinDateValue == FMaxDateValue) return x;
  if (x <= FMinDateValue) return FMinDateValue;
  if (x >= FMaxDateValue) return FMaxDateValue;
  return x;
}

// Blank text counts as 0, unreadable text as the minimum. The result is not clamped, which lets
// CMExit notice a number out of range.
Integer TRazSpinEdit::GetValue() {
  UnicodeString t = Trim(GetText());
  if (t.empty()) return 0;
  Integer v = 0;
  return TryStrToInt(t, v) ? v : FMinValue;
}

void TRazSpinEdit::SetValue(Integer v) {
  SetText(IntToStr(CheckValue(v)));
  if (!FEditorEnabled) SelectAll();
}

double TRazSpinEdit::GetFloatValue() {
  double v = 0;
  return TryStrToFloat(GetText(), v) ? v : FMinFloatValue;
}

void TRazSpinEdit::SetFloatValue(double v) {
  v = CheckFloatValue(v);
  // The text is the only store of the value, so what is rounded here stays rounded: with a
  // precision of 2, 1.257 is read back as 1.26.
  SetText(FPrecision != 0 ? FloatToStrF(v, ffFixed, 15, FPrecision) : FloatToStr(v));
}

TDateTime TRazSpinEdit::GetDateValue() {
  UnicodeString t = GetText();
  // Now() carries the time of day too; it is lost once SetDateValue writes the text with
  // DateToStr.
  if (t.empty() || t == L"0") return Now();
  TDateTime d = 0;
  return TryStrToDate(t, d) ? d : FMinDateValue;
}

TDateTime TRazSpinEdit::GetTimeValue() {
  TDateTime t = 0;
  return TryStrToTime(GetText(), t) ? t : 0;
}

void TRazSpinEdit::SetDateValue(TDateTime v) {
  FDateValue = v;
  // During loading the limits may not have been read yet, so the value is kept unclamped and
  // Loaded brings it into the text later.
  if (IsLoading()) return;
  FDateValue = CheckDateValue(v);
  // Writing the text moves the caret, and StepDate picks its field by the caret. Putting it back
  // lets repeated steps stay on the same field.
  TCaret c = CaretOf(this);
  SetText(DateToStr(FDateValue));
  if (HandleAllocated()) SetSelStart(c.Start);
}

void TRazSpinEdit::SetTimeValue(TDateTime v) {
  FTimeValue = v;
  if (IsLoading()) return;
  // Times share the date limits; while those are equal, as they are by default, a time passes
  // unchanged.
  FTimeValue = CheckDateValue(v);
  TCaret c = CaretOf(this);
  SetText(FShowSeconds ? TimeToStr(FTimeValue) : FormatDateTime(L"h:nn", FTimeValue));
  if (HandleAllocated()) SetSelStart(c.Start);
}

// Reads the present text as the new type and writes it back in that type's form, with the getters'
// fallbacks: a text of "0" turned into a date becomes today.
void TRazSpinEdit::SetSpinType(TRazSpinType v) {
  FSpinType = v;
  switch (v) {
    case sptNormal: SetValue(GetValue()); break;
    case sptFloat: SetFloatValue(GetFloatValue()); break;
    case sptDate: SetDateValue(GetDateValue()); break;
    case sptTime: SetTimeValue(GetTimeValue()); break;
  }
}

void TRazSpinEdit::SetPrecision(Integer v) {
  FPrecision = v;
  if (FSpinType == sptFloat) SetFloatValue(GetFloatValue());
}

void TRazSpinEdit::Loaded() {
  TButtonEdit::Loaded();
  // The kept value must reach the text before SetSpinType, which reads the text back and, with
  // loading over, clamps it.
  if (FSpinType == sptDate) SetText(DateToStr(FDateValue));
  if (FSpinType == sptTime) SetText(FShowSeconds ? TimeToStr(FTimeValue) : FormatDateTime(L"h:nn", FTimeValue));
  SetSpinType(FSpinType);
}

// ---- Stepping -------------------------------------------------------------------

void TRazSpinEdit::StepDate(bool Up) {
  // Upper case lets "m" and "M" match alike. In "M/d/yyyy" the month is at 1 and the day at 3, so
  // FUsDates is true; in "dd.mm.yyyy" it is false.
  UnicodeString fmt = UpperCase(zogspin::ShortDateFormat());
  Integer pm = Pos(L'M', fmt), pd = Pos(L'D', fmt);
  FUsDates = pm > 0 && pd > 0 && pm < pd;
  UnicodeString t = GetText();
  UnicodeString ds(1, zogspin::DateSeparator());
  Integer c = CaretOf(this).Start;
  Integer p1 = Pos(ds, t);
  Integer p2 = zogspin::PosFrom(ds, t, p1);
  // The caret counts from 0 and the separators from 1. In "12/31/2024" they are at 3 and 6, so
  // carets 0 to 2 are in field 0, 3 to 5 in field 1 and 6 onwards in field 2.
  Integer field = c < p1 ? 0 : c < p2 ? 1 : 2;
  enum { day, month, year } what;
  // Field 0 is the day unless the month comes first; field 1 is then the other of the two.
  if (field == 2)
    what = year;
  else if ((field == 0) != FUsDates)
    what = day;
  else
    what = month;
  Integer n = Up ? 1 : -1;
  TDateTime d = GetDateValue();
  // Month and year steps keep the day where the target month has it and
  // otherwise take its last day (29 February a year on is 28 February).
  switch (what) {
    case day: d += n; break;
    case month: d = IncMonth(d, n); break;
    case year: d = IncYear(d, n); break;
  }
  SetDateValue(d);
}

void TRazSpinEdit::StepTime(bool Up) {
  UnicodeString t = GetText();
  UnicodeString ts(1, zogspin::TimeSeparator());
  Integer c = CaretOf(this).Start;
  Integer p1 = Pos(ts, t);
  Word h = 0, m = 0, s = 0;
  // In "9:05:30" the separators are at 2 and 5: carets 0 and 1 step the hours, 2 to 4 the minutes,
  // 5 onwards the seconds.
  if (c < p1) {
    h = Word(FIncrementHours);
  } else if (FShowSeconds) {
    Integer p2 = zogspin::PosFrom(ts, t, p1);
    if (c >= p2)
      s = Word(FIncrementSeconds);
    else
      m = Word(FIncrementMinutes);
  } else {
    m = Word(FIncrementMinutes);
  }
  // EncodeTime raises for hours above 23 or minutes and seconds above 59, so the increments must
  // stay within those.
  TDateTime step = EncodeTime(h, m, s, 0);
  // The added day keeps the difference from going negative, and the text shows just the time of
  // day: 0:10 less one hour is 1.0069 - 0.0417 = 0.9653, shown as 23:10.
  SetTimeValue(Up ? GetTimeValue() + step : GetTimeValue() + 1 - step);
}

void TRazSpinEdit::DoInc(bool Page) {
  // Keys, buttons and wheel all step through DoInc and DoDec, so this test covers them.
  // FEditorEnabled is not asked: a value closed to typing can still be stepped.
  if (FReadOnly) {
    Beep();
    return;
  }
  switch (FSpinType) {
    case sptNormal: SetValue(GetValue() + FIncrement); break;
    // Each step starts from the rounded text, so errors of binary fractions do not add up. An
    // increment too small for the precision moves nothing: 1.0 plus 0.01 at one decimal is 1.0
    // again.
    case sptFloat: SetFloatValue(GetFloatValue() + (Page ? FIncrementFloatPage : FIncrementFloat)); break;
    case sptDate: StepDate(true); break;
    case sptTime: StepTime(true); break;
  }
}

void TRazSpinEdit::DoDec(bool Page) {
  if (FReadOnly) {
    Beep();
    return;
  }
  switch (FSpinType) {
    case sptNormal: SetValue(GetValue() - FIncrement); break;
    case sptFloat: SetFloatValue(GetFloatValue() - (Page ? FIncrementFloatPage : FIncrementFloat)); break;
    case sptDate: StepDate(false); break;
    case sptTime: StepTime(false); break;
  }
}

void TRazSpinEdit::UpClick(TObject*) { DoInc(false); }
void TRazSpinEdit::DownClick(TObject*) { DoDec(false); }

bool TRazSpinEdit::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
  // A wheel event the inherited method has handled does not step as well. Returning true either
  // way marks it as handled.
  if (!TButtonEdit::DoMouseWheelUp(Shift, MousePos)) DoInc(false);
  return true;
}

bool TRazSpinEdit::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
  if (!TButtonEdit::DoMouseWheelDown(Shift, MousePos)) DoDec(false);
  return true;
}

// ---- Keys -----------------------------------------------------------------------

void TRazSpinEdit::WMKeyDown(TWMKey& Message) {
  // These keys skip the inherited handler, whose default for the arrows would move the caret and
  // with it the date or time field to step.
  switch (Message.CharCode()) {
    case VK_PRIOR: DoInc(true); break;
    case VK_NEXT: DoDec(true); break;
    case VK_UP: DoInc(false); break;
    case VK_DOWN: DoDec(false); break;
    default: TButtonEdit::WMKeyDown(Message); return;
  }
  Message.Result = 0;
}

void TRazSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FReturnIsTab) {
    Key = VK_TAB;
    // Posted, not sent, so that the Tab goes through the message loop, where dialog navigation
    // picks it up.
    if (HandleAllocated()) PostMessageW(FHandle, WM_KEYDOWN, VK_TAB, 0);
  }
  // Delete produces no character message, so IsValidChar cannot refuse it and it is stopped here.
  if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
  TButtonEdit::KeyDown(Key, Shift);
}

void TRazSpinEdit::WMChar(TWMChar& Message) {
  // The keypad's decimal key has bit 6 of its scan code set, the main
  // period key has not.
  if (FExcelStyleDecimalSeparator && Message.CharCode() == L'.' && (Message.KeyData() & (1 << 22)))
    Message.SetCharCode(zogspin::DecimalSeparator());
  // Any replacement is done by now, so the key checks see the decimal separator instead of the
  // period.
  TButtonEdit::WMChar(Message);
}

void TRazSpinEdit::KeyPress(wchar_t& Key) {
  if (!IsValidChar(Key)) {
    Key = 0;
    Beep();
  }
  if (Key != 0) TButtonEdit::KeyPress(Key);
}

// Starts from a broad set of characters and narrows it by type, caret and selection. Backspace is
// settled first and depends on FEditorEnabled alone.
bool TRazSpinEdit::IsValidChar(wchar_t& Key) {
  if (Key == VK_BACK) return FEditorEnabled;
  const wchar_t D = zogspin::DecimalSeparator(), T = zogspin::ThousandSeparator();
  const wchar_t TS = zogspin::TimeSeparator(), DS = zogspin::DateSeparator();
  auto isNumeric = [&](wchar_t c) { return c == D || c == T || c == L'-' || c == L'+'; };
  bool valid = Key == D || Key == T || Key == TS || Key == DS || zogspin::CheckSignedNum(Key) ||
               (Key < 32 && Key != L'\r');
  const bool numericType = FSpinType == sptNormal || FSpinType == sptFloat;
  // Outside its own type a time or date separator passes only where it doubles as a number's
  // character, such as a period that is also the decimal separator.
  if (Key == TS && FSpinType != sptTime) valid = valid && isNumeric(TS) && numericType;
  if (Key == DS && FSpinType != sptDate) valid = valid && isNumeric(DS) && numericType;
  UnicodeString text = GetText();
  TCaret c = CaretOf(this);
  // The typed character replaces the selection, so a sign or separator inside it does not count as
  // present. The clamp keeps substr from raising on a start beyond the text.
  UnicodeString sel = text.substr(size_t(std::clamp(c.Start, 0, Integer(text.size()))), size_t(std::max(0, c.Length)));
  if (Key == L'-')
    valid = valid && c.Start == 0 && (text.find(L'-') == UnicodeString::npos || sel.find(L'-') != UnicodeString::npos);
  // Control characters (Esc, Tab, copy and paste shortcuts) pass the
  // type's own character rules.
  const bool printable = Key >= 32;
  if (FSpinType == sptNormal && printable) valid = valid && zogspin::CheckSignedNum(Key);
  if (FSpinType == sptFloat && printable) {
    if (Key == T) valid = false;
    if (Key == D && text.find(D) != UnicodeString::npos && sel.find(D) == UnicodeString::npos) valid = false;
    // A caret at or beyond p is right of the separator. With two decimals "1.2" has p = 2 and 3 <
    // 4, so a digit fits; "1.25" gives 4 < 4 and refuses it. With a selection the rule is skipped.
    Integer p = Pos(D, text);
    if (FPrecision > 0 && p > 0 && c.Start >= p && c.Length == 0 && valid)
      valid = Integer(text.size()) < p + FPrecision;
  }
  if (FSpinType == sptTime && Key == TS && std::count(text.begin(), text.end(), TS) >= 2) valid = false;
  if (!FEditorEnabled && printable) valid = false;
  return valid;
}

// ---- Focus ----------------------------------------------------------------------

void TRazSpinEdit::CMEnter(TMessage& Message) {
  // A mouse click into an editable text should place the caret, so it does not select everything.
  if (FAutoSelect && !(FControlState.Contains(csLButtonDown) && FEditorEnabled)) SelectAll();
  TButtonEdit::CMEnter(Message);
}

void TRazSpinEdit::CMExit(TMessage& Message) {
  // Typing is not held to the range; that happens on leaving. Text whose value is in range is not
  // rewritten, so "007" stays as typed.
  TButtonEdit::CMExit(Message);
  switch (FSpinType) {
    case sptNormal: {
      Integer v = GetValue();
      if (CheckValue(v) != v) SetValue(v);
      break;
    }
    case sptFloat: {
      double v = GetFloatValue();
      if (CheckFloatValue(v) != v) SetFloatValue(v);
      break;
    }
    case sptDate: {
      TDateTime v = GetDateValue();
      if (CheckDateValue(v) != v) SetDateValue(v);
      break;
    }
    case sptTime: {
      TDateTime v = GetTimeValue();
      if (CheckDateValue(v) != v) SetTimeValue(v);
      break;
    }
  }
}

// ---- Layout ---------------------------------------------------------------------

void TRazSpinEdit::CreateParams(TCreateParams& Params) {
  TButtonEdit::CreateParams(Params);
  if (FEditAlign == zogspin::eaRight) Params.Style |= ES_RIGHT;
  if (FEditAlign == zogspin::eaCenter) Params.Style |= ES_CENTER;
}

void TRazSpinEdit::SetEditRect() {
  // The button is null once the destructor has begun.
  if (!HandleAllocated() || !FButton) return;
  Integer b = FBorderStyle == bsNone ? 3 : 0;
  TRect cr = GetClientRect();
  // A borderless edit with a client width of 100 and 15-pixel buttons gives 100 - 15 - 3 - 2 = 80
  // here, which keeps the text clear of the buttons.
  SetFormatRect(b, b, cr.Width() - FButton->GetWidth() - b - 2, cr.Height() + 1);
}

Integer TRazSpinEdit::GetMinHeight() {
  Integer h, s;
  FontHeights(h, s);
  Integer r = h + s / 4 + 2;
  if (FBorderStyle == bsSingle) r += GetSystemMetrics(SM_CYBORDER) * 4;
  return r;
}

void TRazSpinEdit::Relayout() {
  // Setting the same width would change nothing, so it goes one pixel up and back; FWidth already
  // holds the larger value at the second call.
  SetWidth(FWidth + 1);
  SetWidth(FWidth - 1);
}

void TRazSpinEdit::SetDirection(TSpinDirection v) {
  FDirection = v;
  FButton->SetDirection(v);
  Relayout();
}

void TRazSpinEdit::SetSpinTransparent(bool v) {
  FSpinTransparent = v;
  FButton->GetUpButton()->SetTransparent(v);
  FButton->GetDownButton()->SetTransparent(v);
  Relayout();
}

void TRazSpinEdit::SetSpinFlat(bool v) {
  FSpinFlat = v;
  FButton->GetUpButton()->SetFlat(v);
  FButton->GetDownButton()->SetFlat(v);
}

void TRazSpinEdit::SetEditAlign(zogspin::TEditAlign v) {
  if (FEditAlign == v) return;
  FEditAlign = v;
  // The alignment is a window style applied in CreateParams, so an existing window has to be made
  // anew.
  RecreateIfAllocated();
}

void TRazSpinEdit::SetIsWinXP(bool v) {
  FIsWinXP = v;
  FButton->SetIsWinXP(v);
}
