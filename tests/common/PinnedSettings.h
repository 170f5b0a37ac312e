// Pinned German and English locale settings, so that tests of conversions,
// dates and texts do not depend on the machine's locale.
#pragma once

#include "vcl/SysUtils.h"

// Builds complete sets of locale values from literals and swaps one of them into the global
// FormatSettings for the length of a scope. Both functions start from a default-constructed
// TFormatSettings, so a field they do not assign keeps what that constructor gives it. A test can
// use the returned value directly or hand it to a PinnedFormatSettings, which changes what code
// reading the global sees. That global is shared state, so guards have to end in the reverse order
// of their creation.
inline TFormatSettings GermanSettings() {
  TFormatSettings fs;
  fs.DecimalSeparator = L',';
  fs.ThousandSeparator = L'.';
  fs.DateSeparator = L'.';
  fs.TimeSeparator = L':';
  fs.ListSeparator = L';';
  fs.ShortDateFormat = L"dd.MM.yyyy";
  fs.LongDateFormat = L"dddd, d. MMMM yyyy";
  fs.ShortTimeFormat = L"hh:mm";
  fs.LongTimeFormat = L"hh:mm:ss";
  fs.TimeAMString = L"vorm.";
  fs.TimePMString = L"nachm.";
  fs.CurrencyString = L"€";
  fs.CurrencyFormat = 3;  // 1 €
  fs.NegCurrFormat = 8;   // -1 €
  fs.CurrencyDecimals = 2;
  // The tables count from zero: month m sits at index m - 1, so March is entry 2.
  const wchar_t* shortMonths[12] = {L"Jan", L"Feb", L"Mär", L"Apr", L"Mai", L"Jun",
                                    L"Jul", L"Aug", L"Sep", L"Okt", L"Nov", L"Dez"};
  const wchar_t* longMonths[12] = {L"Januar", L"Februar", L"März",     L"April",
                                   L"Mai",    L"Juni",    L"Juli",     L"August",
                                   L"September", L"Oktober", L"November", L"Dezember"};
  // The week starts with Sunday at index 0, which puts Monday at 1 and Saturday at 6.
  const wchar_t* shortDays[7] = {L"So", L"Mo", L"Di", L"Mi", L"Do", L"Fr", L"Sa"};
  const wchar_t* longDays[7] = {L"Sonntag",    L"Montag",  L"Dienstag", L"Mittwoch",
                                L"Donnerstag", L"Freitag", L"Samstag"};
  for (int i = 0; i < 12; ++i) {
    fs.ShortMonthNames[i] = shortMonths[i];
    fs.LongMonthNames[i] = longMonths[i];
  }
  for (int i = 0; i < 7; ++i) {
    fs.ShortDayNames[i] = shortDays[i];
    fs.LongDayNames[i] = longDays[i];
  }
  return fs;
}

// Differs from the German set in more than words: the point and comma swap roles, the month comes
// before the day, and the time patterns carry an AMPM marker.
inline TFormatSettings EnglishSettings() {
  TFormatSettings fs;
  fs.DecimalSeparator = L'.';
  fs.ThousandSeparator = L',';
  fs.DateSeparator = L'/';
  fs.TimeSeparator = L':';
  fs.ShortDateFormat = L"M/d/yyyy";
  fs.LongDateFormat = L"dddd, MMMM d, yyyy";
  fs.ShortTimeFormat = L"h:mm AMPM";
  fs.LongTimeFormat = L"h:mm:ss AMPM";
  fs.TimeAMString = L"AM";
  fs.TimePMString = L"PM";
  fs.CurrencyString = L"$";
  fs.CurrencyFormat = 0;  // $1
  fs.NegCurrFormat = 0;   // ($1)
  fs.CurrencyDecimals = 2;
  const wchar_t* shortMonths[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                    L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
  const wchar_t* longMonths[12] = {L"January", L"February", L"March",     L"April",
                                   L"May",     L"June",     L"July",      L"August",
                                   L"September", L"October", L"November", L"December"};
  const wchar_t* shortDays[7] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
  const wchar_t* longDays[7] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                L"Thursday", L"Friday", L"Saturday"};
  for (int i = 0; i < 12; ++i) {
    fs.ShortMonthNames[i] = shortMonths[i];
    fs.LongMonthNames[i] = longMonths[i];
  }
  for (int i = 0; i < 7; ++i) {
    fs.ShortDayNames[i] = shortDays[i];
    fs.LongDayNames[i] = longDays[i];
  }
  return fs;
}

// Pins the global settings for one test and restores them afterwards.
class PinnedFormatSettings {
 public:
  // The initializer list runs before the body, so the old global is saved before it is
  // overwritten.
  explicit PinnedFormatSettings(const TFormatSettings& fs) : saved_(FormatSettings) {
    FormatSettings = fs;
  }
  // Puts back the whole saved value, so changes made to the global meanwhile are dropped too. It
  // also runs when an exception unwinds the test.
  ~PinnedFormatSettings() { FormatSettings = saved_; }
  // A copy would restore the same saved value a second time, at the end of its own life.
  PinnedFormatSettings(const PinnedFormatSettings&) = delete;
  PinnedFormatSettings& operator=(const PinnedFormatSettings&) = delete;

 private:
  TFormatSettings saved_;
};
