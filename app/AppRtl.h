// The run-time routines the tool relies on (integer and float conversion with
// the platform's German error texts, hexadecimal and decimal output, file-name
// parts), gathered in one place over SysUtils so their exact rules are pinned
// by the tool's own tests.
#pragma once

#include <cstdint>

#include "vcl/System.h"

namespace AppRtl {

// Signed 32-bit conversion: optional blanks, sign, decimal digits, or hex after
// "$" / "0x". Anything else, or a value outside the range, raises EConvertError
// "'<text>' ist kein gültiger Integer-Wert".
Integer StrToInt(const UnicodeString& s);
bool TryStrToInt(const UnicodeString& s, Integer& v);

// Floating-point conversion with the given decimal separator (no thousands
// separators, exponent allowed, surrounding blanks ignored). Failure raises
// EConvertError "'<text>' ist kein gültiger Gleitkommawert".
double StrToFloat(const UnicodeString& s, wchar_t decimalSeparator);
// The user's decimal separator, read from the locale at each call.
wchar_t LocaleDecimalSeparator();

UnicodeString IntToStr(Int64 v);
// Upper-case hex, zero-padded to at least `digits` digits.
UnicodeString IntToHex(uint32_t v, int digits);
// Rounds to the nearest integer, a half to the even neighbour.
Int64 Round(double v);

// File names: path part with its trailing separator, name part, and the
// extension from the last "." of the name part ("" when it has none).
UnicodeString ExtractFilePath(const UnicodeString& path);
UnicodeString ExtractFileName(const UnicodeString& path);
UnicodeString ExtractFileExt(const UnicodeString& path);
bool FileExists(const UnicodeString& path);
// Full path of the running program.
UnicodeString ProgramPath();
// Today's date in the user's short date format.
UnicodeString TodayShortDate();
bool SameText(const UnicodeString& a, const UnicodeString& b);

}  // namespace AppRtl
