// Dates and times as text: FormatDateTime pictures, the ...ToStr shortcuts
// and reading dates and times back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/PinnedSettings.h"
#include "vcl/DateUtils.h"

namespace {

// Expected date as plain numbers, so that a table row can give it in braces; the test turns it
// into a TDateTime with EncodeDate.
struct Ymd {
  Word Y, M, D;
};

struct PictureCase {
  const wchar_t* Picture;
  const wchar_t* Expected;
};

// Formats the same moment with one picture after another. EXPECT rather than ASSERT lets the loop
// go on after a mismatch, and since the rows share one source line, the picture has to be in the
// message to tell them apart. The count must match the array, as nothing here marks its end.
void CheckPictures(TDateTime dt, const TFormatSettings& fs, const PictureCase* cases,
                   size_t count) {
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(FormatDateTime(cases[i].Picture, dt, fs), cases[i].Expected)
        << "picture \"" << WideToUtf8(cases[i].Picture) << "\"";
  }
}

// Tuesday, 5 March 2024, 14:07:09.045
TDateTime Sample() { return EncodeDateTime(2024, 3, 5, 14, 7, 9, 45); }

}  // namespace

// The day, month, minute and second of Sample() are single digits, so padded and plain forms
// differ: d gives 5 and dd gives 05. The hour is 14, so h and hh look alike here until a marker
// switches to the 12-hour clock, where 14 becomes 2 or 02.
TEST(FormatDateTime, EachSpecifierWithGermanSettings) {
  // The rows pin down some rules that are easy to break. An empty picture acts as c. The word ampm
  // takes its text from the settings, while am/pm and a/p keep the letter case of the picture. A
  // slash turns into the date separator. In "hh:mm dd.mm." the first mm is minutes (07) and the
  // second, after dd, is the month again (03).
  const PictureCase cases[] = {
      {L"d", L"5"},
      {L"dd", L"05"},
      {L"ddd", L"Di"},
      {L"dddd", L"Dienstag"},
      {L"ddddd", L"05.03.2024"},
      {L"dddddd", L"Dienstag, 5. März 2024"},
      {L"m", L"3"},
      {L"mm", L"03"},
      {L"mmm", L"Mär"},
      {L"mmmm", L"März"},
      {L"yy", L"24"},
      {L"yyyy", L"2024"},
      {L"y", L"24"},
      {L"yyy", L"2024"},
      {L"h", L"14"},
      {L"hh", L"14"},
      {L"n", L"7"},
      {L"nn", L"07"},
      {L"s", L"9"},
      {L"ss", L"09"},
      {L"z", L"45"},
      {L"zzz", L"045"},
      {L"t", L"14:07"},
      {L"tt", L"14:07:09"},
      {L"c", L"05.03.2024 14:07:09"},
      {L"", L"05.03.2024 14:07:09"},
      {L"ampm", L"nachm."},
      {L"h am/pm", L"2 pm"},
      {L"h AM/PM", L"2 PM"},
      {L"h Am/Pm", L"2 Pm"},
      {L"h a/p", L"2 p"},
      {L"h A/P", L"2 P"},
      {L"hh:nn ampm", L"02:07 nachm."},
      {L"dd/mm/yyyy", L"05.03.2024"},
      {L"hh:nn:ss.zzz", L"14:07:09.045"},
      // m right after h means minutes, also across the separator.
      {L"hh:mm", L"14:07"},
      {L"h:m", L"14:7"},
      {L"hh:mm dd.mm.", L"14:07 05.03."},
      {L"mm hh", L"03 14"},
      // Letter case does not matter.
      {L"DD.MM.YYYY HH:NN:SS", L"05.03.2024 14:07:09"},
      {L"HH:MM", L"14:07"},
      {L"DDDD", L"Dienstag"},
      // Quoted text, with either quote, is copied as written.
      {L"'Heute ist' dddd", L"Heute ist Dienstag"},
      {L"\"d\"d", L"d5"},
      {L"'hh:nn' hh", L"hh:nn 14"},
      {L"'open", L"open"},
      // Letters with no meaning are copied.
      {L"yyyy-Q", L"2024-Q"},
      {L"W ww", L"W ww"},
      {L"x", L"x"},
      {L"a", L"a"},
  };
  CheckPictures(Sample(), GermanSettings(), cases, std::size(cases));
}

