/*
 * Works on cell text and colours: it classifies text as number, date, time or markup, converts it
 * between display, file and clipboard forms, and steps dates and searches strings. The number and
 * date routines read the separators from the global FormatSettings at each call, so the same text
 * can be classified differently once these change. The character tests feed IsType, which in turn
 * decides whether the decimal separator conversions touch a text. Search results are 1-based with
 * 0 for not found, while the code inside mixes them with 0-based string indexes. System functions
 * that may be absent are looked up only in modules the process has already loaded.
 */
#include "render/ZezOdorText.h"

#include <cmath>
#include <vector>

#include "vcl/DateUtils.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"

namespace {

// The whole text as a decimal integer with an optional sign (or "$" hex).
bool ReadWholeInt(const UnicodeString& s, int& v) {
  // v is written only on success, so a caller's value survives a text that is not a number.
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) neg = s[i++] == L'-';
  int base = 10;
  if (i < s.size() && s[i] == L'$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    base = 16;
    i += 2;
  }
  // A sign or a hex prefix without digits, and the empty text, end here.
  if (i >= s.size()) return false;
  long long r = 0;
  for (; i < s.size(); ++i) {
    const wchar_t c = s[i];
    int d;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (base == 16 && c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (base == 16 && c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else return false;
    r = r * base + d;
    // Checked after every digit, so r cannot overflow however long the text is. The bound lets
    // 2147483648 through because with a minus sign it is the smallest int; the test after the loop
    // rejects it without one.
    if (r > 0x80000000LL) return false;
  }
  if (neg) r = -r;
  if (r > 0x7FFFFFFFLL || r < -0x80000000LL) return false;
  v = int(r);
  return true;
}

int DaysInMonth(int y, int m) {
  // m indexes the table and must be 1 to 12. 2000 is a leap year by the 400 rule, 1900 is not.
  static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : d[m - 1];
}

// The run-time library's date encoding, with its error for impossible dates.
TDateTime EncodeDateChecked(int y, int m, int d) {
  // The range test comes before the casts to Word, which would otherwise wrap a value such as
  // 65537 to 1 and accept it. A day the month lacks, such as 30 February, passes here and is left
  // to EncodeDate.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return EncodeDate(0, 0, 0);
  return EncodeDate(Word(y), Word(m), Word(d));
}

// Number characters beyond the decimal digits the system classifies itself:
// letter numbers and other numbers of the Basic Multilingual Plane.
bool IsOtherNumber(wchar_t c) {
  static const struct { wchar_t lo, hi; } ranges[] = {
      {0x00B2, 0x00B3}, {0x00B9, 0x00B9}, {0x00BC, 0x00BE}, {0x09F4, 0x09F9}, {0x0BF0, 0x0BF2},
      {0x0F2A, 0x0F33}, {0x1369, 0x137C}, {0x16EE, 0x16F0}, {0x17F0, 0x17F9}, {0x2070, 0x2070},
      {0x2074, 0x2079}, {0x2080, 0x2089}, {0x2150, 0x2182}, {0x2185, 0x2189}, {0x2460, 0x249B},
      {0x24EA, 0x24FF}, {0x2776, 0x2793}, {0x2CFD, 0x2CFD}, {0x3007, 0x3007}, {0x3021, 0x3029},
      {0x3038, 0x303A}, {0x3192, 0x3195}, {0x3220, 0x3229}, {0x3248, 0x324F}, {0x3251, 0x325F},
      {0x3280, 0x3289}, {0x32B1, 0x32BF}, {0xA6E6, 0xA6EF}, {0xA830, 0xA835}};
  for (auto& r : ranges)
    if (c >= r.lo && c <= r.hi) return true;
  return false;
}

int32_t ResolveColor(int32_t c) {
  // The high bit marks a system colour, whose index is in the low byte; other values are already
  // RGB.
  if (uint32_t(c) & 0x80000000u) return int32_t(GetSysColor(c & 0xFF));
  return c;
}

}  // namespace

namespace ZezOdor {

wchar_t TimeSeparator() { return FormatSettings.TimeSeparator; }
wchar_t DateSeparator() { return FormatSettings.DateSeparator; }
wchar_t ThousandSeparator() { return FormatSettings.ThousandSeparator; }
wchar_t DecimalSeparator() { return FormatSettings.DecimalSeparator; }
UnicodeString ShortDateFormat() { return FormatSettings.ShortDateFormat; }

bool IsNumChar(wchar_t ch) {
  if (ch >= L'0' && ch <= L'9') return true;
  // The remaining ASCII characters are settled without a system call.
  if (ch < 0x80) return false;
  WORD t = 0;
  if (GetStringTypeW(CT_CTYPE1, &ch, 1, &t) && (t & C1_DIGIT)) return true;
  return IsOtherNumber(ch);
}
bool CheckNum(wchar_t ch) { return IsNumChar(ch); }
bool CheckSignedNum(wchar_t ch) { return IsNumChar(ch) || ch == L'-'; }
bool CheckFloatNum(wchar_t ch) {
  return IsNumChar(ch) || ch == ThousandSeparator() || ch == DecimalSeparator() || ch == L'e' ||
         ch == L'E';
}
bool CheckSignedFloatNum(wchar_t ch) { return CheckFloatNum(ch) || ch == L'+' || ch == L'-'; }
bool CheckFloatNumNoExp(wchar_t ch) {
  // Besides number characters this accepts backspace, tab, return and escape, so it can filter key
  // input.
  return IsNumChar(ch) || ch == ThousandSeparator() || ch == DecimalSeparator() || ch == L'-' ||
         ch == 8 || ch == 9 || ch == 13 || ch == 27;
}
bool CheckSignedDottedNum(wchar_t ch) {
  return IsNumChar(ch) || ch == L'+' || ch == L'-' || ch == L'.' || ch == L'E' || ch == L'e';
}
bool CheckTerminator(wchar_t ch) {
  return ch == L' ' || ch == L'\'' || ch == L',' || ch == L'-' || ch == L'.';
}

bool IsURL(const UnicodeString& s) {
  return s.find(L"://") != UnicodeString::npos || s.find(L"mailto:") != UnicodeString::npos;
}

TTextType TextType(const UnicodeString& s, bool AllowHTML) {
  // The added blank lets t[1] be read for a text of one character; only an empty s then fails the
  // size test.
  const UnicodeString t = s + L" ";
  if (t.size() < 2) return ttText;
  if (t[0] == L'=') return ttFormula;
  if (IsWideStr(s)) {
    // In the encoded form each character takes two places, high byte first. "=A" is stored after
    // the prefix as 0, '=', 0, 'A', so t[3] is the equals sign and t[4] the zero high byte of the
    // next character.
    if (t.size() >= 5 && t[3] == L'=' && t[4] == 0) return ttFormula;
    return ttUnicode;
  }
  if (t[0] == L'{' && t[1] == L'\\') return ttRTF;
  if (AllowHTML) {
    auto up = [](wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; };
    // Paired tags are noticed by their closing tag, so "<b>x</b>" is found at "</". Tags that may
    // stand alone, such as <br> and <img>, are found by their first two letters in either case.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
      if (t[i] != L'<') continue;
      if (t[i + 1] == L'/') return ttHTML;
      if (i + 2 < t.size()) {
        const wchar_t a = up(t[i + 1]), b = up(t[i + 2]);
        if ((a == L'I' && (b == L'M' || b == L'N')) || (a == L'B' && b == L'R') ||
            (a == L'C' && b == L'O'))
          return ttHTML;
      }
    }
  }
  return IsURL(t) ? ttURL : ttText;
}

// One pass with 1-based positions, in which each candidate type starts as possible and is ruled
// out by the first character that does not fit. The counts of separators and minus signs decide at
// the end between the candidates left.
TAutoType IsType(const UnicodeString& s) {
  if (s.empty()) return atString;
  const wchar_t tsep = ThousandSeparator(), dsep = DecimalSeparator();
  const wchar_t dasep = DateSeparator(), tisep = TimeSeparator();
  bool isI = true, isF = true, isS = true, isE = false;
  // A date or a time needs its separator somewhere, otherwise plain digits would qualify as well.
  bool isD = s.find(dasep) != UnicodeString::npos;
  bool isT = s.find(tisep) != UnicodeString::npos;
  int th = -1, ld = -1, lt = -1;
  int de = 0, mi = 0, ds = 0, ts = 0;
  const int n = int(s.size());
  for (int i = 1; i <= n; ++i) {
    const wchar_t c = s[i - 1];
    const bool num = IsNumChar(c);
    const bool isEx = c == L'e' || c == L'E';
    if (!CheckSignedNum(c)) isI = false;
    if (isEx) {
      if (isE) isS = false;
      isE = true;
    }
    // isS is left alone here because an exponent may carry its own minus, as in "1E-5".
    if (i > 1 && c == L'-') isI = isF = false;
    if (i == 1 && isEx) isS = false;
    if (i == 1 && !num) isT = isD = false;
    if (i == n && (isEx || c == L'+' || c == L'-')) isS = false;
    if (!num && c != L'-' && c != tsep && c != dsep) isF = false;
    if (!num && c != dasep) isD = false;
    if (!num && c != tisep) isT = false;
    if (!CheckSignedFloatNum(c) || c == tsep) isS = false;
    // Thousands separators need at least three characters between them: in "1,23,456" the commas
    // are at 2 and 5, a distance of 3, so the text is no float. "1,234,567" has a distance of 4
    // and passes.
    if (c == tsep && th != -1 && i - th < 4) isF = false;
    if (c == tsep) th = i;
    if (c == dasep) {
      ++ds;
      // At most two separators, and no two side by side; the time test below works the same way.
      if (ds > 2 || i - 1 == ld) isD = false;
      ld = i;
    }
    if (c == tisep) {
      ++ts;
      if (ts > 2 || i - 1 == lt) isT = false;
      lt = i;
    }
    if (c == dsep) ++de;
    if (c == L'-') ++mi;
  }
  TAutoType r;
  if (isI) {
    r = atNumeric;
  } else {
    r = (isF && !isE) ? atFloat : atString;
    if (isS && isE) {
      r = atScientific;
      // In "-1E-5" both minus signs are legitimate, so they count as one and the mi > 1 test below
      // does not turn the result into a string.
      if (mi == 2) mi = 1;
    }
  }
  // Time and date come before the count of minus signs, so "1-2-2003" is a date where '-' is the
  // date separator. A date needs both separators, a time is content with one, as in "12:30".
  if (isT) r = atTime;
  else if (isD && ds == 2) r = atDate;
  else if (mi > 1 || de > 1) r = atString;
  return r;
}

// Looks only for two separators with at least one character before each; the pieces are not
// checked to be digits or a real date.
bool IsDateStr(const UnicodeString& s) {
  const wchar_t d = DateSeparator();
  const size_t p = s.find(d);
  if (p == UnicodeString::npos || p < 1) return false;
  const UnicodeString rest = s.substr(p + 1);
  const size_t q = rest.find(d);
  return q != UnicodeString::npos && q >= 1;
}

UnicodeString RemoveSeps(UnicodeString s) {
  // Parentheses around the whole text mean a negative amount, as in bookkeeping. "(1,234.50)" with
  // comma and point as separators loses the "(", the comma and the ")", and comes out as
  // "-1234.50".
  bool negative = !s.empty() && s.front() == L'(' && s.back() == L')';
  // Drops leading characters such as a currency sign until one that can start a number, noting a
  // minus on the way. The last character is never dropped.
  while (s.size() > 1 && !CheckFloatNum(s[0])) {
    if (s[0] == L'-') negative = true;
    s.erase(0, 1);
  }
  const wchar_t tsep = ThousandSeparator(), dsep = DecimalSeparator();
  UnicodeString r;
  for (wchar_t c : s) {
    // The result has a point as decimal separator whatever the settings are, and ends at the first
    // character that cannot belong to a number.
    if (c == tsep) continue;
    if (c == dsep) r += L'.';
    else if (CheckSignedDottedNum(c)) r += c;
    else break;
  }
  if (negative) r.insert(0, 1, L'-');
  return r;
}

// Both answer a text without the separators they change as it is, without
// asking whether it is a number: files write and read every cell so.
UnicodeString ToFixedDecSep(const UnicodeString& s) {
  const wchar_t tsep = ThousandSeparator(), dsep = DecimalSeparator();
  if (s.find(tsep) == UnicodeString::npos && s.find(dsep) == UnicodeString::npos) return s;
  const TAutoType t = IsType(s);
  // The type test keeps ordinary text intact: a sentence with a comma in it must not lose the
  // comma.
  if (t != atNumeric && t != atFloat) return s;
  UnicodeString r;
  for (wchar_t c : s) {
    if (c == tsep) continue;
    r += c == dsep ? L'.' : c;
  }
  return r;
}

UnicodeString FromFixedDecSep(const UnicodeString& s) {
  const wchar_t dsep = DecimalSeparator();
  if (dsep == L'.' || s.find(L'.') == UnicodeString::npos) return s;
  const TAutoType t = IsType(s);
  if (t != atNumeric && t != atFloat) return s;
  UnicodeString r = s;
  for (auto& c : r)
    if (c == L'.') c = dsep;
  return r;
}

namespace {
TDateTime StrToShortDate(const UnicodeString& src, bool monthFirst) {
  wchar_t sep;
  // The first of these separators found in the text, in this order, splits it, whatever the date
  // settings say. Text that does not split into three integers gives 0, while three integers that
  // form no date raise an error.
  if (src.find(L'/') != UnicodeString::npos) sep = L'/';
  else if (src.find(L'.') != UnicodeString::npos) sep = L'.';
  else if (src.find(L'-') != UnicodeString::npos) sep = L'-';
  else return 0;
  UnicodeString s = src;
  size_t p = s.find(sep);
  const UnicodeString p1 = s.substr(0, p);
  s.erase(0, p + 1);
  p = s.find(sep);
  if (p == UnicodeString::npos) return 0;
  const UnicodeString p2 = s.substr(0, p);
  s.erase(0, p + 1);
  int a, b, c;
  if (!ReadWholeInt(p1, a) || !ReadWholeInt(p2, b) || !ReadWholeInt(s, c)) return 0;
  // The century turns at 25: a third number of 25 gives 2025, 26 gives 1926.
  const Word year = Word(c > 25 ? c + 1900 : c + 2000);
  const int month = monthFirst ? a : b, day = monthFirst ? b : a;
  return EncodeDateChecked(year, month, day);
}
}  // namespace

TDateTime StrToShortdateUS(const UnicodeString& s) { return StrToShortDate(s, true); }
TDateTime StrToShortDateEU(const UnicodeString& s) { return StrToShortDate(s, false); }

// Exactly one of the year, month and day steps may be set to step by calendar; with none or
// several set, the plain offset dtv is added instead.
TDateTime GetNextDate(TDateTime d, Word dye, Word dmo, Word dda, TDateTime dtv) {
  const int steps = (dye != 0) + (dmo != 0) + (dda != 0);
  if (steps != 1) return d + dtv;
  // The steps are signed: a series running backwards steps back.
  if (dda != 0) return d + double(int16_t(dda));
  Word wy, wm, wd;
  DecodeDate(d, wy, wm, wd);
  if (wm < 1 || wm > 12) return EncodeDateChecked(0, 0, 0);  // not a date: raises
  int y = wy, m = wm, day = wd;
  if (dye != 0) {
    // The cast wraps at 65536, which is what makes negative steps work: a step of -1 arrives as
    // 65535, and 2024 + 65535 wraps to 2023.
    y = Word(y + dye);
  } else {
    // The month step is a signed 16-bit value; the month is carried into the
    // year fully, so any step lands on a real month.
    const int total = (y * 12 + (m - 1)) + int(int16_t(dmo));
    // Rounds down for negative totals too, so that m below stays within 1 to 12. January 2024 with
    // a step of -1 gives total 24287, hence year 2023 and month 12.
    y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    m = total - y * 12 + 1;
  }
  if (y < 1 || y > 9999) return EncodeDateChecked(y, m, 1);  // raises
  // A day the target month lacks becomes that month's last day; the result
  // is a date without its time of day.
  day = Min(day, DaysInMonth(y, m));
  // 31 January 2024 plus one month has become 29 February by now.
  return EncodeDateChecked(y, m, day);
}

// Only s is upper-cased, so su must be passed in upper case to be found.
int FIPos(const UnicodeString& su, const UnicodeString& s) { return Pos(su, AnsiUpperCase(s)); }

int VarPos(const UnicodeString& su, const UnicodeString& s, int& respos) {
  respos = Pos(su, s);
  return respos;
}

int CharPos(wchar_t ch, const UnicodeString& s) {
  const size_t p = s.find(ch);
  return p == UnicodeString::npos ? 0 : int(p) + 1;
}

// Res keeps its old value when ch is missing, unlike in VarPos, which sets its result to 0.
int VarCharPos(wchar_t ch, const UnicodeString& s, int& Res) {
  const int p = CharPos(ch, s);
  if (p) Res = p;
  return p;
}

UnicodeString GetToken(UnicodeString& s, const UnicodeString& separator) {
  const int p = Pos(separator, s);
  // Without a separator s stays as it is and the result is empty, so the last token is what
  // remains in s after the loop. An empty token between two separators also gives an empty result,
  // but shortens s.
  if (p == 0) return UnicodeString();
  UnicodeString r = s.substr(0, p - 1);
  s.erase(0, p);
  return r;
}

// Reads "R12C3" in either case as row 12 (Y) and column 3 (X). cell is changed only when both
// numbers are valid.
bool NameToCell(const UnicodeString& src, TPoint& cell) {
  UnicodeString s = src;
  for (auto& c : s)
    if (c >= L'a' && c <= L'z') c = wchar_t(c - 32);
  if (s.size() <= 3 || s[0] != L'R') return false;
  s.erase(0, 1);
  const size_t p = s.find(L'C');
  if (p == UnicodeString::npos) return false;
  int row, col;
  if (!ReadWholeInt(s.substr(0, p), row) || !ReadWholeInt(s.substr(p + 1), col)) return false;
  cell.X = col;
  cell.Y = row;
  return true;
}

void StripURLProtocol(UnicodeString& s) {
  size_t p = s.find(L"://");
  if (p != UnicodeString::npos) {
    // Everything up to and including the marker goes, also any text before the protocol.
    s.erase(0, p + 3);
    return;
  }
  p = s.find(L"mailto:");
  if (p != UnicodeString::npos) s.erase(0, p + 7);
}

bool MakeHTMLHyperlink(const UnicodeString& Value, const UnicodeString& LinkType,
                       UnicodeString& ValueWithLink) {
  // LinkType must be in upper case, since it is compared with upper-cased text. On this exit
  // ValueWithLink is not touched.
  if (Pos(LinkType, AnsiUpperCase(Value)) == 0) return false;
  UnicodeString t = StringReplace(StringReplace(Value, L"<", L"&lt;", {rfReplaceAll}), L">", L"&gt;", {rfReplaceAll});
  // Escaping may have moved the link, so its position is looked up again in the escaped text,
  // which is also what gets the anchor.
  const int from = Pos(LinkType, AnsiUpperCase(t));
  if (from == 0) {
    ValueWithLink = t;
    return false;
  }
  auto isLinkChar = [](wchar_t c) {
    if (c > 255) return false;
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) return true;
    return UnicodeString(L"!%&()-./:=?@\\_{}").find(c) != UnicodeString::npos;
  };
  size_t e = size_t(from - 1);
  while (e < t.size() && isLinkChar(t[e])) ++e;
  const UnicodeString link = t.substr(from - 1, e - (from - 1));
  UnicodeString r = t;
  r.insert(from - 1, L"<a href=\"" + link + L"\">");
  // The opening tag adds 9 characters before the link and 2 after it, and the link now stands
  // there twice, which gives 2 * size + 11 to the end of the visible link.
  r.insert(from - 1 + 2 * link.size() + 11, L"</a>");
  ValueWithLink = r;
  return true;
}

