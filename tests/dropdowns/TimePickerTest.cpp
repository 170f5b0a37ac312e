// The time-picker drop-down through real messages: the masked text, typed
// times, Up and Down on the field at the caret, the clock in the popup and
// what accept and cancel leave.
#include "DropDownTestUtil.h"
#include "common/PinnedSettings.h"

#include "dropdowns/ZuvTimePickerDropDown.h"
#include "vcl/ComCtrls.h"
#include "vcl/DateUtils.h"

using namespace DropDownTest;

namespace {
// Builds a focused picker for each test, with a second edit to move the focus to. The order of the
// members matters: the settings are pinned before the form and the controls are created, and they
// are released last because members are destroyed in reverse order.
struct PickerFixture {
  PinnedFormatSettings pin{GermanSettings()};
  ShownForm form;
  TZuvTimePickerDropDown* dd;
  TEdit* other;
  int timeChanges = 0;
  PickerFixture() {
    dd = Make<TZuvTimePickerDropDown>(form.get());
    dd->SetBounds(20, 20, 120, 21);
    // Without animation the popup has its final state as soon as the messages are handled.
    dd->SetAnimation(false);
    dd->OnTimeChange = [this](TObject*) { ++timeChanges; };
    other = Make<TEdit>(form.get());
    other->SetBounds(20, 200, 80, 21);
    dd->SetFocus();
    Pump();
  }
  ~PickerFixture() {
    // A test can end with the popup open, also after a failed check. It is closed here because the
    // form is destroyed only after this body has run.
    if (dd->GetDroppedDown()) dd->HideDropDown(true);
    Pump();
  }
  // Comparing formatted text avoids exact comparison of times, which are stored as fractions of a
  // day.
  UnicodeString Time() { return FormatDateTime(L"hh:nn:ss", dd->GetTime()); }
  TZuvWatch* Clock() { return dd->GetWatch(); }
  // ASSERT_TRUE returns without a value when it fails, so this helper has to be void.
  void Open() {
    PostKey(dd->GetHandle(), VK_F4);
    ASSERT_TRUE(PopupOpen(dd));
  }
  // While the popup is open, keys go to the control inside it and not to the edit. The result is
  // null if the drop-down has no control.
  HWND PopupControl() { return dd->GetControl() ? static_cast<TWinControl*>(dd->GetControl())->GetHandle() : nullptr; }
};
}  // namespace

TEST(TimePickerDropDown, StartsAtMidnightNotTypableWithTheClockInItsPopup) {
  PickerFixture f;
  EXPECT_EQ(f.dd->GetText(), L"00:00:00");
  EXPECT_EQ(f.dd->GetTime(), 0);
  EXPECT_FALSE(f.dd->GetEditorEnabled());
  EXPECT_FALSE(f.dd->GetDropDownHeader()->GetVisible());
  EXPECT_EQ(f.dd->GetWatchAppearance()->GetBackgroundColor(), TColor(0xFFEFE3)) << "the default style's face";
  // Zero is already the time, so this checks that setting an equal value leaves the text complete.
  f.dd->SetTime(0);
  EXPECT_EQ(f.dd->GetText(), L"00:00:00");
  f.Open();
  EXPECT_EQ(f.Clock()->GetTime(), 0);
  EXPECT_EQ(f.Clock()->GetAppearance()->GetBackgroundColor(), TColor(0xFFEFE3)) << "handed over at opening";
}

TEST(TimePickerDropDown, SecondsComeAndGoWithTheTimeKept) {
  PickerFixture f;
  f.dd->SetTime(EncodeTime(14, 5, 9, 0));
  EXPECT_EQ(f.dd->GetText(), L"14:05:09");
  f.dd->SetShowSeconds(false);
  EXPECT_EQ(f.dd->GetText(), L"14:05");
  // Hiding the seconds changes only the text; the 9 seconds stay in the time and can be shown
  // again.
  EXPECT_EQ(f.Time(), L"14:05:09");
  f.dd->SetShowSeconds(true);
  EXPECT_EQ(f.dd->GetText(), L"14:05:09");
}

