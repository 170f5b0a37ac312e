// The time-picker drop-down: a masked time edit whose popup holds the clock
// and, optionally, the platform's time picker.
#include "dropdowns/ZuvTimePickerDropDown.h"

#include "dropdowns/ZuvPickerKeys.h"
#include "vcl/ComCtrls.h"
#include "vcl/DateUtils.h"
#include "vcl/ExtCtrlsPanels.h"
#include "vcl/SysUtils.h"

namespace {
// Keeps one time value, FTime, in step with the masked edit's text, the clock in the popup and the
// optional platform picker. SetTime carries a value out to the text and, while the popup is open,
// to the clock and picker; Change reads typed text back into FTime, and the two change handlers
// bring in edits made in the popup. FInternalCall marks text written by the code itself: Change
// then leaves it unparsed, while SetText takes the flag as a request to reset the mask and clears
// it. BeforeDropDown must load the clock before it is shown, and DoHideDropDown then keeps its
// time or restores FOpenTime.
wchar_t Sep() { return FormatSettings.TimeSeparator; }

// Pads to at least two digits: 7 gives "07" and 12 stays "12". A longer number is not cut.
UnicodeString TwoDigits(Word v) {
  UnicodeString s = IntToStr(Integer(v));
  if (s.empty()) return L"00";
  if (s.size() == 1) s = L"0" + s;
  return s;
}

// An empty piece, or one that starts with a digit (and a digit second when
// it has a second character).
bool IsValidNum(const UnicodeString& s) {
  // An empty piece passes here because PieceValue reads it as 0.
  if (s.empty()) return true;
  if (!iswdigit(s[0])) return false;
  return s.size() < 2 || iswdigit(s[1]);
}

// Reads the leading digits and stops at the first other character: "07" gives 0, then 0 * 10 + 7 =
// 7. An empty piece gives 0.
Word PieceValue(const UnicodeString& s) {
  Word v = 0;
  for (size_t i = 0; i < s.size() && iswdigit(s[i]); ++i) v = Word(v * 10 + (s[i] - L'0'));
  return v;
}

// The popup's panel: the clock's keys (arrows among them) stay in it.
class TWatchPanel : public TPanel {
 public:
  using TPanel::TPanel;
  void WMGetDlgCode(TWMGetDlgCode& Message) override { Message.Result = DLGC_WANTARROWS; }
};
}  // namespace

TZuvTimePickerDropDown::TZuvTimePickerDropDown(TComponent* AOwner) : TZuvCustomDropDown(AOwner) {
  FWatchAppearance = std::make_unique<TWatchAppearance>();
  // The base applied its default style before the clock's look existed.
  ZuvTimePickerDropDown::ApplyWatchComponentStyle(FWatchAppearance.get(), GetComponentStyle());
  // At design time this builds no popup, so FZuvWatch can stay null; SetTime, the hide methods and
  // the key handlers test for that.
  if (!IsDesigning()) CreateDropDownForm();
  FShowTimePicker = false;
  SetEditorEnabled(false);
  SetDropDownEnabled(true);
  // Set before InitEditMask, which picks the mask by it; the text below then has the matching
  // three parts.
  FShowSeconds = true;
  {
    // While the flag is set, Change returns before it parses, so the starting text is not taken
    // for typed input.
    auto internal = SetForScope(FInternalCall, true);
    InitEditMask();
    SetTextDirect(UnicodeString(L"00") + Sep() + L"00" + Sep() + L"00");
  }
  FWatchSettings = std::make_unique<TWatchSettings>();
  FShowWatchAMPM = FShowWatchNumbers = FAnimation = true;
  FAnimationFactor = 10;
  FDropDownHeader->SetVisible(false);
  FDropDownFooter->SetVisible(false);
}

// The clock and the picker are owned components and can outlive this body. Their handlers capture
// this, so they are cleared first; otherwise a late change would call into a partly destroyed
// object.
TZuvTimePickerDropDown::~TZuvTimePickerDropDown() {
  DestroyingWindowed();
  if (FZuvWatch) FZuvWatch->OnChange = nullptr;
  if (FDateTimePicker) FDateTimePicker->OnChange = nullptr;
}

UnicodeString TZuvTimePickerDropDown::GetFormattedTimeString(Word h, Word m, Word s) {
  UnicodeString r = TwoDigits(h) + Sep() + TwoDigits(m);
  if (FShowSeconds) r += Sep() + TwoDigits(s);
  return r;
}

