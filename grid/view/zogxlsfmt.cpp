// The spreadsheet number-format renderer. A format code is split into at most
// four sections; the value chooses one by its sign or by the sections'
// conditions; the section is then scanned from left to right by a fixed
// series of scanners (locale and currency brackets, elapsed times, other
// brackets, literals, date and time runs, number runs), each appending its
// part of the output. Numbers are laid out by FormatFloat, dates and times
// by FormatDateTime.
#include "grid/view/zogxlsfmt.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "vcl/DateUtils.h"

namespace zogxlsfmt {

namespace {

// Turns a variant and a format code into display text, with a colour and date/time flags as side
// results. XlsFormatValueEx does the work and the other entry points wrap it. Numbers and dates go
// through GetSections, which picks the section and decides about the sign, and then FormatNumber,
// which passes one TScan and a position through the scanners. Text goes through FormatText, which
// uses only some of them. Color is written only when a colour is recognised, so the caller must
// set it beforehand. This string of hashes is returned when no section fits the value or a date is
// negative.
const UnicodeString kNoFit(19, L'#');

// The scanners work on 0-based positions; a scanner that does not apply
// leaves the position where it was.
using Pos = size_t;

// Changes ASCII letters only and keeps the length, so an index into an upper-cased copy is valid
// in the source string too.
wchar_t Up(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }

UnicodeString UpperText(const UnicodeString& s) {
  UnicodeString r = s;
  for (wchar_t& c : r) c = Up(c);
  return r;
}

// The value's own text, as the plain conversion gives it.
UnicodeString PlainText(const Variant& V) { return VarToStr(V); }
UnicodeString PlainNumber(double v) { return FloatToStr(v); }

// Numbers inside conditions use a point whatever the user's locale, so "[>0.5]" reads the same
// everywhere.
bool TryStrToFloatInvariant(const UnicodeString& s, double& v) {
  TFormatSettings fs;
  fs.DecimalSeparator = L'.';
  fs.ThousandSeparator = 0;
  return TryStrToFloat(s, v, fs);
}

// ---- sections and conditions ----------------------------------------------------------

struct TSections {
  UnicodeString Text[4];
  TResultCondition Cond[4];
  Integer Count = 0;
  // Zero-based. It is -1 until a condition holds, and after GetNegativeSign it may be Count or
  // more, meaning that no section fits.
  Integer Target = -1;
  // Set when the section stands for negative values itself, as in "(0)", so the number is laid out
  // without its minus.
  bool DropSign = false;
};

// The condition at "[" (position p): true when one is recognised; Holds
// tells whether the value meets it.
bool EvalCondition(const UnicodeString& f, Pos p, double V, TResultCondition& rc, bool& Holds) {
  Pos i = p + 1;
  UnicodeString op;
  while (i < f.size() && (f[i] == L'<' || f[i] == L'>' || f[i] == L'=') && op.size() < 2) op += f[i++];
  // Brackets without an operator, such as "[Red]" or "[h]", end here and are left to the scanners.
  if (op.empty()) return false;
  const Pos close = f.find(L']', i);
  if (close == UnicodeString::npos) return false;
  double n = 0;
  if (!TryStrToFloatInvariant(f.substr(i, close - i), n)) return false;
  if (op == L"<") {
    Holds = V < n;
    // The first flag is the sign rule when the condition holds, the second when it fails and the
    // other section is used. Values meeting "[<0]" are all negative, so their minus is dropped;
    // with "[<100]" it stays.
    rc = GetResultCondition(n <= 0, true, !Holds, true);
  } else if (op == L"<=") {
    Holds = V <= n;
    rc = GetResultCondition(n <= 0, true, !Holds, true);
  } else if (op == L"<>") {
    Holds = V != n;
    rc = GetResultCondition(false, true, !Holds, true);
  } else if (op == L"=") {
    Holds = V == n;
    rc = GetResultCondition(true, false, !Holds, true);
  } else if (op == L">") {
    Holds = V > n;
    // For "[>0]0;0" the value -3 fails the condition and the second flag is true, giving "3"; for
    // "[>100]0;0" it is false, giving "-3".
    rc = GetResultCondition(false, n <= 0, !Holds, true);
  } else if (op == L">=") {
    Holds = V >= n;
    rc = GetResultCondition(false, n <= 0, !Holds, true);
  } else {
    return false;
  }
  return true;
}

void GetNegativeSign(TSections& s, double V) {
  const TResultCondition* c = s.Cond;
  if (s.Target != -1) {
    // A section chosen by its own condition follows that condition's sign rule.
    s.DropSign = c[s.Target].SupressNeg;
  } else if (!c[0].Assigned && (V > 0 || s.Count == 1 || (V == 0 && s.Count <= 2))) {
    // Zero belongs here while there are at most two sections. A single section without a condition
    // takes negatives too and keeps their minus.
    s.Target = 0;
    s.DropSign = false;
  } else if (!c[1].Assigned && (V < 0 || s.Count <= 2)) {
    s.Target = 1;
    // In "0.00;(0.00)" the value -5 arrives here with no condition on the first section, so the
    // sign is dropped and the result is "(5.00)".
    s.DropSign = s.Count == 2 && c[0].Assigned ? c[0].SupressNegComp : true;
  } else {
    // Zero with three unconditional sections gets index 2, the third one.
    s.Target = c[2].Assigned ? 3 : 2;
    s.DropSign = false;
  }
}

TSections GetSections(const UnicodeString& f, double V) {
  TSections s;
  bool quoted = false;
  Pos start = 0, i = 0;
  bool stopped = false;
  while (i < f.size()) {
    const wchar_t ch = f[i];
    if (ch == L'"') {
      quoted = !quoted;
      ++i;
      continue;
    }
    if (quoted) {
      ++i;
      continue;
    }
    if (ch == L'\\') {
      // The escaped character is skipped as well, so "\;" does not split the format.
      i += 2;
    } else if (ch == L'[' && i + 2 < f.size()) {
      TResultCondition rc;
      bool holds = false;
      if (EvalCondition(f, i, V, rc, holds)) {
        s.Cond[s.Count] = rc;
        // The first condition that holds wins; later ones are still recorded but do not move
        // Target.
        if (holds && s.Target == -1) s.Target = s.Count;
      }
      const Pos close = f.find(L']', i);
      // Jumps over the whole bracket, so a semicolon inside it is not a separator.
      i = close == UnicodeString::npos ? f.size() : close + 1;
    } else if (ch == L';') {
      // An empty section stays an empty string. In "0;;" that makes negative numbers display as
      // nothing.
      if (i > start) s.Text[s.Count] = f.substr(start, i - start);
      ++s.Count;
      start = i + 1;
      ++i;
      // A fourth semicolon ends the scan and the rest is ignored; going on would write past the
      // four slots.
      if (s.Count == 4) {
        stopped = true;
        break;
      }
    } else {
      ++i;
    }
  }
  if (!stopped) {
    s.Text[s.Count] = f.substr(std::min(start, f.size()));
    ++s.Count;
  }
  GetNegativeSign(s, V);
  return s;
}

// ---- the default-locale record -------------------------------------------------------

TFormatSettings& Cached() {
  // One record for the whole process, filled on the first call; later changes to the user's
  // regional settings are not picked up.
  static TFormatSettings fs;
  static bool filled = false;
  if (!filled) {
    GetLocaleFormatSettings(LOCALE_USER_DEFAULT, fs);
    filled = true;
  }
  return fs;
}

UnicodeString TryFormatDateTime1904(const UnicodeString& Picture, double V, bool Dates1904,
                                    const TFormatSettings* fs) {
  try {
    // The 1904 date system starts 1462 days later: its day 0 becomes 1462, which is 1 January 1904
    // to FormatDateTime.
    const double d = Dates1904 ? V + 1462 : V;
    return fs ? FormatDateTime(Picture, d, *fs) : FormatDateTime(Picture, d);
  } catch (const Exception&) {
    return L"##";
  }
}

// ---- the scanners ---------------------------------------------------------------------

// One section being laid out.
struct TScan {
  // Held by reference, so the section string must outlive the scan.
  const UnicodeString& S;
  UnicodeString U;  // the section upper-cased
  double Value;
  bool DropSign;
  bool Dates1904;
  bool AMPMSection;  // the section shows AM/PM (or A/P): its hours are 12-hour ones
  // Tells CheckDate whether the next M means minutes or a month.
  bool AfterHour = false;
  bool HasDate = false, HasTime = false;
  UnicodeString Out;

