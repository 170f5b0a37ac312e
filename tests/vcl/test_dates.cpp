// Calendar arithmetic: encoding, decoding, months, weeks, the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vcl/DateUtils.h"

namespace {

// Checks the date functions against tables of known dates and against each other. A TDateTime is a
// number of days: the whole part counts from 30 December 1899 and the fraction is the time of day,
// which needs special care below zero. Ymd holds the dates in the tables, and IsDate decodes a
// value and compares its fields, so encoding and decoding are tested separately. SCOPED_TRACE
// names the row when a check inside a loop fails.
struct Ymd {
  Word Y, M, D;
};

::testing::AssertionResult IsDate(TDateTime dt, Word y, Word m, Word d) {
  Word yy, mm, dd;
  // Fills the three fields by reference; the failure text then shows the decoded date beside the
  // wanted one, which a bare serial number would not.
  DecodeDate(dt, yy, mm, dd);
  if (yy == y && mm == m && dd == d) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << yy << "-" << mm << "-" << dd << ", want "
                                       << y << "-" << m << "-" << d;
}

}  // namespace

TEST(DateEncode, SerialNumbersOfKnownDays) {
  struct Case {
    Word Y, M, D;
    // Day zero is 30 December 1899, so 1 January 1900 is 2 and 1 March is 2 + 31 + 28 = 61, since
    // 1900 had no leap day. The rows for the years 1 and 9999 mark both ends of the range.
    double Serial;
  } cases[] = {
      {1899, 12, 30, 0},   {1899, 12, 31, 1},       {1900, 1, 1, 2},        {1900, 3, 1, 61},
      {2000, 1, 1, 36526}, {2024, 2, 29, 45351},    {1899, 12, 29, -1},     {1, 1, 1, -693593},
      {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Y << "-" << c.M << "-" << c.D);
    EXPECT_EQ(EncodeDate(c.Y, c.M, c.D), c.Serial);
    EXPECT_TRUE(IsDate(c.Serial, c.Y, c.M, c.D));
  }
}

TEST(DateEncode, FieldsOutOfRangeRaiseWithGermanText) {
  // Each row breaks one rule: 29 February in a common year and in the century year 2100, a 31st in
  // a 30-day month, and month, day or year just outside the limits.
  Ymd bad[] = {{2023, 2, 29}, {2100, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
               {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& c : bad) {
    SCOPED_TRACE(testing::Message() << c.Y << "-" << c.M << "-" << c.D);
    // An arbitrary starting value that shows a failed attempt leaves the caller's variable alone.
    TDateTime keep = 123;
    EXPECT_FALSE(TryEncodeDate(c.Y, c.M, c.D, keep));
    EXPECT_EQ(keep, 123);
    try {
      EncodeDate(c.Y, c.M, c.D);
      // Reached only if nothing was thrown. It records the failure without throwing, so the loop
      // goes on with the next row.
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, L"Ungültiges Argument zum Codieren des Datums");
    }
  }
  struct Hms {
    // Each field is tried at its first invalid value, so 24:00 is refused too; 65535, the largest
    // Word, must not wrap round to something valid.
    Word H, N, S, Z;
  } badTimes[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {65535, 0, 0, 0}};
  for (const auto& t : badTimes) {
    SCOPED_TRACE(testing::Message() << t.H << ":" << t.N << ":" << t.S << "." << t.Z);
    try {
      EncodeTime(t.H, t.N, t.S, t.Z);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, L"Ungültiges Argument zum Codieren der Uhrzeit");
    }
  }
}

TEST(DateDecode, TimeOfDayRoundsToMillisecondsAndRollsOver) {
  Word h, n, s, z;
  // The last millisecond of the day must survive the trip through a fraction without rounding up.
  DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, z);
  EXPECT_EQ((std::vector<Word>{h, n, s, z}), (std::vector<Word>{23, 59, 59, 999}));
  // A hair below midnight is midnight of the next day, never "24:00" or
  // 1000 ms.
  TDateTime almost = 1.0 - 1e-11;
  DecodeTime(almost, h, n, s, z);
  EXPECT_EQ((std::vector<Word>{h, n, s, z}), (std::vector<Word>{0, 0, 0, 0}));
  // The date has to roll over together with the time; otherwise the value would read as midnight
  // at the start of 30 December, a whole day early.
  EXPECT_TRUE(IsDate(almost, 1899, 12, 31));
}

