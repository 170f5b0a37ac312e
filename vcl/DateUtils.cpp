/*
 * Converts between TDateTime values and calendar parts, calculates with them, and writes and reads
 * them as text. A value counts days, with the time of day as its fraction; before day 0 the
 * fraction still counts forward in size, so -1.25 is 06:00 on day -1. Reading a value goes through
 * ToStamp, which rounds to milliseconds and checks the range, and then DayToDate; building one
 * goes through the TryEncode functions and Combine. Decoding functions answer an unusable value
 * with zeros, the Try functions return false, and encoding, month and step arithmetic, formatting
 * and the StrTo functions without a default throw EConvertError. Overloads without settings use
 * the global FormatSettings.
 */
#include "vcl/DateUtils.h"

#include <cmath>

namespace {

// Row 0 is for common years, row 1 for leap years; the column is the month less one.
const Word kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Day 1 = 0001-01-01, day 3652059 = 9999-12-31.
constexpr Int64 kLastDay = 3652059;

const wchar_t kDateEncodeError[] = L"Ungültiges Argument zum Codieren des Datums";
const wchar_t kTimeEncodeError[] = L"Ungültiges Argument zum Codieren der Uhrzeit";
const wchar_t kInvalidDateTime[] = L"Ungültiger Wert für Datum und Uhrzeit";

// A TDateTime split into a day number (1 = 0001-01-01) and the milliseconds
// since midnight. Valid only for values inside the supported years.
struct Stamp {
  Int64 Day = 0;
  Integer MSec = 0;
  // Must be checked before Day and MSec are used; a default Stamp is invalid.
  bool Valid = false;
};

Stamp ToStamp(TDateTime dt) {
  Stamp s;
  // Turns away NaN, infinities and values far out of range before the conversion to Int64, which
  // could not hold them. The margin of a day is settled exactly by the check on Day below.
  if (!std::isfinite(dt) || dt < MinDateTime - 1.0 || dt > MaxDateTime + 1.0) return s;
  // Rounding the whole value first lets 23:59:59.9999 roll over to the next
  // day instead of showing a millisecond count of 1000.
  Int64 ms = static_cast<Int64>(std::nearbyint(dt * MSecsPerDay));
  // Division truncates towards zero, which suits the sign rule: -1.25 is -108000000 ms, giving day
  // -1 and a remainder whose size is 21600000 ms, or 06:00.
  s.Day = DateDelta + ms / MSecsPerDay;
  s.MSec = static_cast<Integer>((ms < 0 ? -ms : ms) % MSecsPerDay);
  s.Valid = s.Day >= 1 && s.Day <= kLastDay;
  return s;
}

// Milliseconds on a straight time line (no sign trick), for arithmetic.
bool ToLinear(TDateTime dt, Int64& lin) {
  Stamp s = ToStamp(dt);
  if (!s.Valid) return false;
  // On this line -1.25 becomes -86400000 + 21600000 = -64800000, so adding time always moves
  // forward.
  lin = (s.Day - DateDelta) * MSecsPerDay + s.MSec;
  return true;
}

// Reverses ToLinear. For -64800000 the quotient is 0 and the remainder negative, so a day is
// borrowed: day -1 and 21600000 ms, which gives -1 - 0.25 = -1.25.
TDateTime FromLinear(Int64 lin) {
  Int64 days = lin / MSecsPerDay;
  Int64 ms = lin % MSecsPerDay;
  if (ms < 0) {
    ms += MSecsPerDay;
    --days;
  }
  double frac = static_cast<double>(ms) / MSecsPerDay;
  return days >= 0 ? days + frac : days - frac;
}

// Joins a date (whole days) with a time of day (0 <= time < 1).
TDateTime Combine(TDateTime date, TDateTime time) {
  // Before day 0 the time is subtracted: date -2 with time 0.25 gives -2.25, which is 06:00 on day
  // -2.
  return date >= 0 ? date + time : date - time;
}

// Splits a day number into year, month and day by taking out 400-year, 100-year, 4-year and
// single-year blocks in turn. Needs a day from 1 to kLastDay, which the callers make sure of
// through Stamp.Valid.
void DayToDate(Int64 day, Word& year, Word& month, Word& dayOfMonth) {
  Int64 t = day - 1;
  Int64 y = 1 + (t / 146097) * 400;
  t %= 146097;
  Int64 i = t / 36524, d = t % 36524;
  // The fourth century of a cycle is a day longer, so its last day would count as a fifth one. Day
  // 146097 gives t = 146096 and i = 4, is put back to i = 3, d = 36524, and ends as 31 December
  // 400.
  if (i == 4) {
    i = 3;
    d += 36524;
  }
  y += i * 100;
  i = d / 1461;
  d %= 1461;
  y += i * 4;
  i = d / 365;
  d %= 365;
  // The same correction for the last day of a leap year, which closes a four-year block.
  if (i == 4) {
    i = 3;
    d += 365;
  }
  y += i;
  const Word* table = kMonthDays[IsLeapYear(static_cast<Word>(y)) ? 1 : 0];
  int m = 0;
  // d counts from 0 within the year; whole months are taken off until the rest fits into one.
  while (d >= table[m]) {
    d -= table[m];
    ++m;
  }
  year = static_cast<Word>(y);
  month = static_cast<Word>(m + 1);
  dayOfMonth = static_cast<Word>(d + 1);
}

UnicodeString Quoted(const UnicodeString& s) { return L"'" + s + L"'"; }

// digits is a minimum width: 7 with 2 gives 07, while 123 with 2 stays 123. The digits are
// produced from the right, hence the buffer that is read backwards.
void AppendNumber(UnicodeString& out, unsigned value, int digits) {
  wchar_t buf[16];
  int n = 0;
  do {
    buf[n++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < digits; ++i) out += L'0';
  while (n > 0) out += buf[--n];
}

// Limited to ASCII, so format letters are recognised the same way under any locale.
wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c; }

// Case-insensitive (ASCII) match of pattern at s[pos].
bool MatchAt(const UnicodeString& s, size_t pos, const wchar_t* pattern) {
  for (size_t i = 0; pattern[i]; ++i) {
    // The end of the text counts as a mismatch, so callers need no length check.
    if (pos + i >= s.size() || Upper(s[pos + i]) != Upper(pattern[i])) return false;
  }
  return true;
}

// --- FormatDateTime ------------------------------------------------------------

class DateFormatter {
 public:
  // Splits the value once, up front, and throws if it is out of range. The settings are held by
  // reference and must outlive the formatter.
  DateFormatter(TDateTime dt, const TFormatSettings& fs) : fs_(fs) {
    stamp_ = ToStamp(dt);
    if (!stamp_.Valid) throw EConvertError(kInvalidDateTime);
    DayToDate(stamp_.Day, year_, month_, day_);
    // Day 1 was a Monday, and 1 % 7 = 1 agrees with that.
    dow_ = static_cast<int>(stamp_.Day % 7);  // 0 = Sunday
    hour_ = stamp_.MSec / 3600000;
    min_ = stamp_.MSec / 60000 % 60;
    sec_ = stamp_.MSec / 1000 % 60;
    msec_ = stamp_.MSec % 1000;
  }