// The 12-hour clock comes from the marker in a picture, not from the language: t, tt and c show 14
// hours as 2 with PM because the English time pictures carry a marker, and a bare hh under the
// same settings still gives 14.
TEST(FormatDateTime, EnglishSettingsAndTwelveHourClock) {
  const PictureCase cases[] = {
      {L"c", L"3/5/2024 2:07:09 PM"},
      {L"ddddd", L"3/5/2024"},
      {L"dddddd", L"Tuesday, March 5, 2024"},
      {L"ddd mmm", L"Tue Mar"},
      {L"t", L"2:07 PM"},
      {L"tt", L"2:07:09 PM"},
      {L"dd/mm/yyyy", L"05/03/2024"},
      // hh without a marker is the 24-hour clock.
      {L"hh", L"14"},
  };
  CheckPictures(Sample(), EnglishSettings(), cases, std::size(cases));

  // The hours around the two turns of the 12-hour clock. Hour 0 must show as 12 am and hour 12 as
  // 12 pm, since a plain remainder by 12 would print 0 for both; 11 and 23 are the last hours
  // before each turn. Marker is the result for "h:nn am/pm", ShortTime the one for t, whose
  // capitals come from the settings.
  struct ClockCase {
    Word Hour;
    const wchar_t *Marker, *ShortTime, *Hour24;
  } clock[] = {{0, L"12:30 am", L"12:30 AM", L"00"},
               {11, L"11:30 am", L"11:30 AM", L"11"},
               {12, L"12:30 pm", L"12:30 PM", L"12"},
               {23, L"11:30 pm", L"11:30 PM", L"23"}};
  for (const auto& c : clock) {
    SCOPED_TRACE(c.Hour);
    // A date is a whole number of days and a time a fraction of a day, so for a day after day zero
    // the two can simply be added.
    TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(c.Hour, 30, 0, 0);
    EXPECT_EQ(FormatDateTime(L"h:nn am/pm", dt, EnglishSettings()), c.Marker);
    EXPECT_EQ(FormatDateTime(L"t", dt, EnglishSettings()), c.ShortTime);
    EXPECT_EQ(FormatDateTime(L"hh", dt, EnglishSettings()), c.Hour24);
  }
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
  // A copy, so the changes below do not reach the other tests.
  TFormatSettings fs = GermanSettings();
  fs.DateSeparator = L'-';
  fs.TimeSeparator = L'.';
  EXPECT_EQ(FormatDateTime(L"dd/mm/yyyy hh:nn", Sample(), fs), L"05-03-2024 14.07");
  // A literal separator in the picture stays as written.
  EXPECT_EQ(FormatDateTime(L"dd.mm.yyyy", Sample(), fs), L"05.03.2024");
  // A separator of zero means none: the slash then writes nothing, and 05 and 03 close up to 0503.
  fs.DateSeparator = 0;
  EXPECT_EQ(FormatDateTime(L"dd/mm", Sample(), fs), L"0503");
}

TEST(FormatDateTime, MidnightDropsTheTimeFromC) {
  TFormatSettings fs = GermanSettings();
  // At exactly midnight c leaves out the time; a single second past it, as in the next check,
  // brings the time back.
  EXPECT_EQ(FormatDateTime(L"c", EncodeDate(2024, 3, 5), fs), L"05.03.2024");
  EXPECT_EQ(FormatDateTime(L"c", EncodeDate(2024, 3, 5) + EncodeTime(0, 0, 1, 0), fs),
            L"05.03.2024 00:00:01");
  // In a negative value the whole part counts days back from 30.12.1899, but the fraction still
  // counts forward from midnight. So -1.25 is one day back, 29.12.1899, plus a quarter of a day,
  // 06:00.
  EXPECT_EQ(FormatDateTime(L"c", -1.25, fs), L"29.12.1899 06:00:00");
  EXPECT_EQ(FormatDateTime(L"c", 0, fs), L"30.12.1899");
}

