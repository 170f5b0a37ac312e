// The spin edit on a form: stepping integers, floats, dates and times by
// keys, its buttons and the wheel, within limits; typing rules; leaving.
#include "edit_controls_util.h"

#include "editors/zogspin.h"
#include "vcl/DateUtils.h"
#include "vcl/StdCtrls.h"

using namespace EditTest;

namespace {

struct SpinForm {
  PinnedFormatSettings pin{GermanSettings()};
  ShownForm form;
  TRazSpinEdit* spin;
  TEdit* next;
  SpinForm() {
    spin = Make<TRazSpinEdit>(form.get(), 10, 10);
    spin->SetTabStop(true);
    next = Make<TEdit>(form.get(), 10, 60);
    spin->SetFocus();
    Pump();
  }
  HWND h() { return spin->Handle(); }
  void Caret(int pos) { SendMessageW(h(), EM_SETSEL, pos, pos); }
  // A click on the upper or lower arrow of the spin's buttons.
  void ClickArrow(bool up) {
    TRazSpinButton* b = spin->GetButton();
    PostClick(b->Handle(), b->GetWidth() / 2, up ? 2 : b->GetHeight() - 3);
  }
};

// A key pressed with the caret at a place in a given text, and the text
// it gives.
struct FieldStep {
  const wchar_t* start;
  int caret;
  UINT key;
  const wchar_t* text;
};

void CheckFieldSteps(SpinForm& f, std::initializer_list<FieldStep> steps) {
  for (const FieldStep& c : steps) {
    f.spin->SetText(c.start);
    f.Caret(c.caret);
    PostKey(f.h(), c.key);
    EXPECT_EQ(f.spin->GetText(), c.text) << c.start << " caret " << c.caret;
    EXPECT_EQ(f.spin->GetSelStart(), c.caret);  // the caret stays in its field
  }
}

}  // namespace

TEST(SpinEdit, IntegerStepsStayWithinTheRange) {
  SpinForm f;
  EXPECT_EQ(f.spin->GetText(), L"0");
  struct Step {
    std::function<void(SpinForm&)> act;
    const wchar_t* text;
  } steps[] = {
      {[](SpinForm& s) { PostKey(s.h(), VK_UP); }, L"1"},
      {[](SpinForm& s) { PostKey(s.h(), VK_PRIOR); }, L"2"},  // Page makes no difference
      {[](SpinForm& s) { s.ClickArrow(true); }, L"3"},
      {[](SpinForm& s) { PostWheel(s.h(), 1); }, L"4"},
      {[](SpinForm& s) { PostWheel(s.h(), -2); }, L"2"},
      {[](SpinForm& s) { s.ClickArrow(false); }, L"1"},
      {[](SpinForm& s) { PostKey(s.h(), VK_NEXT); }, L"0"},
      {[](SpinForm& s) { PostKey(s.h(), VK_DOWN); }, L"0"},  // the minimum holds
      {[](SpinForm& s) { s.spin->SetValue(100); PostKey(s.h(), VK_UP); }, L"100"},
      {[](SpinForm& s) { s.spin->SetIncrement(30); PostKey(s.h(), VK_DOWN); }, L"70"},
  };
  for (const Step& s : steps) {
    s.act(f);
    EXPECT_EQ(f.spin->GetText(), s.text);
  }
  // The arrow keys never reach the key events.
  int keys = 0;
  f.spin->OnKeyDown = [&keys](TObject*, Word&, TShiftState) { ++keys; };
  PostKey(f.h(), VK_UP);
  EXPECT_EQ(keys, 0);
}

TEST(SpinEdit, LeavingClampsATypedValue) {
  SpinForm f;
  f.spin->SelectAll();
  PostChars(f.h(), L"250");
  EXPECT_EQ(f.spin->GetText(), L"250");
  PostKey(f.h(), VK_TAB);
  EXPECT_EQ(GetFocus(), f.next->Handle());
  EXPECT_EQ(f.spin->GetText(), L"100");

  // With an empty range nothing is clamped.
  f.spin->SetMaxValue(0);
  f.spin->SetFocus();
  f.spin->SelectAll();
  PostChars(f.h(), L"-250");
  PostKey(f.h(), VK_DOWN);
  PostKey(f.h(), VK_TAB);
  EXPECT_EQ(f.spin->GetText(), L"-251");
}

