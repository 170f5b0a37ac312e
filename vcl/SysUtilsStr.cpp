// String routines: 1-based positions, trimming, case mapping, comparisons,
// replacing and quoting.
#include "vcl/SysUtils.h"

#include <cwchar>

Integer Pos(const UnicodeString& sub, const UnicodeString& s) {
  // find would report an empty sub at offset 0, which would come out as position 1; here 0 means
  // not found.
  if (sub.empty()) return 0;
  size_t p = s.find(sub);
  return p == UnicodeString::npos ? 0 : static_cast<Integer>(p) + 1;
}

Integer Pos(wchar_t ch, const UnicodeString& s) {
  size_t p = s.find(ch);
  return p == UnicodeString::npos ? 0 : static_cast<Integer>(p) + 1;
}

// An index below 1 is moved to 1 without shortening count. Copy of 4, 10 from "abcde" cuts count
// to 5 - 4 + 1 = 2 and gives "de". Comparing count with the remainder avoids the sum index +
// count, which could overflow.
UnicodeString Copy(const UnicodeString& s, Integer index, Integer count) {
  if (index < 1) index = 1;
  const Integer len = Length(s);
  if (count <= 0 || index > len) return UnicodeString();
  if (count > len - index + 1) count = len - index + 1;
  return s.substr(index - 1, count);
}

void Delete(UnicodeString& s, Integer index, Integer count) {
  const Integer len = Length(s);
  // Unlike Copy, an index below 1 is not moved to 1: the text stays as it is.
  if (index < 1 || index > len || count <= 0) return;
  if (count > len - index + 1) count = len - index + 1;
  s.erase(index - 1, count);
}

void Insert(const UnicodeString& sub, UnicodeString& s, Integer index) {
  if (index < 1) index = 1;
  // Length + 1 is the place behind the last character, so a larger index appends.
  if (index > Length(s) + 1) index = Length(s) + 1;
  s.insert(index - 1, sub);
}

UnicodeString StringOfChar(wchar_t ch, Integer count) {
  return count > 0 ? UnicodeString(count, ch) : UnicodeString();
}

UnicodeString Trim(const UnicodeString& s) { return TrimLeft(TrimRight(s)); }

// Everything up to the space character goes, so tabs, line breaks and other control characters
// too; a no-break space stays.
UnicodeString TrimLeft(const UnicodeString& s) {
  size_t i = 0;
  while (i < s.size() && s[i] <= L' ') ++i;
  return s.substr(i);
}

UnicodeString TrimRight(const UnicodeString& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] <= L' ') --n;
  return s.substr(0, n);
}

// Maps a to z only, whatever the locale; an umlaut stays as it is. AnsiUpperCase maps such letters
// too.
UnicodeString UpperCase(const UnicodeString& s) {
  UnicodeString r = s;
  for (auto& c : r)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  return r;
}

UnicodeString LowerCase(const UnicodeString& s) {
  UnicodeString r = s;
  for (auto& c : r)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
  return r;
}

