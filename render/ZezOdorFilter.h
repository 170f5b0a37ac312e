// The condition language of filters, searches and narrow-down lists:
// wildcards, negation, comparisons (numeric, date or text), and/or
// combinations and parentheses. Operators bind strictly left to right.
#pragma once

#include "vcl/System.h"

namespace ZezOdor {

// True when value s2 satisfies expression s1.
bool MatchStrEx(const UnicodeString& s1, const UnicodeString& s2, bool DoCase);
// One operand s1 against value s2.
bool MatchStr(const UnicodeString& s1, const UnicodeString& s2, bool DoCase);
// Comparisons and wildcard matching of one operand, without any conversion.
bool Matches(const wchar_t* s0a, const wchar_t* s1a);

// Support routines.
UnicodeString StripLogicSpaces(const UnicodeString& s);
int ClosingParenthesis(const UnicodeString& s1);
wchar_t FirstChar(const UnicodeString& CharArray, const UnicodeString& s, int& vp);
// The first sp outside double quotes, or nullptr.
const wchar_t* StrUnquotedPos(const wchar_t* s, wchar_t sp);
UnicodeString StripThousandSep(const UnicodeString& ps);
bool IsDate(const UnicodeString& s, TDateTime& dt);

}  // namespace ZezOdor
