// The calculator drop-down: the edit is the display, the keypad and the
// calculator keys compute into it.
#include "dropdowns/ZuvCalculatorDropdown.h"

#include <cmath>

#include "vcl/Character.h"
#include "vcl/SysUtils.h"

namespace {
// Read from FormatSettings at each use, so a change of the separators takes effect without any
// refresh.
wchar_t DS() { return FormatSettings.DecimalSeparator; }
wchar_t TS() { return FormatSettings.ThousandSeparator; }
bool IsNumChar(wchar_t c) { return TCharacter::IsNumber(c); }

// The codes of FPrevop, the operation still waiting for its right operand. They do not run
// parallel to the keypad's tags: tag 11 is minus, but code 1 is multiplication.
enum { opNone = -1, opAdd = 0, opMul = 1, opSub = 2, opDiv = 3 };
}  // namespace

TZuvCalculatorDropdown::TZuvCalculatorDropdown(TComponent* AOwner) : TZuvCustomDropDown(AOwner) {
  // Must exist before ApplyButtonStyle runs, which returns at once without it.
  FCalcButtonAppearance = std::make_unique<TButtonAppearance>();
  // The base applied its default style before the keypad's look existed.
  ApplyButtonStyle();
  // In the designer no form is built here, which is why later code checks the form and the keypad
  // before use.
  if (!IsDesigning()) CreateDropDownForm();
  SetDropDownColor(clWhite);
  SetDropDownWidth(230);
  FDropDownHeader->SetVisible(false);
  FDropDownFooter->SetVisible(false);
  SetEditType(etFloat);
  // With no operation pending, the first operator simply takes over the number in the display.
  FPrevop = opNone;
  SetPrecision(2);
  // 0 means whole digits are being entered; otherwise it is the divisor for the next decimal
  // digit, 10, 100 and so on.
  FDecim = 0;
  FCalcClosed = true;
  SetSigned(true);
  FMVal = 0;
}

TZuvCalculatorDropdown::~TZuvCalculatorDropdown() {
  DestroyingWindowed();
  // The handler captures this object, and the panel, owned by it, is freed only later by the base.
  // Clearing the handler keeps a late click from running in a half-destroyed calculator.
  if (FZuvButtonPanel) FZuvButtonPanel->OnButtonClick = nullptr;
}

// ---- Popup ----------------------------------------------------------------------------

void TZuvCalculatorDropdown::CreateDropDownForm() {
  // Adds the keypad to the form the base builds. It may run more than once: the panel is created
  // the first time only, while its registration and handler are set on each pass.
  TZuvCustomDropDown::CreateDropDownForm();
  if (!FDropDownForm) return;
  if (!FZuvButtonPanel) {
    FZuvButtonPanel = new TCustomButtonPanel(this);
    FZuvButtonPanel->SetParent(FDropDownForm);
    FZuvButtonPanel->SetZivEduzAzod(this);
    FZuvButtonPanel->SetHeight(150);
    FZuvButtonPanel->Initialize();
  }
  SetControl(FZuvButtonPanel);
  FZuvButtonPanel->OnButtonClick = [this](TObject* s, Integer i) { OnZuvButtonClick(s, i); };
}

void TZuvCalculatorDropdown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  FDropDownForm->SetCancelOnDeActivate(false);
  if (FZuvButtonPanel) {
    // Passed on at each opening, so the look and popup colour set since the last one are in place
    // before the buttons are arranged.
    FZuvButtonPanel->SetButtonAppearance(FCalcButtonAppearance.get());
    FZuvButtonPanel->SetColor(GetDropDownColor());
    FZuvButtonPanel->ArrangeButtons();
  }
  SetSigned(false);
  // The shown number stays usable as an operand, but the first digit replaces it: with 12
  // displayed, "+" takes 12, while 5 starts a new number.
  FNewval = true;
  FDecim = 0;
  FCalcClosed = false;
  // Taken last, so it holds the fresh entry state together with an operation left pending from
  // before the opening. The memory value is not part of it and survives a cancel.
  FOpenState = TCalcState{FDecim, FNewval, FPrevval, FPrevop};
}