// Capitalises the first letter after each terminator and lowers the rest; first carries the wish
// for a capital to the next character. The tests after each character look at the result so far,
// so they see the letters already converted.
UnicodeString ShiftCase(const UnicodeString& Name) {
  UnicodeString r = Name;
  bool first = true;
  const int n = int(Name.size());
  for (int i = 1; i <= n; ++i) {
    wchar_t c = Name[i - 1];
    if (CheckTerminator(c)) {
      first = true;
    } else if (first) {
      CharUpperBuffW(&c, 1);
      r[i - 1] = c;
      first = false;
    } else {
      CharLowerBuffW(&c, 1);
      r[i - 1] = c;
    }
    // After a leading "Mc" the next letter is a capital too: "mcdonald" becomes "McDonald".
    if (i == 2 && r.compare(0, 2, L"Mc") == 0) {
      first = true;
    } else if (i > 2 && Pos(L" Mc", r) == i - 2) {
      first = true;
    } else if (i > n - 3) {
      // A numeral at the end of a name stays in capitals: in "henry iii" the " I" asks for a
      // second capital and the " II" for a third, giving "Henry III". Only the last three
      // positions are tested, so words further left are lowered normally.
      if ((i >= 2 && r.compare(i - 2, 2, L" I") == 0) || (i >= 3 && r.compare(i - 3, 3, L" II") == 0))
        first = true;
    }
  }
  return r;
}