TEST(FormatDateTime, PicturesThatNameThemselvesEnd) {
  // The settings' pictures are expanded one level deep only, so a picture
  // that refers to itself cannot recurse for ever.
  TFormatSettings fs = GermanSettings();
  // Inside an expanded picture, a further ddddd or tt gives nothing and c gives just the blank
  // between its empty date and time. The picture ddddd thus becomes nothing, the bar and one
  // blank. The picture c starts with that same date text, adds its own blank and then an empty
  // time, which makes a bar and two blanks.
  fs.ShortDateFormat = L"ddddd|c";
  fs.LongTimeFormat = L"tt";
  EXPECT_EQ(FormatDateTime(L"ddddd", Sample(), fs), L"| ");
  EXPECT_EQ(FormatDateTime(L"c", Sample(), fs), L"|  ");
}

TEST(FormatDateTime, ValuesThatAreNoDateRaise) {
  // Not a number, infinite, far past the year 9999, and before 1 January of year 1, which is day
  // -693593. Such values must raise rather than be turned into some date.
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::infinity(), 1e10, -700000.0};
  for (double v : values) {
    EXPECT_THROW(FormatDateTime(L"dd.mm.yyyy", v, GermanSettings()), EConvertError) << v;
    EXPECT_THROW(DateToStr(v, GermanSettings()), EConvertError) << v;
  }
}

TEST(FormatDateTime, ShortcutsReadTheGlobalSettingsAtEachCall) {
  // The shortcuts called without settings use the global FormatSettings, so it has to be fixed
  // first, or the expected texts would depend on the machine's locale.
  PinnedFormatSettings pin(GermanSettings());
  EXPECT_EQ(DateToStr(Sample()), L"05.03.2024");
  EXPECT_EQ(TimeToStr(Sample()), L"14:07:09");
  EXPECT_EQ(DateTimeToStr(Sample()), L"05.03.2024 14:07:09");
  EXPECT_EQ(FormatDateTime(L"dddd", Sample()), L"Dienstag");
  // The changes to the global must show in the very next call, so the shortcuts may not keep a
  // copy. TimeToStr goes by LongTimeFormat and DateToStr by ShortDateFormat, whose slashes are
  // filled from DateSeparator.
  FormatSettings.LongTimeFormat = L"hh:nn";
  FormatSettings.DateSeparator = L'/';
  FormatSettings.ShortDateFormat = L"yyyy/mm/dd";
  EXPECT_EQ(TimeToStr(Sample()), L"14:07");
  EXPECT_EQ(DateToStr(Sample()), L"2024/03/05");
  FormatSettings = EnglishSettings();
  EXPECT_EQ(DateTimeToStr(Sample()), L"3/5/2024 2:07:09 PM");
  UnicodeString s;
  DateTimeToString(s, L"mmmm", Sample());
  EXPECT_EQ(s, L"March");
}

TEST(StrToDate, GermanOrderSeparatorsAndYears) {
  // The row without a year is completed from the clock, so its expected value has to come from the
  // clock as well.
  const Word thisYear = CurrentYear();
  struct Case {
    const wchar_t* Text;
    Ymd Expected;
  };
  // Blanks around the fields and one trailing separator after a full date are allowed. Two-digit
  // years go into a window around the current year: for 2024 it runs from 1974 to 2073, so 30
  // becomes 2030 and 99 becomes 1999. The number of digits decides, not the value, so 0030 stays
  // the year 30.
  const Case cases[] = {
      {L"05.03.2024", {2024, 3, 5}},
      {L"5.3.2024", {2024, 3, 5}},
      {L" 5 . 3 . 2024 ", {2024, 3, 5}},
      {L"05.03.2024.", {2024, 3, 5}},
      {L"29.2.2024", {2024, 2, 29}},
      {L"1.1.0030", {30, 1, 1}},    // four digits: the year as written
      {L"5.3.24", {2024, 3, 5}},
      {L"1.1.30", {2030, 1, 1}},    // two digits: within 50 years back ...
      {L"1.1.99", {1999, 1, 1}},    // ... and 49 ahead of this year
      {L"1.1.0", {2000, 1, 1}},
      {L"5.3", {thisYear, 3, 5}},   // no year: this year
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    // A start value that no row expects, so a call that returns true without writing the result is
    // noticed.
    TDateTime dt = -1;
    ASSERT_TRUE(TryStrToDate(c.Text, dt, GermanSettings()));
    EXPECT_EQ(dt, EncodeDate(c.Expected.Y, c.Expected.M, c.Expected.D));
  }
}

