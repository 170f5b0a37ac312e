#include "render/ZezOdorFilter.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <string_view>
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

// An operand of a comparison with what comparing needs of it, read once.
struct TCompared {
  UnicodeString text;
  bool isDate = false, isNumber = false;
  TDateTime date = 0;
  double number = 0;
  explicit TCompared(UnicodeString s) : text(std::move(s)) {
    isDate = ZezOdor::IsDate(text, date);
    isNumber = ReadWholeFloat(ZezOdor::StripThousandSep(text), number);
  }
};

// Compares value with operand: > 0 when value is greater.
int CompareValues(const UnicodeString& value, const TCompared& operand) {
  double a;
  TDateTime da;
  const bool aDate = ZezOdor::IsDate(value, da);
  if (!aDate && !operand.isDate && operand.isNumber && ReadWholeFloat(ZezOdor::StripThousandSep(value), a))
    return a > operand.number ? 1 : (a < operand.number ? -1 : 0);
  if (aDate && operand.isDate) return da > operand.date ? 1 : (da < operand.date ? -1 : 0);
  const int c = wcsncmp(value.c_str(), operand.text.c_str(), 255);
  return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// The comparisons of one operand (">10", "<=b", ">5&<10", ">5^<2") and how
// they join with its wildcard match, read once from the pattern.
struct TComparisons {
  std::unique_ptr<TCompared> gt, lt;
  bool gtIncl = false, ltIncl = false, bang = false, caret = false, amp = false;

  explicit TComparisons(const UnicodeString& pat) {
    const wchar_t* g = ZezOdor::StrUnquotedPos(pat.c_str(), L'>');
    const wchar_t* l = ZezOdor::StrUnquotedPos(pat.c_str(), L'<');
    bang = ZezOdor::StrUnquotedPos(pat.c_str(), L'!') != nullptr;
    caret = ZezOdor::StrUnquotedPos(pat.c_str(), L'^') != nullptr;
    amp = ZezOdor::StrUnquotedPos(pat.c_str(), L'&') != nullptr;
    auto read = [&](const wchar_t* at, bool& incl, bool afterGreater) {
      size_t p = size_t(at - pat.c_str()) + 1;
      incl = p < pat.size() && pat[p] == L'=';
      if (incl) ++p;
      return std::make_unique<TCompared>(Operand(pat, p, afterGreater));
    };
    if (g) gt = read(g, gtIncl, true);
    if (l) lt = read(l, ltIncl, false);
  }
  bool Compares() const { return gt || lt; }
  // 1 or 0 where the comparisons decide, -1 where the wildcard match of the
  // whole pattern does. Value() gives the value, asked only when compared.
  template <class Value>
  int Decide(Value value) const {
    bool gtMet = true, ltMet = true;
    if (gt) {
      const int c = CompareValues(value(), *gt);
      gtMet = gtIncl ? c >= 0 : c > 0;
    }
    if (lt) {
      const int c = CompareValues(value(), *lt);
      ltMet = ltIncl ? c <= 0 : c < 0;
    }
    const bool gtMade = gt || bang, ltMade = lt || bang;
    if (caret && (gtMade || ltMade)) return ltMet || gtMet;
    if (amp && gtMade && ltMade) return ltMet && gtMet;
    if ((gt && gtMet) || (lt && ltMet)) return 1;
    return -1;
  }
};

struct Token {
  enum Kind { Star, Any, Not, Lit } kind;
  wchar_t ch;
};

// The tokens of a wildcard pattern: '*' matches any run, '?' one character,
// a double quote is skipped and a doubled one matches a double quote. '!'
// (a plain character when the pattern starts with a double quote) negates
// the match of the rest of the pattern at the point where it stands, so
// "!a*" is any value not starting with a, while "a!b" needs an "a" first
// and then anything but "b".
std::vector<Token> WildTokens(const UnicodeString& pat) {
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
  return tk;
}

// Wildcard match of the tokens over the whole value, position by position,
// from the end of the pattern backwards: at[k] tells whether the pattern
// from the current token on matches the value from position k on. Time
// grows with pattern length times value length, never exponentially.
bool WildMatch(const std::vector<Token>& tk, std::wstring_view val) {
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

enum class TStep { Operand, Group, TooDeep };

// The steps of an expression at a nesting depth, strictly left to right:
// Visit(op, kind, text) for each operand or parenthesised group, op being
// the operator before it (0 for the first). A group's text is visited
// unparsed, to be walked at the next depth by whoever wants its answer.
template <class Visit>
void ForEachStep(UnicodeString s, int depth, Visit visit) {
  wchar_t lastOp = 0;
  for (;;) {
    int vp;
    const wchar_t found = ZezOdor::FirstChar(L"(;^&|", s, vp);
    if (!found) break;
    if (s[0] == L'(') {
      const int cp = ZezOdor::ClosingParenthesis(s);
      // An unclosed group runs to the end of the text.
      const size_t end = cp > 0 ? size_t(cp) - 1 : s.size();
      // Very deep nesting is evaluated as far as a sane depth allows.
      visit(lastOp, depth < 200 ? TStep::Group : TStep::TooDeep, s.substr(1, end - 1));
      s.erase(0, cp > 0 ? size_t(cp) : s.size());
    } else {
      visit(lastOp, TStep::Operand, s.substr(0, size_t(vp) - 1));
      s.erase(0, size_t(vp));
    }
    lastOp = found;
  }
  visit(lastOp, TStep::Operand, s);
}

// The expression as written for MatchStrEx: blanks outside quotes dropped,
// a leading "=" too.
UnicodeString ExpressionOf(const UnicodeString& s1) {
  UnicodeString s = ZezOdor::StripLogicSpaces(Trim(s1));
  if (!s.empty() && s[0] == L'=') s.erase(0, 1);
  return s;
}

bool MatchExpr(const UnicodeString& s, const UnicodeString& value, bool DoCase, int depth) {
  bool result = true;
  ForEachStep(s, depth, [&](wchar_t op, TStep kind, const UnicodeString& text) {
    bool now = false;
    if (kind == TStep::Operand) now = ZezOdor::MatchStr(text, value, DoCase);
    if (kind == TStep::Group) now = MatchExpr(text, value, DoCase, depth + 1);
    result = Combine(op, result, now);
  });
  return result;
}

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
  const int decided = TComparisons(pat).Decide([&]() -> const UnicodeString& { return val; });
  return decided >= 0 ? decided != 0 : WildMatch(WildTokens(pat), val);
}

bool MatchStr(const UnicodeString& s1, const UnicodeString& s2, bool DoCase) {
  if (s1 == L"\"\"") return s2.empty();
  if (DoCase) return Matches(s1.c_str(), s2.c_str());
  return Matches(AnsiUpperCase(s1).c_str(), AnsiUpperCase(s2).c_str());
}

bool MatchStrEx(const UnicodeString& s1, const UnicodeString& s2, bool DoCase) {
  return MatchExpr(ExpressionOf(s1), s2, DoCase, 0);
}

}  // namespace ZezOdor

