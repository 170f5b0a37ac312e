// The typed edit as a whole: what leaving it does (reformat, fill, clamp,
// validate), its focus, error and disabled colours, the link look and link
// clicks, and the hint of a long value.
#include "EditorsTestUtil.h"

#include "vcl/ShellAPI.h"

using namespace EditorsTest;
using namespace VuzEzod;

namespace {

// Follows the typed edit from gaining the focus to losing it and checks what each change leaves
// behind. ExitCase rows type a text, move the focus to the second control and compare the
// reformatted value. The later tests look at state that has to be undone again: the modified flag,
// error and focus colours, width, alignment and the link look. Link clicks run against a replaced
// ShellExecuteHook, so targets are recorded and nothing is opened.
struct ExitCase {
  const char* name;
  TVuzEzodType type;
  bool german;
  const wchar_t* typed;
  const wchar_t* shown;
  std::function<void(TVuzEzod*)> setup = nullptr;
};

// Makes a setup function that captures both bounds by value, as it runs after this call has
// returned. It also allows a sign, without which the minus of -3 could not be typed.
auto Range(Integer lo, Integer hi) {
  return [lo, hi](TVuzEzod* e) {
    e->SetMinValue(lo);
    e->SetMaxValue(hi);
    e->SetSigned(true);
  };
}

}  // namespace

TEST(TypedEditLifeCycle, LeavingReformatsFillsAndClamps) {
  auto p2 = [](TVuzEzod* e) { e->SetPrecision(2); };
  // The steps on leaving build on each other: an empty numeric value is first filled with 0, and
  // with the range 10 to 20 that 0 is then raised to 10. With the range 0 to 20, -3 becomes 0.
  const ExitCase cases[] = {
      {"float German", etFloat, true, L"3", L"3,00", p2},
      {"float English", etFloat, false, L"3.5", L"3.50", p2},
      {"float empty", etFloat, true, L"", L"0,00", p2},
      {"money German", etMoney, true, L"1234,5", L"1.234,50", p2},
      {"money English", etMoney, false, L"1234.5", L"1,234.50", p2},
      {"numeric empty", etNumeric, true, L"", L"0"},
      {"below the minimum", etNumeric, true, L"5", L"10", Range(10, 20)},
      {"above the maximum", etNumeric, true, L"25", L"20", Range(10, 20)},
      {"empty, then clamped", etNumeric, true, L"", L"10", Range(10, 20)},
      {"within", etNumeric, true, L"15", L"15", Range(10, 20)},
      {"only a maximum: the minimum stays 0", etNumeric, true, L"-3", L"0", Range(0, 20)},
      {"text is left as typed", etString, true, L" x ", L" x "},
  };
  for (const ExitCase& c : cases) {
    PinnedFormatSettings pin(c.german ? GermanSettings() : EnglishSettings());
    EditForm f;
    f->SetEditType(c.type);
    if (c.setup) c.setup(f.edit);
    // Null values are allowed just long enough to empty the edit and are then forbidden again, so
    // that leaving an empty edit has to fill it in.
    f->SetAllowNumericNullValue(true);
    f->Clear();
    f->SetAllowNumericNullValue(false);
    f.Focus();
    Type(f.edit, c.typed);
    f.Leave();
    EXPECT_EQ(f->GetText(), c.shown) << c.name;
  }
}

// Leaving rewrites the text in both halves. The flag must tell whether the user typed something,
// not whether the text changed.
TEST(TypedEditLifeCycle, LeavingKeepsModifiedAsTheUserLeftIt) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etFloat);
  f->SetPrecision(2);
  f->SetText(L"3");
  EXPECT_FALSE(f->GetModified());
  f.Focus();
  f.Leave();
  EXPECT_EQ(f->GetText(), L"3,00");
  EXPECT_FALSE(f->GetModified()) << "reformatting is no change of the user";

  f->SetEditType(etNumeric);
  f->SetMinValue(10);
  f->SetMaxValue(20);
  f->SetText(L"15");
  f.Focus();
  Caret(f.edit, 2);
  // Makes 150 out of 15, which leaving cuts back to the maximum of 20.
  Type(f.edit, L"0");
  f.Leave();
  EXPECT_EQ(f->GetText(), L"20");
  EXPECT_TRUE(f->GetModified()) << "a clamped user change stays a change";
}