// After the pattern, the mask's 1 keeps the separators in the text and the last field makes the
// space the blank character. IsValidText relies on the first by counting separators, and Change on
// the second by turning spaces into zeros.
void TZuvTimePickerDropDown::InitEditMask() {
  const UnicodeString sep(1, Sep());
  SetEditMask(FShowSeconds ? L"!90" + sep + L"00" + sep + L"00;1; " : L"!90" + sep + L"00;1; ");
}

// ---- Popup --------------------------------------------------------------------------

void TZuvTimePickerDropDown::CreateDropDownForm() {
  TZuvCustomDropDown::CreateDropDownForm();
  if (!FDropDownForm) return;
  // The panel and the clock are created once and reused when this runs again; both are owned by
  // this component.
  if (!FPanelCtrl) {
    FPanelCtrl = new TWatchPanel(this);
    FPanelCtrl->SetParent(FDropDownForm);
    FPanelCtrl->SetCtl3D(false);
    FPanelCtrl->SetBorderWidth(0);
    FPanelCtrl->SetBevelInner(bvNone);
    FPanelCtrl->SetBounds(0, 0, FPanelCtrl->GetWidth(), 180);
  }
  if (!FZuvWatch) {
    FZuvWatch = new TZuvWatch(this);
    FZuvWatch->SetParent(FPanelCtrl);
  }
  FZuvWatch->SetAlign(alClient);
  SetControl(FPanelCtrl);
}

void TZuvTimePickerDropDown::BeforeDropDown() {
  TZuvCustomDropDown::BeforeDropDown();
  // Remembered for DoHideDropDown, which returns to this time on a cancel.
  FOpenTime = FTime;
  FPanelCtrl->SetBounds(FPanelCtrl->GetLeft(), FPanelCtrl->GetTop(), 170, 170);
  // One pixel wider and back, so the popup lays its content out anew.
  FDropDownForm->SetWidth(FDropDownForm->GetWidth() + 1);
  FDropDownForm->SetWidth(FDropDownForm->GetWidth() - 1);
  FDropDownForm->SetCancelOnDeActivate(false);
  FPanelCtrl->SetColor(GetDropDownColor());
  // The clock assigns appearance and settings into objects of its own, so later changes to this
  // component's objects reach it at the next opening.
  FZuvWatch->SetAppearance(FWatchAppearance.get());
  FZuvWatch->SetSettings(FWatchSettings.get());
  FZuvWatch->SetShowAMPM(FShowWatchAMPM);
  FZuvWatch->SetShowNumbers(FShowWatchNumbers);
  FZuvWatch->SetAnimation(FAnimation);
  FZuvWatch->SetAnimationFactor(FAnimationFactor);
  FZuvWatch->SetResolution(FResolution);
  // Detached while the clock is being loaded, so that no assignment below can come back as a
  // user's change.
  FZuvWatch->OnChange = nullptr;
  if (!FWatchSettings->GetAuto()) FZuvWatch->SetTime(FTime);
  // Text has the last word over FTime: empty text puts the clock at 0, and text that reads as a
  // time puts it there.
  const UnicodeString text = GetText();
  TDateTime typed = 0;
  // Text that reads as no time leaves the clock at the value.
  if (text.empty())
    FZuvWatch->SetTime(0);
  else if (TryStrToTime(text, typed))
    FZuvWatch->SetTime(typed);
  FZuvWatch->OnChange = [this](TObject* s) { OnZuvWatchChange(s); };

  if (FShowTimePicker) {
    // Created at the first opening that needs it, then kept; when the option is off later, the
    // picker is hidden, not destroyed.
    if (!FDateTimePicker) {
      FDateTimePicker = new TDateTimePicker(this);
      FDateTimePicker->SetParent(FPanelCtrl);
      FDateTimePicker->SetKind(dtkTime);
    }
    FDateTimePicker->OnChange = nullptr;
    FDateTimePicker->SetAlign(alBottom);
    FDateTimePicker->SetVisible(true);
    // Taken from the clock after its loading, so both controls open on the same time.
    FDateTimePicker->SetTime(FZuvWatch->GetTime());
    FDateTimePicker->BringToFront();
    FDateTimePicker->OnChange = [this](TObject* s) { OnDateTimePickerChange(s); };
    FDateTimePicker->OnKeyDown = [this](TObject*, Word& Key, TShiftState Shift) {
      // Tells OnDropDownControlKeyDown that the key belongs to the picker, so the clock does not
      // act on it as well.
      auto picker = SetForScope(FPickerKey, true);
      OnDropDownControlKeyDown(Key, Shift);
    };
    FDateTimePicker->OnKeyUp = [this](TObject*, Word& Key, TShiftState Shift) {
      auto picker = SetForScope(FPickerKey, true);
      OnDropDownControlKeyUp(Key, Shift);
    };
    FDateTimePicker->OnKeyPress = [this](TObject*, wchar_t& Key) { OnDropDownControlKeyPress(Key); };
    FDateTimePicker->SetFormat(FShowSeconds ? L"HH:mm:ss" : L"HH:mm");
    // The clock fills what the bottom-aligned picker leaves, so the panel grows by the picker's
    // height and the clock keeps its 170 pixels.
    FPanelCtrl->SetHeight(FDateTimePicker->GetHeight() + 170);
  } else if (FDateTimePicker) {
    FDateTimePicker->SetVisible(false);
  }
}