  // An empty format means the general picture C. The result is moved out, so a formatter is good
  // for one run.
  UnicodeString Run(const UnicodeString& format) {
    Append(format.empty() ? UnicodeString(L"C") : format);
    return std::move(out_);
  }

 private:
  // Pictures nest one level (ddddd, c, t expand the settings' pictures, whose
  // own c/t are not expanded again), so a picture that names itself ends.
  void Append(const UnicodeString& f) {
    // The caller's format is the first level and a picture from the settings the second; a third
    // is refused without output.
    if (level_ >= 2) return;
    ++level_;
    wchar_t lastToken = L' ';
    bool use12Hour = false;
    size_t i = 0;
    const size_t n = f.size();
    while (i < n) {
      const wchar_t starter = f[i++];
      wchar_t token = Upper(starter);
      if (token >= L'A' && token <= L'Z') {
        // An m whose last preceding letter token is h means minutes, so h:mm works: the colon does
        // not touch lastToken. Since N is then stored, a later m is a month again.
        if (token == L'M' && lastToken == L'H') token = L'N';
        lastToken = token;
      }
      // Swallows the repeats of the starting letter and returns the run's length. Only the same
      // case counts, so dD is two runs of one.
      auto count = [&]() {
        int c = 1;
        while (i < n && f[i] == starter) {
          ++i;
          ++c;
        }
        return c;
      };
      switch (token) {
        case L'Y': {
          int c = count();
          // One or two letters give the year within the century, always two digits: 2005 prints as
          // 05.
          if (c <= 2)
            AppendNumber(out_, year_ % 100, 2);
          else
            AppendNumber(out_, year_, 4);
          break;
        }
        case L'M': {
          int c = count();
          if (c <= 2)
            AppendNumber(out_, month_, c);
          else if (c == 3)
            out_ += fs_.ShortMonthNames[month_ - 1];
          else
            out_ += fs_.LongMonthNames[month_ - 1];
          break;
        }
        case L'D': {
          int c = count();
          // For day 7: d gives 7 and dd gives 07; three and four letters give names, five and more
          // expand the settings' date pictures.
          if (c <= 2)
            AppendNumber(out_, day_, c);
          else if (c == 3)
            out_ += fs_.ShortDayNames[dow_];
          else if (c == 4)
            out_ += fs_.LongDayNames[dow_];
          else if (c == 5)
            Append(fs_.ShortDateFormat);
          else
            Append(fs_.LongDateFormat);
          break;
        }
        case L'H': {
          int c = count();
          // The hour runs on a 12-hour clock when the next am/pm marker
          // comes before the next hour.
          bool quoted = false;
          // Looks ahead from the hour, because the hour is printed before its marker is reached.
          // Markers inside quotes do not count.
          for (size_t p = i; p < n; ++p) {
            wchar_t ch = f[p];
            if (ch == L'\'' || ch == L'"') {
              quoted = !quoted;
            } else if (!quoted && (ch == L'h' || ch == L'H')) {
              break;
            } else if (!quoted && (ch == L'a' || ch == L'A')) {
              if (MatchAt(f, p, L"AM/PM") || MatchAt(f, p, L"A/P") || MatchAt(f, p, L"AMPM"))
                use12Hour = true;
              break;
            }
          }
          // Midnight becomes 12, 13 becomes 1 and noon stays 12. use12Hour is not reset within a
          // picture, so hours after a marker follow the 12-hour clock too.
          int h = hour_;
          if (use12Hour) {
            if (h == 0)
              h = 12;
            else if (h > 12)
              h -= 12;
          }
          AppendNumber(out_, h, c > 2 ? 2 : c);
          break;
        }
        case L'N': {
          int c = count();
          AppendNumber(out_, min_, c > 2 ? 2 : c);
          break;
        }
        case L'S': {
          int c = count();
          AppendNumber(out_, sec_, c > 2 ? 2 : c);
          break;
        }
        case L'Z': {
          int c = count();
          // 5 ms prints as 5 with z and as 005 with zzz; the letters set a minimum width and cut
          // nothing off.
          AppendNumber(out_, msec_, c > 3 ? 3 : c);
          break;
        }
        case L'T': {
          int c = count();
          Append(c == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat);
          break;
        }
        case L'A': {
          // i already stands behind the letter, so p points back at it. The patterns are tested
          // before anything is printed.
          size_t p = i - 1;
          if (MatchAt(f, p, L"AM/PM")) {
            // The marker keeps the picture's letter case: am/pm, AM/PM.
            out_.append(f, hour_ >= 12 ? p + 3 : p, 2);
            i = p + 5;
            use12Hour = true;
          } else if (MatchAt(f, p, L"A/P")) {
            // Copies one letter from the picture itself, so its case is kept here as well.
            out_ += f[hour_ >= 12 ? p + 2 : p];
            i = p + 3;
            use12Hour = true;
          } else if (MatchAt(f, p, L"AMPM")) {
            // AMPM prints the strings from the settings, not text from the picture.
            out_ += hour_ < 12 ? fs_.TimeAMString : fs_.TimePMString;
            i = p + 4;
            use12Hour = true;
          } else {
            // An a that starts no marker is ordinary text.
            out_ += starter;
          }
          break;
        }
        case L'C': {
          count();
          Append(fs_.ShortDateFormat);
          // The time is left out at exactly midnight; milliseconds alone do not bring it in.
          if (hour_ != 0 || min_ != 0 || sec_ != 0) {
            out_ += L' ';
            Append(fs_.LongTimeFormat);
          }
          break;
        }
        case L'/':
          // The slash stands for the separator from the settings; a separator of 0 prints nothing.
          if (fs_.DateSeparator != 0) out_ += fs_.DateSeparator;
          break;
        case L':':
          if (fs_.TimeSeparator != 0) out_ += fs_.TimeSeparator;
          break;
        case L'\'':
        case L'"': {
          // Quoted text is copied as it is up to the same kind of quote; without a closing one the
          // rest of the picture is taken.
          size_t end = f.find(starter, i);
          if (end == UnicodeString::npos) end = n;
          out_.append(f, i, end - i);
          i = end < n ? end + 1 : n;
          break;
        }
        default:
          out_ += starter;
          break;
      }
    }
    --level_;
  }