UnicodeString RemoveAccentedStr(const UnicodeString& s) {
  if (s.empty()) return s;
  // Folding splits an accented letter into its base letter and a combining
  // mark; the output may be longer than the input, so size it first.
  int n = FoldStringW(MAP_COMPOSITE, s.c_str(), int(s.size()), nullptr, 0);
  // If folding fails, the text is returned with its accents rather than lost.
  if (n <= 0) return s;
  std::vector<wchar_t> buf(size_t(n) + 1);
  n = FoldStringW(MAP_COMPOSITE, s.c_str(), int(s.size()), buf.data(), n);
  if (n <= 0) return s;
  // The combining marks go; every other character stays, also those that
  // have no Latin-1 form.
  auto combining = [](wchar_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
  };
  UnicodeString r;
  r.reserve(size_t(n));
  for (int i = 0; i < n; ++i)
    if (!combining(buf[i])) r += buf[i];
  return r;
}

void StringToPassword(UnicodeString& s, wchar_t passwordchar) {
  for (auto& c : s) c = passwordchar;
}

void StringToOem(UnicodeString& s) {
  std::string buf(s.size() + 1, '\0');
  // The OEM bytes are then widened through the ANSI code page, so s carries them one per character
  // for later output; OemToString goes the opposite way.
  CharToOemBuffW(s.c_str(), buf.data(), DWORD(s.size()));
  buf.resize(s.size());
  s = AnsiToWide(buf, CP_ACP);
}

