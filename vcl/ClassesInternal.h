// Helpers shared by the Classes*.cpp units only.
#pragma once

#include "vcl/System.h"

namespace ClassesInternal {
// Locale-aware comparisons of the user's locale: <0, 0, >0.
int CompareText(const UnicodeString& a, const UnicodeString& b);
int CompareStr(const UnicodeString& a, const UnicodeString& b);
// ASCII-only case-insensitive equality (component and class names).
bool SameIdent(const UnicodeString& a, const UnicodeString& b);
bool IsValidIdent(const UnicodeString& s);
// The system's text for an error code, without the trailing line break.
UnicodeString SysErrorMessage(DWORD code);
// Replaces the first "%s" / "%d" in fmt, in order.
UnicodeString Fmt(const UnicodeString& fmt, std::initializer_list<UnicodeString> args);
}  // namespace ClassesInternal