TEST(DateDecode, NegativeValuesCountTheTimeForwardFromMidnight) {
  // -1.25 is 29 December 1899, 06:00.
  Word y, m, d, h, n, s, z;
  // The whole part -1 gives the day and the size of the fraction, 0.25, gives six hours after its
  // midnight, not before it.
  DecodeDateTime(-1.25, y, m, d, h, n, s, z);
  EXPECT_TRUE(IsDate(-1.25, 1899, 12, 29));
  EXPECT_EQ(h, 6);
  // Encoding must mirror this: below zero the time is subtracted, -1 - 0.25, where plain addition
  // would give -0.75.
  EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(DateDecode, ValuesThatAreNoDateGiveZeroFields) {
  // Besides the values that are no usable numbers, these are the day before 1 January of year 1
  // and the day after 31 December 9999.
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -693594.0, 2958466.0, 1e300};
  for (double v : values) {
    SCOPED_TRACE(v);
    // Starting at 1 shows that the fields are really overwritten. Word is unsigned, so a sum of 0
    // means that each one is 0.
    Word y = 1, m = 1, d = 1, h = 1, n = 1, s = 1, z = 1;
    DecodeDateTime(v, y, m, d, h, n, s, z);
    EXPECT_EQ(y + m + d + h + n + s + z, 0);
    // Real weekdays run from 1 to 7, which leaves 0 free for "no date".
    EXPECT_EQ(DayOfWeek(v), 0);
  }
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    Word Year;
    // 1900 and 2100 are divisible by 100 but not by 400 and so are common years, while 2000 and
    // 2400 are leap years.
    bool Leap;
  } years[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true},
               {2100, false}, {2400, true}, {4, true},     {1, false}};
  for (const auto& c : years) {
    EXPECT_EQ(IsLeapYear(c.Year), c.Leap) << c.Year;
    EXPECT_EQ(DaysInAMonth(c.Year, 2), c.Leap ? 29 : 28) << c.Year;
    EXPECT_EQ(DaysInAYear(c.Year), c.Leap ? 366 : 365) << c.Year;
  }
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInAMonth(2023, 12), 31);
  // An impossible month gives 0 here instead of an exception, unlike EncodeDate.
  EXPECT_EQ(DaysInAMonth(2023, 13), 0);
  EXPECT_EQ(DaysInMonth(EncodeDate(2024, 2, 10)), 29);
}

TEST(Calendar, DayOfWeekStartsOnSundayIsoOnMonday) {
  struct Case {
    Ymd Day;
    Word Dow, IsoDow;
  } cases[] = {
      {{1899, 12, 30}, 7, 6},  // Saturday
      {{2024, 3, 3}, 1, 7},    // Sunday
      {{2024, 3, 4}, 2, 1},    // Monday
      {{2024, 3, 5}, 3, 2},    // Tuesday
      {{1, 1, 1}, 2, 1},       // Monday
      {{1899, 12, 24}, 1, 7},  // Sunday, before day zero
  };
  for (const auto& c : cases) {
    // The added 18 hours must not change the weekday. Dates before 1900 go without: 24 December
    // 1899 is -6, and -6 + 0.75 = -5.25 would already lie on the 25th.
    TDateTime dt = EncodeDate(c.Day.Y, c.Day.M, c.Day.D) + (c.Day.Y < 1900 ? 0 : 0.75);
    SCOPED_TRACE(testing::Message() << c.Day.Y << "-" << c.Day.M << "-" << c.Day.D);
    EXPECT_EQ(DayOfWeek(dt), c.Dow);
    EXPECT_EQ(DayOfTheWeek(dt), c.IsoDow);
  }
  EXPECT_EQ(DayOfTheYear(EncodeDate(2024, 12, 31)), 366);
  // 31 + 28 + 1 = 60 in a common year.
  EXPECT_EQ(DayOfTheYear(EncodeDate(2023, 3, 1)), 60);
}