  TScan(const UnicodeString& s, double v, bool drop, bool d1904)
      : S(s), U(UpperText(s)), Value(v), DropSign(drop), Dates1904(d1904) {
    AMPMSection = U.find(L"AM/PM") != UnicodeString::npos || U.find(L"A/P") != UnicodeString::npos;
  }
  double Signed() const { return DropSign && Value < 0 ? -Value : Value; }
};

bool IsHex(wchar_t c) { return (c >= L'0' && c <= L'9') || (Up(c) >= L'A' && Up(c) <= L'F'); }

void CheckRegionalSettings(TScan& t, Pos& p) {
  const UnicodeString& s = t.S;
  if (!(p + 1 < s.size() && s[p] == L'[' && s[p + 1] == L'$' && p + 3 < s.size())) return;
  // Text before the dash is the currency symbol and is output: "[$USD-409]" gives "USD", "[$-409]"
  // gives nothing. An unclosed bracket uses up the rest of the section.
  Pos i = p + 2;
  while (i < s.size() && s[i] != L'-' && s[i] != L']') t.Out += s[i++];
  if (i >= s.size()) {
    p = s.size();
    return;
  }
  if (s[i] == L']') {
    p = i + 1;
    return;
  }
  const Pos close = s.find(L']', i);
  if (close == UnicodeString::npos) {
    p = s.size();
    return;
  }
  // The locale id (read, not used: the section keeps the default-locale record).
  Integer id = 0, shift = 0;
  // Reads the digits from right to left, at most four of them, so "409" becomes 0x409.
  for (Pos k = close; k > i + 1 && shift < 16; --k, shift += 4) {
    const wchar_t c = s[k - 1];
    if (!IsHex(c)) break;
    id |= Integer(c <= L'9' ? c - L'0' : Up(c) - L'A' + 10) << shift;
  }
  (void)id;
  p = close + 1;
}

void CheckEllapsedTime(TScan& t, Pos& p) {
  const UnicodeString& s = t.S;
  // Cleared on every round of the scan, so an hour makes minutes of an M only until the next round
  // starts.
  t.AfterHour = false;
  if (!(p + 1 < s.size() && s[p] == L'[')) return;
  const wchar_t kind = t.U[p + 1];
  if (kind != L'H' && kind != L'M' && kind != L'S') return;
  Pos i = p + 1;
  while (i < s.size() && t.U[i] == kind) ++i;
  if (i >= s.size() || s[i] != L']') return;
  const Integer letters = Integer(i - p - 1);
  long double v = t.Value * 24.0L;
  if (kind == L'M') v *= 60;
  if (kind == L'S') v *= 3600;
  const double product = double(v);
  // Counted in 64 bits: very long spans still show their full count.
  const double whole = std::trunc(product);
  // Converting a double beyond the 64-bit range is undefined, so values too large, and NaN, count
  // as 0.
  const int64_t n = std::fabs(whole) < 9.2e18 ? int64_t(whole) : 0;
  // The number of letters is the minimum number of digits: 0.125 days in "[hh]" is 3 hours and
  // gives "03", while 1.5 days gives "36".
  t.Out += FormatFloat(UnicodeString(size_t(letters), L'0'), double(n));
  t.HasTime = true;
  p = i + 1;
  t.AfterHour = kind == L'H';
}

// Drops any closed bracket still standing, such as a condition. FormatText has no call to
// CheckRegionalSettings, so the currency symbol is also output here.
void CheckOptional(TScan& t, Pos& p) {
  const UnicodeString& s = t.S;
  if (p >= s.size() || s[p] != L'[') return;
  const Pos close = s.find(L']', p);
  if (close == UnicodeString::npos) return;
  if (p + 1 < s.size() && s[p + 1] == L'$')
    for (Pos i = p + 2; i < close && s[i] != L'-'; ++i) t.Out += s[i];
  p = close + 1;
}

void CheckLiteral(TScan& t, Pos& p) {
  const UnicodeString& s = t.S;
  if (p >= s.size()) return;
  const wchar_t c = s[p];
  static const UnicodeString plain = L" !$&'()<=>^{}~\x00B4";
  if (plain.find(c) != UnicodeString::npos) {
    t.Out += c;
    ++p;
  } else if (c == L'\\' || c == L'*') {
    // "*" asks for a repeated fill character; with no column width known here, the character
    // appears once.
    if (p + 1 < s.size()) t.Out += s[p + 1];
    p = std::min(p + 2, s.size());
  } else if (c == L'_') {
    // "_" reserves the width of the next character, which is approximated by one space.
    if (p + 1 < s.size()) t.Out += L' ';
    p = std::min(p + 2, s.size());
  } else if (c == L'"') {
    const Pos close = s.find(L'"', p + 1);
    const Pos end = close == UnicodeString::npos ? s.size() : close;
    t.Out += s.substr(p + 1, end - p - 1);
    p = close == UnicodeString::npos ? s.size() : close + 1;
  }
}

bool IsDateChar(wchar_t c) {
  if (c >= 255) return false;
  static const UnicodeString set = L"./:ACDHMNPQSTWY\\";
  return set.find(Up(c)) != UnicodeString::npos;
}

// Some locales have no AM/PM strings, which would leave the marker blank. The fallback is written
// into the shared record.
void EnsureAMPM(TFormatSettings& fs) {
  if (fs.TimeAMString.empty()) fs.TimeAMString = L"AM";
  if (fs.TimePMString.empty()) fs.TimePMString = L"PM";
}

void CheckDate(TScan& t, Pos& p) {
  const UnicodeString& s = t.S;
  Pos i = p;
  UnicodeString picture;
  bool hours = false, marker = false;
  while (i < s.size() && IsDateChar(s[i])) {
    // An escaped character joins the run whatever it is, so "yyyy\-mm\-dd" reaches FormatDateTime
    // as one picture, "yyyy-mm-dd".
    if (s[i] == L'\\') {
      ++i;
      if (i >= s.size()) return;
    }
    const wchar_t c = s[i];
    const wchar_t u = Up(c);
    if (c == L'/' && i >= 2 && Up(s[i - 2]) == L'A' && Up(s[i - 1]) == L'M' && i + 2 < s.size() &&
        Up(s[i + 1]) == L'P' && Up(s[i + 2]) == L'M') {
      // The letters A and M are already in the picture, so adding PM completes "AMPM", the marker
      // FormatDateTime knows.
      picture += L"PM";
      t.HasTime = true;
      marker = true;
      i += 3;
      continue;
    }
    if (u == L'C' || u == L'D' || u == L'Y' || (u == L'M' && !t.AfterHour)) t.HasDate = true;
    if (u == L'H' || u == L'N' || u == L'S' || (u == L'M' && t.AfterHour)) t.HasTime = true;
    if (u == L'H') {
      t.AfterHour = true;
      hours = true;
    }
    if (u == L'M' && t.AfterHour) {
      // FormatDateTime writes minutes as "n", so "h:mm" becomes "h:nn". Clearing AfterHour
      // afterwards makes a later M a month again.
      while (i < s.size() && Up(s[i]) == L'M') {
        picture += L'n';
        ++i;
      }
      t.AfterHour = false;
      continue;
    }
    picture += c;
    ++i;
  }
  if (i == p) return;
  TFormatSettings& fs = Cached();
  EnsureAMPM(fs);
  if (!picture.empty()) {
    double v = t.Value;
    // A section that shows AM/PM counts its hours 1 to 12, also in a run of
    // its own (for example the "h:mm" before a separate " AM/PM").
    const UnicodeString upic = UpperText(picture);
    const bool ownMarker = marker || upic.find(L"AMPM") != UnicodeString::npos ||
                           upic.find(L"A/P") != UnicodeString::npos;
    if (hours && t.AMPMSection && !ownMarker && std::isfinite(v)) {
      const double frac = v - std::floor(v);
      // The small addend keeps a full hour stored slightly too low from counting as the hour
      // before. For 13:30 (0.5625) the hour is 13, and taking off 0.5 leaves 0.0625, or 1:30.
      // Either shift stays within the same day, so date letters in the run are not affected.
      const Integer hour = Integer(std::floor(frac * 24 + 1e-9));
      // Noon stays 12 (12:30 PM); from 13 on the hours count again from 1.
      if (hour >= 13)
        v -= 0.5;
      else if (hour == 0)
        v += 0.5;
    }
    t.Out += TryFormatDateTime1904(picture, v, t.Dates1904, &fs);
  }
  p = i;
}

bool IsNumberChar(wchar_t c) {
  if (c >= 255) return false;
  static const UnicodeString set = L" \"#%*+,-.0?Ee\\";
  return set.find(c) != UnicodeString::npos;
}

void CheckNumber(TScan& t, Pos& p) {
  const UnicodeString& s = t.S;
  Pos i = p;
  UnicodeString picture;
  double v = t.Value;
  while (i < s.size() && IsNumberChar(s[i])) {
    const wchar_t c = s[i];
    // Quoted text inside a run joins the picture, so the digits on both sides are still laid out
    // as one number.
    if (c == L'"' && i > p) {
      // Quoted text; its closing quote is read again as the next character.
      Pos k = i + 1;
      while (k < s.size() && s[k] != L'"') {
        if (s[k] != L'\\') picture += s[k];
        ++k;
      }
      i = k;
      if (i >= s.size()) break;
      continue;
    }
    if (c == L'%') {
      // Scales once for each percent sign: 0.25 in "0%" becomes 25 and prints as "25%".
      v *= 100;
      picture += c;
    } else if (c == L'\\') {
      ++i;
      if (i >= s.size()) break;
      picture += s[i];
    } else if (c == L'?') {
      // FormatFloat has no "?" placeholder, so the digit becomes optional and no padding space is
      // added.
      picture += L'#';
    } else if (c == L'*') {
      if (i + 1 < s.size()) picture += s[++i];
    } else {
      picture += c;
    }
    ++i;
  }
  if (i == p) return;
  if (t.DropSign && v < 0) v = -v;
  if (!picture.empty()) t.Out += FormatFloat(picture, v);
  p = i;
}

// Names must match exactly, including case. The values hold blue in the high byte and red in the
// low one, and -1 means that the name is not a colour.
Integer ColorOf(const UnicodeString& name) {
  struct TNamed {
    const wchar_t* Name;
    Integer Color;
  };
  static const TNamed names[] = {{L"Black", 0x000000}, {L"Cyan", 0xFFFF00},    {L"Blue", 0xFF0000},
                                 {L"Green", 0x008000}, {L"Magenta", 0xFF00FF}, {L"Red", 0x0000FF},
                                 {L"White", 0xFFFFFF}, {L"Yellow", 0x00FFFF}};
  for (const TNamed& n : names)
    if (name == n.Name) return n.Color;
  return -1;
}

// The colour of the section's leading bracket; the position after it when it names one.
Pos CheckColor(const UnicodeString& s, Integer& Color) {
  // Returning 0 leaves the bracket to the scanners. For "[Red]0" the result is 5, the index of the
  // "0".
  if (s.empty() || s[0] != L'[') return 0;
  const Pos close = s.find(L']');
  if (close == UnicodeString::npos) return 0;
  const Integer c = ColorOf(s.substr(1, close - 1));
  if (c < 0) return 0;
  Color = c;
  return close + 1;
}

UnicodeString FormatNumber(double V, bool DropSign, const UnicodeString& Section, bool Dates1904, Integer& Color,
                           bool& HasDate, bool& HasTime) {
  TScan t(Section, V, DropSign, Dates1904);
  Pos p = CheckColor(Section, Color);
  while (p < Section.size()) {
    const Pos before = p;
    // The order matters: CheckOptional discards any closed bracket, so the currency and
    // elapsed-time scanners must see it first. CheckLiteral precedes CheckDate and CheckNumber
    // because their character sets also include some of its characters.
    CheckRegionalSettings(t, p);
    CheckEllapsedTime(t, p);
    CheckOptional(t, p);
    CheckLiteral(t, p);
    CheckDate(t, p);
    CheckNumber(t, p);
    // Each round must move forward; without this exit an unknown character would loop forever.
    if (p == before) {
      // "General", or a character that nothing takes: the plain value.
      t.Out = PlainNumber(t.Signed());
      break;
    }
  }
  HasDate = HasDate || t.HasDate;
  HasTime = HasTime || t.HasTime;
  return t.Out;
}

UnicodeString FormatText(const Variant& V, const UnicodeString& Format, Integer& Color) {
  // The value 0 is a dummy; only the split into sections is used, not the chosen target.
  const TSections s = GetSections(Format, 0);
  const UnicodeString text = PlainText(V);
  UnicodeString section;
  if (s.Count == 4) {
    // The fourth section is the one for text. If it is empty, the text is hidden.
    section = s.Text[3];
  } else {
    section = s.Text[0];
    if (section.find(L'@') == UnicodeString::npos) {
      if (!section.empty() && section[0] == L'[') {
        const Pos close = section.find(L']');
        if (close != UnicodeString::npos) {
          const UnicodeString rest = section.substr(close + 1);
          // Without "@" the text is returned unchanged, and a colour counts only if nothing or
          // "General" follows it: "[Red]" colours the text, "[Red]0" does not.
          if (rest.empty() || UpperText(rest) == L"GENERAL") {
            const Integer c = ColorOf(section.substr(1, close - 1));
            if (c >= 0) Color = c;
          }
        }
      }
      return text;
    }
  }
  TScan t(section, 0, false, false);
  Pos p = CheckColor(section, Color);
  while (p < section.size()) {
    const Pos before = p;
    CheckOptional(t, p);
    CheckLiteral(t, p);
    if (p < section.size() && section[p] == L'@') {
      // Each "@" inserts the whole text, so "No. "@ in quotes-and-sign form turns 7A into "No.
      // 7A".
      t.Out += text;
      ++p;
    }
    if (p == before) return text;
  }
  return t.Out;
}

bool IsNumberType(TVarType t) {
  switch (t) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varByte:
    case varInt64:
      return true;
    default:
      return false;
  }
}

bool IsTextType(TVarType t) { return t == varOleStr || t == varString || t == varUString; }

}  // namespace

