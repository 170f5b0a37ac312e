// Unicode character classification of the run-time library.
#pragma once

#include "vcl/System.h"

class TCharacter {
 public:
  // Unicode categories Nd, Nl and No: decimal digits of every script, letter
  // numbers (Roman numerals) and other numbers (superscripts, fractions).
  static bool IsNumber(wchar_t c);
  // The character at the 1-based index; a surrogate pair is judged as the
  // whole code point. Out-of-range indexes answer false.
  static bool IsNumber(const UnicodeString& s, Integer index);
  // Locale-independent simple case mapping (one UTF-16 unit to one).
  static wchar_t ToUpper(wchar_t c);
  static wchar_t ToLower(wchar_t c);
  static UnicodeString ToUpper(const UnicodeString& s);
  static UnicodeString ToLower(const UnicodeString& s);
};
