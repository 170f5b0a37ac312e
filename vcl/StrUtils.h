// Additional string routines of the run-time library.
#pragma once

#include <functional>

#include "vcl/SysUtils.h"

// Position of sub in s searching from the 1-based offset on; 0 when absent,
// when sub is empty or when offset lies outside 1..Length(s).
Integer PosEx(const UnicodeString& sub, const UnicodeString& s, Integer offset = 1);

// The items of a delimited text in turn, as TStrings reads its delimited and
// comma text: an item in Quote takes doubled quotes as one and a missing
// closing quote as the end of the text; without Strict, blanks around items
// are dropped and a blank ends an unquoted item; an unquoted NUL ends the
// text. Reading the items this way keeps no list of them.
void ForEachDelimited(const UnicodeString& Value, wchar_t Delimiter, wchar_t Quote, bool Strict,
                      const std::function<void(const UnicodeString& Item)>& Item);
