#include "render/ZezOdorFilter.h"

#include <cmath>
#include <cwchar>
#include <vector>

#include "render/WholeInt.h"
#include "render/ZezOdorText.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtils.h"

namespace {

// The whole text as a floating-point number with "." as decimal point.
bool ReadWholeFloat(const UnicodeString& s, double& v) {
  size_t i = 0;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') ++i, ++digits;
  if (i < s.size() && s[i] == L'.') {
    ++i;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == L'e' || s[i] == L'E')) {
    ++i;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) ++i;
    size_t ed = 0;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') ++i, ++ed;
    if (ed == 0) return false;
  }
  if (i != s.size()) return false;
  v = wcstod(s.c_str(), nullptr);
  return std::isfinite(v);
}

bool IsQuote(wchar_t c) { return c == L'"'; }

// The operand after an operator character at p (an index into pat). It ends
// at a blank, "&" or "|" outside quotes, and also at "^": a "^" outside
// quotes joins two comparisons of one operand (">10^<3"), so the comparison
// behind it is never read as part of this operand's text.
UnicodeString Operand(const UnicodeString& pat, size_t p, bool afterGreater) {
  size_t i = p;
  while (i < pat.size() && pat[i] == L' ') ++i;
  UnicodeString r;
  bool inq = false;
  bool first = true;
  for (; i < pat.size(); ++i) {
    const wchar_t c = pat[i];
    if (!inq && c == L' ') {
      if (afterGreater && !r.empty()) continue;
      break;
    }
    if (!inq && (c == L'&' || c == L'|' || c == L'^')) break;
    if (IsQuote(c)) {
      inq = !inq;
      if (first) {
        first = false;
        continue;
      }
    }
    first = false;
    r += c;
  }
  if (!r.empty() && IsQuote(r.back())) r.pop_back();
  return r;
}

// Compares value with operand: > 0 when value is greater.
int CompareValues(const UnicodeString& value, const UnicodeString& operand) {
  double a, b;
  TDateTime da, db;
  const bool aDate = ZezOdor::IsDate(value, da), bDate = ZezOdor::IsDate(operand, db);
  if (!aDate && !bDate && ReadWholeFloat(ZezOdor::StripThousandSep(value), a) &&
      ReadWholeFloat(ZezOdor::StripThousandSep(operand), b))
    return a > b ? 1 : (a < b ? -1 : 0);
  if (aDate && bDate) return da > db ? 1 : (da < db ? -1 : 0);
  const int c = wcsncmp(value.c_str(), operand.c_str(), 255);
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

struct Token {
  enum Kind { Star, Any, Not, Lit } kind;
  wchar_t ch;
};

// Wildcard match of a pattern over the whole value, position by position:
// '*' matches any run, '?' one character, a double quote is skipped and a
// doubled one matches a double quote. '!' (a plain character when the
// pattern starts with a double quote) negates the match of the rest of the
// pattern at the point where it stands, so "!a*" is any value not starting
// with a, while "a!b" needs an "a" first and then anything but "b".
bool WildMatch(const UnicodeString& pat, const UnicodeString& val) {
  std::vector<Token> tk;
  bool prevSkippedQuote = false;
  const bool quotedStart = !pat.empty() && IsQuote(pat[0]);
  for (wchar_t c : pat) {
    if (IsQuote(c)) {
      if (prevSkippedQuote) {
        tk.push_back({Token::Lit, c});
        prevSkippedQuote = false;
      } else {
        prevSkippedQuote = true;
      }
      continue;
    }
    prevSkippedQuote = false;
    if (c == L'*') {
      if (tk.empty() || tk.back().kind != Token::Star) tk.push_back({Token::Star, 0});
    } else if (c == L'?') {
      tk.push_back({Token::Any, 0});
    } else if (c == L'!' && !quotedStart) {
      tk.push_back({Token::Not, 0});
    } else {
      tk.push_back({Token::Lit, c});
    }
  }
  // From the end of the pattern backwards: at[k] tells whether the pattern
  // from the current token on matches the value from position k on. Time
  // grows with pattern length times value length, never exponentially.
  const size_t n = val.size();
  std::vector<char> at(n + 1, 0), before(n + 1, 0);
  at[n] = 1;
  for (size_t t = tk.size(); t-- > 0;) {
    const Token& k = tk[t];
    switch (k.kind) {
      case Token::Star:
        before[n] = at[n];
        for (size_t v = n; v-- > 0;) before[v] = at[v] || before[v + 1];
        break;
      case Token::Not:
        for (size_t v = 0; v <= n; ++v) before[v] = !at[v];
        break;
      default:
        for (size_t v = 0; v < n; ++v) before[v] = at[v + 1] && (k.kind == Token::Any || val[v] == k.ch);
        before[n] = 0;
        break;
    }
    at.swap(before);
  }
  return at[0] != 0;
}

bool Combine(wchar_t op, bool sofar, bool now) {
  switch (op) {
    case L'&': return sofar && now;
    case L';':
    case L'^':
    case L'|': return sofar || now;
    case L'(': return sofar;
    default: return now;
  }
}

bool MatchExpr(UnicodeString s, const UnicodeString& value, bool DoCase, int depth);

}  // namespace