void TZuvCalculatorDropdown::DoHideDropDown(bool Cancel) {
  // A cancelled popup abandons the calculation made in it; the base brings
  // the display back.
  if (Cancel && FDropDownForm && FDropDownForm->GetVisible()) {
    // Restored only while the popup is visible; cancelling a closed one must not overwrite
    // calculations made in the edit since. It also has to precede the base call, which may hide
    // the form.
    FDecim = FOpenState.Decim;
    FNewval = FOpenState.Newval;
    FPrevval = FOpenState.Prevval;
    FPrevop = FOpenState.Prevop;
  }
  TZuvCustomDropDown::DoHideDropDown(Cancel);
  SetSigned(true);
}

void TZuvCalculatorDropdown::OnHideDropDown() { TZuvCustomDropDown::OnHideDropDown(); }

// ---- Value --------------------------------------------------------------------------------

double TZuvCalculatorDropdown::DisplayValue() {
  // Thousand separators are taken out because the conversion does not accept them: with a comma as
  // separator, "1,234.50" gives 1234.5. Text that is no number, such as "Error" or an empty
  // display, counts as 0.
  UnicodeString s;
  for (wchar_t c : Display())
    if (c != TS()) s += c;
  double v = 0;
  if (!TryStrToFloat(s, v)) return 0;
  return v;
}

double TZuvCalculatorDropdown::GetValue() {
  // Reading the value has a side effect: an empty display is filled with "0".
  if (Display().empty()) SetText(L"0");
  return DisplayValue();
}

// Changes the display only. A pending operation stays and takes the new value as its right
// operand.
void TZuvCalculatorDropdown::SetValue(double Value) { SetText(Format(L"%g", {Value})); }

void TZuvCalculatorDropdown::SetShowThousandSeparator(bool Value) {
  if (FShowThousandSeparator == Value) return;
  FShowThousandSeparator = Value;
  SetEditType(Value ? etMoney : etFloat);
  // Writes the same number again so that its text is formatted for the new edit type.
  SetFloat(GetFloat());
}

// ---- Arithmetic ---------------------------------------------------------------------------

void TZuvCalculatorDropdown::DoCalc() {
  // Carries out the pending operation, with FPrevval on the left and the display on the right; the
  // caller stores the new operator afterwards. Evaluation is strictly left to right: for 2 + 3 * 4
  // =, "+" keeps 2, "*" gives 5 and "=" gives 20.
  if (Display().empty() || Display() == L"Error") SetText(L"0");
  const double x = DisplayValue();
  double r = FPrevval;
  switch (FPrevop) {
    case opAdd: r += x; break;
    case opMul: r *= x; break;
    case opSub: r -= x; break;
    case opDiv:
      // Tested before dividing. The running value restarts at 0, and the next step reads the
      // "Error" text as 0.
      if (x == 0) {
        FPrevval = 0;
        SetText(L"Error");
        return;
      }
      r /= x;
      break;
    default: r = DisplayValue(); break;
  }
  // An overflow is a failed step: the running value starts again from 0.
  FPrevval = std::isfinite(r) ? r : 0;
  // The display gets a formatted copy; FPrevval keeps the unrounded result for the next operator
  // in the chain.
  SetFloat(FPrevval);
  FNewval = true;
}

// The old operation must be finished before the new one is stored, otherwise the new operator
// would be applied to the previous operands. The other three operators follow the same order.
void TZuvCalculatorDropdown::DoPlus() {
  DoCalc();
  FPrevop = opAdd;
}

void TZuvCalculatorDropdown::DoMin() {
  DoCalc();
  FPrevop = opSub;
}

void TZuvCalculatorDropdown::DoMul() {
  DoCalc();
  FPrevop = opMul;
}

void TZuvCalculatorDropdown::DoDiv() {
  DoCalc();
  FPrevop = opDiv;
}

void TZuvCalculatorDropdown::DoEq() {
  DoCalc();
  if (Display().empty()) SetText(L"0");
  FPrevop = opNone;
  // The shown result becomes the left operand, which a following percent step uses. After "Error"
  // FPrevval remains 0.
  if (Display() != L"Error") FPrevval = DisplayValue();
}

// Replaces the display by that percentage of the running value and leaves the operation pending:
// 200 + 10 % shows 20, and "=" then gives 220.
void TZuvCalculatorDropdown::DoPerc() {
  if (Display().empty() || Display() == L"Error") SetText(L"0");
  const double x = DisplayValue();
  const double r = FPrevval * x / 100;
  SetText(Format(L"%g", {std::isfinite(r) ? r : 0.0}));
}