TEST(IncMonth, ClampsTheDayToTheTargetMonth) {
  struct Case {
    Ymd From;
    int Months;
    // A day the target month lacks becomes its last day, so 29 February plus 12 months is the
    // 28th, while plus 48 months it stays the 29th. Going 13 months back from January 2024 crosses
    // two year boundaries to December 2022. The last row passes day zero, from serial -1 to 30.
    Ymd To;
  } cases[] = {
      {{2024, 1, 31}, 1, {2024, 2, 29}},   {{2023, 1, 31}, 1, {2023, 2, 28}},
      {{2024, 3, 31}, -1, {2024, 2, 29}},  {{2024, 5, 31}, 1, {2024, 6, 30}},
      {{2024, 12, 31}, 2, {2025, 2, 28}},  {{2024, 1, 15}, -1, {2023, 12, 15}},
      {{2024, 1, 15}, -13, {2022, 12, 15}}, {{2024, 11, 15}, 14, {2026, 1, 15}},
      {{2024, 2, 29}, 12, {2025, 2, 28}},  {{2024, 2, 29}, 48, {2028, 2, 29}},
      {{2024, 8, 31}, 0, {2024, 8, 31}},   {{1899, 12, 29}, 1, {1900, 1, 29}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From.Y << "-" << c.From.M << "-" << c.From.D << " + "
                                    << c.Months);
    EXPECT_TRUE(IsDate(IncMonth(EncodeDate(c.From.Y, c.From.M, c.From.D), c.Months), c.To.Y,
                       c.To.M, c.To.D));
  }
}

TEST(IncMonth, KeepsTheTimeAndRefusesYearsOutOfRange) {
  // Adding date and time works here because the date's serial number is positive.
  TDateTime t = EncodeDate(2024, 1, 31) + EncodeTime(13, 45, 0, 0);
  EXPECT_EQ(IncMonth(t, 1), EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 0, 0));
  // Before day zero the value has to come from EncodeDateTime, as a simple sum would name another
  // moment.
  TDateTime before = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
  EXPECT_EQ(IncMonth(before, -1), EncodeDateTime(1899, 11, 29, 6, 0, 0, 0));
  EXPECT_TRUE(IsDate(IncYear(EncodeDate(2024, 2, 29), 1), 2025, 2, 28));
  EXPECT_TRUE(IsDate(IncYear(EncodeDate(2024, 2, 29), -4), 2020, 2, 29));
  // One month beyond either end of the years 1 to 9999 raises instead of returning a value that
  // cannot be decoded.
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
  EXPECT_THROW(IncMonth(EncodeDate(1, 1, 1), -1), EConvertError);
  EXPECT_THROW(IncMonth(std::numeric_limits<double>::quiet_NaN(), 1), EConvertError);
}

TEST(IncDay, StepsAcrossDayZeroKeepTheClockTime) {
  // Around 30 December 1899 the serial number changes sign; the steps must
  // still move along the calendar.
  TDateTime morning = EncodeDateTime(1899, 12, 30, 6, 0, 0, 0);
  // 06:00 on day zero is 0.25 and 06:00 the day before is -1.25; subtracting 1 directly would give
  // -0.75, which is the wrong moment.
  EXPECT_EQ(IncDay(morning, -1), EncodeDateTime(1899, 12, 29, 6, 0, 0, 0));
  EXPECT_EQ(IncHour(morning, -12), EncodeDateTime(1899, 12, 29, 18, 0, 0, 0));
  // Two days on from -1.25 is 1.25, whereas adding 2 to the number gives 0.75.
  EXPECT_EQ(IncDay(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), 2),
            EncodeDateTime(1899, 12, 31, 6, 0, 0, 0));
  // 2024 is a leap year, so 26 February plus seven days is 4 March.
  EXPECT_EQ(IncWeek(EncodeDate(2024, 2, 26), 1), EncodeDate(2024, 3, 4));
  EXPECT_EQ(IncMinute(EncodeDateTime(2024, 3, 5, 23, 59, 0, 0), 2),
            EncodeDateTime(2024, 3, 6, 0, 1, 0, 0));
  EXPECT_EQ(IncSecond(EncodeDate(2024, 3, 5), -1), EncodeDateTime(2024, 3, 4, 23, 59, 59, 0));
  EXPECT_EQ(IncMilliSecond(EncodeDate(2024, 3, 5), 1500),
            EncodeDateTime(2024, 3, 5, 0, 0, 1, 500));
}