// ---- a condition parsed once ---------------------------------------------------------------

namespace ZezOdor {

// A value as the operands read it.
struct TCondition::TValue {
  std::wstring_view whole;  // as given
  std::wstring_view read;   // up to a NUL, as Matches reads it
  bool doCase;
  bool ascii;  // read holds no character outside ASCII
  std::unique_ptr<UnicodeString> text;

  // One pass finds the end and whether the text is ASCII.
  TValue(std::wstring_view v, bool DoCase) : whole(v), doCase(DoCase) {
    wchar_t any = 0;
    size_t n = 0;
    for (; n < v.size() && v[n]; ++n) any |= v[n];
    read = v.substr(0, n);
    ascii = any < 0x80;
  }
  // The value as a string, upper-cased where the case does not count.
  const UnicodeString& Text() {
    if (!text) text = std::make_unique<UnicodeString>(doCase ? UnicodeString(read) : AnsiUpperCase(UnicodeString(read)));
    return *text;
  }
};

// One operand: MatchStr's answer for a value.
struct TCondition::TLeaf {
  enum TShape { General, Equal, Prefix, Suffix, Contains, Anything };
  bool emptyOnly, doCase;
  UnicodeString pat;  // as Matches reads it: upper-cased where the case does not count
  TComparisons cmp;
  std::vector<Token> tokens;
  bool negates = false;
  TShape shape = General;
  std::wstring lit;  // the text of a plain shape
  bool letters = true;  // whether lit holds a letter that folding could meet

  TLeaf(const UnicodeString& s1, bool DoCase)
      : emptyOnly(s1 == L"\"\""), doCase(DoCase), pat(Read(s1, DoCase)), cmp(pat), tokens(WildTokens(pat)) {
    size_t lits = 0;
    for (const Token& t : tokens) {
      negates |= t.kind == Token::Not;
      lits += t.kind == Token::Lit;
    }
    const size_t n = tokens.size();
    const bool starFirst = n > 0 && tokens[0].kind == Token::Star, starLast = n > 1 && tokens[n - 1].kind == Token::Star;
    if (lits + starFirst + starLast != n) return;  // '?', '!' or an inner '*'
    for (const Token& t : tokens)
      if (t.kind == Token::Lit) lit += t.ch;
    letters = false;
    for (wchar_t c : lit) letters = letters || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
    shape = n == 1 && starFirst ? Anything
            : starFirst && starLast ? Contains
            : starFirst             ? Suffix
            : starLast              ? Prefix
                                    : Equal;
  }
  static UnicodeString Read(const UnicodeString& s1, bool DoCase) {
    const UnicodeString cut(s1.c_str());
    return DoCase ? cut : AnsiUpperCase(cut);
  }