// Drops the number and the pending operation; the memory value FMVal is kept.
void TZuvCalculatorDropdown::ClearAll() {
  SetText(L"0");
  FPrevval = 0;
  FPrevop = opNone;
}

void TZuvCalculatorDropdown::DigitEntry(Integer Digit) {
  double v = GetFloat();
  // Digits extend the magnitude of a negative number too: "-5" then 3 is -53.
  const bool negative = !Display().empty() && Display()[0] == L'-';
  // A leading 0 is replaced, not extended, but only while no decimals are being entered: after "0"
  // and the separator, 5 must become 0.5.
  if ((v == 0 && FDecim == 0) || FNewval) {
    SetText((negative && !FNewval ? UnicodeString(L"-") : UnicodeString()) + IntToStr(Digit));
    FNewval = false;
    return;
  }
  const double d = negative ? -Digit : Digit;
  // From 1 with FDecim 10, digit 2 gives 1 + 2/10 = 1.2 and FDecim 100; digit 5 then gives 1.2 +
  // 5/100 = 1.25.
  if (FDecim > 0) {
    v += d / FDecim;
    FDecim *= 10;
  } else {
    v = v * 10 + d;
  }
  SetFloat(v);
}

void TZuvCalculatorDropdown::BackSpace() {
  // The number's shortest text loses its last character, so the formatting
  // zeros of the display are never what goes.
  UnicodeString s = FloatToStr(GetFloat());
  if (!s.empty()) s.pop_back();
  // A single digit, with or without a sign, leaves nothing usable: "-5" becomes "-" and then "0".
  if (s.empty() || s == L"-") s = L"0";
  SetText(s);
}

// ---- Keypad ----------------------------------------------------------------------------

void TZuvCalculatorDropdown::OnZuvButtonClick(TObject*, Integer Index) {
  // The index only finds the button; its Tag chooses the action, so the keypad's order can change
  // freely.
  if (!FZuvButtonPanel || Index < 0 || Index >= FZuvButtonPanel->GetButtons()->GetCount()) return;
  CalcChange();
  const Integer t = FZuvButtonPanel->GetButtons()->GetItems(Index)->GetTag();
  if ((t >= 10 && t <= 14) || (t >= 16 && t <= 18)) FDecim = 0;
  // Only keys that can lengthen the text are refused at the limit: digits, sign and separator.
  // Operators and memory keys still work, and a MaxLength of 0 sets no limit.
  if ((t < 10 || t == 14 || t == 15) && GetMaxLength() > 0 && Integer(Display().size()) >= GetMaxLength()) return;
  switch (t) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9:
      DigitEntry(t);
      break;
    case 10: DoPlus(); break;
    case 11: DoMin(); break;
    case 12: DoMul(); break;
    case 13: DoDiv(); break;
    case 14: {
      // Toggles the sign in the text itself: "5" becomes "-5" and back.
      const UnicodeString s = Display();
      SetText(s.find(L'-') != UnicodeString::npos ? s.substr(1) : L"-" + s);
      break;
    }
    case 15:
      if (Display().find(DS()) == UnicodeString::npos) SetText(Display() + DS());
      FDecim = 10;
      // When a new number is due, the old one is dropped and entry starts from 0 with FDecim at
      // 10, so the next digit 5 gives 0.5.
      if (FNewval) SetText(L"0");
      FNewval = false;
      break;
    case 16: case 30: case 32: ClearAll(); break;
    case 17: DoEq(); break;
    case 18: DoPerc(); break;
    case 31:
      // Does nothing while an operation is pending, unlike the Backspace key, which has no such
      // condition.
      if (FPrevop == opNone) BackSpace();
      break;
    case 33: FMVal = 0; break;
    case 34: SetFloat(FMVal); break;
    case 35: FMVal = DisplayValue(); break;
    case 36: FMVal += DisplayValue(); break;
    case 37: {
      // Only the display changes, so a pending operation goes on with the root: 9 + 16, root, =
      // gives 13. A negative number shows "Error" instead of reaching the square root.
      const double v = GetFloat();
      if (v >= 0)
        SetFloat(std::sqrt(v));
      else
        SetText(L"Error");
      break;
    }
    case 38: {
      const double v = GetFloat();
      if (v != 0)
        SetFloat(1 / v);
      else
        SetText(L"Error");
      break;
    }
    default: break;
  }
  SetModified(true);
}