TEST(TypedEditLifeCycle, ValidationReportsAndColoursButNeverHoldsTheFocus) {
  PinnedFormatSettings pin(GermanSettings());
  EditForm f;
  f->SetEditType(etFloat);
  // The bounds are 1 and 2, so 1,5 is valid and 3 is not. Validation runs with each typed change,
  // and the colours are checked while the edit still has the focus.
  f->SetPrecision(-1);
  f->SetMinFloatValue(1);
  f->SetMaxFloatValue(2);
  f->SetShowError(true);
  f->SetFocusColor(clYellow);
  f->SetText(L"1,5");
  std::vector<UnicodeString> validated;
  f->OnValueValidate = [&](TObject*, const UnicodeString& v, bool&) { validated.push_back(v); };
  f.Focus();
  EXPECT_EQ(f->GetColor(), clYellow);
  Caret(f.edit, 0, 3);
  Type(f.edit, L"3");
  EXPECT_TRUE(f->GetError());
  EXPECT_EQ(f->GetColor(), clRed) << "the error colour at once";
  EXPECT_EQ(f->GetFont()->GetColor(), clWhite);
  // Removes the 3, so that 1,5 is typed into an empty edit.
  Key(f.edit, VK_BACK);
  Type(f.edit, L"1,5");
  EXPECT_FALSE(f->GetError());
  EXPECT_EQ(f->GetColor(), clYellow) << "back to the focus colour";

  Caret(f.edit, 0, 3);
  Key(f.edit, VK_BACK);
  f.Leave();
  EXPECT_TRUE(f.other->Focused()) << "an invalid value does not hold the focus";
  // The emptied value is filled with 0 but not raised to the minimum of 1, so the error stays on
  // after leaving.
  EXPECT_EQ(f->GetText(), L"0");
  EXPECT_TRUE(f->GetError());
  ASSERT_FALSE(validated.empty());
  EXPECT_EQ(validated.back(), L"0");

  // The application has the last word.
  f->OnValueValidate = [](TObject*, const UnicodeString& v, bool& ok) { ok = v != L"1,2"; };
  f.Focus();
  Type(f.edit, L"1,2");
  EXPECT_TRUE(f->GetError());
  // Backspace followed by 3 turns 1,2 into 1,3, which the handler accepts.
  Type(f.edit, L"\b3");
  EXPECT_FALSE(f->GetError());
  f.Leave();
  EXPECT_EQ(f->GetColor(), clWindow);
}

TEST(TypedEditLifeCycle, FocusLooksComeAndGo) {
  EditForm f;
  f->SetFocusColor(clInfoBk);
  f->SetFocusFontColor(clNavy);
  f->SetFocusWidthInc(20);
  f->SetLabelCaption(L"Name");
  f->SetFocusLabel(true);
  // Taken before the focus arrives, because the edit grows by 20 while focused and must return to
  // exactly this width.
  const Integer width = f->GetWidth();
  f.Focus();
  EXPECT_EQ(f->GetColor(), clInfoBk);
  EXPECT_EQ(f->GetFont()->GetColor(), clNavy);
  EXPECT_EQ(f->GetWidth(), width + 20);
  EXPECT_TRUE(f->GetEditLabel()->GetFont()->GetStyle().Contains(fsBold));
  f.Leave();
  EXPECT_EQ(f->GetColor(), clWindow);
  EXPECT_EQ(f->GetFont()->GetColor(), clWindowText);
  EXPECT_EQ(f->GetWidth(), width);
  EXPECT_FALSE(f->GetEditLabel()->GetFont()->GetStyle().Contains(fsBold));
}