  const TFormatSettings& fs_;
  Stamp stamp_;
  Word year_ = 0, month_ = 0, day_ = 0;
  int dow_ = 0, hour_ = 0, min_ = 0, sec_ = 0, msec_ = 0;
  // The number of Append calls currently open.
  int level_ = 0;
  UnicodeString out_;
};

// --- Reading dates and times ----------------------------------------------------

void ScanBlanks(const UnicodeString& s, size_t& pos) {
  while (pos < s.size() && s[pos] == L' ') ++pos;
}

// Up to four significant digits (leading zeros do not count).
bool ScanNumber(const UnicodeString& s, size_t& pos, Word& number, int& digits) {
  // Reading stops once the value has reached 1000, so 20240115 yields 2024 and leaves 0115 unread.
  // digits also counts leading zeros; ScanDate uses it to tell a short year from a full one.
  ScanBlanks(s, pos);
  size_t i = pos;
  unsigned v = 0;
  while (i < s.size() && s[i] >= L'0' && s[i] <= L'9' && v < 1000) {
    v = v * 10 + (s[i] - L'0');
    ++i;
  }
  // Without a digit only the blanks are passed over.
  if (i == pos) return false;
  digits = static_cast<int>(i - pos);
  number = static_cast<Word>(v);
  pos = i;
  return true;
}

// Blanks before the character are skipped even when it is not found, so pos may move on a false
// result.
bool ScanChar(const UnicodeString& s, size_t& pos, wchar_t ch) {
  ScanBlanks(s, pos);
  if (pos < s.size() && s[pos] == ch) {
    ++pos;
    return true;
  }
  return false;
}

bool ScanString(const UnicodeString& s, size_t& pos, const UnicodeString& symbol) {
  // An empty symbol would match everywhere; it is refused so that settings without am/pm strings
  // do not turn each time into a 12-hour one.
  if (symbol.empty()) return false;
  ScanBlanks(s, pos);
  if (pos + symbol.size() > s.size()) return false;
  if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, s.c_str() + pos,
                     static_cast<int>(symbol.size()), symbol.c_str(),
                     static_cast<int>(symbol.size())) != CSTR_EQUAL)
    return false;
  pos += symbol.size();
  return true;
}