void TZuvTimePickerDropDown::OnZuvWatchChange(TObject*) {
  if (FDateTimePicker && FShowTimePicker && FDateTimePicker->GetTime() != FZuvWatch->GetTime()) {
    FDateTimePicker->SetTime(FZuvWatch->GetTime());
    if (OnTimeChange) OnTimeChange(this);
  }
  SetTime(FZuvWatch->GetTime());
}

void TZuvTimePickerDropDown::OnDateTimePickerChange(TObject*) {
  // In auto mode the clock follows the current time, so a time set in the picker is ignored.
  if (!FDateTimePicker || !FZuvWatch || FWatchSettings->GetAuto()) return;
  const TDateTime t = FDateTimePicker->GetTime();
  FZuvWatch->SetTime(t);
  Word h, m, s, ms;
  DecodeTime(t, h, m, s, ms);
  const UnicodeString text = GetFormattedTimeString(h, m, s);
  if (text != GetText()) {
    // SetText uses the flag once: it renews the mask, then clears the flag before the base stores
    // the text, so a Change that follows parses the text into FTime.
    FInternalCall = true;
    SetText(text);
  }
}

void TZuvTimePickerDropDown::OnHideDropDown() {
  TZuvCustomDropDown::OnHideDropDown();
  if (FZuvWatch) SetTime(FZuvWatch->GetTime());
}

void TZuvTimePickerDropDown::DoHideDropDown(bool Cancel) {
  // Read before the base call, because hiding the form there would make the test fail and skip the
  // work below.
  const bool open = FDropDownForm && FDropDownForm->GetVisible();
  TZuvCustomDropDown::DoHideDropDown(Cancel);
  if (!open || !FZuvWatch) return;
  if (Cancel) {
    // Back to the time from the opening; the base brought its text back.
    FTime = FOpenTime;
    FZuvWatch->SetTime(FTime);
  } else {
    SetTime(FZuvWatch->GetTime());
  }
}

// ---- Value ------------------------------------------------------------------------------

void TZuvTimePickerDropDown::SetTime(TDateTime Value) {
  // An equal value ends here without touching the text, which is why SetShowSeconds has to alter
  // FTime first.
  if (Value == FTime) return;
  // SetText removes the mask for an empty internal text, so a time other than 0 may need it built
  // again before its digits are written.
  if (GetEditorEnabled() && Value != 0 && GetEditMask().empty()) {
    auto internal = SetForScope(FInternalCall, true);
    InitEditMask();
  }
  FTime = Value;
  Word h, m, s, ms;
  DecodeTime(Value, h, m, s, ms);
  {
    // Raw: the text follows the value, it is not read back into it.
    auto internal = SetForScope(FInternalCall, true);
    SetTextDirect(GetFormattedTimeString(h, m, s));
  }
  // A closed popup is left alone; BeforeDropDown loads it at the next opening.
  if (GetDroppedDown() && FZuvWatch) {
    FZuvWatch->SetTime(Value);
    if (FShowTimePicker && FDateTimePicker) FDateTimePicker->SetTime(Value);
  }
}