TEST(StrToDate, FieldOrderFollowsTheShortDateFormat) {
  TFormatSettings us = EnglishSettings();
  EXPECT_EQ(StrToDate(L"3/5/2024", us), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDate(L"12/31/1999", us), EncodeDate(1999, 12, 31));
  // Month first is strict: 31 is not a month, and the reader must not swap the two fields to make
  // the date fit.
  EXPECT_THROW(StrToDate(L"31/12/1999", us), EConvertError);
  TFormatSettings iso = GermanSettings();
  // The order is taken from the letters y, M and d whatever their case. With the year in front,
  // 24-3-5 reads as year 24, month 3, day 5.
  iso.ShortDateFormat = L"yyyy-MM-dd";
  iso.DateSeparator = L'-';
  EXPECT_EQ(StrToDate(L"2024-03-05", iso), EncodeDate(2024, 3, 5));
  EXPECT_EQ(StrToDate(L"24-3-5", iso), EncodeDate(2024, 3, 5));
  // Without a year, the order of day and month still comes from the picture.
  EXPECT_EQ(StrToDate(L"3-5", iso), EncodeDate(CurrentYear(), 3, 5));
}

TEST(StrToDate, BadTextRaisesNamingTheText) {
  // Each text breaks one rule under German settings: nothing at all, no digits, a day or month
  // that does not exist, day zero, text left over, the wrong separator, a five-digit year, 29
  // February outside a leap year, an empty field, a separator after day and month with no year, a
  // sign, or a time after the date.
  const wchar_t* bad[] = {L"",          L"abc",        L"31.02.2024", L"5.13.2024",
                          L"0.3.2024",  L"5.3.2024x",  L"5/3/2024",   L"5.3.10000",
                          L"29.2.2023", L"5..2024",    L"5.3.",       L"-5.3.2024",
                          L"5.3.2024 12:00"};
  for (const wchar_t* text : bad) {
    SCOPED_TRACE(WideToUtf8(text));
    // On failure the caller's variable must stay as it was. The value 42 here and the default 7
    // below differ, so one cannot pass for the other.
    TDateTime keep = 42;
    EXPECT_FALSE(TryStrToDate(text, keep, GermanSettings()));
    EXPECT_EQ(keep, 42);
    EXPECT_EQ(StrToDateDef(text, 7, GermanSettings()), 7);
    try {
      StrToDate(text, GermanSettings());
      // Reached when StrToDate returns normally. It records the failure and lets the loop go on to
      // the next text.
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, L"'" + UnicodeString(text) + L"' ist kein gültiges Datum");
    }
  }
}

TEST(StrToTime, HoursMinutesSecondsAndMarkers) {
  struct Case {
    const wchar_t* Text;
    Word H, N, S, Z;
  };
  // Missing parts count as zero, so "14" alone is 14 hours. The fraction goes by place, not as a
  // count of milliseconds: ",5" is 500 ms and ",05" is 50 ms.
  const Case german[] = {
      {L"14:07:09", 14, 7, 9, 0}, {L"14:07", 14, 7, 0, 0},   {L"14", 14, 0, 0, 0},
      {L"7:5:3", 7, 5, 3, 0},     {L" 7 : 05 ", 7, 5, 0, 0}, {L"0:00", 0, 0, 0, 0},
      {L"23:59:59,999", 23, 59, 59, 999},
      // The digits after the decimal separator are a fraction of a second.
      {L"14:07:09,5", 14, 7, 9, 500},
      {L"14:07:09,05", 14, 7, 9, 50},
      {L"2:07 nachm.", 14, 7, 0, 0},
  };
  for (const auto& c : german) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    EXPECT_EQ(StrToTime(c.Text, GermanSettings()), EncodeTime(c.H, c.N, c.S, c.Z));
  }
  // The marker may stand before or after the time and in either case. 12 AM is hour 0, 12 PM is
  // hour 12, and other PM hours gain 12, so 2 becomes 14. Without a marker the hour is read on the
  // 24-hour clock even under English settings.
  const Case english[] = {
      {L"2:07:09 PM", 14, 7, 9, 0}, {L"2:07 pm", 14, 7, 0, 0},   {L"PM 2:07", 14, 7, 0, 0},
      {L"12:00 AM", 0, 0, 0, 0},    {L"12:00 PM", 12, 0, 0, 0},  {L"11:59 PM", 23, 59, 0, 0},
      {L"9 am", 9, 0, 0, 0},        {L"14:07:09.25", 14, 7, 9, 250},
  };
  for (const auto& c : english) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    EXPECT_EQ(StrToTime(c.Text, EnglishSettings()), EncodeTime(c.H, c.N, c.S, c.Z));
  }
}