enum class DateOrder { MDY, DMY, YMD };

// The first y, m or d in the picture decides: dd.mm.yyyy means day first. With none of them the
// month comes first.
DateOrder GetDateOrder(const UnicodeString& fmt) {
  for (wchar_t c : fmt) {
    switch (Upper(c)) {
      case L'Y':
        return DateOrder::YMD;
      case L'M':
        return DateOrder::MDY;
      case L'D':
        return DateOrder::DMY;
      default:
        break;
    }
  }
  return DateOrder::MDY;
}

// Reads two or three numbers in the order of the short date picture. pos is left behind the date
// for a time to follow, and TryEncodeDate makes the final range check.
bool ScanDate(const UnicodeString& s, size_t& pos, TDateTime& date, const TFormatSettings& fs) {
  DateOrder order = GetDateOrder(fs.ShortDateFormat);
  Word n1 = 0, n2 = 0, n3 = 0, y = 0, m = 0, d = 0;
  int l1 = 0, l2 = 0, l3 = 0;
  if (!(ScanNumber(s, pos, n1, l1) && ScanChar(s, pos, fs.DateSeparator) &&
        ScanNumber(s, pos, n2, l2)))
    return false;
  if (ScanChar(s, pos, fs.DateSeparator)) {
    if (!ScanNumber(s, pos, n3, l3)) return false;
    int yearLen = l3;
    switch (order) {
      case DateOrder::MDY:
        y = n3, m = n1, d = n2;
        break;
      case DateOrder::DMY:
        y = n3, m = n2, d = n1;
        break;
      case DateOrder::YMD:
        y = n1, m = n2, d = n3, yearLen = l1;
        break;
    }
    // A year typed with one or two digits is placed in the window that starts at base. In 2030
    // with a window of 50, base is 1980: 85 becomes 1985, while 79 gives 1979, lies before base
    // and becomes 2079. A year typed as 0085 stays 85.
    if (yearLen <= 2) {
      int base = CurrentYear() - fs.TwoDigitYearCenturyWindow;
      int full = y + base / 100 * 100;
      if (fs.TwoDigitYearCenturyWindow > 0 && full < base) full += 100;
      y = static_cast<Word>(full);
    }
  } else {
    // Two numbers mean day and month of the current year. Orders starting with month or year both
    // read the month first.
    y = CurrentYear();
    if (order == DateOrder::DMY)
      m = n2, d = n1;
    else
      m = n1, d = n2;
  }
  // A closing separator is allowed, as in 5.3. for a day and month.
  ScanChar(s, pos, fs.DateSeparator);
  ScanBlanks(s, pos);
  return TryEncodeDate(y, m, d, date);
}

// Sets baseHour to 0 or 12 and leaves it alone when there is no marker. The settings' own strings
// are tried before the plain AM and PM.
bool ScanAmPm(const UnicodeString& s, size_t& pos, const TFormatSettings& fs, int& baseHour) {
  if (ScanString(s, pos, fs.TimeAMString) || ScanString(s, pos, L"AM")) {
    baseHour = 0;
    return true;
  }
  if (ScanString(s, pos, fs.TimePMString) || ScanString(s, pos, L"PM")) {
    baseHour = 12;
    return true;
  }
  return false;
}

// Reads an hour, optionally followed by minutes, seconds and a fraction. The am/pm marker may
// stand before or after the digits.
bool ScanTime(const UnicodeString& s, size_t& pos, TDateTime& time, const TFormatSettings& fs) {
  int baseHour = -1;
  if (ScanAmPm(s, pos, fs, baseHour)) ScanBlanks(s, pos);
  Word hour = 0, min = 0, sec = 0, msec = 0;
  int digits = 0;
  if (!ScanNumber(s, pos, hour, digits)) return false;
  if (ScanChar(s, pos, fs.TimeSeparator)) {
    if (!ScanNumber(s, pos, min, digits)) return false;
    if (ScanChar(s, pos, fs.TimeSeparator)) {
      if (!ScanNumber(s, pos, sec, digits)) return false;
      if (ScanChar(s, pos, fs.DecimalSeparator)) {
        // A fraction of a second: ".5" is half a second, not 5 ms.
        size_t start = pos;
        Word frac = 0;
        // Refuses blanks between the decimal separator and the digits, and more than three digits.
        if (!ScanNumber(s, pos, frac, digits) || pos - start != static_cast<size_t>(digits) ||
            digits > 3)
          return false;
        // Fills up to thousandths: 5 becomes 500 and 25 becomes 250.
        for (int k = digits; k < 3; ++k) frac = static_cast<Word>(frac * 10);
        msec = frac;
      }
    }
  }
  if (baseHour < 0) ScanAmPm(s, pos, fs, baseHour);
  if (baseHour >= 0) {
    // With a marker only 1 to 12 are valid. 12 counts as 0 before the base is added, so 12 AM is
    // 0, 12 PM is 12 and 1 PM is 13.
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour = static_cast<Word>(hour + baseHour);
  }
  ScanBlanks(s, pos);
  return TryEncodeTime(hour, min, sec, msec, time);
}

}  // namespace