TEST(WeekOfTheYear, IsoWeeksAtTheYearBoundaries) {
  struct Case {
    Ymd Day;
    // A week belongs to the year that holds its Thursday. Monday 30 December 2024 has its Thursday
    // on 2 January 2025 and is in week 1 of 2025; Friday 1 January 2021 follows a Thursday in 2020
    // and stays in week 53.
    Word Week, Year;
  } cases[] = {
      {{2021, 1, 1}, 53, 2020},   // Friday: still the last week of 2020
      {{2021, 1, 3}, 53, 2020},   // Sunday
      {{2021, 1, 4}, 1, 2021},    // Monday
      {{2020, 12, 31}, 53, 2020}, // Thursday of a 53-week year
      {{2024, 12, 29}, 52, 2024}, // Sunday
      {{2024, 12, 30}, 1, 2025},  // Monday: already week 1 of the next year
      {{2008, 12, 29}, 1, 2009},
      {{2010, 1, 3}, 53, 2009},
      {{2022, 1, 2}, 52, 2021},
      {{2026, 1, 1}, 1, 2026},    // Thursday
      {{2024, 3, 5}, 10, 2024},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Day.Y << "-" << c.Day.M << "-" << c.Day.D);
    Word year = 0;
    // Noon is added to show that the time of day plays no part. The year comes back by reference,
    // as it can differ from the calendar year.
    EXPECT_EQ(WeekOfTheYear(EncodeDate(c.Day.Y, c.Day.M, c.Day.D) + 0.5, year), c.Week);
    EXPECT_EQ(year, c.Year);
  }
  struct Weeks {
    // A year has 53 weeks if it starts on a Thursday, as 2015 and 2026 do, or if it is a leap year
    // starting on a Wednesday, as 2020 is.
    Word Year, Count;
  } weeks[] = {{2015, 53}, {2020, 53}, {2024, 52}, {2026, 53}, {2023, 52}, {2004, 53}};
  for (const auto& w : weeks) EXPECT_EQ(WeeksInAYear(w.Year), w.Count) << w.Year;
}

TEST(SystemTime, RoundTripAndInvalidFields) {
  TDateTime dt = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
  SYSTEMTIME st{};
  DateTimeToSystemTime(dt, st);
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wDayOfWeek, 2);  // Tuesday, Sunday = 0
  EXPECT_EQ(st.wHour, 14);
  EXPECT_EQ(st.wMinute, 7);
  EXPECT_EQ(st.wSecond, 9);
  EXPECT_EQ(st.wMilliseconds, 45);
  // The value has whole milliseconds, the finest unit of SYSTEMTIME, so the way back must give
  // exactly the same number.
  EXPECT_EQ(SystemTimeToDateTime(st), dt);
  // Only the date is spoilt, to 30 February; the time fields remain valid, so the exception must
  // come from the date.
  st.wMonth = 2;
  st.wDay = 30;
  EXPECT_THROW(SystemTimeToDateTime(st), EConvertError);
}

TEST(Clock, DateAndTimeAreTheTwoHalvesOfNow) {
  TDateTime before = Now();
  // Date and time are two separate readings of the clock, so midnight can fall between them.
  TDateTime d = Date(), t = Time();
  TDateTime after = Now();
  EXPECT_EQ(d, std::floor(d));
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 1.0);
  // Around midnight the calls may see two days; otherwise date + time lies
  // between the two readings of Now.
  if (std::floor(before) == std::floor(after)) {
    EXPECT_EQ(d, std::floor(before));
    // 1e-9 of a day is less than a tenth of a millisecond and only absorbs the rounding of the sum
    // d + t.
    EXPECT_GE(d + t + 1e-9, before);
    EXPECT_LE(d + t, after + 1e-9);
  }
  // The year, read between two readings of the clock (the year may turn).
  const TDateTime yearBefore = Now();
  const Word year = CurrentYear();
  const TDateTime yearAfter = Now();
  EXPECT_TRUE(year == YearOf(yearBefore) || year == YearOf(yearAfter)) << year;
}