TEST(TimePickerDropDown, TypedTextBecomesTheTimeAndBadTextIsRefused) {
  // Every case starts at 01:02:03, so that time in the second column means the text was refused.
  // Blank minutes and seconds count as zero, and a text can be accepted without being rewritten:
  // 07:30 with blank seconds keeps its blanks.
  struct Case {
    const wchar_t* text;
    const wchar_t* time;
    const wchar_t* shown;  // the text afterwards
  } cases[] = {
      {L" 7:  :  ", L"07:00:00", L"07:00:00"},
      {L"07:30:  ", L"07:30:00", L"07:30:  "},
      {L"7 :  :  ", L"01:02:03", L"7 :  :  "},  // hour 70: refused
      {L"25:00:00", L"01:02:03", L"25:00:00"},
      {L"12:61:00", L"01:02:03", L"12:61:00"},
  };
  for (const Case& c : cases) {
    PickerFixture f;
    f.dd->SetTime(EncodeTime(1, 2, 3, 0));
    f.dd->SetText(c.text);
    EXPECT_EQ(f.Time(), c.time) << c.text;
    EXPECT_EQ(f.dd->GetText(), c.shown) << c.text;
  }
  // Typed through keys, and taken over when the focus leaves.
  PickerFixture f;
  f.dd->SetEditorEnabled(true);
  f.dd->SetSelStart(0);
  // Eight characters are the whole text hh:nn:ss, so the first typed digit replaces all of it.
  f.dd->SetSelLength(8);
  // Only digits are sent; the mask supplies the separators. 0945 fills hours and minutes, and the
  // empty seconds count as zero.
  PostChars(f.dd->GetHandle(), L"0945");
  EXPECT_EQ(f.Time(), L"09:45:00");
  f.other->SetFocus();
  Pump();
  EXPECT_EQ(f.Time(), L"09:45:00");
}

TEST(TimePickerDropDown, UpAndDownStepTheFieldAtTheCaretWithoutCarrying) {
  // Caret 0 and 1 lie in the hours, 4 in the minutes and 7 in the seconds. Down adds one and Up
  // takes one away, and a field wraps by itself: from 23:59:30 Down on the minutes gives 23:00:30,
  // with the hour unchanged.
  struct Case {
    Integer caret;
    WPARAM key;
    const wchar_t* after;
  } cases[] = {
      {4, VK_DOWN, L"23:00:30"}, {1, VK_DOWN, L"00:59:30"}, {7, VK_DOWN, L"23:59:31"},
      {4, VK_UP, L"23:58:30"},   {7, VK_UP, L"23:59:29"},   {0, VK_UP, L"22:59:30"},
  };
  for (const Case& c : cases) {
    PickerFixture f;
    f.dd->SetEditorEnabled(true);
    f.dd->SetTime(EncodeTime(23, 59, 30, 0));
    // Cleared after the time is set, so that only the key press below is counted.
    f.timeChanges = 0;
    f.dd->SetSelStart(c.caret);
    f.dd->SetSelLength(0);
    PostKey(f.dd->GetHandle(), c.key);
    EXPECT_EQ(f.dd->GetText(), c.after) << c.caret;
    EXPECT_EQ(f.dd->GetSelStart(), c.caret) << "the caret stays";
    EXPECT_EQ(f.timeChanges, 1);
  }
  // Not typable: the keys do nothing.
  PickerFixture f;
  f.dd->SetTime(EncodeTime(23, 59, 30, 0));
  PostKey(f.dd->GetHandle(), VK_DOWN);
  EXPECT_EQ(f.dd->GetText(), L"23:59:30");
}

TEST(TimePickerDropDown, ThePopupClockFollowsKeysAndClicksAndEnterKeepsItsTime) {
  PickerFixture f;
  f.dd->SetTime(EncodeTime(14, 59, 0, 0));
  f.Open();
  EXPECT_EQ(FormatDateTime(L"hh:nn", f.Clock()->GetTime()), L"14:59");
  HWND popup = f.PopupControl();
  // Right adds a minute and, unlike the keys in the edit, carries into the hour: 14:59 becomes
  // 15:00. The key sent after it, Page Up, adds an hour.
  PostKey(popup, VK_RIGHT);
  EXPECT_EQ(f.dd->GetText(), L"15:00:00") << "the edit follows the clock while open";
  PostKey(popup, VK_PRIOR);
  EXPECT_EQ(f.dd->GetText(), L"16:00:00");
  PostKey(popup, VK_UP);
  EXPECT_EQ(f.dd->GetText(), L"16:00:00") << "Up stays in the popup and moves nothing";
  // A click in the ring at 6 o'clock sets the minute.
  const TPoint c = f.Clock()->GetCenterPoint();
  const Integer r = Integer(f.Clock()->GetRadius());
  // Y grows downwards, so adding the radius and 4 more pixels hits the ring just outside the face
  // at the bottom, which stands for minute 30. The hour stays 16.
  PostClick(f.Clock()->GetHandle(), c.X, c.Y + r + 4);
  EXPECT_EQ(f.dd->GetText(), L"16:30:00");
  PostKey(popup, VK_RETURN);
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Time(), L"16:30:00");
  EXPECT_EQ(f.dd->GetText(), L"16:30:00");
}

