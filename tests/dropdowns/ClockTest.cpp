// The analogue clock: needles drawn where the time puts them, reading
// clicks as minutes and hours, keys, animation driven by posted timer
// ticks, the live mode and the style presets.
#include <cmath>

#include "DropDownTestUtil.h"

#include "dropdowns/ZuvTimePickerDropDown.h"
#include "vcl/DateUtils.h"
#include "vcl/ExtCtrls.h"

using namespace DropDownTest;

namespace {
// Puts an analogue clock on a form, sets its time or sends it clicks, keys and timer ticks, and
// checks the time shown, the number of change reports and single painted pixels. Painted takes a
// picture of the face and Polar turns a distance and an angle into a point on it, so a test can
// ask which colour lies where a needle or mark should be. The fixture switches animation off, so
// changes take effect at once; tests of animation turn it on and step it with Tick.
struct ClockFixture {
  ShownForm form{300, 300};
  TZuvWatch* clock;
  int changes = 0;
  ClockFixture() {
    clock = Make<TZuvWatch>(form.get());
    clock->SetBounds(10, 10, 180, 180);
    clock->SetAnimation(false);
    // The handler holds the fixture's address, so a fixture must stay where it was built.
    clock->OnChange = [this](TObject*) { ++changes; };
    Pump();
  }
  // Hours and minutes only, padded to two digits: five past nine is "09:05". Seconds do not take
  // part in the comparisons.
  UnicodeString Shown() {
    Word h, m, s, ms;
    DecodeTime(clock->GetTime(), h, m, s, ms);
    return Format(L"%.2d:%.2d", {Integer(h), Integer(m)});
  }
  // Posts the timer's message straight to its window, so that no test has to wait for the
  // interval.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) PostMessageW(clock->GetAnimationTimer()->GetWindowHandle(), WM_TIMER, 1, 0);
    Pump();
  }
};

// The clock face painted into a bitmap of the control's size.
struct Painted {
  TBitmap bmp;
  // Paints once, here. Whatever is changed on the clock afterwards is not in the picture, so it is
  // built after the last setting.
  explicit Painted(TZuvWatch* c) : bmp(c->GetWidth(), c->GetHeight()) { c->PaintWindow(bmp.GetCanvas()->GetHandle()); }
  TColor At(double x, double y) { return bmp.GetCanvas()->GetPixels(LONG(std::lround(x)), LONG(std::lround(y))); }
};

// A point at distance rho from the centre, deg clockwise from 12 o'clock.
TPoint Polar(TZuvWatch* c, double rho, double deg) {
  // Screen y grows downwards, so the cosine is subtracted: 0 degrees is above the centre, 90 to
  // its right, 180 below it.
  const TPoint ctr = c->GetCenterPoint();
  const double a = deg * 3.14159265358979 / 180;
  return TPoint(LONG(std::lround(ctr.X + rho * std::sin(a))), LONG(std::lround(ctr.Y - rho * std::cos(a))));
}
}  // namespace