void TZuvTimePickerDropDown::SetField(Integer Field, Byte Value) {
  // The indexes are hour, minute, second and millisecond, so Field picks its part directly and the
  // milliseconds are carried over unchanged.
  Word t[4];
  DecodeTime(FTime, t[0], t[1], t[2], t[3]);
  // Out of range or unchanged: nothing.
  if (Value == t[Field] || Value >= (Field == 0 ? 24 : 60)) return;
  t[Field] = Value;
  SetTime(EncodeTime(t[0], t[1], t[2], t[3]));
  if (OnTimeChange) OnTimeChange(this);
}

void TZuvTimePickerDropDown::SetShowSeconds(bool Value) {
  if (FShowSeconds == Value) return;
  FShowSeconds = Value;
  const TDateTime t = FTime;
  {
    auto internal = SetForScope(FInternalCall, true);
    // Mask and text are emptied together, so the new mask never meets text in the old form, such
    // as "10:20:30" under a mask without seconds.
    SetEditMask(UnicodeString());
    SetTextDirect(UnicodeString());
    InitEditMask();
  }
  // A different value first, so the same time is written in the new form.
  FTime += 1;
  // The 1 added above is a whole day in a TDateTime, so FTime differs from t and SetTime does not
  // return early.
  SetTime(t);
}

void TZuvTimePickerDropDown::SetText(const UnicodeString& Value) {
  // For an internal call the mask follows the text: none for empty text, so the edit shows no lone
  // separators, and the time mask otherwise.
  if (FInternalCall) {
    if (Value.empty())
      SetEditMask(UnicodeString());
    else
      InitEditMask();
  }
  FInternalCall = false;
  TZuvCustomDropDown::SetText(Value);
}

void TZuvTimePickerDropDown::SetTextInternal(const UnicodeString& Value) {
  FInternalCall = true;
  SetText(Value);
}

// ---- Typed text ------------------------------------------------------------------------

bool TZuvTimePickerDropDown::IsValidText(const UnicodeString& s) {
  Integer n = 0;
  for (wchar_t c : Trim(s))
    if (c == Sep()) ++n;
  // A match guarantees Change a first separator, and a second one when seconds are shown.
  return n == (FShowSeconds ? 2 : 1);
}

void TZuvTimePickerDropDown::Change() {
  TZuvCustomDropDown::Change();
  const UnicodeString text = GetText();
  if (text.empty() || FInternalCall || !IsValidText(text)) return;
  UnicodeString s = text;
  // Blanks left by the mask count as zeros: "12:3 :  " becomes "12:30:00".
  for (wchar_t& c : s)
    if (c == L' ') c = L'0';
  const size_t p1 = s.find(Sep());
  const size_t p2 = s.find(Sep(), p1 + 1);
  const UnicodeString hs = Trim(s.substr(0, p1));
  const UnicodeString ms = Trim(s.substr(p1 + 1, p2 == UnicodeString::npos ? UnicodeString::npos : p2 - p1 - 1));
  const UnicodeString ss = p2 == UnicodeString::npos ? UnicodeString() : Trim(s.substr(p2 + 1));
  if (!IsValidNum(hs) || !IsValidNum(ms) || !IsValidNum(ss)) return;
  const Word h = PieceValue(hs), m = PieceValue(ms), sec = FShowSeconds ? PieceValue(ss) : 0;
  // A time out of range is refused: the value stays, the text as typed.
  TDateTime t = 0;
  if (!TryEncodeTime(h, m, sec, 0, t)) return;
  // Written directly, because SetTime would rewrite the text while the user is still typing.
  FTime = t;
  // A bare hour is completed: "1 :  :  " reads as 10, 0, 0 and becomes "10:00:00". If that raises
  // Change again, the text equals its formatted form and the rewriting stops.
  if (m == 0 && sec == 0 && GetFormattedTimeString(h, m, sec) != text) SetTextInternal(GetFormattedTimeString(h, m, sec));
}

void TZuvTimePickerDropDown::DoExit() {
  const UnicodeString text = GetText();
  if (text.empty()) {
    SetTime(0);
  } else {
    TDateTime t = 0;
    // Text that reads as no time keeps the value.
    if (TryStrToTime(text, t)) SetTime(t);
  }
  TZuvCustomDropDown::DoExit();
  // A flag still set here would make Change return without parsing the final text.
  FInternalCall = false;
  Change();
  FInternalCall = false;
}

// ---- Keys ---------------------------------------------------------------------------------