namespace ZezOdor {

UnicodeString StripLogicSpaces(const UnicodeString& s) {
  UnicodeString r;
  bool inq = false;
  for (wchar_t c : s) {
    if (IsQuote(c)) inq = !inq;
    if (c == L' ' && !inq) continue;
    r += c;
  }
  return r;
}

int ClosingParenthesis(const UnicodeString& s1) {
  int open = 0, close = 0;
  for (size_t i = 0; i < s1.size(); ++i) {
    if (s1[i] == L'(') ++open;
    else if (s1[i] == L')') {
      ++close;
      if (close == open) return int(i) + 1;
    }
  }
  return 0;
}

wchar_t FirstChar(const UnicodeString& CharArray, const UnicodeString& s, int& vp) {
  bool inq = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsQuote(s[i])) inq = !inq;
    else if (!inq && CharArray.find(s[i]) != UnicodeString::npos) {
      vp = int(i) + 1;
      return s[i];
    }
  }
  vp = -1;
  return 0;
}

const wchar_t* StrUnquotedPos(const wchar_t* s, wchar_t sp) {
  if (!s) return nullptr;
  bool inq = false;
  for (; *s; ++s) {
    if (IsQuote(*s)) inq = !inq;
    else if (!inq && *s == sp) return s;
  }
  return nullptr;
}

UnicodeString StripThousandSep(const UnicodeString& ps) {
  const wchar_t tsep = ThousandSeparator(), dsep = DecimalSeparator();
  UnicodeString r;
  for (wchar_t c : ps) {
    if (c == tsep) continue;
    r += c == dsep ? L'.' : c;
  }
  return r;
}

bool IsDate(const UnicodeString& s, TDateTime& dt) {
  // Order of day, month and year from the short date format.
  const UnicodeString fmt = AnsiUpperCase(ShortDateFormat());
  int order[3];
  int n = 0;
  for (wchar_t c : fmt) {
    const int k = c == L'D' ? 0 : c == L'M' ? 1 : c == L'Y' ? 2 : -1;
    if (k < 0) continue;
    bool seen = false;
    for (int i = 0; i < n; ++i) seen |= order[i] == k;
    if (!seen && n < 3) order[n++] = k;
  }
  if (n != 3) return false;
  const wchar_t dsep = DateSeparator();
  UnicodeString rest = s;
  int parts[3];
  for (int i = 0; i < 2; ++i) {
    const size_t p = rest.find(dsep);
    if (p == UnicodeString::npos || !ReadWholeInt(rest.substr(0, p), parts[i])) return false;
    rest.erase(0, p + 1);
  }
  rest = Trim(rest);
  UnicodeString timePart;
  const size_t blank = rest.find(L' ');
  if (blank != UnicodeString::npos) {
    timePart = Trim(rest.substr(blank + 1));
    rest = rest.substr(0, blank);
  }
  if (!ReadWholeInt(rest, parts[2])) return false;
  int dmy[3];
  for (int i = 0; i < 3; ++i) dmy[order[i]] = parts[i];
  // The year is taken as written and must be one the calendar holds.
  if (dmy[0] > 31 || dmy[1] > 12 || dmy[2] > 9999) return false;
  TDateTime date;
  if (dmy[2] < 1 || dmy[1] < 1 || dmy[0] < 1 || !TryEncodeDate(Word(dmy[2]), Word(dmy[1]), Word(dmy[0]), date))
    return false;
  double time = 0;
  if (blank != UnicodeString::npos) {
    const wchar_t tsep = TimeSeparator();
    const size_t p1 = timePart.find(tsep);
    if (p1 == UnicodeString::npos) return false;
    int h, m, sec = 0;
    if (!ReadWholeInt(timePart.substr(0, p1), h) || h > 23 || h < 0) return false;
    UnicodeString r2 = timePart.substr(p1 + 1);
    const size_t p2 = r2.find(tsep);
    if (p2 != UnicodeString::npos) {
      if (!ReadWholeInt(r2.substr(p2 + 1), sec) || sec > 60 || sec < 0) return false;
      r2 = r2.substr(0, p2);
    }
    if (!ReadWholeInt(r2, m) || m > 59 || m < 0) return false;
    TDateTime t;
    if (!TryEncodeTime(Word(h), Word(m), Word(sec), 0, t)) return false;  // 60 seconds does not encode
    time = t;
  }
  dt = date + time;
  return true;
}

