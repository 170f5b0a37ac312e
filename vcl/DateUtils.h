// Dates and times: encoding and decoding of TDateTime, the clock, calendar
// arithmetic, week numbers, and the conversions to and from text.
//
// TDateTime counts days since 1899-12-30; the fraction is the time of day.
// Before that day the value is negative and the fraction still counts
// forward from midnight: -1.25 is 1899-12-29 06:00.
//
// Every routine without an explicit TFormatSettings reads the global
// FormatSettings at the moment of the call.
#pragma once

#include "vcl/SysUtils.h"

constexpr Integer HoursPerDay = 24;
constexpr Integer MinsPerHour = 60;
constexpr Integer SecsPerMin = 60;
constexpr Integer MSecsPerSec = 1000;
constexpr Integer MinsPerDay = HoursPerDay * MinsPerHour;
constexpr Integer SecsPerDay = MinsPerDay * SecsPerMin;
constexpr Integer MSecsPerDay = SecsPerDay * MSecsPerSec;
// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr Integer DateDelta = 693594;
// 0001-01-01 00:00 and 9999-12-31 23:59:59.999.
constexpr TDateTime MinDateTime = -693593.0;
constexpr TDateTime MaxDateTime = 2958465.99999999;

// --- Calendar --------------------------------------------------------------
bool IsLeapYear(Word Year);
// Days of the month (28..31); 0 for a month outside 1..12.
Word DaysInAMonth(Word Year, Word Month);
Word DaysInMonth(TDateTime AValue);
Word DaysInAYear(Word Year);

// --- Encoding and decoding -------------------------------------------------
bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date);
bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time);
bool TryEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec,
                       Word MSec, TDateTime& Value);
// Raise EConvertError for a field out of range (month 13, 30 February,
// hour 24, 60 seconds, year 0 or above 9999).
TDateTime EncodeDate(Word Year, Word Month, Word Day);
TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec);
TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec,
                         Word MSec);

// A value outside MinDateTime..MaxDateTime (or not a number) decodes to all
// zero fields; the time is rounded to the nearest millisecond.
void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day);
// As DecodeDate, also giving the day of the week (1 = Sunday); the result
// tells whether the year is a leap year.
bool DecodeDateFully(TDateTime Date, Word& Year, Word& Month, Word& Day, Word& DOW);
void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec);
void DecodeDateTime(TDateTime AValue, Word& Year, Word& Month, Word& Day, Word& Hour,
                    Word& Min, Word& Sec, Word& MSec);

bool IsValidDate(Word Year, Word Month, Word Day);
bool IsValidTime(Word Hour, Word Min, Word Sec, Word MSec);

// SYSTEMTIME has the same fields; SystemTimeToDateTime raises EConvertError
// for fields out of range, as EncodeDate/EncodeTime do.
void DateTimeToSystemTime(TDateTime DateTime, SYSTEMTIME& SystemTime);
TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime);

// --- The clock ---------------------------------------------------------------
TDateTime Now();
TDateTime Date();  // today, midnight
TDateTime Time();  // now, time of day only
TDateTime GetTime();
Word CurrentYear();

// --- Parts of a value ----------------------------------------------------------
TDateTime DateOf(TDateTime AValue);
TDateTime TimeOf(TDateTime AValue);
Word YearOf(TDateTime AValue);
Word MonthOf(TDateTime AValue);
Word DayOf(TDateTime AValue);
Word HourOf(TDateTime AValue);
Word MinuteOf(TDateTime AValue);
Word SecondOf(TDateTime AValue);
Word MilliSecondOf(TDateTime AValue);
// 1 = Sunday ... 7 = Saturday.
Word DayOfWeek(TDateTime DateTime);
// ISO 8601: 1 = Monday ... 7 = Sunday.
Word DayOfTheWeek(TDateTime AValue);
// 1 = 1 January.
Word DayOfTheYear(TDateTime AValue);

// ISO 8601 week numbers: weeks start on Monday; week 1 holds the year's first
// Thursday. Late December may belong to week 1 of the next year and early
// January to week 52 or 53 of the previous one; AYear tells which year the
// week belongs to.
Word WeekOfTheYear(TDateTime AValue);
Word WeekOfTheYear(TDateTime AValue, Word& AYear);
Word WeeksInAYear(Word AYear);  // 52 or 53