TEST(StrToTime, BadTextRaisesNamingTheText) {
  // English picks the settings, because some texts are wrong only under one of them: "12.30" fails
  // since the German time separator is a colon, and "12:30:00,5" since the English decimal
  // separator is a point. With a marker the hour must be 1 to 12, so 13 PM and 0 AM are refused,
  // as are a marker alone, two markers and a fraction of four digits.
  struct Case {
    const wchar_t* Text;
    bool English;
  } bad[] = {{L"24:00", false},    {L"12:60", false},       {L"12:30:60", false},
             {L"", false},         {L"12:", false},         {L"12:30x", false},
             {L"ab", false},       {L"12.30", false},       {L"12:30:00,1234", false},
             {L"13:00 PM", true},  {L"0:30 AM", true},      {L"AM", true},
             {L"12:30 PM PM", true}, {L"12:30:00,5", true}};
  for (const auto& c : bad) {
    SCOPED_TRACE(WideToUtf8(c.Text));
    TFormatSettings fs = c.English ? EnglishSettings() : GermanSettings();
    // Must survive the failed call. It differs from the default 0.25 used below, so the two
    // results cannot be mixed up.
    TDateTime keep = 0.5;
    EXPECT_FALSE(TryStrToTime(c.Text, keep, fs));
    EXPECT_EQ(keep, 0.5);
    EXPECT_EQ(StrToTimeDef(c.Text, 0.25, fs), 0.25);
    try {
      StrToTime(c.Text, fs);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, L"'" + UnicodeString(c.Text) + L"' ist keine gültige Zeit");
    }
  }
}