bool Matches(const wchar_t* s0a, const wchar_t* s1a) {
  const UnicodeString pat = s0a ? s0a : L"";
  const UnicodeString val = s1a ? s1a : L"";
  const wchar_t* gt = StrUnquotedPos(pat.c_str(), L'>');
  const wchar_t* lt = StrUnquotedPos(pat.c_str(), L'<');
  const bool hasBang = StrUnquotedPos(pat.c_str(), L'!') != nullptr;
  bool gtMet = true, ltMet = true;
  if (gt) {
    size_t p = size_t(gt - pat.c_str()) + 1;
    const bool incl = p < pat.size() && pat[p] == L'=';
    if (incl) ++p;
    const int c = CompareValues(val, Operand(pat, p, true));
    gtMet = incl ? c >= 0 : c > 0;
  }
  if (lt) {
    size_t p = size_t(lt - pat.c_str()) + 1;
    const bool incl = p < pat.size() && pat[p] == L'=';
    if (incl) ++p;
    const int c = CompareValues(val, Operand(pat, p, false));
    ltMet = incl ? c <= 0 : c < 0;
  }
  const bool gtMade = gt || hasBang, ltMade = lt || hasBang;
  if (StrUnquotedPos(pat.c_str(), L'^') && (gtMade || ltMade)) return ltMet || gtMet;
  if (StrUnquotedPos(pat.c_str(), L'&') && gtMade && ltMade) return ltMet && gtMet;
  if ((gt && gtMet) || (lt && ltMet)) return true;
  return WildMatch(pat, val);
}

bool MatchStr(const UnicodeString& s1, const UnicodeString& s2, bool DoCase) {
  if (s1 == L"\"\"") return s2.empty();
  if (DoCase) return Matches(s1.c_str(), s2.c_str());
  return Matches(AnsiUpperCase(s1).c_str(), AnsiUpperCase(s2).c_str());
}

bool MatchStrEx(const UnicodeString& s1, const UnicodeString& s2, bool DoCase) {
  UnicodeString s = StripLogicSpaces(Trim(s1));
  if (!s.empty() && s[0] == L'=') s.erase(0, 1);
  return MatchExpr(s, s2, DoCase, 0);
}

}  // namespace ZezOdor

namespace {

bool MatchExpr(UnicodeString s, const UnicodeString& value, bool DoCase, int depth) {
  bool result = true;
  wchar_t lastOp = 0;
  for (;;) {
    int vp;
    const wchar_t found = ZezOdor::FirstChar(L"(;^&|", s, vp);
    if (!found) break;
    bool now;
    if (s[0] == L'(') {
      const int cp = ZezOdor::ClosingParenthesis(s);
      // An unclosed group runs to the end of the text.
      const size_t end = cp > 0 ? size_t(cp) - 1 : s.size();
      const UnicodeString group = s.substr(1, end - 1);
      // Very deep nesting is evaluated as far as a sane depth allows.
      now = depth < 200 ? MatchExpr(group, value, DoCase, depth + 1) : false;
      s.erase(0, cp > 0 ? size_t(cp) : s.size());
    } else {
      now = ZezOdor::MatchStr(s.substr(0, size_t(vp) - 1), value, DoCase);
      s.erase(0, size_t(vp));
    }
    result = Combine(lastOp, result, now);
    lastOp = found;
  }
  return Combine(lastOp, result, ZezOdor::MatchStr(s, value, DoCase));
}

}  // namespace
