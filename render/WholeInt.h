// Reading a number that must make up a whole attribute or field.
#pragma once

#include "vcl/System.h"

// True when s is a decimal integer and nothing else: an optional sign, then
// digits only, within the range of int. v is set only then.
inline bool ReadWholeInt(const UnicodeString& s, int& v) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) neg = s[i++] == L'-';
  if (i >= s.size()) return false;
  long long r = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < L'0' || s[i] > L'9') return false;
    r = r * 10 + (s[i] - L'0');
    if (r > 0x80000000LL) return false;
  }
  if (neg) r = -r;
  if (r > 0x7FFFFFFFLL) return false;
  v = int(r);
  return true;
}
