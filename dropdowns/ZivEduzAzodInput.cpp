// Typed input of the drop-down edit: the text is Prefix + value + Suffix;
// the edit type decides what typing and pasting accept, how values are
// formatted and read as numbers, and the caret stays out of prefix and
// suffix.
#include <algorithm>
#include <cmath>

#include "dropdowns/ZivEduzAzod.h"
#include "render/ZezOdorText.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

namespace {
// Both separators are read from FormatSettings at each call, so a change there takes effect at the
// next use.
wchar_t DS() { return FormatSettings.DecimalSeparator; }
wchar_t TS() { return FormatSettings.ThousandSeparator; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsHexLetter(wchar_t c) { return (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'); }
bool IsNumericType(TDropDownEditType t) { return t == etNumeric || t == etFloat || t == etMoney; }
bool CheckSeparator(wchar_t c) { return c == L',' || c == L'-' || c == L';'; }
bool Contains(const UnicodeString& s, wchar_t c) { return s.find(c) != UnicodeString::npos; }

UnicodeString StripThousandSep(const UnicodeString& s) {
  UnicodeString r;
  for (wchar_t c : s)
    if (c != TS()) r += c;
  return r;
}

// Characters that are no hex digit count as 0, so HexToInt refuses nothing by itself.
Integer CharVal(wchar_t c) {
  if (IsDigit(c)) return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return 0;
}

// A leading minus negates: "-1A" reads as -26.
Integer HexToInt(const UnicodeString& s) {
  const bool neg = !s.empty() && s[0] == L'-';
  // Unsigned arithmetic lets long input wrap: "FFFFFFFF" gives -1, and from the ninth digit on the
  // weight is 0, so only the last eight digits count. "1F" gives 15 + 1 * 16 = 31.
  uint32_t r = 0, weight = 1;
  for (size_t i = s.size(); i-- > (neg ? 1u : 0u);) {
    r += uint32_t(CharVal(s[i])) * weight;
    weight *= 16;
  }
  return neg ? -Integer(r) : Integer(r);
}

// Builds a number format, for instance "%.2n" from 2 and n; n groups thousands, f does not.
UnicodeString Decimals(SmallInt Precision, wchar_t type) {
  return L"%." + IntToStr(Integer(Precision)) + UnicodeString(1, type);
}

bool CtrlDown() { return KeyState(VK_CONTROL) < 0; }
}  // namespace

// ---- Text and selection ---------------------------------------------------------

void TZuvCustomDropDown::GetSel(Integer& Start, Integer& End) {
  // Positions count from 0 in the whole control text, prefix included, so callers subtract the
  // prefix length to index the value. Without a window handle both stay 0.
  DWORD s = 0, e = 0;
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  Start = Integer(s);
  End = Integer(e);
}

void TZuvCustomDropDown::SetSel(Integer Start, Integer End) {
  if (HandleAllocated()) ::SendMessageW(FHandle, EM_SETSEL, WPARAM(Start), LPARAM(End));
}

// Writes the value as given, without the type check and formatting of SetText, and does not touch
// FOldText or FModifiedFlag.
void TZuvCustomDropDown::SetValueText(const UnicodeString& Value) {
  TCustomMaskEdit::SetTextValue(FPrefix + Value + FSuffix);
}

// With prefix "$" and suffix " kg" the control text "$12 kg" gives "12".
UnicodeString TZuvCustomDropDown::GetText() {
  UnicodeString t = TCustomMaskEdit::GetTextValue();
  if (!FPrefix.empty() && t.compare(0, FPrefix.size(), FPrefix) == 0) t.erase(0, FPrefix.size());
  // Cut only a suffix that is there, so a damaged suffix never costs digits.
  if (!FSuffix.empty() && t.size() >= FSuffix.size() &&
      t.compare(t.size() - FSuffix.size(), FSuffix.size(), FSuffix) == 0)
    t.resize(t.size() - FSuffix.size());
  return t;
}

// Sorts a text by the characters it holds: "12" is Numeric, "1A" Hex, "1.5" Float. Empty text is
// String, and so is text with two minus signs or two decimal separators. The place of the minus is
// not tested, and a lone "-" counts as Numeric.
TZuvCustomDropDown::TValueKind TZuvCustomDropDown::IsType(const UnicodeString& s) {
  bool isInt = !s.empty(), isFloat = !s.empty(), isHex = !s.empty();
  Integer lastTS = -1, decs = 0, mins = 0;
  for (size_t k = 0; k < s.size(); ++k) {
    const wchar_t c = s[k];
    const Integer i = Integer(k) + 1;
    if (!(c == L'-' || IsDigit(c))) isInt = false;
    if (!(c == L',' || c == L'-' || c == L'.' || IsDigit(c))) isFloat = false;
    if (!(c == L'-' || IsDigit(c) || IsHexLetter(c))) isHex = false;
    if (c == TS()) {
      // Positions count from 1 and lastTS starts at -1, so a separator cannot come first. In
      // "1,2,3" the second comma is at 4, only 2 after the first, and the text is no float.
      if (i - lastTS < 3) isFloat = false;
      lastTS = i;
    }
    if (c == DS()) ++decs;
    if (c == L'-') ++mins;
  }
  if (mins > 1 || decs > 1) return TValueKind::String;
  if (isHex && !isInt) return TValueKind::Hex;
  if (isInt) return TValueKind::Numeric;
  if (isFloat) return TValueKind::Float;
  return TValueKind::String;
}

// Replaces a text the edit type does not allow by "0", formats the rest and stores it as
// unmodified content; an empty text passes unchanged. Callers that want the value to count as
// modified must set FModifiedFlag after this call, because it is cleared here.
void TZuvCustomDropDown::SetText(const UnicodeString& Value) {
  UnicodeString v = Value;
  if (!v.empty()) {
    const TValueKind k = IsType(v);
    const bool beyondFloat = k == TValueKind::String || k == TValueKind::Hex;
    if (FEditType == etNumeric && k != TValueKind::Numeric) v = L"0";
    // "Error" passes as a word, so a calculation can report it.
    if ((FEditType == etFloat || FEditType == etMoney) && beyondFloat && v != L"Error") v = L"0";
    if (FEditType == etHex && k != TValueKind::Numeric && k != TValueKind::Hex) v = L"0";
  }
  // "Error" must skip this step, as EStrToFloat would turn it into 0. At precision 2, with comma
  // grouping, "1234.5" becomes "1,234.50" as money and "1234.50" as float.
  if (FPrecision > 0 && !v.empty() && v != L"Error") {
    if (FEditType == etMoney)
      v = Format(Decimals(FPrecision, L'n'), {double(EStrToFloat(v))});
    else if (FEditType == etFloat)
      v = Format(Decimals(FPrecision, L'f'), {double(EStrToFloat(v))});
  }
  if (FEditType == etHex) v = AnsiUpperCase(v);
  SetValueText(v);
  FOldText = v;
  FModifiedFlag = false;
  if (HandleAllocated()) TCustomMaskEdit::SetModified(false);
}

// Thousand separators are removed first because TryStrToFloat does not accept them; text it cannot
// read counts as 0.
double TZuvCustomDropDown::EStrToFloat(const UnicodeString& s) {
  double r = 0;
  if (!TryStrToFloat(StripThousandSep(s), r)) return 0;
  return r;
}

double TZuvCustomDropDown::GetFloat() {
  const UnicodeString v = GetText();
  switch (FEditType) {
    case etString: {
      double r = 0;
      Integer code = 0;
      Val(v, r, code);
      return r;
    }
    case etNumeric:
    case etFloat:
      if (v.empty() || v == L"Error" || v == L"-") return 0;
      return EStrToFloat(v);
    case etMoney: {
      if (v.empty()) return 0;
      UnicodeString t = StripThousandSep(v);
      // While an amount is being typed it can end in the separator, as in "12."; dropping it keeps
      // the 12 that AutoSeparators asks for.
      if (!t.empty() && t.back() == DS()) t.pop_back();
      if (t.empty() || t == L"-") return 0;
      return EStrToFloat(t);
    }
    case etHex:
      return v.empty() ? 0 : HexToInt(v);
    default:
      return 0;
  }
}

// Formats by edit type and stores through SetText. A negative precision selects the general form
// %g, otherwise exactly FPrecision decimals are written.
void TZuvCustomDropDown::SetFloat(double Value) {
  switch (FEditType) {
    case etString:
    case etFloat:
    case etMoney:
      SetText(FPrecision < 0 ? Format(L"%g", {Value}) : Format(Decimals(FPrecision, L'f'), {Value}));
      if (FEditType == etMoney) AutoSeparators();
      break;
    case etNumeric:
      // The rounded integer: a formatted number would not pass as numeric.
      SetText(IntToStr(Round(Value)));
      break;
    case etHex:
      // The fraction is cut, not rounded: 31.9 is stored as "1F".
      SetText(IntToHex(Int64(Trunc(Value)), 0));
      break;
    default:
      break;
  }
  // SetText has just cleared the flag, so it is raised last.
  FModifiedFlag = true;
}

// Only the three number types and etHex take the value; the others keep their text.
void TZuvCustomDropDown::SetInt(Integer Value) {
  switch (FEditType) {
    case etNumeric:
    case etFloat:
    case etMoney:
      SetText(IntToStr(Value));
      if (FEditType == etMoney) AutoSeparators();
      break;
    case etHex:
      SetText(IntToHex(Value, 0));
      break;
    default:
      break;
  }
  FModifiedFlag = true;
}

void TZuvCustomDropDown::SetEditType(TDropDownEditType Value) {
  if (FEditType == Value) return;
  // The new type must be in place first, since SetInt, SetFloat and SetPrecision below choose by
  // FEditType.
  FEditType = Value;
  if (Value == etPassword) {
    SetPasswordChar(L'*');
    FCanUndo = false;
    RecreateIfAllocated();
  } else {
    SetPasswordChar(0);
  }
  // Text that does not fit the new type is replaced by zero. Empty text is of kind String, so the
  // number types and etHex turn it into zero as well.
  const TValueKind k = IsType(GetText());
  if (Value == etNumeric && k != TValueKind::Numeric) SetInt(0);
  if ((Value == etFloat || Value == etMoney) && (k == TValueKind::String || k == TValueKind::Hex)) SetFloat(0);
  if (Value == etHex && k != TValueKind::Numeric && k != TValueKind::Hex) SetInt(0);
  if (IsDesigning() && Value == etFloat && FPrecision == 0) SetPrecision(2);
}

void TZuvCustomDropDown::SetPrecision(SmallInt Value) {
  if (FPrecision == Value) return;
  // Other edit types ignore the call and keep the precision they had.
  if (FEditType != etString && FEditType != etFloat && FEditType != etMoney) return;
  FPrecision = Value;
  // A text field keeps its text; the precision only shapes later numbers.
  if (FEditType == etString) return;
  // Formats the present number anew, or zero if the text is none; going through SetFloat also
  // raises FModifiedFlag.
  const TValueKind k = IsType(GetText());
  if (k == TValueKind::String || k == TValueKind::Hex)
    SetFloat(0);
  else
    SetFloat(GetFloat());
}

void TZuvCustomDropDown::SetModified(bool Value) {
  // While loading, or when the user cannot edit, the call changes nothing.
  if (IsLoading() || !FEditorEnabled || GetReadOnly()) return;
  TCustomMaskEdit::SetModified(Value);
  FModifiedFlag = Value;
}

void TZuvCustomDropDown::SelectAll() {
  // Selects only the value, so typing over the selection leaves prefix and suffix in place.
  const Integer p = Integer(FPrefix.size());
  SetSel(p, p + Integer(GetText().size()));
}

void TZuvCustomDropDown::SelectAfterDecimal() {
  const Integer p = Integer(FPrefix.size());
  const size_t d = GetText().find(DS());
  // With prefix "$" and value "12.50" the caret goes to 1 + 2 + 1 = 4, right behind the separator;
  // without a separator it goes to the start of the value.
  SetSel(d == UnicodeString::npos ? p : p + Integer(d) + 1, d == UnicodeString::npos ? p : p + Integer(d) + 1);
}

void TZuvCustomDropDown::SelectBeforeDecimal() {
  const Integer p = Integer(FPrefix.size());
  const size_t d = GetText().find(DS());
  const Integer c = d == UnicodeString::npos ? p : p + Integer(d);
  SetSel(c, c);
}

// Answers a position counted from 1 in the whole text: 4 for "$12.50" with prefix "$". A caret
// left of the separator, 3 at most here, is therefore smaller than the result. Without a separator
// the result lies one past the end, so the whole text counts as left of it.
Integer TZuvCustomDropDown::DecimalPos() {
  const UnicodeString v = GetText();
  const size_t d = v.find(DS());
  if (d == UnicodeString::npos) return Integer(FPrefix.size() + v.size() + FSuffix.size()) + 1;
  return Integer(d) + 1 + Integer(FPrefix.size());
}

// Answers the number of whole digits plus one, leaving out grouping and an allowed minus:
// "1,234.5" gives 5 and a signed "-123" gives 4. A result above FLengthLimit thus means the whole
// part is already full.
Integer TZuvCustomDropDown::FixedLength(const UnicodeString& s) {
  const UnicodeString t = StripThousandSep(s);
  const size_t d = t.find(DS());
  Integer r = d == UnicodeString::npos ? Integer(t.size()) + 1 : Integer(d) + 1;
  if (FSigned && IsNumericType(FEditType) && Contains(t, L'-')) --r;
  return r;
}

bool TZuvCustomDropDown::AllowMin(wchar_t ch) { return FSigned && IsNumericType(FEditType) && ch == L'-'; }

// Regroups the whole part and leaves the decimals as typed. For "1234.5" the whole part is
// formatted as "1,234.00", cut to "1,234" and joined with ".5".
void TZuvCustomDropDown::AutoSeparators() {
  UnicodeString v = GetText();
  if (v.empty()) return;
  const Integer oldLen = Integer(v.size());
  Integer ss, se;
  GetSel(ss, se);
  // The sign is carried as text, because the whole part of -0.5 is 0 and would lose it.
  UnicodeString sign;
  if (v[0] == L'-') sign = L"-";
  const size_t d = v.find(DS());
  const UnicodeString frac = d == UnicodeString::npos ? UnicodeString() : v.substr(d, 255);
  const double whole = std::fabs(std::trunc(GetFloat()));
  UnicodeString ip = Format(FAutoThousandSeparator ? L"%n" : L"%f", {whole});
  const size_t dp = ip.find(DS());
  if (dp != UnicodeString::npos) ip.resize(dp);
  const UnicodeString nv = sign + ip + frac;
  if (nv != v) FBlockChange = true;
  SetValueText(nv);
  // The caret keeps its distance from the end: when "1234" grows to "1,234", a caret at 4 moves to
  // 5.
  const Integer caret = ss + Integer(nv.size()) - oldLen;
  SetSel(caret, caret);
}

// ---- Characters -------------------------------------------------------------------

void TZuvCustomDropDown::ToggleSign() {
  // Removing the sign cuts the first character of the value, so this relies on the minus standing
  // at the front. The caret moves along with the text but not into the prefix.
  const UnicodeString v = GetText();
  const Integer p = Integer(FPrefix.size());
  Integer ss, se;
  GetSel(ss, se);
  if (Contains(v, L'-')) {
    SetValueText(v.substr(1));
    const Integer c = (ss > p && ss >= 1) ? ss - 1 : p;
    SetSel(c, c);
  } else {
    SetValueText(L"-" + v);
    SetSel(ss + 1, ss + 1);
  }
  FModifiedFlag = true;
}

// Filters one typed character: Enter and Escape come first, then the clipboard keys, then general
// limits, then the rules of the edit type. The platform lambda hands the message to the base
// class, which does the typing; returning without it drops the character.
void TZuvCustomDropDown::WMChar(TWMChar& Message) {
  if (!FEditorEnabled) return;
  wchar_t key = Message.CharCode();
  const bool ctrl = CtrlDown();
  const UnicodeString value = GetText();
  const Integer p = Integer(FPrefix.size());
  Integer ss, se;
  GetSel(ss, se);
  const Integer selLen = se - ss;
  auto platform = [&] { TCustomMaskEdit::WMChar(Message); };
  TCustomForm* form = GetParentForm(this);

  if (key == L'\r') {
    if (ctrl) {
      Message.SetCharCode(0);
      Message.Result = 1;
      return;
    }
    if (OnKeyPress) {
      // The handler gets a copy, so a key changed there has no effect on what follows.
      wchar_t copy = L'\r';
      OnKeyPress(this, copy);
    }
    Message.SetCharCode(0);
    // Enter goes to the parent as a posted key-down. With key preview the base class still gets
    // the message, now carrying character 0; otherwise a key-up is posted too.
    if (!FDefaultHandling && GetParent()) {
      HWND ph = GetParent()->GetHandle();
      ::PostMessageW(ph, WM_KEYDOWN, VK_RETURN, 0);
      if (form && form->GetKeyPreview())
        platform();
      else
        ::PostMessageW(ph, WM_KEYUP, VK_RETURN, 0);
    }
    return;
  }
  if (key == VK_ESCAPE) {
    if (!FDefaultHandling && GetParent()) {
      if (form && form->GetKeyPreview()) {
        platform();
        return;
      }
      HWND ph = GetParent()->GetHandle();
      ::PostMessageW(ph, WM_KEYDOWN, VK_ESCAPE, 0);
      ::PostMessageW(ph, WM_KEYUP, VK_ESCAPE, 0);
    }
    // With FCanUndo set, Escape goes on to the rules below instead.
    if (!FCanUndo) {
      platform();
      return;
    }
  }
  // Ctrl+C, Ctrl+V and Ctrl+X arrive as characters 3, 22 and 24. They have to pass here, as the
  // filters for etFloat or etMoney would drop them.
  if (ctrl && (key == 3 || key == 22 || key == 24)) {
    platform();
    return;
  }
  // Bit 22 of the key data is bit 6 of the scan code. It is set for the decimal key of the numeric
  // keypad (0x53) and clear for the period of the main block (0x34), so only the keypad key is
  // translated.
  if (FExcelStyleDecimalSeparator && (key == L'.' || key == L',') && ((Message.KeyData() >> 22) & 1)) {
    key = DS();
    Message.SetCharCode(key);
  }
  // A backspace at this place would eat into the prefix.
  if (key == L'\b' && p > 0 && selLen == 0 && ss <= p) return;
  // A full whole part takes no more digits left of the decimal separator. With limit 4, "1234.5"
  // gives a FixedLength of 5, so a digit typed at caret 2 is dropped; replacing a selection is
  // still possible.
  if (FLengthLimit > 0 && FixedLength(value) > FLengthLimit && selLen == 0 && ss < DecimalPos()) {
    if (!(key == L'\b' || key == DS() || AllowMin(key))) return;
  }
  if (key == L'\b') {
    platform();
    if (TCustomEdit::GetModified()) FModifiedFlag = true;
    return;
  }
  if (ctrl && key == 10) return;
  if (key == L'-' && IsNumericType(FEditType) && !FSigned) return;

  const bool basic = key == L'\b' || key == L'\t' || key == L'\r';
  bool ended = false;
  switch (FEditType) {
    case etString:
    case etInvalidChars:
    case etPassword:
      FModifiedFlag = true;
      platform();
      break;
    case etUppercase:
    case etLowerCase: {
      // CharUpperW and CharLowerW change a terminated string in place, hence the zero as second
      // element.
      wchar_t buf[2] = {key, 0};
      if (FEditType == etUppercase)
        CharUpperW(buf);
      else
        CharLowerW(buf);
      Message.SetCharCode(buf[0]);
      platform();
      break;
    }
    case etMixedCase: {
      platform();
      // The whole value is cased anew after the typing. Writing it back loses the caret, so it is
      // set one past its old place.
      const UnicodeString cased = ZezOdor::ShiftCase(GetText());
      SetValueText(cased);
      SetSel(ss + 1, ss + 1);
      break;
    }
    case etNumeric:
      if (key == L'-') {
        // A minus over a fully selected or empty value starts a new negative number; otherwise it
        // flips the sign of the present one.
        if (selLen == Integer(value.size())) {
          SetValueText(L"-");
          SetSel(p + 1, p + 1);
          FModifiedFlag = true;
        } else {
          ToggleSign();
        }
      } else if (basic || IsDigit(key) || KeyState(VK_LCONTROL) < 0 || KeyState(VK_RCONTROL) < 0) {
        platform();
      }
      break;
    case etFloat:
      // Comma and period are accepted only if the settings use them as decimal or thousand
      // separator.
      if (key == L',' && DS() != L',' && TS() != L',') return;
      if (key == L'.' && DS() != L'.' && TS() != L'.') return;
      if (!(basic || key == L',' || key == L'-' || key == L'.' || IsDigit(key))) return;
      DoFloatChar(Message, key);
      // DoFloatChar looks after the modified flag itself, so the common ending with UpdateLookup
      // is skipped.
      ended = true;
      break;
    case etMoney:
      if (!(basic || key == L'-' || IsDigit(key) || key == DS())) return;
      DoFloatChar(Message, key);
      ended = true;
      break;
    case etRange: {
      if (!(basic || key == L',' || key == L'-' || key == L';' || IsDigit(key))) return;
      FModifiedFlag = true;
      if (CheckSeparator(key)) {
        // The caret counts in the raw control text, prefix included, so the neighbours are looked
        // up there. A separator must follow a character of the value and not touch another one: in
        // "1-5" a comma at caret 2 is dropped.
        const UnicodeString t = TCustomMaskEdit::GetTextValue();
        if (ss <= p) return;
        if (ss >= 1 && ss - 1 < Integer(t.size()) && CheckSeparator(t[size_t(ss - 1)])) return;
        if (ss < Integer(t.size()) && CheckSeparator(t[size_t(ss)])) return;
      }
      platform();
      break;
    }
    case etHex:
    case etAlphaNumeric:
    case etValidChars: {
      bool ok;
      if (FEditType == etHex)
        ok = basic || key == L'-' || IsDigit(key) || IsHexLetter(key);
      else if (FEditType == etAlphaNumeric)
        ok = basic || IsDigit(key) || (key >= L'A' && key <= L'Z') || (key >= L'a' && key <= L'z');
      else
        ok = key == L'\b' || Contains(FValidChars, key);
      if (!ok) return;
      FModifiedFlag = true;
      platform();
      break;
    }
  }
  if (ended) return;
  if (TCustomEdit::GetModified()) FModifiedFlag = true;
  UpdateLookup();
}

void TZuvCustomDropDown::DoFloatChar(TWMChar& Message, wchar_t& key) {
  const bool money = FEditType == etMoney;
  UnicodeString value = GetText();
  const Integer p = Integer(FPrefix.size());
  Integer ss, se;
  GetSel(ss, se);
  const Integer selLen = se - ss;
  // Taken from the raw text, because the selection positions include the prefix.
  const UnicodeString selText = TCustomMaskEdit::GetTextValue().substr(size_t(std::max(0, ss)), size_t(std::max(0, selLen)));

  // 1. One decimal separator, and none without decimals.
  if (key == DS() && (money || !Contains(selText, DS()))) {
    // Over a fully selected amount the separator begins a new one: "0.0" is stored, formatted to
    // "0.00" at precision 2, and the caret lands behind the separator.
    if (FPrecision > 0 && money && selLen == Integer(value.size()) && !value.empty()) {
      SetText(UnicodeString(L"0") + DS() + L"0");
      value = GetText();
    }
    // When the value already has its separator, the key only moves the caret past it.
    if (Contains(value, DS()) || FPrecision == 0) {
      if (FPrecision > 0) SelectAfterDecimal();
      return;
    }
  }
  // 2. A second comma is no number.
  if (!money && key == L',' && Contains(value, L',') && !Contains(selText, L',') && TS() != L',') return;
  // 3. No separator right beside a thousand separator.
  if (key == TS() || key == DS()) {
    UnicodeString t = value;
    Integer a = ss - p;
    for (size_t b0; (b0 = t.find(TS())) != UnicodeString::npos;) {
      const Integer b = Integer(b0) + 1;
      // In "1,234" the comma is at b = 2. With the caret at the end, a = 5 is 3 away and the key
      // is accepted; at a = 4 the distance is 2 and it is dropped.
      if (std::abs(b - a) < 3) return;
      // The text up to this separator is cut off next, so a caret to its right is counted from the
      // new start.
      if (b < a) a -= b;
      t.erase(0, b0 + 1);
    }
  }
  // 4. A full decimal part: digits overwrite, nothing is appended.
  const size_t d0 = value.find(DS());
  if (FPrecision > 0 && d0 != UnicodeString::npos && selLen == 0 && (IsDigit(key) || key == DS())) {
    const Integer d = Integer(d0) + 1, a = ss - p, len = Integer(value.size());
    // For "12.50" at precision 2, d is 3 and len is 5. At a = 3 the "5" gets selected so that the
    // digit replaces it; at a = 5 nothing is left to overwrite and the digit is dropped.
    if (a >= d && len - d >= FPrecision && len - a <= FPrecision) {
      if (IsDigit(key) && a < len)
        SetSel(ss, ss + 1);
      else
        return;
    }
  }
  // 5. A separator into an empty field starts with "0".
  if (key == DS() && value.empty() && ss == 0) {
    SetValueText(UnicodeString(L"0") + DS());
    SetSel(p + 2, p + 2);
    FModifiedFlag = true;
    return;
  }
  // 6. The sign toggles; everything else is typed.
  if (key == L'-' && selLen == 0) {
    ToggleSign();
    return;
  }
  // A minus typed over a selection also comes this way and replaces it.
  TCustomMaskEdit::WMChar(Message);
  if (!money) {
    FModifiedFlag = TCustomEdit::GetModified();
    return;
  }
  const UnicodeString now = GetText();
  // A lone minus is left alone, since regrouping would make it "-0".
  if (!now.empty() && now != L"-" && key != DS()) {
    FModifiedFlag = TCustomEdit::GetModified();
    AutoSeparators();
  }
}

// ---- Key-down and mouse caret rules -------------------------------------------------

bool TZuvCustomDropDown::KeyDownRules(TWMKey& Message) {
  // Holds the caret and deletions between p and endV. True means the key is settled here, either
  // because it must have no effect or because the selection has already been set.
  const Word key = Message.CharCode();
  const UnicodeString v = GetText();
  const Integer p = Integer(FPrefix.size());
  const Integer endV = p + Integer(v.size());
  Integer ss, se;
  GetSel(ss, se);
  const bool shift = KeyState(VK_SHIFT) < 0;
  const bool hasSuffix = !FSuffix.empty(), hasPrefix = !FPrefix.empty();
  switch (key) {
    case VK_RIGHT:
      // The suffix begins at endV, so moving further right would enter it; without a suffix the
      // edit stops there by itself.
      if (hasSuffix && se >= endV) return true;
      break;
    case VK_LEFT:
      if (hasPrefix && se <= p) return true;
      break;
    case VK_END:
      if (hasSuffix) {
        if (shift)
          SetSel(ss, endV);
        else
          SetSel(endV, endV);
        return true;
      }
      break;
    case VK_HOME:
      if (hasPrefix) {
        if (shift)
          SetSel(endV, p);
        else
          SetSel(p, p);
        return true;
      }
      break;
    case VK_BACK:
      if (hasPrefix) {
        if (ss <= p + 1) return true;
        FModifiedFlag = true;
      }
      break;
    case VK_DELETE: {
      if (hasSuffix) {
        // With the caret at the end of the value, Delete would take the first character of the
        // suffix.
        if (se >= endV && ss == se) return true;
        FModifiedFlag = true;
      }
      if (ss >= p) {
        // The deletion is tried on a copy, because removing the separator joins the decimals to
        // the whole part. With limit 4, deleting the point in "123.45" would give "12345", five
        // whole digits, so the key is blocked.
        UnicodeString nv = v;
        const Integer a = ss - p;
        if (a <= Integer(nv.size())) nv.erase(size_t(a), size_t(se > ss ? se - ss : 1));
        if (FLengthLimit > 0 && FixedLength(nv) - 1 > FLengthLimit) return true;
        FModifiedFlag = true;
      }
      break;
    }
  }
  return false;
}

// A selection that starts in the prefix becomes a selection of the whole value; one that reaches
// into the suffix is cut back to endV.
void TZuvCustomDropDown::CaretRulesAfterMouse() {
  if (!HandleAllocated()) return;
  const Integer p = Integer(FPrefix.size());
  const Integer endV = p + Integer(GetText().size());
  Integer ss, se;
  GetSel(ss, se);
  if (!FPrefix.empty() && ss < p) {
    SetSel(p, endV);
    return;
  }
  if (!FSuffix.empty()) {
    if (ss > endV)
      SetSel(endV, endV);
    else if (se > endV)
      SetSel(ss, endV);
  }
}

// ---- Focus exit ---------------------------------------------------------------------

void TZuvCustomDropDown::WMKillFocus(TWMKillFocus& Message) {
  if (!IsLoading() && !IsDestroying()) {
    const bool empty = GetText().empty();
    if (FPrecision > 0 && (FEditType == etFloat || FEditType == etMoney) && (!empty || !FAllowNumericNullValue)) {
      // Rewrites the number with all its decimals, 3.1 as "3.10" at precision 2. That is no edit
      // by the user, so the flag raised by SetFloat is put back.
      const bool modified = FModifiedFlag;
      SetFloat(GetFloat());
      FModifiedFlag = modified;
    }
    // An empty field gets a number unless empty is allowed: the minimum for etNumeric, zero for
    // etFloat and etMoney.
    if (FEditType == etNumeric && empty && !FAllowNumericNullValue) SetText(IntToStr(GetMinValue()));
    if ((FEditType == etFloat || FEditType == etMoney) && empty && !FAllowNumericNullValue) SetFloat(0);
  }
  TCustomMaskEdit::WMKillFocus(Message);
  if (IsDestroying()) return;
  if (!FEmptyText.empty() && GetText().empty()) Invalidate();
  if (!FEditorEnabled) Invalidate();
}

// ---- Clipboard ----------------------------------------------------------------------

UnicodeString TZuvCustomDropDown::SelectedValue() {
  Integer ss, se;
  GetSel(ss, se);
  // Copy counts from 1. With prefix "$" and "$123" selected from 1 to 3, it takes 2 characters
  // from position 1 and gives "12".
  return Copy(GetText(), ss - Integer(FPrefix.size()) + 1, se - ss);
}

void TZuvCustomDropDown::WMCopy(TMessage& Message) {
  bool allow = true;
  // During a cut FBlockCopy is set, and the copy then goes ahead without asking the handler.
  if (OnClipboardCopy && !FBlockCopy) OnClipboardCopy(this, SelectedValue(), allow);
  FBlockCopy = false;
  if (allow) TCustomMaskEdit::Dispatch(Message);
}

void TZuvCustomDropDown::WMCut(TMessage& Message) {
  if (!FEditorEnabled || GetReadOnly()) return;
  // Held for the whole cut, so that a copy message sent by the base class's cut does not raise
  // OnClipboardCopy as well.
  FBlockCopy = true;
  bool allow = true;
  if (OnClipboardCut) OnClipboardCut(this, SelectedValue(), allow);
  if (allow) TCustomMaskEdit::Dispatch(Message);
  FBlockCopy = false;
}

// Builds the value as it would be after the paste, judges it as a whole and stores it through
// SetText, without the base class's own paste. OnClipboardPaste is also given this whole value,
// not just the clipboard text.
void TZuvCustomDropDown::WMPaste(TMessage&) {
  if (GetReadOnly()) return;
  TClipboard* cb = Clipboard();
  if (!cb->HasFormat(CF_UNICODETEXT) && !cb->HasFormat(CF_TEXT)) return;
  const UnicodeString clip = cb->GetAsText();
  const UnicodeString value = GetText();
  const Integer p = Integer(FPrefix.size());
  Integer ss, se;
  GetSel(ss, se);
  const Integer selLen = se - ss;
  // A selection can start in the prefix or run into the suffix; the clamp here and the minimum
  // below keep the replaced range inside the value.
  const Integer at = std::clamp(ss - p, 0, Integer(value.size()));
  UnicodeString nv = value;
  nv.erase(size_t(at), size_t(std::min(selLen, Integer(value.size()) - at)));
  nv.insert(size_t(at), clip);
  // After a plain insertion the caret ends behind the new text; after replacing a selection the
  // new text is left selected.
  const Integer restoreStart = selLen > 0 ? ss : ss + Integer(clip.size());
  const Integer restoreEnd = ss + Integer(clip.size());

  bool allow = true;
  if (OnClipboardPaste) OnClipboardPaste(this, nv, allow);
  if (!allow) return;
  if (GetMaxLength() > 0 && Integer(clip.size() + value.size()) - selLen > GetMaxLength()) return;

  // Judges the combined text: "A" pasted behind "12" gives "12A", which is Hex and refused by the
  // number types.
  const TValueKind k = IsType(nv);
  switch (FEditType) {
    case etString:
    case etInvalidChars:
    case etPassword:
      SetText(nv);
      break;
    case etNumeric:
      if (k != TValueKind::Numeric || (!FSigned && Contains(nv, L'-'))) return;
      SetText(nv);
      FModifiedFlag = true;
      break;
    case etFloat:
    case etMoney:
      if (k == TValueKind::String || k == TValueKind::Hex) return;
      if (FPrecision == 0 && Contains(clip, DS())) return;
      if (FSigned || !Contains(nv, L'-')) {
        SetText(nv);
        // Reading the number and storing it again brings the pasted text to the set precision.
        SetFloat(GetFloat());
        FModifiedFlag = true;
      }
      break;
    case etUppercase:
      SetText(AnsiUpperCase(nv));
      break;
    case etLowerCase:
      SetText(AnsiLowerCase(nv));
      break;
    case etMixedCase:
      SetText(ZezOdor::ShiftCase(nv));
      break;
    case etAlphaNumeric:
    case etValidChars: {
      for (wchar_t c : nv) {
        const bool ok = FEditType == etValidChars
                            ? Contains(FValidChars, c)
                            : IsDigit(c) || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
        // One unsuitable character refuses the whole paste; nothing is filtered out.
        if (!ok) return;
      }
      SetText(nv);
      FModifiedFlag = true;
      break;
    }
    case etRange:
    case etHex:
      return;
  }
  // Grouping may have shifted the positions worked out above, so an amount longer than three
  // characters is selected whole.
  if (FEditType == etMoney && GetText().size() > 3)
    SelectAll();
  else
    SetSel(restoreStart, restoreEnd);
  if (FEditType == etString || FEditType == etUppercase || FEditType == etMixedCase ||
      FEditType == etLowerCase || FEditType == etPassword)
    FModifiedFlag = true;
  UpdateLookup();
}

// With a selection only that part is erased and Entry stays; without one Entry loses its last
// character and becomes the whole text. If Entry is "abc" and the field shows "abcdef" with "def"
// selected, the first call leaves "abc" and the next makes both "ab".
void TZuvCustomDropDown::EraseTypedBack(UnicodeString& Entry) {
  UnicodeString t = GetText();
  Integer s = 0, e = 0;
  GetSel(s, e);
  const Integer p = Integer(FPrefix.size());
  const Integer a = std::clamp(std::min(s, e) - p, 0, Integer(t.size()));
  const Integer b = std::clamp(std::max(s, e) - p, 0, Integer(t.size()));
  if (b > a) {
    t.erase(size_t(a), size_t(b - a));
  } else {
    if (!Entry.empty()) Entry.pop_back();
    t = Entry;
  }
  SetText(t);
  // The caret goes to the end of the value, in front of the suffix, ready for the next character.
  SetSel(p + Integer(t.size()), p + Integer(t.size()));
}
