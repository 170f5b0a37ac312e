// Strings, conversions, formatting, files and locale settings of the run-time
// library.
#pragma once

#include "vcl/System.h"

// Locale-dependent formats, read at every call by the conversion routines.
struct TFormatSettings {
  wchar_t DecimalSeparator = L'.';
  wchar_t ThousandSeparator = L',';
  wchar_t DateSeparator = L'/';
  wchar_t TimeSeparator = L':';
  wchar_t ListSeparator = L',';
  UnicodeString CurrencyString = L"$";
  Byte CurrencyFormat = 0;
  Byte NegCurrFormat = 0;
  Byte CurrencyDecimals = 2;
  UnicodeString ShortDateFormat = L"M/d/yyyy";
  UnicodeString LongDateFormat = L"dddd, MMMM d, yyyy";
  UnicodeString ShortTimeFormat = L"h:mm AMPM";
  UnicodeString LongTimeFormat = L"h:mm:ss AMPM";
  UnicodeString TimeAMString = L"AM";
  UnicodeString TimePMString = L"PM";
  UnicodeString ShortMonthNames[12];
  UnicodeString LongMonthNames[12];
  UnicodeString ShortDayNames[7];  // Sunday first
  UnicodeString LongDayNames[7];
  Word TwoDigitYearCenturyWindow = 50;
};

// The global settings, initialised from the user's locale at start-up.
// Writable: tests pin them, callers may swap a format temporarily.
extern TFormatSettings FormatSettings;
// Fills fs from the given Windows locale (LOCALE_USER_DEFAULT, 1031 = German, ...).
void GetLocaleFormatSettings(LCID locale, TFormatSettings& fs);