void OemToString(UnicodeString& s) {
  std::string a = WideToAnsi(s, CP_ACP);
  std::wstring w(a.size() + 1, L'\0');
  OemToCharBuffW(a.c_str(), w.data(), DWORD(a.size()));
  w.resize(a.size());
  s = w;
}

// Takes the first line off s, accepting CR or CR LF as its end. The last line, or the whole text
// when multiline is off, empties s, so callers can loop until s is empty.
UnicodeString GetNextLine(UnicodeString& s, bool multiline) {
  const size_t p = s.find(L'\r');
  if (!multiline || p == UnicodeString::npos) {
    UnicodeString r = s;
    s.clear();
    return r;
  }
  UnicodeString r = s.substr(0, p);
  size_t cut = p + 1;
  if (cut < s.size() && s[cut] == L'\n') ++cut;
  s.erase(0, cut);
  return r;
}

int LinesInText(const UnicodeString& s, bool multiline) {
  if (!multiline) return 1;
  int n = 1;
  // A break at the very end does not open another line: "a\r\nb" counts 2, "a\r\n" counts 1.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == L'\r' && i + 2 < s.size()) ++n;
  return n;
}

// Character 11 stands in for a line break so that a record stays on one line. CSVToLineFeeds
// restores the breaks but leaves the surrounding quotes alone.
void LineFeedsToCSV(UnicodeString& s) { s = L"\"" + StringReplace(s, L"\r\n", UnicodeString(1, wchar_t(11)), {rfReplaceAll}) + L"\""; }
void LineFeedsToCSVNQ(UnicodeString& s) { s = StringReplace(s, L"\r\n", L"\n", {rfReplaceAll}); }
void CSVToLineFeeds(UnicodeString& s) { s = StringReplace(s, UnicodeString(1, wchar_t(11)), L"\r\n", {rfReplaceAll}); }
void LineFeedsToJava(UnicodeString& s) { s = StringReplace(StringReplace(s, L"\r", L"~", {rfReplaceAll}), L"\n", L"", {rfReplaceAll}); }
void JavaToLineFeeds(UnicodeString& s) {
  s = StringReplace(s, L"~", L"\r\n", {rfReplaceAll});
  // A lone "^" is the mark for an empty text.
  if (s == L"^") s.clear();
}
UnicodeString CLFToLF(const UnicodeString& s) { return StringReplace(s, L"\\n", L"\r", {rfReplaceAll}); }
UnicodeString LFToCLF(const UnicodeString& s) { return StringReplace(StringReplace(s, L"\r", L"\\n", {rfReplaceAll}), L"\n", L"", {rfReplaceAll}); }
UnicodeString HTMLLineBreaks(const UnicodeString& s) { return StringReplace(s, L"\r", L"<br>", {rfReplaceAll}); }
UnicodeString LineFeedsToXLS(const UnicodeString& s) { return StringReplace(s, L"\r", L"", {rfReplaceAll}); }
UnicodeString CRToLF(const UnicodeString& s) { return StringReplace(s, L"\r", L"\n", {rfReplaceAll}); }