void TZuvTimePickerDropDown::KeyDown(Word& Key, TShiftState Shift) {
  TZuvCustomDropDown::KeyDown(Key, Shift);
  if (KeyState(VK_MENU) < 0 || Shift.Contains(ssAlt) || Shift.Contains(ssCtrl)) return;
  if (Key != VK_UP && Key != VK_DOWN) return;
  const UnicodeString text = GetText();
  // Pos counts from 1, so p1 is also the zero-based index just after the separator. In "12:34:56"
  // p1 is 3 and p2, counted within "34:56", is 3: carets 0 to 2 mean the hour, 3 to 5 the minute,
  // 6 and up the second.
  const Integer p1 = Pos(Sep(), text);
  const Integer p2 = Pos(Sep(), text.substr(size_t(std::min<Integer>(p1, Integer(text.size())))));
  const Integer c = GetSelStart();
  Word h, m, s, ms;
  DecodeTime(FTime, h, m, s, ms);
  const Integer step = Key == VK_DOWN ? 1 : -1;
  // Each part wraps without a carry: hour 23 + 1 gives 48 % 24 = 0, and minute 0 - 1 gives 59 % 60
  // = 59.
  auto wrap = [](Integer v, Integer n) { return Byte((v + n) % n); };
  if (c < p1)
    SetHour(wrap(h + step, 24));
  else if (c - p1 >= p2 && FShowSeconds)
    SetSecond(wrap(s + step, 60));
  else
    SetMinute(wrap(m + step, 60));
  // SetTime has rewritten the text; putting the caret back lets the next arrow key change the same
  // part.
  SetSelStart(c);
  SetSelLength(0);
  Key = 0;
}

void TZuvTimePickerDropDown::OnDropDownFormKeyDown(Word& Key, TShiftState Shift) {
  if (!StaysInPopup(Key, Shift)) TZuvCustomDropDown::OnDropDownFormKeyDown(Key, Shift);
  if (FZuvWatch && FDropDownForm && FDropDownForm->GetVisible()) FZuvWatch->HandleKey(wchar_t(Key));
}

void TZuvTimePickerDropDown::OnDropDownFormKeyUp(Word& Key, TShiftState Shift) {
  if (!StaysInPopup(Key, Shift)) TZuvCustomDropDown::OnDropDownFormKeyUp(Key, Shift);
}

void TZuvTimePickerDropDown::OnDropDownControlKeyDown(Word& Key, TShiftState Shift) {
  // Key is a reference that the base may change, so the clock is given the code saved here.
  const Word key = Key;
  if (!StaysInPopup(Key, Shift)) TZuvCustomDropDown::OnDropDownControlKeyDown(Key, Shift);
  // The popup's own keys (not the time picker's) set the clock.
  if (!FPickerKey && FZuvWatch && FDropDownForm && FDropDownForm->GetVisible()) FZuvWatch->HandleKey(wchar_t(key));
}

void TZuvTimePickerDropDown::OnDropDownControlKeyUp(Word& Key, TShiftState Shift) {
  if (!StaysInPopup(Key, Shift)) TZuvCustomDropDown::OnDropDownControlKeyUp(Key, Shift);
}

// ---- Streaming --------------------------------------------------------------------------------

void TZuvTimePickerDropDown::DeclareProperties(TPropertyList& P) {
  TZuvCustomDropDown::DeclareProperties(P);
  using T = TZuvTimePickerDropDown;
  // The defaults repeat the values the constructor and the member initialisers set; change them
  // together.
  P.Add(L"Animation", &T::GetAnimation, &T::SetAnimation).SetDefault(1);
  P.Add(L"AnimationFactor", &T::GetAnimationFactor, &T::SetAnimationFactor).SetDefault(10);
  P.Add(L"ShowWatchAMPM", &T::GetShowWatchAMPM, &T::SetShowWatchAMPM).SetDefault(1);
  P.Add(L"ShowWatchNumbers", &T::GetShowWatchNumbers, &T::SetShowWatchNumbers).SetDefault(1);
  P.Add(L"ShowTimePicker", &T::GetShowTimePicker, &T::SetShowTimePicker).SetDefault(0);
  P.Add(L"WatchSettings", &T::GetWatchSettings);
  P.Add(L"WatchAppearance", &T::GetWatchAppearance);
  // The form of the text first, then the time written in it.
  P.Add(L"ShowSeconds", &T::GetShowSeconds, &T::SetShowSeconds).SetDefault(1);
  P.Add(L"Time", &T::GetTime, &T::SetTime);
  P.Add(L"Resolution", &T::GetResolution, &T::SetResolutions).SetDefault(0);
}
