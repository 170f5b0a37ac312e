#include "vcl/StrUtils.h"

Integer PosEx(const UnicodeString& sub, const UnicodeString& s, Integer offset) {
  if (sub.empty() || offset < 1 || offset > Length(s)) return 0;
  size_t p = s.find(sub, offset - 1);
  return p == UnicodeString::npos ? 0 : static_cast<Integer>(p) + 1;
}