TEST(TypedEditLifeCycle, FocusAlignmentAppliesWhileFocused) {
  EditForm f;
  f->SetEditType(etNumeric);
  f->SetText(L"12");
  f->SetFocusAlign(eaRight);
  f.Focus();
  // Read from the window itself: the alignment is a window style, and the edit must still have the
  // focus after the style has changed.
  EXPECT_TRUE(GetWindowLongW(f->Handle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_TRUE(f->Focused());
  f.Leave();
  EXPECT_FALSE(GetWindowLongW(f->Handle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_EQ(f->GetEditAlign(), eaLeft);
}

TEST(TypedEditLifeCycle, DisablingShowsTheDisabledColour) {
  EditForm f;
  f->SetColorEx(clAqua);
  f->SetEnabled(false);
  EXPECT_EQ(f->GetColor(), clSilver);
  f->SetEnabled(true);
  EXPECT_EQ(f->GetColor(), clAqua);
}

TEST(TypedEditLifeCycle, TypedAddressesGetTheLinkLook) {
  EditForm f;
  f->SetShowURL(true);
  f.Focus();
  Type(f.edit, L"http://example.org");
  EXPECT_TRUE(f->GetIsURL());
  EXPECT_TRUE(f->GetFont()->GetStyle().Contains(fsUnderline));
  EXPECT_EQ(f->GetFont()->GetColor(), clBlue);
  EXPECT_EQ(f->GetCursor(), crHandPoint);
  // Selects the three characters :// after http, so one Delete breaks the address and the link
  // look must go with it.
  Caret(f.edit, 4, 3);
  Key(f.edit, VK_DELETE);
  EXPECT_EQ(f->GetText(), L"httpexample.org");
  EXPECT_FALSE(f->GetIsURL());
  EXPECT_FALSE(f->GetFont()->GetStyle().Contains(fsUnderline));
  f->SetText(L"www.example.org");
  EXPECT_TRUE(f->GetIsURL());
  f->SetText(L"a@b");
  EXPECT_TRUE(f->GetIsURL());
  // An @ with nothing before it does not count as an address, whereas a@b does.
  f->SetText(L"@b");
  EXPECT_FALSE(f->GetIsURL());
}

TEST(TypedEditLifeCycle, LinkClicksOpenOnlyWebAndMailTargets) {
  EditForm f;
  std::vector<UnicodeString> opened;
  // Kept for the last line of the test. The replacement refers to the local vector opened, so it
  // must not stay in place after the test returns.
  auto saved = ShellExecuteHook;
  ShellExecuteHook = [&](HWND, const UnicodeString& verb, const UnicodeString& t, const UnicodeString&,
                         const UnicodeString&, Integer) {
    EXPECT_EQ(verb, L"open");
    opened.push_back(t);
    // ShellExecute reports success with a value above 32.
    return reinterpret_cast<HINSTANCE>(33);
  };
  f->SetShowURL(true);
  struct Case {
    const wchar_t* value;
    bool opens;
  } cases[] = {{L"http://example.org", true}, {L"HTTPS://example.org/a", true},
               {L"ftp://files.example.org", true}, {L"mailto:someone@example.org", true},
               {L"file://c:/windows/system32/calc.exe", false}, {L"someone@example.org", false},
               {L"www.example.org", false}};
  for (const Case& c : cases) {
    opened.clear();
    f->SetText(c.value);
    f.Focus();
    // Coordinates are relative to the edit, and 5, 5 lies near the start of its text.
    PostMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << std::wstring(c.value);
    if (c.opens && !opened.empty()) {
      EXPECT_EQ(opened[0], c.value);
    }
  }
  // The application may veto, and open what it likes itself.
  f->OnURLClick = [](TObject*, const UnicodeString&, bool& show) { show = false; };
  opened.clear();
  f->SetText(L"http://example.org");
  PostMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  Pump();
  EXPECT_TRUE(opened.empty());
  ShellExecuteHook = saved;
}

// The text is [12] kg, so the value runs from position 1 to 3. A click far to the right is pulled
// back to 3 with nothing selected, while a click on the prefix selects both digits.
TEST(TypedEditLifeCycle, ClickAfterTheSuffixStopsAtTheValue) {
  EditForm f;
  f->SetPrefix(L"[");
  f->SetSuffix(L"] kg");
  f->SetText(L"12");
  f.Focus();
  PostMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(140, 5));
  PostMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(140, 5));
  Pump();
  EXPECT_EQ(f->GetSelStart(), 3);
  EXPECT_EQ(f->GetSelLength(), 0);
  PostMessageW(f->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
  PostMessageW(f->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
  Pump();
  EXPECT_EQ(f->GetSelStart(), 1) << "a click into the prefix selects the value";
  EXPECT_EQ(f->GetSelLength(), 2);
}

TEST(TypedEditLifeCycle, HintShowsALongValue) {
  EditForm f;
  f->SetHintShowLargeText(true);
  f->SetHint(L"short");
  THintInfo info;
  info.HintStr = L"short";
  f->SetText(L"a value far too long to be shown in a field of this width");
  // Sent directly, not through the message loop: the edit answers by changing the structure whose
  // address is passed, so info can be read as soon as the call returns.
  f->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, f->GetText());
  THintInfo info2;
  info2.HintStr = L"short";
  f->SetText(L"ok");
  f->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info2));
  // A value that fits leaves the hint as it came in.
  EXPECT_EQ(info2.HintStr, L"short");
}