// Maps CR, LF and NUL to 9, 8 and 1, so that a value with line breaks fits on one line of a file.
// FileToLfInPlace holds the reverse mapping, and the two must be changed together.
UnicodeString LfToFile(const UnicodeString& s) {
  if (s.find(L'\r') == UnicodeString::npos) return s;
  UnicodeString r = s;
  for (auto& c : r) {
    if (c == 13) c = 9;
    else if (c == 10) c = 8;
    else if (c == 0) c = 1;
  }
  return r;
}

UnicodeString FileToLf(const UnicodeString& s, bool multiline) {
  UnicodeString r = s;
  FileToLfInPlace(r, multiline);
  return r;
}

void FileToLfInPlace(UnicodeString& s, bool multiline) {
  // Character 8 tells encoded text from plain text; without it a 9 is a real tab and must stay.
  if (s.find(wchar_t(8)) != UnicodeString::npos) {
    for (auto& c : s) {
      if (c == 9) c = 13;
      else if (c == 8) c = 10;
      else if (c == 1) c = 0;
    }
  }
  // The cut comes after decoding, because only then do the encoded breaks appear as CR.
  if (multiline) return;
  // The first line only.
  const size_t p = s.find(L'\r');
  if (p != UnicodeString::npos) s.resize(p);
}

