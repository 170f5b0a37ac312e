#include "vcl/StrUtils.h"

Integer PosEx(const UnicodeString& sub, const UnicodeString& s, Integer offset) {
  if (sub.empty() || offset < 1 || offset > Length(s)) return 0;
  size_t p = s.find(sub, offset - 1);
  return p == UnicodeString::npos ? 0 : static_cast<Integer>(p) + 1;
}

void ForEachDelimited(const UnicodeString& Value, wchar_t Delimiter, wchar_t Quote, bool Strict,
                      const std::function<void(const UnicodeString& Item)>& Item) {
  const size_t n = Value.size();
  auto at = [&](size_t i) -> wchar_t { return i < n ? Value[i] : L'\0'; };
  auto blank = [&](size_t i) { return i < n && Value[i] >= 1 && Value[i] <= L' '; };
  size_t p = 0;
  if (!Strict)
    while (blank(p)) ++p;
  // An unquoted NUL ends the text, as it ends a C string; without this an
  // item that may not hold it would take nothing and be read again at the
  // same place for ever. A NUL inside quotes is the writer's and is kept.
  UnicodeString s;
  while (p < n && Value[p] != L'\0') {
    s.clear();
    if (at(p) == Quote) {
      ++p;
      while (p < n) {
        if (Value[p] == Quote) {
          if (at(p + 1) == Quote) {
            s += Quote;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s += Value[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && Value[p] != Delimiter && Value[p] != L'\0' && (Strict || Value[p] > L' ')) ++p;
      s.assign(Value, start, p - start);
    }
    Item(s);
    if (!Strict)
      while (blank(p)) ++p;
    if (at(p) == Delimiter && p < n) {
      if (at(p + 1) == L'\0') Item(UnicodeString());
      ++p;
      if (!Strict)
        while (blank(p)) ++p;
    }
  }
}