// ---- Keys of the edit ------------------------------------------------------------------------

bool TZuvCalculatorDropdown::CalcKeyPress(wchar_t& Key) {
  // Returns true when the key should go on to the base's input. A consumed key is set to 0 and
  // gives false. The operators calculate here only while the popup is closed; the open popup has
  // HandleKeyPress for them.
  const bool closed = FCalcClosed || (FDropDownForm && !FDropDownForm->GetVisible());
  if (closed) {
    bool op = true;
    switch (Key) {
      case L'\r': case L'=': DoEq(); break;
      case L'%': DoPerc(); break;
      case L'*': DoMul(); break;
      case L'+': DoPlus(); break;
      case L'-': DoMin(); break;
      case L'/': DoDiv(); break;
      case L'C': case L'c':
        SetText(L"0");
        FNewval = true;
        FPrevop = opNone;
        break;
      default: op = false; break;
    }
    // An operator key is consumed: a "-" that subtracted must not also
    // change the sign of the number it left in the display.
    if (op) {
      Key = 0;
      return false;
    }
  }
  // Caret positions count the prefix too: with a one-character prefix, p + 1 is 2, just behind the
  // first digit.
  const Integer p = Integer(GetPrefix().size());
  if (!IsNumChar(Key) && Key != DS() && Key != L'\b' && Key != L'-') {
    Key = 0;
    return false;
  }
  // The digit is written here in place of the old number, so the key is consumed; passed on, it
  // would be entered twice.
  if (IsNumChar(Key) && (Display() == L"0" || FNewval)) {
    SetText(UnicodeString(1, Key));
    Key = 0;
    SetSel(p + 1, p + 1);
    FNewval = false;
    return false;
  }
  // Deleting the last character leaves "0" instead of an empty display.
  if (Key == L'\b' && Display().size() == 1) {
    SetText(L"0");
    Key = 0;
    SetSel(p + 1, p + 1);
    return false;
  }
  if (Key == TS() && TS() != DS()) Key = 0;
  // A second decimal separator is never inserted: the typed input takes it
  // as a step over the separator, so "12.5" typed reads 12.50.
  return Key != 0;
}

void TZuvCalculatorDropdown::WMChar(TWMChar& Message) {
  wchar_t key = Message.CharCode();
  if (!CalcKeyPress(key)) return;
  Message.SetCharCode(key);
  // The base's typed input runs KeyPress again: it must only reach the
  // base's handling then.
  auto typed = SetForScope(FTypedByEdit, true);
  TZuvCustomDropDown::WMChar(Message);
}

void TZuvCalculatorDropdown::KeyPress(wchar_t& Key) {
  // Keys that arrive without WMChar still get the calculator's handling, and a consumed one does
  // not reach the base.
  if (!FTypedByEdit && !CalcKeyPress(Key)) return;
  TZuvCustomDropDown::KeyPress(Key);
}

void TZuvCalculatorDropdown::WMKeyDown(TWMKey& Message) {
  const Word key = Message.CharCode();
  TZuvCustomDropDown::WMKeyDown(Message);
  // Checked after the base has deleted, since only then is it known whether anything is left.
  if (key == VK_DELETE && (Display().empty() || Display() == L"Error")) SetText(L"0");
}

// ---- Keys in the open popup --------------------------------------------------------------

void TZuvCalculatorDropdown::HandleKeyPress(wchar_t Key) {
  const bool alt = KeyState(VK_MENU) < 0;
  CalcChange();
  if (Key == DS() && Display().find(DS()) == UnicodeString::npos) SetText(Display() + DS());
  // Stops digits only, so an operator or Enter still works with a full display.
  if (IsNumChar(Key) && GetMaxLength() > 0 && Integer(Display().size()) >= GetMaxLength()) return;
  switch (Key) {
    case L'\r':
      // The result must be in the display before the popup closes and accepts it.
      DoEq();
      DoHideDropDown(false);
      break;
    case 27: DoHideDropDown(true); break;
    case L'%': DoPerc(); break;
    case L'&':
      if (alt) DoHideDropDown(true);
      break;
    case L'*': DoMul(); break;
    case L'+': DoPlus(); break;
    case L'-': DoMin(); break;
    case L'/': DoDiv(); break;
    case L'=': DoEq(); break;
    case L'C': case L'c':
      SetText(L"0");
      FPrevval = 0;
      FNewval = true;
      FPrevop = opNone;
      break;
    default:
      // No digit is written here. OnDropDownControlKeyPress lets the base handle the key first,
      // while FNewval still holds; the flag is cleared only afterwards.
      if (Key >= L'0' && Key <= L'9' && (Display() == L"0" || FNewval)) FNewval = false;
      break;
  }
}