// --- Calendar --------------------------------------------------------------------

bool IsLeapYear(Word Year) {
  // 2000 is a leap year, 1900 is not.
  return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

Word DaysInAMonth(Word Year, Word Month) {
  // The 0 makes IsValidDate refuse each day of such a month.
  if (Month < 1 || Month > 12) return 0;
  return kMonthDays[IsLeapYear(Year) ? 1 : 0][Month - 1];
}

Word DaysInMonth(TDateTime AValue) {
  Word y, m, d;
  // A value out of range decodes to month 0, so the result is then 0.
  DecodeDate(AValue, y, m, d);
  return DaysInAMonth(y, m);
}

Word DaysInAYear(Word Year) { return IsLeapYear(Year) ? 366 : 365; }

// --- Encoding and decoding ----------------------------------------------------

bool TryEncodeDate(Word Year, Word Month, Word Day, TDateTime& Date) {
  // On failure Date keeps its old value.
  if (!IsValidDate(Year, Month, Day)) return false;
  const Word* table = kMonthDays[IsLeapYear(Year) ? 1 : 0];
  Int64 dayOfYear = Day;
  for (int i = 0; i < Month - 1; ++i) dayOfYear += table[i];
  Int64 y = Year - 1;
  // Counts the days of all earlier years, with a leap day for every fourth, except centuries not
  // divisible by 400. For 1 January of year 5, y is 4: 1460 + 1 - 0 + 0 + 1 = day 1462, which
  // DateDelta shifts to the TDateTime scale.
  Date = static_cast<TDateTime>(y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear - DateDelta);
  return true;
}

bool TryEncodeTime(Word Hour, Word Min, Word Sec, Word MSec, TDateTime& Time) {
  if (!IsValidTime(Hour, Min, Sec, MSec)) return false;
  // The result is at least 0 and below 1, as Combine needs it: 06:00 gives 0.25.
  Time = (Hour * 3600000.0 + Min * 60000.0 + Sec * 1000.0 + MSec) / MSecsPerDay;
  return true;
}

bool TryEncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec,
                       Word MSec, TDateTime& Value) {
  TDateTime d, t;
  // Both halves are checked before Value is written.
  if (!TryEncodeDate(Year, Month, Day, d) || !TryEncodeTime(Hour, Min, Sec, MSec, t))
    return false;
  Value = Combine(d, t);
  return true;
}

TDateTime EncodeDate(Word Year, Word Month, Word Day) {
  TDateTime r;
  if (!TryEncodeDate(Year, Month, Day, r)) throw EConvertError(kDateEncodeError);
  return r;
}

TDateTime EncodeTime(Word Hour, Word Min, Word Sec, Word MSec) {
  TDateTime r;
  if (!TryEncodeTime(Hour, Min, Sec, MSec, r)) throw EConvertError(kTimeEncodeError);
  return r;
}

TDateTime EncodeDateTime(Word Year, Word Month, Word Day, Word Hour, Word Min, Word Sec,
                         Word MSec) {
  return Combine(EncodeDate(Year, Month, Day), EncodeTime(Hour, Min, Sec, MSec));
}

void DecodeDate(TDateTime Date, Word& Year, Word& Month, Word& Day) {
  Stamp s = ToStamp(Date);
  if (!s.Valid) {
    Year = Month = Day = 0;
    return;
  }
  DayToDate(s.Day, Year, Month, Day);
}

// The result says whether the year is a leap year, not whether decoding worked; an unusable value
// also gives false, but with all parts 0. DOW runs from 1 for Sunday to 7 for Saturday.
bool DecodeDateFully(TDateTime Date, Word& Year, Word& Month, Word& Day, Word& DOW) {
  Stamp s = ToStamp(Date);
  if (!s.Valid) {
    Year = Month = Day = DOW = 0;
    return false;
  }
  DayToDate(s.Day, Year, Month, Day);
  DOW = static_cast<Word>(s.Day % 7 + 1);
  return IsLeapYear(Year);
}

void DecodeTime(TDateTime Time, Word& Hour, Word& Min, Word& Sec, Word& MSec) {
  Stamp s = ToStamp(Time);
  if (!s.Valid) {
    Hour = Min = Sec = MSec = 0;
    return;
  }
  Hour = static_cast<Word>(s.MSec / 3600000);
  Min = static_cast<Word>(s.MSec / 60000 % 60);
  Sec = static_cast<Word>(s.MSec / 1000 % 60);
  MSec = static_cast<Word>(s.MSec % 1000);
}