// --- Arithmetic --------------------------------------------------------------
// Moves by whole months keeping the day of the month, clamped to the last day
// of the target month (31 January + 1 month = 28 or 29 February); the time of
// day is kept. Raises EConvertError when the result leaves years 1..9999.
TDateTime IncMonth(TDateTime DateTime, Integer NumberOfMonths = 1);
TDateTime IncYear(TDateTime AValue, Integer ANumberOfYears = 1);
TDateTime IncWeek(TDateTime AValue, Integer ANumberOfWeeks = 1);
TDateTime IncDay(TDateTime AValue, Integer ANumberOfDays = 1);
TDateTime IncHour(TDateTime AValue, Int64 ANumberOfHours = 1);
TDateTime IncMinute(TDateTime AValue, Int64 ANumberOfMinutes = 1);
TDateTime IncSecond(TDateTime AValue, Int64 ANumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime AValue, Int64 ANumberOfMilliSeconds = 1);

// --- Text ----------------------------------------------------------------------
// Picture letters (case-insensitive):
//   c        ShortDateFormat, then a blank and LongTimeFormat unless the time
//            is midnight
//   d dd     day without / with leading zero; ddd dddd short / long day name;
//            ddddd ShortDateFormat; dddddd LongDateFormat
//   m mm     month; mmm mmmm short / long month name; m or mm right after an
//            h or hh means minutes
//   yy yyyy  two- / four-digit year
//   h hh     hour (12-hour clock when an am/pm marker follows); n nn minutes;
//   s ss     seconds; z zzz milliseconds
//   t tt     ShortTimeFormat / LongTimeFormat
//   am/pm a/p  the marker in the picture's own letter case; ampm the
//            locale's TimeAMString / TimePMString
//   /  :     DateSeparator / TimeSeparator
//   '...' "..." literal text
// Any other character is copied. An empty picture means "c". A value that is
// no date (outside MinDateTime..MaxDateTime or not a number) raises
// EConvertError.
UnicodeString FormatDateTime(const UnicodeString& Format, TDateTime DateTime);
UnicodeString FormatDateTime(const UnicodeString& Format, TDateTime DateTime,
                             const TFormatSettings& Settings);
void DateTimeToString(UnicodeString& Result, const UnicodeString& Format, TDateTime DateTime);
void DateTimeToString(UnicodeString& Result, const UnicodeString& Format, TDateTime DateTime,
                      const TFormatSettings& Settings);

UnicodeString DateToStr(TDateTime Date);  // ShortDateFormat
UnicodeString DateToStr(TDateTime Date, const TFormatSettings& Settings);
UnicodeString TimeToStr(TDateTime Time);  // LongTimeFormat
UnicodeString TimeToStr(TDateTime Time, const TFormatSettings& Settings);
UnicodeString DateTimeToStr(TDateTime DateTime);  // "c"
UnicodeString DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings);

// Dates are read as two or three numbers split by DateSeparator, in the order
// of the day, month and year letters in ShortDateFormat; without a year the
// current year is taken. One- and two-digit years fall into the hundred
// years that start TwoDigitYearCenturyWindow years before the current year.
// Times are hour[:minutes[:seconds[<DecimalSeparator>fraction]]] with
// TimeSeparator, optionally led or followed by the AM/PM strings (the
// locale's or "AM"/"PM"). Blanks between the parts are allowed. The Str...
// forms raise EConvertError naming the text; the Try forms answer false and
// leave Value unchanged; the Def forms give Default.
bool TryStrToDate(const UnicodeString& S, TDateTime& Value);
bool TryStrToDate(const UnicodeString& S, TDateTime& Value, const TFormatSettings& Settings);
bool TryStrToTime(const UnicodeString& S, TDateTime& Value);
bool TryStrToTime(const UnicodeString& S, TDateTime& Value, const TFormatSettings& Settings);
bool TryStrToDateTime(const UnicodeString& S, TDateTime& Value);
bool TryStrToDateTime(const UnicodeString& S, TDateTime& Value,
                      const TFormatSettings& Settings);
TDateTime StrToDate(const UnicodeString& S);
TDateTime StrToDate(const UnicodeString& S, const TFormatSettings& Settings);
TDateTime StrToTime(const UnicodeString& S);
TDateTime StrToTime(const UnicodeString& S, const TFormatSettings& Settings);
TDateTime StrToDateTime(const UnicodeString& S);
TDateTime StrToDateTime(const UnicodeString& S, const TFormatSettings& Settings);
TDateTime StrToDateDef(const UnicodeString& S, TDateTime Default);
TDateTime StrToDateDef(const UnicodeString& S, TDateTime Default,
                       const TFormatSettings& Settings);
TDateTime StrToTimeDef(const UnicodeString& S, TDateTime Default);
TDateTime StrToTimeDef(const UnicodeString& S, TDateTime Default,
                       const TFormatSettings& Settings);
TDateTime StrToDateTimeDef(const UnicodeString& S, TDateTime Default);
TDateTime StrToDateTimeDef(const UnicodeString& S, TDateTime Default,
                           const TFormatSettings& Settings);