void TZuvCalculatorDropdown::HandleKeyDown(Word Key) {
  // Tab and F4 close the popup and accept the display as it stands, without carrying out a pending
  // operation.
  if (Key == VK_TAB || Key == VK_F4) {
    DoHideDropDown(false);
  } else if (Key == VK_BACK) {
    BackSpace();
  }
}

void TZuvCalculatorDropdown::OnDropDownFormKeyPress(wchar_t& Key) { OnDropDownControlKeyPress(Key); }

void TZuvCalculatorDropdown::OnDropDownControlKeyPress(wchar_t& Key) {
  // Backspace acted on its key-down already.
  if (Key != L'\b') TZuvCustomDropDown::OnDropDownControlKeyPress(Key);
  HandleKeyPress(Key);
}

void TZuvCalculatorDropdown::OnDropDownFormKeyDown(Word& Key, TShiftState Shift) {
  TZuvCustomDropDown::OnDropDownFormKeyDown(Key, Shift);
  HandleKeyDown(Key);
}

void TZuvCalculatorDropdown::OnDropDownControlKeyDown(Word& Key, TShiftState Shift) {
  // Backspace is kept from the base because HandleKeyDown removes the character itself.
  if (Key != VK_BACK) TZuvCustomDropDown::OnDropDownControlKeyDown(Key, Shift);
  HandleKeyDown(Key);
}

// ---- Style ----------------------------------------------------------------------------------

void TZuvCalculatorDropdown::SetComponentStyle(TWYNStyle AStyle) {
  // The base fills the button colours first; ApplyButtonStyle then copies them, so the reverse
  // order would give the keypad the previous style.
  TZuvCustomDropDown::SetComponentStyle(AStyle);
  ApplyButtonStyle();
}

void TZuvCalculatorDropdown::ApplyButtonStyle() {
  if (!FCalcButtonAppearance) return;
  TButtonAppearance* a = FCalcButtonAppearance.get();
  const TZuvButtonAppearance* b = GetButtonAppearance();
  // The keypad gets copies, so a later change to the shared button look reaches it only through
  // another call of this method.
  a->SetBorderColor(b->GetBorderColor());
  a->SetBorderColorHot(b->GetBorderColorHot());
  a->SetBorderColorDown(b->GetBorderColorDown());
  a->SetColor(b->GetColor());
  a->SetColorTo(b->GetColorTo());
  a->SetColorDown(b->GetColorDown());
  a->SetColorDownTo(b->GetColorDownTo());
  a->SetColorHot(b->GetColorHot());
  a->SetColorHotTo(b->GetColorHotTo());
  const TWYNStyle s = GetComponentStyle();
  // The Office 2010 presets have clNone as second pressed colour, so both glows use the hot
  // colour, 0x8AE3FD.
  if (s == tsOffice2010Blue || s == tsOffice2010Silver || s == tsOffice2010Black) {
    a->SetGlowColorHot(b->GetColorHot());
    a->SetGlowColorDown(b->GetColorHot());
  } else {
    a->SetGlowColorHot(b->GetColorDownTo());
    a->SetGlowColorDown(0xD5C244);
  }
}

// ---- Streaming --------------------------------------------------------------------------------

void TZuvCalculatorDropdown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using C = TZuvCalculatorDropdown;
  P.Add(L"CalcButtonAppearance", &C::GetCalcButtonAppearance);
  // The default agrees with the constructor, which starts with etFloat.
  P.Add(L"ShowThousandSeparator", &C::GetShowThousandSeparator, &C::SetShowThousandSeparator).SetDefault(0);
  // Must equal the precision set in the constructor: a value equal to its default is not streamed,
  // so a loaded component relies on the constructor for it.
  P.Add(L"Precision", &C::GetPrecision, &C::SetPrecision).SetDefault(2);
}