TEST(Clock, NeedlesPointWhereTheTimePutsThem) {
  // The needles must lie well apart, or the minute needle could cover the point read beyond the
  // hour needle. The closest pair here is 6:30, at 195 and 180 degrees.
  struct Case {
    Word h, m;
    TPointerStyle style;
  } cases[] = {
      {3, 0, psLine}, {6, 30, psLine}, {21, 45, psLine}, {10, 10, psPointer}, {1, 50, psLineArrow},
  };
  for (const Case& c : cases) {
    ClockFixture f;
    TWatchAppearance* a = f.clock->GetAppearance();
    // Shadows, centre point, marks, numbers and the AM/PM box are all taken away, so that a red or
    // blue pixel can only be a needle.
    a->SetHourPointer(clRed);
    a->SetMinutePointer(clBlue);
    a->SetHourPointerShadow(clNone);
    a->SetMinutePointerShadow(clNone);
    a->SetCenterPointSize(0);
    a->SetTickMarks(tmNone);
    a->SetPointerStyle(c.style);
    f.clock->SetShowNumbers(false);
    f.clock->SetShowAMPM(false);
    f.clock->SetTime(EncodeTime(c.h, c.m, 0, 0));
    Painted p(f.clock);
    const double R = f.clock->GetRadius();
    // The hour needle moves on half a degree per minute: 21:45 gives 30 * 9 + 22.5 = 292.5
    // degrees, and the minute needle stands at 6 * 45 = 270.
    const double hourDeg = 30.0 * (c.h % 12) + c.m / 2.0, minuteDeg = 6.0 * c.m;
    // Pointers narrow to their tips: they are read nearer the centre.
    const bool pointer = c.style == psPointer;
    const TPoint hourTip = Polar(f.clock, (pointer ? 0.2 : 0.4) * R, hourDeg);
    const TPoint minuteTip = Polar(f.clock, (pointer ? 0.3 : 0.6) * R, minuteDeg);
    EXPECT_EQ(p.At(hourTip.X, hourTip.Y), clRed) << c.h << ":" << c.m;
    EXPECT_EQ(p.At(minuteTip.X, minuteTip.Y), clBlue) << c.h << ":" << c.m;
    const TPoint beyondHour = Polar(f.clock, 0.6 * R, hourDeg);
    EXPECT_EQ(p.At(beyondHour.X, beyondHour.Y), clWhite) << "the hour needle ends at half the radius";
  }
}

TEST(Clock, LineNeedlesReachBehindTheCentreUnlessShort) {
  for (TPointerStyle style : {psLine, psShortLine}) {
    ClockFixture f;
    TWatchAppearance* a = f.clock->GetAppearance();
    a->SetMinutePointer(clBlue);
    // Wide enough that rounding the point to a whole pixel does not miss the needle.
    a->SetMinutePointerSize(3);
    a->SetHourPointerShadow(clNone);
    a->SetMinutePointerShadow(clNone);
    a->SetCenterPointSize(0);
    a->SetPointerStyle(style);
    f.clock->SetShowAMPM(false);
    f.clock->SetTime(EncodeTime(3, 0, 0, 0));  // minute up, hour to the right
    Painted p(f.clock);
    // The minute needle points up, so its tail would lie straight below the centre, clear of the
    // hour needle, which lies level.
    const TPoint tail = Polar(f.clock, 0.07 * f.clock->GetRadius(), 180);
    EXPECT_EQ(p.At(tail.X, tail.Y) == clBlue, style == psLine) << int(style);
  }
}

TEST(Clock, TickMarksFollowTheirSetting) {
  for (TTickMarks marks : {tmAll, tmQuartHours, tmNone}) {
    ClockFixture f;
    TWatchAppearance* a = f.clock->GetAppearance();
    a->SetHourColor(clRed);
    a->SetHourMarkWidth(3);
    a->SetTickMarks(marks);
    f.clock->SetShowAMPM(false);
    // At nine the needles point up and left, away from the two marks that are read.
    f.clock->SetTime(EncodeTime(9, 0, 0, 0));
    Painted p(f.clock);
    const double q = f.clock->GetRadius() - a->GetBorderWidth() / 2;
    // One o'clock has a mark only with tmAll; three o'clock is a quarter and has one with
    // tmQuartHours as well.
    const TPoint one = Polar(f.clock, 0.95 * q, 30), three = Polar(f.clock, 0.95 * q, 90);
    EXPECT_EQ(p.At(one.X, one.Y) == clRed, marks == tmAll) << int(marks);
    EXPECT_EQ(p.At(three.X, three.Y) == clRed, marks != tmNone) << int(marks);
  }
}