void DecodeDateTime(TDateTime AValue, Word& Year, Word& Month, Word& Day, Word& Hour,
                    Word& Min, Word& Sec, Word& MSec) {
  // Both calls round the same whole value, so a time that rounds up to midnight comes with the
  // next day's date.
  DecodeDate(AValue, Year, Month, Day);
  DecodeTime(AValue, Hour, Min, Sec, MSec);
}

bool IsValidDate(Word Year, Word Month, Word Day) {
  return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 &&
         Day <= DaysInAMonth(Year, Month);
}

// Each limit is exclusive, so neither hour 24 nor a leap second passes.
bool IsValidTime(Word Hour, Word Min, Word Sec, Word MSec) {
  return Hour < HoursPerDay && Min < MinsPerHour && Sec < SecsPerMin && MSec < MSecsPerSec;
}

void DateTimeToSystemTime(TDateTime DateTime, SYSTEMTIME& SystemTime) {
  Word dow = 0;
  DecodeDateFully(DateTime, SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay, dow);
  // SYSTEMTIME counts weekdays from 0 for Sunday. For an unusable value all fields become 0.
  SystemTime.wDayOfWeek = dow > 0 ? static_cast<WORD>(dow - 1) : 0;
  DecodeTime(DateTime, SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond,
             SystemTime.wMilliseconds);
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& SystemTime) {
  // Throws when a field is out of range. wDayOfWeek is ignored, as the date settles it.
  return Combine(EncodeDate(SystemTime.wYear, SystemTime.wMonth, SystemTime.wDay),
                 EncodeTime(SystemTime.wHour, SystemTime.wMinute, SystemTime.wSecond,
                            SystemTime.wMilliseconds));
}

// --- The clock ---------------------------------------------------------------------

TDateTime Now() {
  SYSTEMTIME st;
  // Date and time come from one reading of the clock; two readings could fall on either side of
  // midnight.
  GetLocalTime(&st);
  return SystemTimeToDateTime(st);
}

TDateTime Date() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeDate(st.wYear, st.wMonth, st.wDay);
}

TDateTime Time() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

TDateTime GetTime() { return Time(); }

Word CurrentYear() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return st.wYear;
}

// --- Parts of a value ---------------------------------------------------------------

TDateTime DateOf(TDateTime AValue) { return std::trunc(AValue); }
// The sign is kept, so -1.25 gives -0.25; DecodeTime reads that as 06:00, because ToStamp takes
// the size of the remainder.
TDateTime TimeOf(TDateTime AValue) { return AValue - std::trunc(AValue); }

// Like the other part functions below, it gives 0 for a value out of range.
Word YearOf(TDateTime AValue) {
  Word y, m, d;
  DecodeDate(AValue, y, m, d);
  return y;
}
Word MonthOf(TDateTime AValue) {
  Word y, m, d;
  DecodeDate(AValue, y, m, d);
  return m;
}
Word DayOf(TDateTime AValue) {
  Word y, m, d;
  DecodeDate(AValue, y, m, d);
  return d;
}
Word HourOf(TDateTime AValue) {
  Word h, n, s, z;
  DecodeTime(AValue, h, n, s, z);
  return h;
}
Word MinuteOf(TDateTime AValue) {
  Word h, n, s, z;
  DecodeTime(AValue, h, n, s, z);
  return n;
}
Word SecondOf(TDateTime AValue) {
  Word h, n, s, z;
  DecodeTime(AValue, h, n, s, z);
  return s;
}
Word MilliSecondOf(TDateTime AValue) {
  Word h, n, s, z;
  DecodeTime(AValue, h, n, s, z);
  return z;
}

// From 1 for Sunday to 7 for Saturday; 0 marks an unusable value.
Word DayOfWeek(TDateTime DateTime) {
  Stamp s = ToStamp(DateTime);
  return s.Valid ? static_cast<Word>(s.Day % 7 + 1) : 0;
}

// Renumbers to the ISO week, Monday 1 to Sunday 7; 0 is passed on.
Word DayOfTheWeek(TDateTime AValue) {
  Word d = DayOfWeek(AValue);
  if (d == 0) return 0;
  return d == 1 ? 7 : static_cast<Word>(d - 1);
}

Word DayOfTheYear(TDateTime AValue) {
  Stamp s = ToStamp(AValue);
  if (!s.Valid) return 0;
  Word y, m, d;
  DayToDate(s.Day, y, m, d);
  TDateTime first;
  // Cannot fail, since y comes from a valid day.
  TryEncodeDate(y, 1, 1, first);
  // Both sides are day numbers, so 1 January gives 0 + 1 = 1.
  return static_cast<Word>(s.Day - (DateDelta + static_cast<Int64>(first)) + 1);
}

