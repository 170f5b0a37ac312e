/*
 * Forwards the tool's conversions, rounding, file-name and date routines to the global run-time
 * functions of the same kind. The leading "::" in the calls matters, because an unqualified name
 * would find the wrapper itself and recurse. The wrappers keep no state; the locale-dependent ones
 * read the shared FormatSettings.
 */
#include "app/AppRtl.h"

#include "vcl/DateUtils.h"
#include "vcl/Math.h"
#include "vcl/SysUtils.h"
#include "vcl/WinApi.h"

namespace AppRtl {

bool TryStrToInt(const UnicodeString& s, Integer& v) { return ::TryStrToInt(s, v); }

Integer StrToInt(const UnicodeString& s) { return ::StrToInt(s); }

double StrToFloat(const UnicodeString& s, wchar_t decimalSeparator) {
  // Works on a copy, so the separators chosen here do not change the global settings.
  TFormatSettings fs = FormatSettings;
  fs.DecimalSeparator = decimalSeparator;
  // The two separators must differ: with "," as decimal separator the thousands separator becomes
  // ".", otherwise it is ",".
  fs.ThousandSeparator = decimalSeparator == L',' ? L'.' : L',';
  return static_cast<double>(::StrToFloat(s, fs));
}

wchar_t LocaleDecimalSeparator() { return FormatSettings.DecimalSeparator; }

UnicodeString IntToStr(Int64 v) { return ::IntToStr(v); }

UnicodeString IntToHex(uint32_t v, int digits) { return ::IntToHex(v, digits); }

Int64 Round(double v) { return ::Round(v); }

UnicodeString ExtractFilePath(const UnicodeString& path) { return ::ExtractFilePath(path); }
UnicodeString ExtractFileName(const UnicodeString& path) { return ::ExtractFileName(path); }
UnicodeString ExtractFileExt(const UnicodeString& path) { return ::ExtractFileExt(path); }
bool FileExists(const UnicodeString& path) { return ::FileExists(path); }
UnicodeString ProgramPath() { return ParamStr(0); }

UnicodeString TodayShortDate() { return DateToStr(Date()); }

bool SameText(const UnicodeString& a, const UnicodeString& b) { return ::AnsiSameText(a, b); }

}  // namespace AppRtl