TEST(StrToDateTime, DateTimeDateOnlyOrTimeOnly) {
  TFormatSettings de = GermanSettings();
  EXPECT_EQ(StrToDateTime(L"05.03.2024 14:07:09", de), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  EXPECT_EQ(StrToDateTime(L"05.03.2024", de), EncodeDate(2024, 3, 5));
  // A time without a date stays a bare fraction of a day, which places it on day zero, 30.12.1899.
  EXPECT_EQ(StrToDateTime(L"14:07", de), EncodeTime(14, 7, 0, 0));
  // Before day zero the time has to be taken away from the date, not added: -1 and 0.25 give
  // -1.25. Adding would give -0.75, which stands for 18:00 on 30.12.1899.
  EXPECT_EQ(StrToDateTime(L"29.12.1899 06:00", de), -1.25);
  EXPECT_EQ(StrToDateTime(L"3/5/2024 2:07 PM", EnglishSettings()),
            EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
  // One bad part spoils the whole text: a valid date does not rescue the hour 25, nor a valid time
  // the 31st of February. Text before or after is refused too.
  const wchar_t* bad[] = {L"05.03.2024 25:00", L"05.03.2024 14:07 x", L"31.02.2024 10:00",
                          L"", L"x 05.03.2024"};
  for (const wchar_t* text : bad) {
    SCOPED_TRACE(WideToUtf8(text));
    EXPECT_EQ(StrToDateTimeDef(text, 3, de), 3);
    try {
      StrToDateTime(text, de);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message,
                L"'" + UnicodeString(text) + L"' ist kein gültiges Datum und Uhrzeit");
    }
  }
}

TEST(StrToDate, RoundTripsThroughTheShortcuts) {
  // A leap day, the end of a century, both ends of the supported range and the day before day
  // zero. Year 1 survives the trip because it is written with four digits; as a lone 1 it would be
  // read as a two-digit year.
  const TDateTime values[] = {EncodeDate(2024, 2, 29), EncodeDate(1999, 12, 31),
                              EncodeDate(1, 1, 1), EncodeDate(9999, 12, 31),
                              EncodeDate(1899, 12, 29)};
  for (const TFormatSettings& fs : {GermanSettings(), EnglishSettings()}) {
    PinnedFormatSettings pin(fs);
    for (TDateTime d : values) {
      EXPECT_EQ(StrToDate(DateToStr(d)), d) << WideToUtf8(DateToStr(d));
      TDateTime dt = d + EncodeTime(13, 5, 59, 0);
      // Same rule as for -1.25: on a day with a negative number the time is subtracted, otherwise
      // dt would be another moment than the one meant.
      if (d < 0) dt = d - EncodeTime(13, 5, 59, 0);
      EXPECT_EQ(StrToDateTime(DateTimeToStr(dt)), dt) << WideToUtf8(DateTimeToStr(dt));
      // In the first hour after midnight, which English settings write as 12, so reading back has
      // to turn 12 AM into 0 again.
      TDateTime t = EncodeTime(0, 59, 1, 0);
      EXPECT_EQ(StrToTime(TimeToStr(t)), t) << WideToUtf8(TimeToStr(t));
    }
  }
}

TEST(LocaleSettings, GermanLocaleGivesGermanSeparatorsNamesAndPictures) {
  TFormatSettings fs;
  GetLocaleFormatSettings(MAKELCID(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), SORT_DEFAULT), fs);
  EXPECT_EQ(fs.DecimalSeparator, L',');
  EXPECT_EQ(fs.ThousandSeparator, L'.');
  EXPECT_EQ(fs.DateSeparator, L'.');
  EXPECT_EQ(fs.TimeSeparator, L':');
  EXPECT_EQ(fs.LongTimeFormat, L"hh:mm:ss");
  EXPECT_EQ(fs.ShortTimeFormat, L"hh:mm");
  // The name arrays start at 0: index 2 is March, and the days begin with Sunday, so 1 is Monday
  // and 6 is Saturday.
  EXPECT_EQ(fs.LongMonthNames[2], L"März");
  EXPECT_EQ(fs.LongDayNames[0], L"Sonntag");
  EXPECT_EQ(fs.LongDayNames[1], L"Montag");
  EXPECT_EQ(fs.CurrencyString, L"€");
  // The pictures work with our formatter as they are. (Windows pads day and
  // month to two digits, Wine's locale data does not.)
  UnicodeString date = DateToStr(Sample(), fs);
  // Either form is accepted, and StrToDate below must read both, as it takes days and months with
  // one or two digits.
  EXPECT_TRUE(date == L"05.03.2024" || date == L"5.3.2024") << WideToUtf8(date);
  EXPECT_EQ(StrToDate(date, fs), EncodeDate(2024, 3, 5));
  EXPECT_EQ(TimeToStr(Sample(), fs), L"14:07:09");

  GetLocaleFormatSettings(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT),
                          fs);
  EXPECT_EQ(fs.ShortDateFormat, L"M/d/yyyy");
  // Windows itself writes the marker as tt, which in these pictures means the long time, so it has
  // to arrive here translated to AMPM.
  EXPECT_EQ(fs.LongTimeFormat, L"h:mm:ss AMPM");
  EXPECT_EQ(fs.TimePMString, L"PM");
  EXPECT_EQ(fs.ShortDayNames[6], L"Sat");
  EXPECT_EQ(TimeToStr(Sample(), fs), L"2:07:09 PM");
}

// Compares the global with a fresh reading of the user's locale. It holds only if tests that ran
// earlier in the same process put back what they changed in FormatSettings.
TEST(LocaleSettings, GlobalStartsFromTheUserLocale) {
  TFormatSettings user;
  GetLocaleFormatSettings(LOCALE_USER_DEFAULT, user);
  EXPECT_EQ(FormatSettings.DateSeparator, user.DateSeparator);
  EXPECT_EQ(FormatSettings.ShortDateFormat, user.ShortDateFormat);
  EXPECT_EQ(FormatSettings.LongTimeFormat, user.LongTimeFormat);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(FormatSettings.LongMonthNames[i], user.LongMonthNames[i]);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(FormatSettings.ShortDayNames[i].empty());
}