UnicodeString CSVQuotes(const UnicodeString& S) { return StringReplace(S, L"\"", L"\"\"", {rfReplaceAll}); }

UnicodeString DoubleToSingleChar(wchar_t ch, const UnicodeString& s) {
  if (s.find(ch) == UnicodeString::npos) return s;
  UnicodeString r;
  for (size_t i = 0; i < s.size(); ++i) {
    r += s[i];
    // Skips the second of a pair only, so three in a row become two.
    if (s[i] == ch && i + 1 < s.size() && s[i + 1] == ch) ++i;
  }
  return r;
}

// Finds the first run of p with an odd length, taking pairs as escaped characters, and gives the
// 1-based position of the run's last character. In a\"\"b\"c with p as the quote the pair is
// passed over and the result is 5.
int SinglePos(wchar_t p, const UnicodeString& s, int& sp) {
  int res = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != p) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < s.size() && s[j] == p) ++j;
    if ((j - i) % 2 == 1) {
      res = int(j);
      break;
    }
    i = j;
  }
  // With no odd run, a p at the very end still counts as the position.
  if (res == 0 && !s.empty() && s.back() == p) res = int(s.size());
  sp = res;
  return res;
}

// Counts p outside quotes: a,"b,c",d has 2 commas. The kind of quote that opened a section must
// close it, so an apostrophe inside double quotes changes nothing.
int NumDelim(wchar_t p, const UnicodeString& s) {
  int outside = 0, inside = 0;
  bool inq = false;
  wchar_t qc = 0;
  for (wchar_t c : s) {
    if (c == p) (inq ? inside : outside)++;
    if (!inq && c == L'"') {
      inq = true;
      qc = L'"';
    } else if (inq && qc == L'"' && c == L'"') {
      inq = false;
    } else if (!inq && c == L'\'') {
      inq = true;
      qc = L'\'';
    } else if (inq && qc == L'\'' && c == L'\'') {
      inq = false;
    }
  }
  // A quote left open was probably just a character in the text, so everything counted inside it
  // is added back.
  return inq ? outside + inside : outside;
}