  bool Matches(TValue& v) const {
    if (emptyOnly) return v.whole.empty();
    const int decided = cmp.Decide([&]() -> const UnicodeString& { return v.Text(); });
    if (decided >= 0) return decided != 0;
    if (negates) return WildMatch(tokens, v.Text());
    if (doCase) return Wild<false>(v.read);
    // An ASCII value is upper-cased letter by letter as it is compared, and
    // not at all against a text without letters.
    if (v.ascii) return letters ? Wild<true>(v.read) : Wild<false>(v.read);
    return Wild<false>(v.Text());
  }

  template <bool Fold>
  static bool Same(wchar_t a, wchar_t p) {
    if (Fold && a >= L'a' && a <= L'z') a = wchar_t(a - (L'a' - L'A'));
    return a == p;
  }
  template <bool Fold>
  bool SameRun(std::wstring_view v, size_t at) const {
    for (size_t i = 0; i < lit.size(); ++i)
      if (!Same<Fold>(v[at + i], lit[i])) return false;
    return true;
  }
  template <bool Fold>
  bool Wild(std::wstring_view v) const {
    const size_t n = v.size(), m = lit.size();
    switch (shape) {
      case Anything: return true;
      case Equal: return n == m && SameRun<Fold>(v, 0);
      case Prefix: return n >= m && SameRun<Fold>(v, 0);
      case Suffix: return n >= m && SameRun<Fold>(v, n - m);
      case Contains:
        if (!Fold) return v.find(lit) != std::wstring_view::npos;
        for (size_t at = 0; at + m <= n; ++at)
          if (SameRun<Fold>(v, at)) return true;
        return false;
      case General: break;
    }
    // '*' and '?' without '!': the greedy match that steps back to the last
    // star on a mismatch.
    const size_t tn = tokens.size();
    size_t t = 0, i = 0, star = std::wstring_view::npos, from = 0;
    while (i < n) {
      if (t < tn && tokens[t].kind == Token::Star) {
        star = t++;
        from = i;
      } else if (t < tn && (tokens[t].kind == Token::Any || Same<Fold>(v[i], tokens[t].ch))) {
        ++t;
        ++i;
      } else if (star != std::wstring_view::npos) {
        t = star + 1;
        i = ++from;
      } else {
        return false;
      }
    }
    while (t < tn && tokens[t].kind == Token::Star) ++t;
    return t == tn;
  }
};

// What reading a comparison's operand as a number or a date depends on.
struct TCondition::TFormats {
  wchar_t Decimal, Thousand, Date, Time;
  UnicodeString ShortDate;
  bool InForce() const {
    return Decimal == FormatSettings.DecimalSeparator && Thousand == FormatSettings.ThousandSeparator &&
           Date == FormatSettings.DateSeparator && Time == FormatSettings.TimeSeparator &&
           ShortDate == FormatSettings.ShortDateFormat;
  }
};

TCondition::TCondition(const UnicodeString& Condition, bool DoCase)
    : FDoCase(DoCase),
      FFormats(new TFormats{FormatSettings.DecimalSeparator, FormatSettings.ThousandSeparator,
                            FormatSettings.DateSeparator, FormatSettings.TimeSeparator, FormatSettings.ShortDateFormat}) {
  Compile(ExpressionOf(Condition), 0);
  bool compares = false;
  for (const auto& leaf : FLeaves) compares = compares || leaf->cmp.Compares();
  if (!compares) FFormats.reset();
}

bool TCondition::FormatsInForce() const { return !FFormats || FFormats->InForce(); }

TCondition::~TCondition() = default;

int TCondition::Compile(const UnicodeString& s, int depth) {
  const int seq = int(FSeqs.size());
  FSeqs.emplace_back();
  ForEachStep(s, depth, [&](wchar_t op, TStep kind, const UnicodeString& text) {
    TPart part{op, -1, -1};
    if (kind == TStep::Operand) {
      part.Leaf = int(FLeaves.size());
      FLeaves.push_back(std::make_unique<TLeaf>(text, FDoCase));
    }
    if (kind == TStep::Group) part.Group = Compile(text, depth + 1);
    FSeqs[size_t(seq)].push_back(part);
  });
  return seq;
}

bool TCondition::Eval(int Seq, TValue& Value) const {
  bool result = true;
  for (const TPart& p : FSeqs[size_t(Seq)]) {
    bool now = false;
    if (p.Leaf >= 0) now = FLeaves[size_t(p.Leaf)]->Matches(Value);
    if (p.Group >= 0) now = Eval(p.Group, Value);
    result = Combine(p.Op, result, now);
  }
  return result;
}

bool TCondition::Matches(std::wstring_view Value) const {
  TValue v(Value, FDoCase);
  return Eval(0, v);
}

}  // namespace ZezOdor