TEST(SpinEdit, IntegerTypingRules) {
  SpinForm f;
  struct Case {
    const wchar_t* start;
    int selStart, selLen;
    const wchar_t* typed;
    const wchar_t* text;
    int beeps;
  } cases[] = {
      {L"12", 2, 0, L"a:.,3", L"123", 4},  // letters and separators are refused with a beep
      {L"12", 0, 0, L"-", L"-12", 0},      // a minus sign at the front
      {L"12", 1, 0, L"-", L"12", 1},       // not elsewhere
      {L"-12", 0, 0, L"-", L"-12", 1},     // not twice
      {L"-12", 0, 1, L"-", L"-12", 0},     // replacing the selected one
      {L"12", 1, 0, L"\b", L"2", 0},       // Backspace
      {L"12", 2, 0, L"\x1b", L"12", 0},    // Esc and other control characters pass quietly
  };
  for (const Case& c : cases) {
    BeepCounter beeps;
    f.spin->SetText(c.start);
    SendMessageW(f.h(), EM_SETSEL, c.selStart, c.selStart + c.selLen);
    PostChars(f.h(), c.typed);
    EXPECT_EQ(f.spin->GetText(), c.text) << c.start << " + " << c.typed;
    EXPECT_EQ(beeps.count, c.beeps) << c.start << " + " << c.typed;
  }
}

TEST(SpinEdit, FloatStepsAndDecimals) {
  SpinForm f;
  f.spin->SetSpinType(sptFloat);
  f.spin->SetPrecision(2);
  EXPECT_EQ(f.spin->GetText(), L"0,00");
  PostKey(f.h(), VK_UP);
  EXPECT_EQ(f.spin->GetText(), L"0,10");
  PostKey(f.h(), VK_PRIOR);
  EXPECT_EQ(f.spin->GetText(), L"1,10");
  f.spin->SetFloatValue(99.95);
  PostKey(f.h(), VK_PRIOR);
  EXPECT_EQ(f.spin->GetText(), L"100,00");
  EXPECT_DOUBLE_EQ(f.spin->GetFloatValue(), 100.0);

  // Two decimals are the most: a third is refused after the separator,
  // digits before it are still taken.
  f.spin->SetText(L"1,25");
  f.Caret(4);
  {
    BeepCounter beeps;
    PostChars(f.h(), L"3");
    EXPECT_EQ(beeps.count, 1);
  }
  EXPECT_EQ(f.spin->GetText(), L"1,25");
  f.Caret(1);
  PostChars(f.h(), L"3");
  EXPECT_EQ(f.spin->GetText(), L"13,25");
  // One decimal separator, no thousand separator.
  f.Caret(1);
  PostChars(f.h(), L",.");
  EXPECT_EQ(f.spin->GetText(), L"13,25");
  SendMessageW(f.h(), EM_SETSEL, 2, 3);  // the separator selected
  PostChars(f.h(), L",");
  EXPECT_EQ(f.spin->GetText(), L"13,25");
}

TEST(SpinEdit, KeypadDecimalKeyTypesTheDecimalSeparator) {
  SpinForm f;
  f.spin->SetSpinType(sptFloat);
  f.spin->SetExcelStyleDecimalSeparator(true);
  f.spin->SetText(L"1");
  f.Caret(1);
  const LPARAM keypad = 1 | (0x53 << 16), mainKey = 1 | (0x34 << 16);
  BeepCounter beeps;
  PostMessageW(f.h(), WM_CHAR, L'.', mainKey);  // the thousand separator here: refused
  Pump();
  EXPECT_EQ(f.spin->GetText(), L"1");
  EXPECT_EQ(beeps.count, 1);
  PostMessageW(f.h(), WM_CHAR, L'.', keypad);
  PostChars(f.h(), L"5");
  EXPECT_EQ(f.spin->GetText(), L"1,5");
}

TEST(SpinEdit, DateStepsTheFieldUnderTheCaret) {
  SpinForm f;
  f.spin->SetSpinType(sptDate);
  CheckFieldSteps(f, {
                         {L"15.03.2024", 0, VK_UP, L"16.03.2024"},    // day
                         {L"15.03.2024", 2, VK_DOWN, L"14.03.2024"},  // still the day before the separator
                         {L"15.03.2024", 3, VK_UP, L"15.04.2024"},    // just after it: the month
                         {L"31.03.2024", 4, VK_DOWN, L"29.02.2024"},  // to the month's last day
                         {L"15.03.2024", 6, VK_UP, L"15.03.2025"},    // the year
                         {L"29.02.2024", 8, VK_UP, L"28.02.2025"},    // no 29 February next year
                         {L"29.02.2024", 8, VK_DOWN, L"28.02.2023"},
                         {L"31.12.2024", 0, VK_UP, L"01.01.2025"},
                     });
}

TEST(SpinEdit, DatesBeforeTheDayInUsFormat) {
  PinnedFormatSettings pin(EnglishSettings());
  SpinForm f;
  FormatSettings = EnglishSettings();
  f.spin->SetSpinType(sptDate);
  CheckFieldSteps(f, {
                         {L"1/31/2024", 0, VK_UP, L"2/29/2024"},  // month first: February has no 31st
                         {L"2/29/2024", 2, VK_DOWN, L"2/28/2024"},
                     });
}