UnicodeString AnsiUpperCase(const UnicodeString& s) {
  UnicodeString r = s;
  if (!r.empty()) CharUpperBuffW(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

UnicodeString AnsiLowerCase(const UnicodeString& s) {
  UnicodeString r = s;
  if (!r.empty()) CharLowerBuffW(r.data(), static_cast<DWORD>(r.size()));
  return r;
}

UnicodeString WideUpperCase(const UnicodeString& s) { return AnsiUpperCase(s); }
UnicodeString WideLowerCase(const UnicodeString& s) { return AnsiLowerCase(s); }

namespace {
// Gives the difference of the first unequal units, or of the lengths when one text starts the
// other: "ab" against "abc" gives -1. With asciiCase letters are compared as capitals, which also
// decides the order against signs between the two cases: "_" (95) sorts after "a" (taken as 65).
int CompareOrdinal(const UnicodeString& a, const UnicodeString& b, bool asciiCase) {
  const size_t n = Min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = a[i], cb = b[i];
    if (asciiCase) {
      if (ca >= L'a' && ca <= L'z') ca -= 32;
      if (cb >= L'a' && cb <= L'z') cb -= 32;
    }
    if (ca != cb) return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

int CompareLocale(const UnicodeString& a, const UnicodeString& b, DWORD flags) {
  int r = CompareStringW(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                         static_cast<int>(b.size()));
  // CompareStringW answers 1, 2 or 3, and taking off CSTR_EQUAL (2) leaves -1, 0 or 1. Its 0 means
  // failure and must not pass for "less", so the ordinal order steps in.
  return r == 0 ? CompareOrdinal(a, b, false) : r - CSTR_EQUAL;
}
}  // namespace

Integer CompareStr(const UnicodeString& a, const UnicodeString& b) { return CompareOrdinal(a, b, false); }
Integer CompareText(const UnicodeString& a, const UnicodeString& b) { return CompareOrdinal(a, b, true); }
bool SameText(const UnicodeString& a, const UnicodeString& b) { return CompareText(a, b) == 0; }

Integer AnsiCompareStr(const UnicodeString& a, const UnicodeString& b) { return CompareLocale(a, b, 0); }
Integer AnsiCompareText(const UnicodeString& a, const UnicodeString& b) {
  return CompareLocale(a, b, NORM_IGNORECASE);
}
bool AnsiSameText(const UnicodeString& a, const UnicodeString& b) { return AnsiCompareText(a, b) == 0; }

Integer StrComp(const wchar_t* a, const wchar_t* b) {
  return StrLComp(a, b, 0xFFFFFFFFu);
}

// A null pointer compares as an empty text. The loop ends at a terminator both texts share, so a
// large maxLen, as StrComp passes, does not read past the end.
Integer StrLComp(const wchar_t* a, const wchar_t* b, Cardinal maxLen) {
  if (!a) a = L"";
  if (!b) b = L"";
  for (Cardinal i = 0; i < maxLen; ++i) {
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    if (a[i] == 0) break;
  }
  return 0;
}

UnicodeString StringReplace(const UnicodeString& s, const UnicodeString& oldPattern,
                            const UnicodeString& newPattern, TReplaceFlags flags) {
  if (oldPattern.empty()) return s;
  const bool ignoreCase = flags.Contains(rfIgnoreCase);
  // Case mapping is one UTF-16 unit to one, so positions in the mapped copy
  // are positions in s.
  const UnicodeString hay = ignoreCase ? AnsiUpperCase(s) : UnicodeString();
  const UnicodeString pat = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
  const UnicodeString& text = ignoreCase ? hay : s;
  UnicodeString r;
  size_t from = 0;
  for (;;) {
    size_t p = text.find(pat, from);
    if (p == UnicodeString::npos) break;
    // The search runs on text, but the pieces come from s, so what is not replaced keeps its case.
    // Going on behind the match means newPattern is not searched again: replacing "a" by "aa"
    // ends.
    r.append(s, from, p - from);
    r += newPattern;
    from = p + pat.size();
    if (!flags.Contains(rfReplaceAll)) break;
  }
  r.append(s, from, UnicodeString::npos);
  return r;
}

UnicodeString QuotedStr(const UnicodeString& s) { return AnsiQuotedStr(s, L'\''); }

UnicodeString AnsiQuotedStr(const UnicodeString& s, wchar_t quote) {
  UnicodeString r(1, quote);
  for (wchar_t c : s) {
    r += c;
    if (c == quote) r += c;
  }
  r += quote;
  return r;
}

// Reads a quoted text at p, turning doubled quotes into one, and leaves p behind the closing quote
// so that the caller can read on. Without an opening quote p stays put and the result is empty;
// without a closing one it reads up to the terminator.
UnicodeString AnsiExtractQuotedStr(const wchar_t*& p, wchar_t quote) {
  UnicodeString r;
  if (!p || *p != quote) return r;
  ++p;
  while (*p) {
    if (*p == quote) {
      ++p;
      if (*p != quote) break;  // closing quote
    }
    r += *p++;
  }
  return r;
}

UnicodeString AnsiDequotedStr(const UnicodeString& s, wchar_t quote) {
  const wchar_t* p = s.c_str();
  UnicodeString r = AnsiExtractQuotedStr(p, quote);
  // Nothing read, or the whole text read without a closing quote at its end:
  // not a quoted text.
  if ((r.empty() || *p == 0) && !s.empty() && (s.front() != quote || s.back() != quote)) return s;
  return r;
}

UTF8String UTF8Encode(const UnicodeString& s) { return WideToUtf8(s); }
UnicodeString UTF8Decode(const UTF8String& s) { return Utf8ToWide(s); }