TEST(Clock, PointsReadAsMinutesAndHours) {
  ClockFixture f;
  const TPoint c = f.clock->GetCenterPoint();
  // Offsets are from the centre. (40, 40) lies at 135 degrees, or 22.5 minutes: 23 at resolution
  // 1, 25 in steps of 5 and 20 in steps of 10. (-12, -60) reads 58, which in steps of 5 rounds up
  // to 60 and wraps to 0. Straight above the centre the reading is 0 at 20 and 60 pixels but falls
  // back close in: 59 at 10 pixels, 53 at 1.
  struct Case {
    Integer dx, dy, resolution, minute;
  } cases[] = {
      {0, 0, 1, 23},    {0, -20, 1, 0},  {0, -60, 1, 0},   {0, -10, 1, 59}, {0, -5, 1, 58},
      {0, -3, 1, 57},   {0, -2, 1, 56},  {0, -1, 1, 53},   {60, 0, 1, 15},  {0, 60, 1, 30},
      {-60, 0, 1, 45},  {-12, -60, 1, 58}, {-12, -60, 5, 0}, {40, 40, 1, 23}, {40, 40, 5, 25}, {40, 40, 10, 20},
  };
  for (const Case& k : cases) {
    f.clock->SetResolution(k.resolution);
    EXPECT_EQ(f.clock->XYToMinute(c.X + k.dx, c.Y + k.dy), k.minute) << k.dx << "," << k.dy << " /" << k.resolution;
  }
  f.clock->SetResolution(1);
  f.clock->SetTime(EncodeTime(9, 0, 0, 0));
  EXPECT_EQ(f.clock->XYToHour(c.X, c.Y), 5);
  EXPECT_EQ(f.clock->XYToHour(c.X, c.Y - 40), 0);
  EXPECT_EQ(f.clock->XYToHour(c.X - 4, c.Y - 40), 12) << "12 o'clock from the left ends the morning";
  // The half of the day comes from the clock's present time: the same three points now read twelve
  // hours on, modulo 24, so 5 becomes 17, 0 becomes 12 and 12 becomes 0.
  f.clock->SetTime(EncodeTime(15, 0, 0, 0));
  EXPECT_EQ(f.clock->XYToHour(c.X, c.Y), 17);
  EXPECT_EQ(f.clock->XYToHour(c.X, c.Y - 40), 12);
  EXPECT_EQ(f.clock->XYToHour(c.X - 4, c.Y - 40), 0);
}