int NumChar(wchar_t p, const UnicodeString& s) {
  int n = 0;
  for (wchar_t c : s) n += c == p;
  return n;
}

int NumCharDel(wchar_t p, wchar_t, const UnicodeString& s) { return NumChar(p, s); }

bool IsWideStr(const UnicodeString& s) { return s.size() >= 2 && s[0] == L'|' && s[1] == L'\\'; }

// Stores each character as two, high byte first, after the "|\" prefix: U+20AC becomes 0x20 and
// 0xAC. Text then consists of values below 256, at twice the length.
UnicodeString EncodeWideStr(const WideString& s) {
  UnicodeString r = L"|\\";
  r.reserve(2 + 2 * s.size());
  for (wchar_t u : s) {
    r += wchar_t((u >> 8) & 0xFF);
    r += wchar_t(u & 0xFF);
  }
  return r;
}

WideString DecodeWideStr(const UnicodeString& s) {
  if (!IsWideStr(s)) return s;
  WideString r;
  // Starts behind the prefix and drops an odd character at the end, which has no partner.
  for (size_t i = 2; i + 1 < s.size(); i += 2) r += wchar_t((unsigned(s[i]) * 256 + unsigned(s[i + 1])) & 0xFFFF);
  return r;
}

int StrPosWide(const WideString& SubStr, const WideString& Str) { return Pos(SubStr, Str); }

void MakeFragment(UnicodeString& HTML) {
  // Offsets count bytes of the UTF-8 document: the header and the wrapper are
  // ASCII, so only the body's length varies.
  const long n = long(WideToUtf8(HTML).size());
  // Each number is padded to eight digits, so the header has the same length for any n up to
  // 99999999.
  auto num = [](const wchar_t* name, long v) {
    wchar_t buf[40];
    swprintf(buf, 40, L"%ls%.8ld\r\n", name, v);
    return UnicodeString(buf);
  };
  UnicodeString r = L"Version:1.0\r\n";
  // The offsets are sums of fixed lengths: the header takes 97 bytes, the opening markup 177 (97 +
  // 177 = 274) and the closing markup 32 (274 + 32 = 306). Any change to these texts must be
  // carried into the numbers.
  r += num(L"StartHTML:", 97);
  r += num(L"EndHTML:", n + 306);
  r += num(L"StartFragment:", 274);
  r += num(L"EndFragment:", n + 274);
  r += L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
  r += L"<html><head><META http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">"
       L"</head><body><!--StartFragment-->";
  r += HTML;
  r += L"<!--EndFragment--></body></html>";
  HTML = r;
}