TResultCondition GetResultCondition(bool SupressNeg, bool SupressNegComp, bool Complement, bool Assigned) {
  TResultCondition r;
  r.SupressNeg = SupressNeg;
  r.SupressNegComp = SupressNegComp;
  r.Complement = Complement;
  r.Assigned = Assigned;
  return r;
}

// Hands out the shared record itself, so a caller's changes affect later formatting.
TFormatSettings* GetDefaultLocaleFormatSettings() { return &Cached(); }

UnicodeString XlsFormat(const Variant& V, const UnicodeString& Format) {
  Integer color = 0;
  return XlsFormatValue1904(V, Format, false, color, nullptr);
}

UnicodeString XlsFormatValue1904(const Variant& V, const UnicodeString& Format, bool Dates1904, Integer& Color,
                                 const TFormatSettings* FormatSettings) {
  bool hasDate = false, hasTime = false;
  return XlsFormatValueEx(V, Format, Dates1904, Color, hasDate, hasTime, FormatSettings);
}

UnicodeString XlsFormatValueEx(const Variant& V, const UnicodeString& Format, bool Dates1904, Integer& Color,
                               bool& HasDate, bool& HasTime, const TFormatSettings* FormatSettings) {
  // The caller's settings supply only the long date and time patterns used below; the scanners
  // work with the cached record.
  const TFormatSettings& fm = FormatSettings ? *FormatSettings : Cached();
  HasDate = HasTime = false;
  // The mask strips flag bits, so a by-reference value is classed by its base type.
  const TVarType type = VarType(V) & varTypeMask;
  if (type == varEmpty || type == varNull) return UnicodeString();
  if (Format.empty()) return PlainText(V);
  const bool isDate = type == varDate;
  if (IsNumberType(type) || isDate) {
    const double x = V.AsDouble();
    const TSections s = GetSections(Format, x);
    // "[>5]0" with 3 ends here: the only condition fails and Target becomes 1 while Count is 1.
    if (s.Target >= s.Count) return kNoFit;
    const UnicodeString& section = s.Text[s.Target];
    const UnicodeString upper = UpperText(section);
    // This code and the one below stand for the system's long date and long time, so they replace
    // the whole section and the rest of it is not scanned.
    if (upper.find(L"[$-F800]") != UnicodeString::npos) {
      HasDate = true;
      return TryFormatDateTime1904(fm.LongDateFormat, x, Dates1904, nullptr);
    }
    if (upper.find(L"[$-F400]") != UnicodeString::npos) {
      HasTime = true;
      return TryFormatDateTime1904(fm.LongTimeFormat, x, Dates1904, nullptr);
    }
    // Applies only to values typed as dates; a negative plain number goes on to the scanners.
    if (isDate && x < 0) return kNoFit;
    return FormatNumber(x, s.DropSign, section, Dates1904, Color, HasDate, HasTime);
  }
  if (IsTextType(type)) return FormatText(V, Format, Color);
  if (type == varBoolean) return V.AsBoolean() ? L"TRUE" : L"FALSE";
  return PlainText(V);
}

}  // namespace zogxlsfmt