TEST(SpinEdit, DateRangeHoldsOnStepsAndOnLeaving) {
  SpinForm f;
  f.spin->SetSpinType(sptDate);
  f.spin->SetMinDateValue(EncodeDate(2024, 1, 1));
  f.spin->SetMaxDateValue(EncodeDate(2024, 12, 31));
  f.spin->SetText(L"30.12.2024");
  f.Caret(0);
  PostKey(f.h(), VK_UP);
  PostKey(f.h(), VK_UP);
  EXPECT_EQ(f.spin->GetText(), L"31.12.2024");
  f.spin->SetText(L"05.05.2030");
  PostKey(f.h(), VK_TAB);
  EXPECT_EQ(f.spin->GetText(), L"31.12.2024");
}

TEST(SpinEdit, TimeStepsWrapAroundMidnight) {
  SpinForm f;
  f.spin->SetSpinType(sptTime);
  f.spin->SetIncrementMinutes(15);
  CheckFieldSteps(f, {
                         {L"23:30:00", 0, VK_UP, L"00:30:00"},
                         {L"00:30:00", 1, VK_DOWN, L"23:30:00"},
                         {L"10:50:00", 3, VK_UP, L"11:05:00"},  // minutes by 15
                         {L"10:50:59", 6, VK_UP, L"10:51:00"},  // seconds
                         {L"00:00:00", 7, VK_DOWN, L"23:59:59"},
                     });
  f.spin->SetShowSeconds(false);
  CheckFieldSteps(f, {{L"9:58", 3, VK_UP, L"10:13"}});
}

TEST(SpinEdit, WithoutTheEditorOnlyTheArrowsChangeTheValue) {
  SpinForm f;
  f.spin->SetEditorEnabled(false);
  f.spin->SetText(L"42");
  f.Caret(2);
  BeepCounter beeps;
  PostChars(f.h(), L"7\b");
  EXPECT_EQ(beeps.count, 2);
  PostKey(f.h(), VK_DELETE);
  EXPECT_EQ(f.spin->GetText(), L"42");
  SendMessageW(f.h(), WM_CUT, 0, 0);
  EXPECT_EQ(f.spin->GetText(), L"42");
  PostKey(f.h(), VK_UP);
  EXPECT_EQ(f.spin->GetText(), L"43");
  EXPECT_EQ(f.spin->GetSelLength(), 2);  // the whole text selected after a step
}

TEST(SpinEdit, ReadOnlyStepsChangeNothing) {
  SpinForm f;
  f.spin->SetReadOnly(true);
  f.spin->SetText(L"5");
  BeepCounter beeps;
  PostKey(f.h(), VK_UP);
  f.ClickArrow(true);
  EXPECT_EQ(f.spin->GetText(), L"5");
  EXPECT_EQ(beeps.count, 2);
}

TEST(SpinEdit, EnterCanMoveOnAsTab) {
  SpinForm f;
  f.spin->SetReturnIsTab(true);
  PostKey(f.h(), VK_RETURN);
  EXPECT_EQ(GetFocus(), f.next->Handle());
}

TEST(SpinEdit, UnreadableTextGivesTheFallbacks) {
  SpinForm f;
  f.spin->SetMinValue(3);
  f.spin->SetMinFloatValue(1.5);
  f.spin->SetMinDateValue(EncodeDate(2020, 1, 2));
  f.spin->SetText(L"x");
  EXPECT_EQ(f.spin->GetValue(), 3);
  EXPECT_DOUBLE_EQ(f.spin->GetFloatValue(), 1.5);
  EXPECT_EQ(f.spin->GetDateValue(), EncodeDate(2020, 1, 2));
  EXPECT_EQ(f.spin->GetTimeValue(), 0);
  f.spin->SetText(L" ");
  EXPECT_EQ(f.spin->GetValue(), 0);
  f.spin->SetText(L"0");
  // The clock, read between two readings of it.
  const TDateTime before = Now();
  const TDateTime now = f.spin->GetDateValue();
  const TDateTime after = Now();
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
}

TEST(SpinEdit, ButtonsSitAtTheRightEdge) {
  SpinForm f;
  f.spin->SetBounds(10, 10, 121, 24);
  TRazSpinButton* b = f.spin->GetButton();
  EXPECT_EQ(b->GetLeft(), 121 - 15 - 5);
  EXPECT_EQ(b->GetHeight(), 24 - 5);
  RECT r{};
  SendMessageW(f.h(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_LE(r.right, b->GetLeft());
  f.spin->SetBounds(10, 10, 121, 4);  // below the least height
  EXPECT_GT(f.spin->GetHeight(), 4);
  f.spin->SetDirection(spHorizontal);
  EXPECT_EQ(b->GetWidth(), 20);
  EXPECT_EQ(b->GetLeft(), 121 - 20 - 5);
}
