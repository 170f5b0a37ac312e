// The global locale settings and their construction from a Windows locale.
#include "vcl/SysUtils.h"

#include "vcl/WinApi.h"

namespace {

const wchar_t* const kEnglishShortMonths[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                                L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
const wchar_t* const kEnglishLongMonths[12] = {
    L"January", L"February", L"March",     L"April",   L"May",      L"June",
    L"July",    L"August",   L"September", L"October", L"November", L"December"};
const wchar_t* const kEnglishShortDays[7] = {L"Sun", L"Mon", L"Tue", L"Wed",
                                             L"Thu", L"Fri", L"Sat"};
const wchar_t* const kEnglishLongDays[7] = {L"Sunday",   L"Monday", L"Tuesday", L"Wednesday",
                                            L"Thursday", L"Friday", L"Saturday"};

// One locale value, or the fallback when the locale does not have it.
UnicodeString LocaleStr(LCID locale, LCTYPE type, const UnicodeString& fallback) {
  wchar_t buf[256];
  int n = GetLocaleInfoW(locale, type, buf, 256);
  if (n <= 0) return fallback;
  return UnicodeString(buf, static_cast<size_t>(n - 1));
}

wchar_t LocaleChar(LCID locale, LCTYPE type, wchar_t fallback) {
  UnicodeString s = LocaleStr(locale, type, UnicodeString());
  return s.empty() ? fallback : s[0];
}

int LocaleInt(LCID locale, LCTYPE type, int fallback) {
  UnicodeString s = LocaleStr(locale, type, UnicodeString());
  if (s.empty()) return fallback;
  int v = 0;
  for (wchar_t c : s) {
    if (c < L'0' || c > L'9') return fallback;
    v = v * 10 + (c - L'0');
    if (v > 1000000) return fallback;
  }
  return v;
}

// A Windows date picture uses the same letters as ours for days, months and
// years; it may also hold era markers (g, gg), which we have no use for with
// the Gregorian calendar. Quoted text is kept as it is.
UnicodeString TranslateDateFormat(const UnicodeString& fmt) {
  UnicodeString out;
  size_t i = 0;
  while (i < fmt.size()) {
    wchar_t c = fmt[i];
    if (c == L'\'' || c == L'"') {
      size_t j = fmt.find(c, i + 1);
      if (j == UnicodeString::npos) j = fmt.size() - 1;
      out.append(fmt, i, j - i + 1);
      i = j + 1;
    } else if (c == L'g' || c == L'G') {
      while (i < fmt.size() && (fmt[i] == L'g' || fmt[i] == L'G')) ++i;
      if (i < fmt.size() && fmt[i] == L' ') ++i;
    } else {
      out += c;
      ++i;
    }
  }
  while (!out.empty() && out.back() == L' ') out.pop_back();
  return out;
}

TFormatSettings UserFormatSettings() {
  TFormatSettings fs;
  GetLocaleFormatSettings(LOCALE_USER_DEFAULT, fs);
  return fs;
}

}  // namespace

void GetLocaleFormatSettings(LCID locale, TFormatSettings& fs) {
  for (int i = 0; i < 12; ++i) {
    fs.ShortMonthNames[i] =
        LocaleStr(locale, LOCALE_SABBREVMONTHNAME1 + i, kEnglishShortMonths[i]);
    fs.LongMonthNames[i] = LocaleStr(locale, LOCALE_SMONTHNAME1 + i, kEnglishLongMonths[i]);
  }
  // Windows counts days from Monday (SDAYNAME1), we count from Sunday.
  for (int i = 0; i < 7; ++i) {
    int day = (i + 6) % 7;
    fs.ShortDayNames[i] = LocaleStr(locale, LOCALE_SABBREVDAYNAME1 + day, kEnglishShortDays[i]);
    fs.LongDayNames[i] = LocaleStr(locale, LOCALE_SDAYNAME1 + day, kEnglishLongDays[i]);
  }

  fs.CurrencyString = LocaleStr(locale, LOCALE_SCURRENCY, L"");
  fs.CurrencyFormat = static_cast<Byte>(LocaleInt(locale, LOCALE_ICURRENCY, 0));
  fs.NegCurrFormat = static_cast<Byte>(LocaleInt(locale, LOCALE_INEGCURR, 0));
  fs.CurrencyDecimals = static_cast<Byte>(LocaleInt(locale, LOCALE_ICURRDIGITS, 0));
  fs.ThousandSeparator = LocaleChar(locale, LOCALE_STHOUSAND, L',');
  fs.DecimalSeparator = LocaleChar(locale, LOCALE_SDECIMAL, L'.');
  fs.ListSeparator = LocaleChar(locale, LOCALE_SLIST, L',');

  fs.ShortDateFormat = TranslateDateFormat(LocaleStr(locale, LOCALE_SSHORTDATE, L"M/d/yyyy"));
  fs.LongDateFormat =
      TranslateDateFormat(LocaleStr(locale, LOCALE_SLONGDATE, L"dddd, MMMM d, yyyy"));
  fs.DateSeparator = LocaleChar(locale, LOCALE_SDATE, L'/');
  fs.TimeSeparator = LocaleChar(locale, LOCALE_STIME, L':');

  fs.TimeAMString = LocaleStr(locale, LOCALE_S1159, L"am");
  fs.TimePMString = LocaleStr(locale, LOCALE_S2359, L"pm");

  // Time pictures are built from the locale's clock settings rather than
  // copied, so that they always use our letters (h = hour, mm after h =
  // minutes, AMPM = the locale's markers) and ':' for the time separator.
  UnicodeString hour = LocaleInt(locale, LOCALE_ITLZERO, 0) == 0 ? L"h" : L"hh";
  UnicodeString prefix, postfix;
  if (LocaleInt(locale, LOCALE_ITIME, 0) == 0) {
    if (LocaleInt(locale, LOCALE_ITIMEMARKPOSN, 0) == 0)
      postfix = L" AMPM";
    else
      prefix = L"AMPM ";
  }
  fs.ShortTimeFormat = prefix + hour + L":mm" + postfix;
  fs.LongTimeFormat = prefix + hour + L":mm:ss" + postfix;
  fs.TwoDigitYearCenturyWindow = 50;
}

TFormatSettings FormatSettings = UserFormatSettings();