Word WeekOfTheYear(TDateTime AValue, Word& AYear) {
  Stamp s = ToStamp(AValue);
  if (!s.Valid) {
    AYear = 0;
    return 0;
  }
  // The week belongs to the year of its Thursday.
  Int64 isoDow = (s.Day + 6) % 7 + 1;  // day 1 (0001-01-01) was a Monday
  // Example: 1 January 2021 was a Friday, isoDow 5, so its Thursday is 31 December 2020. That is
  // day 365 counted from 0, and 365 / 7 + 1 = week 53 of 2020.
  Int64 thursday = s.Day - isoDow + 4;
  if (thursday < 1 || thursday > kLastDay) {
    // Weeks that straddle the ends of the supported range.
    Word y, m, d;
    DayToDate(s.Day, y, m, d);
    AYear = y;
    return thursday < 1 ? 1 : 52;
  }
  Word y, m, d;
  DayToDate(thursday, y, m, d);
  TDateTime first;
  TryEncodeDate(y, 1, 1, first);
  Int64 dayOfYear = thursday - (DateDelta + static_cast<Int64>(first));  // 0-based
  // May differ from the calendar year of AValue in the first and last days of a year.
  AYear = y;
  return static_cast<Word>(dayOfYear / 7 + 1);
}

Word WeekOfTheYear(TDateTime AValue) {
  Word y;
  return WeekOfTheYear(AValue, y);
}

Word WeeksInAYear(Word AYear) {
  TDateTime first;
  // A year outside 1 to 9999 has no weeks.
  if (!TryEncodeDate(AYear, 1, 1, first)) return 0;
  Word dow = DayOfTheWeek(first);
  // A year has 53 weeks when it starts on a Thursday, or on a Wednesday in a
  // leap year.
  return (dow == 4 || (dow == 3 && IsLeapYear(AYear))) ? 53 : 52;
}

// --- Arithmetic ---------------------------------------------------------------------

TDateTime IncMonth(TDateTime DateTime, Integer NumberOfMonths) {
  Stamp s = ToStamp(DateTime);
  if (!s.Valid) throw EConvertError(kInvalidDateTime);
  Word y, m, d;
  DayToDate(s.Day, y, m, d);
  // Counts months from year 0, so that division yields the year again: January 2024 plus one month
  // is 2024 * 12 + 0 + 1 = 24289, which gives year 2024 and remainder 1, February.
  Int64 months = static_cast<Int64>(y) * 12 + (m - 1) + NumberOfMonths;
  // Keeps the result within the years 1 to 9999, before the narrowing to Word.
  if (months < 12 || months >= 10000LL * 12) throw EConvertError(kDateEncodeError);
  Word ny = static_cast<Word>(months / 12);
  Word nm = static_cast<Word>(months % 12 + 1);
  Word last = DaysInAMonth(ny, nm);
  // 31 January 2024 plus one month becomes 29 February. The step is therefore not reversible: a
  // month back from there is 29 January.
  if (d > last) d = last;
  return Combine(EncodeDate(ny, nm, d), static_cast<double>(s.MSec) / MSecsPerDay);
}

TDateTime IncYear(TDateTime AValue, Integer ANumberOfYears) {
  // Follows the same day limit, so 29 February plus one year is 28 February.
  return IncMonth(AValue, ANumberOfYears * 12);
}

namespace {
// Adds on the straight millisecond line, where the sign rule does not get in the way. Twelve hours
// added to -1.25 go from -64800000 to -21600000 and come back as -1.75, 18:00 on the same day. The
// value is rounded to whole milliseconds on the way.
TDateTime IncLinear(TDateTime value, Int64 steps, Int64 msPerStep) {
  Int64 lin;
  if (!ToLinear(value, lin)) throw EConvertError(kInvalidDateTime);
  return FromLinear(lin + steps * msPerStep);
}
}  // namespace

TDateTime IncWeek(TDateTime AValue, Integer ANumberOfWeeks) {
  // The long long constant keeps the step in 64 bits.
  return IncLinear(AValue, ANumberOfWeeks, 7LL * MSecsPerDay);
}
TDateTime IncDay(TDateTime AValue, Integer ANumberOfDays) {
  return IncLinear(AValue, ANumberOfDays, MSecsPerDay);
}
TDateTime IncHour(TDateTime AValue, Int64 ANumberOfHours) {
  return IncLinear(AValue, ANumberOfHours, 3600000);
}
TDateTime IncMinute(TDateTime AValue, Int64 ANumberOfMinutes) {
  return IncLinear(AValue, ANumberOfMinutes, 60000);
}
TDateTime IncSecond(TDateTime AValue, Int64 ANumberOfSeconds) {
  return IncLinear(AValue, ANumberOfSeconds, 1000);
}
TDateTime IncMilliSecond(TDateTime AValue, Int64 ANumberOfMilliSeconds) {
  return IncLinear(AValue, ANumberOfMilliSeconds, 1);
}

// --- Text -------------------------------------------------------------------------

UnicodeString FormatDateTime(const UnicodeString& Format, TDateTime DateTime,
                             const TFormatSettings& Settings) {
  return DateFormatter(DateTime, Settings).Run(Format);
}

UnicodeString FormatDateTime(const UnicodeString& Format, TDateTime DateTime) {
  return FormatDateTime(Format, DateTime, FormatSettings);
}

void DateTimeToString(UnicodeString& Result, const UnicodeString& Format, TDateTime DateTime,
                      const TFormatSettings& Settings) {
  Result = FormatDateTime(Format, DateTime, Settings);
}