TEST(TimePickerDropDown, CancelRestoresTheTimeFromTheOpening) {
  // Set through Time only, and after typing.
  for (bool typed : {false, true}) {
    // The start time is set once as a value and once as text, since cancelling has to bring back
    // both the time and the text in either case.
    PickerFixture f;
    if (typed) {
      f.dd->SetEditorEnabled(true);
      f.dd->SetText(L"08:15:00");
    } else {
      f.dd->SetTime(EncodeTime(8, 15, 0, 0));
    }
    f.Open();
    PostKey(f.PopupControl(), VK_PRIOR);
    PostKey(f.PopupControl(), VK_RIGHT);
    // Page Up and Right turn 08:15 into 09:16. Without this proof that the time had moved, the
    // checks after Escape would also pass if the keys did nothing.
    ASSERT_EQ(f.dd->GetText(), L"09:16:00");
    PostKey(f.PopupControl(), VK_ESCAPE);
    EXPECT_FALSE(PopupOpen(f.dd));
    EXPECT_EQ(f.dd->GetText(), L"08:15:00") << typed;
    EXPECT_EQ(f.Time(), L"08:15:00") << typed;
    EXPECT_EQ(FormatDateTime(L"hh:nn", f.Clock()->GetTime()), L"08:15");
  }
  // A click elsewhere keeps the popup's time.
  PickerFixture f;
  f.dd->SetTime(EncodeTime(8, 15, 0, 0));
  f.Open();
  PostKey(f.PopupControl(), VK_RIGHT);
  // Losing the focus closes the popup like an accept, so the minute added by Right is kept, in
  // contrast to Escape.
  f.other->SetFocus();
  Pump();
  EXPECT_FALSE(PopupOpen(f.dd));
  EXPECT_EQ(f.Time(), L"08:16:00");
}

TEST(TimePickerDropDown, TheTimePickerBelowTheClockFollowsIt) {
  PickerFixture f;
  f.dd->SetShowTimePicker(true);
  f.dd->SetTime(EncodeTime(10, 20, 0, 0));
  f.Open();
  TDateTimePicker* p = f.dd->GetDateTimePicker();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->GetVisible());
  EXPECT_EQ(FormatDateTime(L"hh:nn", p->GetTime()), L"10:20");
  PostKey(f.PopupControl(), VK_RIGHT);
  EXPECT_EQ(FormatDateTime(L"hh:nn", p->GetTime()), L"10:21");
  // The counter is not reset in this test, so the exact 1 also means that setting the time and
  // opening the popup reported nothing.
  EXPECT_EQ(f.timeChanges, 1) << "a clock change that moves the picker is reported";
  PostKey(f.PopupControl(), VK_ESCAPE);
}

TEST(TimePickerDropDown, TheLiveClockLeavesTheTimeAsItWas) {
  PickerFixture f;
  f.dd->SetTime(EncodeTime(6, 0, 0, 0));
  // With this on, none of the usual ways to change the time may work. The click at 3 o'clock would
  // otherwise set minute 15, Right would add one more, and Enter would store the result.
  f.dd->GetWatchSettings()->SetAuto(true);
  f.Open();
  const TPoint c = f.Clock()->GetCenterPoint();
  PostClick(f.Clock()->GetHandle(), c.X + Integer(f.Clock()->GetRadius()) + 4, c.Y);
  PostKey(f.PopupControl(), VK_RIGHT);
  PostKey(f.PopupControl(), VK_RETURN);
  EXPECT_EQ(f.Time(), L"06:00:00");
  EXPECT_EQ(f.dd->GetText(), L"06:00:00");
}