UnicodeString HTMLColor(int32_t l) {
  static const wchar_t hex[] = L"0123456789ABCDEF";
  UnicodeString r;
  for (int b = 0; b < 3; ++b) {
    // Red is in the lowest byte, so going upwards gives the RRGGBB order of HTML: 0x0000FF becomes
    // "FF0000".
    const unsigned v = (uint32_t(l) >> (8 * b)) & 0xFF;
    r += hex[v >> 4];
    r += hex[v & 15];
  }
  return r;
}

int Limit(int v, int mi, int ma) {
  if (v > ma) return ma;
  if (v < mi) return mi;
  return v;
}

int CheckLimits(int Value, int LowLimit, int UpLimit) {
  // Equal limits mean no limits, and a limit of zero or less is not applied: (5, 10, 0) gives 10,
  // (5, 0, 3) gives 3.
  if (LowLimit == UpLimit) return Value;
  const int r = (Value >= LowLimit || LowLimit <= 0) ? Value : LowLimit;
  return (UpLimit > 0 && Value > UpLimit) ? UpLimit : r;
}

int MaxI(int i1, int i2) { return i1 > i2 ? i1 : i2; }
int MinI(int i1, int i2) { return i1 < i2 ? i1 : i2; }

int32_t DarkenColor(int32_t Color) {
  const uint32_t c = uint32_t(ResolveColor(Color));
  const uint32_t r = (c & 0xFF) >> 1, g = ((c >> 8) & 0xFF) >> 1, b = ((c >> 16) & 0xFF) >> 1;
  return int32_t(r | (g << 8) | (b << 16));
}

int32_t ChangeColorPerc(int32_t Color, int Perc) {
  const uint32_t c = uint32_t(ResolveColor(Color));
  uint32_t out = 0;
  for (int i = 0; i < 3; ++i) {
    const int ch = int((c >> (8 * i)) & 0xFF);
    // Perc is a change relative to the channel: 200 with -25 gives 150, and with 50 it gives 300,
    // which is cut to 255.
    const Int64 v = Round(ch + double(Perc) * ch / 100.0);
    const int iv = v < 0 ? 0 : (v > 255 ? 255 : int(v));
    out |= uint32_t(iv) << (8 * i);
  }
  return int32_t(out);
}

namespace {
using TStrCmpLogical = int(WINAPI*)(const wchar_t*, const wchar_t*);
// Bound once: only when the process has loaded shlwapi already.
TStrCmpLogical BindStrCmpLogical() {
  HMODULE h = GetModuleHandleW(L"shlwapi.dll");
  return h ? reinterpret_cast<TStrCmpLogical>(reinterpret_cast<void*>(GetProcAddress(h, "StrCmpLogicalW")))
           : nullptr;
}
// Set during static initialisation, so a shlwapi loaded later is not picked up.
const TStrCmpLogical gStrCmpLogical = BindStrCmpLogical();
}  // namespace

int StrCmpLogicalW(const wchar_t* psz1, const wchar_t* psz2) {
  if (gStrCmpLogical) return gStrCmpLogical(psz1, psz2);
  const wchar_t* a = psz1 ? psz1 : L"";
  const wchar_t* b = psz2 ? psz2 : L"";
  while (*a && *a == *b) ++a, ++b;
  // The fallback compares by character code, so "a10" sorts before "a2", whereas the system
  // function compares digits as numbers and puts "a2" first.
  return int(unsigned(*a)) - int(unsigned(*b));
}

const wchar_t* LayeredWindowModule = L"USER32.DLL";

namespace {
// The entry point of the already loaded layered-window module, or nullptr.
template <class F>
F LayeredWindowEntry(const char* name) {
  // GetModuleHandleW takes no reference on the module, so there is nothing to release.
  HMODULE h = GetModuleHandleW(LayeredWindowModule);
  return h ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(h, name))) : nullptr;
}
}  // namespace

// A system without layered windows has nothing to do: the call counts as done.
bool DynaLink_UpdateLayeredWindow(HWND hwnd, HDC hdcDst, POINT* pptDst, SIZE* size, HDC hdcSrc,
                                  POINT* pptSrc, COLORREF crKey, BLENDFUNCTION* pblend,
                                  DWORD dwFlags) {
  using F = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
  const F f = LayeredWindowEntry<F>("UpdateLayeredWindow");
  return !f || f(hwnd, hdcDst, pptDst, size, hdcSrc, pptSrc, crKey, pblend, dwFlags) != 0;
}

bool DynaLink_SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, Byte bAlpha, DWORD dwFlags) {
  using F = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
  const F f = LayeredWindowEntry<F>("SetLayeredWindowAttributes");
  return !f || f(hwnd, crKey, bAlpha, dwFlags) != 0;
}

}  // namespace ZezOdor