void DateTimeToString(UnicodeString& Result, const UnicodeString& Format,
                      TDateTime DateTime) {
  Result = FormatDateTime(Format, DateTime, FormatSettings);
}

UnicodeString DateToStr(TDateTime Date, const TFormatSettings& Settings) {
  return FormatDateTime(Settings.ShortDateFormat, Date, Settings);
}
UnicodeString DateToStr(TDateTime Date) { return DateToStr(Date, FormatSettings); }

UnicodeString TimeToStr(TDateTime Time, const TFormatSettings& Settings) {
  return FormatDateTime(Settings.LongTimeFormat, Time, Settings);
}
UnicodeString TimeToStr(TDateTime Time) { return TimeToStr(Time, FormatSettings); }

UnicodeString DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings) {
  // The picture c leaves out the time at midnight, so the text may be a date only.
  return FormatDateTime(L"c", DateTime, Settings);
}
UnicodeString DateTimeToStr(TDateTime DateTime) {
  return DateTimeToStr(DateTime, FormatSettings);
}

bool TryStrToDate(const UnicodeString& S, TDateTime& Value, const TFormatSettings& Settings) {
  size_t pos = 0;
  TDateTime d;
  // The whole text has to be used up; anything left over makes it invalid. Value is written only
  // on success.
  if (!ScanDate(S, pos, d, Settings) || pos < S.size()) return false;
  Value = d;
  return true;
}
bool TryStrToDate(const UnicodeString& S, TDateTime& Value) {
  return TryStrToDate(S, Value, FormatSettings);
}

bool TryStrToTime(const UnicodeString& S, TDateTime& Value, const TFormatSettings& Settings) {
  size_t pos = 0;
  TDateTime t;
  if (!ScanTime(S, pos, t, Settings) || pos < S.size()) return false;
  Value = t;
  return true;
}
bool TryStrToTime(const UnicodeString& S, TDateTime& Value) {
  return TryStrToTime(S, Value, FormatSettings);
}

bool TryStrToDateTime(const UnicodeString& S, TDateTime& Value,
                      const TFormatSettings& Settings) {
  size_t pos = 0;
  TDateTime d, t = 0;
  // Tried as a date first. A date alone is enough and leaves the time at midnight.
  if (ScanDate(S, pos, d, Settings)) {
    if (pos >= S.size()) {
      Value = d;
      return true;
    }
    // Whatever follows the date must be a complete time.
    if (ScanTime(S, pos, t, Settings) && pos >= S.size()) {
      Value = Combine(d, t);
      return true;
    }
  }
  // Starts again at the beginning, so a text such as 8:30 that is no date can still be a time on
  // its own.
  return TryStrToTime(S, Value, Settings);
}
bool TryStrToDateTime(const UnicodeString& S, TDateTime& Value) {
  return TryStrToDateTime(S, Value, FormatSettings);
}

TDateTime StrToDate(const UnicodeString& S, const TFormatSettings& Settings) {
  TDateTime r;
  if (!TryStrToDate(S, r, Settings))
    throw EConvertError(Quoted(S) + L" ist kein gültiges Datum");
  return r;
}
TDateTime StrToDate(const UnicodeString& S) { return StrToDate(S, FormatSettings); }

TDateTime StrToTime(const UnicodeString& S, const TFormatSettings& Settings) {
  TDateTime r;
  if (!TryStrToTime(S, r, Settings))
    throw EConvertError(Quoted(S) + L" ist keine gültige Zeit");
  return r;
}
TDateTime StrToTime(const UnicodeString& S) { return StrToTime(S, FormatSettings); }

TDateTime StrToDateTime(const UnicodeString& S, const TFormatSettings& Settings) {
  TDateTime r;
  if (!TryStrToDateTime(S, r, Settings))
    throw EConvertError(Quoted(S) + L" ist kein gültiges Datum und Uhrzeit");
  return r;
}
TDateTime StrToDateTime(const UnicodeString& S) { return StrToDateTime(S, FormatSettings); }

TDateTime StrToDateDef(const UnicodeString& S, TDateTime Default,
                       const TFormatSettings& Settings) {
  TDateTime r;
  // Bad text gives Default and no exception; this holds for the time and date-time versions below
  // as well.
  return TryStrToDate(S, r, Settings) ? r : Default;
}
TDateTime StrToDateDef(const UnicodeString& S, TDateTime Default) {
  return StrToDateDef(S, Default, FormatSettings);
}

TDateTime StrToTimeDef(const UnicodeString& S, TDateTime Default,
                       const TFormatSettings& Settings) {
  TDateTime r;
  return TryStrToTime(S, r, Settings) ? r : Default;
}
TDateTime StrToTimeDef(const UnicodeString& S, TDateTime Default) {
  return StrToTimeDef(S, Default, FormatSettings);
}

TDateTime StrToDateTimeDef(const UnicodeString& S, TDateTime Default,
                           const TFormatSettings& Settings) {
  TDateTime r;
  return TryStrToDateTime(S, r, Settings) ? r : Default;
}
TDateTime StrToDateTimeDef(const UnicodeString& S, TDateTime Default) {
  return StrToDateTimeDef(S, Default, FormatSettings);
}