TEST(Clock, ClicksSetMinuteHourAndHalfDayAndReportEachChangeOnce) {
  ClockFixture f;
  // Setting the time from code is not reported: the count is still 1 after the first click below.
  f.clock->SetTime(EncodeTime(9, 30, 0, 0));
  const TPoint c = f.clock->GetCenterPoint();
  HWND h = f.clock->GetHandle();
  // How far out a click lands decides what it sets: 85 pixels from the centre is the minute ring,
  // 40 pixels is the dial with the hours.
  PostClick(h, c.X + 85, c.Y);  // in the ring at 3 o'clock
  EXPECT_EQ(f.Shown(), L"09:15");
  EXPECT_EQ(f.changes, 1) << "a click without animation is reported too";
  PostClick(h, c.X - 40, c.Y);  // on the dial at 9 o'clock
  EXPECT_EQ(f.Shown(), L"09:15");
  PostClick(h, c.X, c.Y + 40);  // 6 o'clock
  EXPECT_EQ(f.Shown(), L"06:15");
  // Two reports for three clicks, as the click on 9 found the hour already at 9.
  EXPECT_EQ(f.changes, 2);
  // The AM/PM box moves the time by twelve hours and slides to "PM".
  f.clock->SetAnimation(true);
  const TRect box = f.clock->GetAMPMRect();
  PostClick(h, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  // The time itself moves without a tick being sent, although animation is on.
  EXPECT_EQ(f.Shown(), L"18:15");
  EXPECT_FALSE(f.clock->GetAM());
  EXPECT_EQ(f.changes, 3);
  // Read-only: clicks do nothing, keys still act.
  f.clock->SetAnimation(false);
  f.clock->SetReadOnly(true);
  PostClick(h, c.X + 85, c.Y);
  EXPECT_EQ(f.Shown(), L"18:15");
  f.clock->HandleKey(VK_RIGHT);
  EXPECT_EQ(f.Shown(), L"18:16");
}

TEST(Clock, KeysStepHoursAndMinutes) {
  // End goes to the nearer full hour: 14:40 to 15:00, 14:20 to 14:00. Page Up and Page Down step
  // the hour, keep the minutes and wrap at midnight, as Left does from 00:00 to 23:59. A and P
  // choose the half of the day, so A at 03:00 changes nothing.
  struct Case {
    Word h, m;
    wchar_t key;
    const wchar_t* after;
  } cases[] = {
      {14, 59, VK_RIGHT, L"15:00"}, {14, 40, VK_END, L"15:00"}, {14, 20, VK_END, L"14:00"},
      {0, 0, VK_LEFT, L"23:59"},    {23, 10, VK_PRIOR, L"00:10"}, {0, 10, VK_NEXT, L"23:10"},
      {8, 5, VK_HOME, L"12:05"},    {15, 0, L'A', L"03:00"},      {3, 0, L'P', L"15:00"},
      {3, 0, L'A', L"03:00"},       {14, 7, VK_UP, L"14:07"},
  };
  for (const Case& c : cases) {
    ClockFixture f;
    f.clock->SetTime(EncodeTime(c.h, c.m, 0, 0));
    f.clock->HandleKey(c.key);
    EXPECT_EQ(f.Shown(), c.after) << c.h << ":" << c.m << " key " << int(c.key);
    // The expected count follows from the row: a key that leaves the time as it was, such as Up at
    // 14:07, must not report a change.
    EXPECT_EQ(f.changes, f.Shown() == Format(L"%.2d:%.2d", {Integer(c.h), Integer(c.m)}) ? 0 : 1);
  }
}

TEST(Clock, AnimatedChangesArriveWithTimerTicksAndReportOnce) {
  ClockFixture f;
  f.clock->SetAnimation(true);
  f.clock->SetTime(EncodeTime(14, 50, 0, 0));
  f.clock->HandleKey(VK_END);  // to the next full hour, forwards through 59
  EXPECT_EQ(f.Shown(), L"14:50") << "nothing moves before the timer";
  // The timer switches itself off at the target, which ends the loop. The limit of 20 makes an
  // animation that never arrives fail the test instead of hanging it.
  for (int i = 0; i < 20 && f.clock->GetAnimationTimer()->GetEnabled(); ++i) f.Tick();
  EXPECT_EQ(f.Shown(), L"15:00");
  EXPECT_EQ(f.changes, 1);
  f.clock->SetHour(Byte(20));
  for (int i = 0; i < 20 && f.clock->GetAnimationTimer()->GetEnabled(); ++i) f.Tick();
  EXPECT_EQ(f.Shown(), L"20:00");
  EXPECT_EQ(f.changes, 2);
  // Minutes run from 0 to 59; a refused value must leave the time untouched.
  EXPECT_THROW(f.clock->SetMinute(60), Exception);
  EXPECT_EQ(f.Shown(), L"20:00");
}

TEST(Clock, TheLiveClockIgnoresClicksAndKeys) {
  ClockFixture f;
  f.clock->GetSettings()->SetAuto(true);
  EXPECT_TRUE(f.clock->GetWatchTimer()->GetEnabled());
  // Read after the live mode is on, so that a time set by switching it on does not look like the
  // work of the click or key.
  const TDateTime t = f.clock->GetTime();
  const TPoint c = f.clock->GetCenterPoint();
  PostClick(f.clock->GetHandle(), c.X + 85, c.Y);
  f.clock->HandleKey(VK_RIGHT);
  EXPECT_EQ(f.clock->GetTime(), t);
  EXPECT_EQ(f.changes, 0);
  f.clock->GetSettings()->SetAuto(false);
  EXPECT_FALSE(f.clock->GetWatchTimer()->GetEnabled());
}

TEST(ClockStyles, PresetsSetTheirDistinguishingValues) {
  ClockFixture f;
  TWatchAppearance* a = f.clock->GetAppearance();
  // A new clock's wsClassic was never applied, and setting it again does nothing.
  a->SetHourMarkLength(3);
  f.clock->SetStyle(wsClassic);
  EXPECT_EQ(a->GetHourMarkLength(), 3);
  // Switched on beforehand to tell a preset that leaves the box alone, wsTower, from the two below
  // that switch it off.
  f.clock->SetShowAMPM(true);
  f.clock->SetStyle(wsTower);
  EXPECT_TRUE(f.clock->GetShowAMPM()) << "kept";
  EXPECT_FALSE(f.clock->GetShowNumbers());
  EXPECT_EQ(a->GetShape(), wsRect);
  EXPECT_EQ(a->GetAMPMColor(), TColor(0xB1F0FE)) << "the background colour set just before";
  for (TWatchStyle s : {wsEmerald, wsFuchsia}) {
    f.clock->SetStyle(s);
    EXPECT_FALSE(f.clock->GetShowAMPM());
    EXPECT_FALSE(f.clock->GetShowNumbers());
  }
  // Fuchsia was applied last, so these are its marks.
  EXPECT_EQ(a->GetTickMarks(), tmQuartHours);
  f.clock->SetStyle(wsSuperNova);
  // The lengths follow the clock's size: 40 and 60 belong to 180 pixels, and the clock of 1200
  // pixels below asks for 267 and 400.
  EXPECT_EQ(a->GetHourMarkLength(), 40);
  EXPECT_EQ(a->GetMinuteMarkLength(), 60);
  f.clock->SetStyle(wsSports);
  EXPECT_EQ(a->GetCenterPointSize(), 50);
  f.clock->SetStyle(wsClassic);
  // Applied for real this time, because another style was set in between; the 3 from the start is
  // replaced.
  EXPECT_EQ(a->GetHourMarkLength(), 8);
  EXPECT_EQ(a->GetHourFont()->GetName(), L"Comic Sans MS");
  EXPECT_TRUE(f.clock->GetShowNumbers());
  // Mark lengths are bytes: on a very large clock they wrap.
  f.clock->SetBounds(0, 0, 1200, 1200);
  // The size has to be set first, as the preset works out the lengths when it is applied. The
  // classic style just before also matters, since setting a style that is already set does
  // nothing.
  f.clock->SetStyle(wsSuperNova);
  // 267 - 256 = 11, and 400 - 256 = 144.
  EXPECT_EQ(a->GetHourMarkLength(), Byte(267));
  EXPECT_EQ(a->GetMinuteMarkLength(), Byte(400));
}

TEST(ClockStyles, ComponentStylesRecolourTheFace) {
  ClockFixture f;
  TWatchAppearance* a = f.clock->GetAppearance();
  // Red is put in first so that the black expected below proves that the style wrote both colours.
  a->SetCenterPointOuterBorderColor(clRed);
  a->GetHourFont()->SetColor(clRed);
  f.clock->SetComponentStyle(tsWindows8);
  EXPECT_EQ(a->GetCenterPointOuterBorderColor(), clBlack);
  EXPECT_EQ(a->GetHourFont()->GetColor(), clBlack);
  EXPECT_EQ(a->GetBackgroundColor(), clWhite) << "no scheme for this style";
  f.clock->SetComponentStyle(tsWindowsVista);
  // A TColor holds blue in its high byte and red in its low one, so 0xFFFDF9 is a faintly blue
  // white.
  EXPECT_EQ(a->GetBackgroundColor(), TColor(0xFFFDF9));
  EXPECT_EQ(a->GetBackgroundColorTo(), TColor(0xFFFAF0));
  EXPECT_EQ(a->GetMinutePointer(), TColor(0xFEDF9A));
  f.clock->SetComponentStyle(tsOffice2007Obsidian);
  EXPECT_EQ(a->GetHourFont()->GetColor(), TColor(0xF2F1F0));
  EXPECT_EQ(a->GetBackgroundColorTo(), TColor(0x5C534C));
  EXPECT_EQ(f.clock->GetVersion(), L"1.2.1.0");
}
