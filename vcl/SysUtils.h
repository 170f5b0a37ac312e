// Strings, conversions, formatting, files and locale settings of the run-time
// library.
//
// Positions in strings are 1-based and 0 means "not found", as in the class
// library. Conversion errors raise EConvertError with the platform's German
// texts. Every routine that depends on separators reads the global
// FormatSettings at the moment it is called; each has an overload taking an
// explicit TFormatSettings.
#pragma once

#include <concepts>
#include <initializer_list>
#include <type_traits>

#include "vcl/Math.h"
#include "vcl/System.h"

// Locale-dependent formats, read at every call by the conversion routines.
struct TFormatSettings {
  wchar_t DecimalSeparator = L'.';
  wchar_t ThousandSeparator = L',';
  wchar_t DateSeparator = L'/';
  wchar_t TimeSeparator = L':';
  wchar_t ListSeparator = L',';
  UnicodeString CurrencyString = L"$";
  Byte CurrencyFormat = 0;
  Byte NegCurrFormat = 0;
  Byte CurrencyDecimals = 2;
  UnicodeString ShortDateFormat = L"M/d/yyyy";
  UnicodeString LongDateFormat = L"dddd, MMMM d, yyyy";
  UnicodeString ShortTimeFormat = L"h:mm AMPM";
  UnicodeString LongTimeFormat = L"h:mm:ss AMPM";
  UnicodeString TimeAMString = L"AM";
  UnicodeString TimePMString = L"PM";
  UnicodeString ShortMonthNames[12];
  UnicodeString LongMonthNames[12];
  UnicodeString ShortDayNames[7];  // Sunday first
  UnicodeString LongDayNames[7];
  Word TwoDigitYearCenturyWindow = 50;
};

// The global settings, initialised from the user's locale at start-up.
// Writable: tests pin them, callers may swap a format temporarily.
extern TFormatSettings FormatSettings;
// Fills fs from the given Windows locale (LOCALE_USER_DEFAULT, 1031 = German, ...).
void GetLocaleFormatSettings(LCID locale, TFormatSettings& fs);

// ---------------------------------------------------------------------------
// Strings

inline Integer Length(const UnicodeString& s) { return static_cast<Integer>(s.size()); }
inline Integer Length(const AnsiString& s) { return static_cast<Integer>(s.size()); }
inline void SetLength(UnicodeString& s, Integer n) { s.resize(n > 0 ? n : 0); }
inline void SetLength(AnsiString& s, Integer n) { s.resize(n > 0 ? n : 0); }

// Position of the first occurrence of sub in s; 0 when absent or sub is empty.
Integer Pos(const UnicodeString& sub, const UnicodeString& s);
Integer Pos(wchar_t ch, const UnicodeString& s);
// Count characters from index on. An index below 1 counts from the first
// character; an index beyond the end or a count <= 0 gives "".
UnicodeString Copy(const UnicodeString& s, Integer index, Integer count = 0x7FFFFFFF);
// Removes count characters from index; out-of-range indexes change nothing.
void Delete(UnicodeString& s, Integer index, Integer count);
// Inserts sub before position index (below 1: at the front; beyond the end: appended).
void Insert(const UnicodeString& sub, UnicodeString& s, Integer index);
UnicodeString StringOfChar(wchar_t ch, Integer count);

// Remove every character <= U+0020 (blanks and control characters).
UnicodeString Trim(const UnicodeString& s);
UnicodeString TrimLeft(const UnicodeString& s);
UnicodeString TrimRight(const UnicodeString& s);

// a..z / A..Z only; every other character is left alone.
UnicodeString UpperCase(const UnicodeString& s);
UnicodeString LowerCase(const UnicodeString& s);
// Locale-aware case mapping of the whole text.
UnicodeString AnsiUpperCase(const UnicodeString& s);
UnicodeString AnsiLowerCase(const UnicodeString& s);
UnicodeString WideUpperCase(const UnicodeString& s);
UnicodeString WideLowerCase(const UnicodeString& s);

// Ordinal comparisons: < 0, 0, > 0. CompareText ignores ASCII case only.
Integer CompareStr(const UnicodeString& a, const UnicodeString& b);
Integer CompareText(const UnicodeString& a, const UnicodeString& b);
bool SameText(const UnicodeString& a, const UnicodeString& b);
// Comparisons by the user locale's collation (CompareStringW).
Integer AnsiCompareStr(const UnicodeString& a, const UnicodeString& b);
Integer AnsiCompareText(const UnicodeString& a, const UnicodeString& b);
bool AnsiSameText(const UnicodeString& a, const UnicodeString& b);
// Null-terminated comparisons; a null pointer compares as an empty text.
Integer StrComp(const wchar_t* a, const wchar_t* b);
Integer StrLComp(const wchar_t* a, const wchar_t* b, Cardinal maxLen);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = Set<TReplaceFlag, 2>;
// Replaces the first (or with rfReplaceAll every) occurrence of oldPattern.
// rfIgnoreCase compares with the locale's case mapping. An empty pattern
// leaves s unchanged.
UnicodeString StringReplace(const UnicodeString& s, const UnicodeString& oldPattern,
                            const UnicodeString& newPattern, TReplaceFlags flags);

// 'text' with inner quotes doubled.
UnicodeString QuotedStr(const UnicodeString& s);
UnicodeString AnsiQuotedStr(const UnicodeString& s, wchar_t quote);
// Reads a quoted text at p (doubled quotes give one); p moves past the closing
// quote. "" and p unchanged when p does not start with quote.
UnicodeString AnsiExtractQuotedStr(const wchar_t*& p, wchar_t quote);
// The quoted text of s, or s itself when s is not a well-formed quoted text.
UnicodeString AnsiDequotedStr(const UnicodeString& s, wchar_t quote);

UTF8String UTF8Encode(const UnicodeString& s);
UnicodeString UTF8Decode(const UTF8String& s);

// ---------------------------------------------------------------------------
// Integer conversions

template <class T>
concept RtlInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                     !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                     !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

UnicodeString IntToStr64(Int64 v);
UnicodeString UIntToStr64(UInt64 v);
template <RtlInteger T>
UnicodeString IntToStr(T v) {
  if constexpr (std::is_signed_v<T>)
    return IntToStr64(static_cast<Int64>(v));
  else
    return UIntToStr64(static_cast<UInt64>(v));
}
template <RtlInteger T>
UnicodeString UIntToStr(T v) {
  if constexpr (sizeof(T) <= 4)
    return UIntToStr64(static_cast<uint32_t>(v));
  else
    return UIntToStr64(static_cast<UInt64>(v));
}
// Upper-case hex, zero-padded to at least digits. Values up to 32 bits show
// their 32-bit two's complement (IntToHex(-1, 1) = "FFFFFFFF").
UnicodeString IntToHex64(UInt64 v, Integer digits);
template <RtlInteger T>
UnicodeString IntToHex(T v, Integer digits = 0) {
  if constexpr (sizeof(T) <= 4)
    return IntToHex64(static_cast<uint32_t>(v), digits);
  else
    return IntToHex64(static_cast<UInt64>(v), digits);
}

// Accepted: leading blanks, a sign, decimal digits, or hexadecimal after "$",
// "x" or "0x". Anything else, trailing blanks included, or a value out of range
// raises EConvertError "'text' ist kein gültiger Integer-Wert". Hexadecimal
// texts cover the unsigned range of the type ("$FFFFFFFF" = -1).
Integer StrToInt(const UnicodeString& s);
Integer StrToIntDef(const UnicodeString& s, Integer def);
bool TryStrToInt(const UnicodeString& s, Integer& value);
Int64 StrToInt64(const UnicodeString& s);
Int64 StrToInt64Def(const UnicodeString& s, Int64 def);
bool TryStrToInt64(const UnicodeString& s, Int64& value);

// Val: code is 0 on success, else the 1-based position of the first character
// that does not belong to the number (Length + 1 when the text ends too
// early). On failure value holds what was read before that character (0 when
// nothing was). The float form knows only "." as decimal point.
void Val(const UnicodeString& s, Integer& value, Integer& code);
void Val(const UnicodeString& s, Int64& value, Integer& code);
void Val(const UnicodeString& s, double& value, Integer& code);
void Val(const UnicodeString& s, Extended& value, Integer& code);

// ---------------------------------------------------------------------------
// Float conversions

// Accepted: surrounding blanks, a sign, digits with the settings'
// DecimalSeparator (no thousand separators), an exponent. Anything else raises
// EConvertError "'text' ist kein gültiger Gleitkommawert".
Extended StrToFloat(const UnicodeString& s);
Extended StrToFloat(const UnicodeString& s, const TFormatSettings& fs);
Extended StrToFloatDef(const UnicodeString& s, Extended def);
Extended StrToFloatDef(const UnicodeString& s, Extended def, const TFormatSettings& fs);
bool TryStrToFloat(const UnicodeString& s, Extended& value);
bool TryStrToFloat(const UnicodeString& s, Extended& value, const TFormatSettings& fs);
bool TryStrToFloat(const UnicodeString& s, double& value);
bool TryStrToFloat(const UnicodeString& s, double& value, const TFormatSettings& fs);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Decimal layouts round the exact decimal expansion of the value half away
// from zero, to at most 18 significant digits.
// General form with 15 significant digits: fixed notation unless the value
// has more than 15 integer digits or is below 0.0001 ("1E15", "1E-5").
UnicodeString FloatToStr(Extended v);
UnicodeString FloatToStr(Extended v, const TFormatSettings& fs);
// precision = significant digits; digits = decimals (ffFixed, ffNumber,
// ffCurrency) or minimum exponent digits (ffGeneral, ffExponent).
UnicodeString FloatToStrF(Extended v, TFloatFormat format, Integer precision, Integer digits);
UnicodeString FloatToStrF(Extended v, TFloatFormat format, Integer precision, Integer digits,
                          const TFormatSettings& fs);
// Picture formatting: "0" digit or zero, "#" digit or nothing, "." decimal
// point, "," thousand grouping, "E+ E- e+ e-" exponent, ";" up to three
// sections (positive; negative without sign; zero), '...' and "..." literals.
UnicodeString FormatFloat(const UnicodeString& picture, Extended v);
UnicodeString FormatFloat(const UnicodeString& picture, Extended v, const TFormatSettings& fs);

// ---------------------------------------------------------------------------
// Format

// One argument of Format. Remembers the kind of value it was built from so
// that Format can refuse a specifier that does not fit the argument. String
// arguments are referenced, not copied: a TVarRec lives only for the call.
class TVarRec {
 public:
  enum TKind { vtInteger, vtInt64, vtUInt64, vtBoolean, vtChar, vtWideChar, vtExtended,
               vtPChar, vtPWideChar, vtAnsiString, vtUnicodeString, vtPointer };

  template <RtlInteger T>
  TVarRec(T v) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      kind_ = vtInteger;
      i64_ = v;
    } else if constexpr (!std::is_signed_v<T> && sizeof(T) < 4) {
      kind_ = vtInteger;
      i64_ = v;
    } else if constexpr (std::is_signed_v<T> || sizeof(T) <= 4) {
      // Cardinal travels as a 64-bit integer so that its full range prints.
      kind_ = vtInt64;
      i64_ = static_cast<Int64>(v);
    } else {
      kind_ = vtUInt64;
      i64_ = static_cast<Int64>(v);
    }
  }
  TVarRec(bool v) : kind_(vtBoolean), i64_(v) {}
  TVarRec(char v) : kind_(vtChar), i64_(static_cast<unsigned char>(v)) {}
  TVarRec(wchar_t v) : kind_(vtWideChar), i64_(v) {}
  TVarRec(float v) : kind_(vtExtended), ext_(v) {}
  TVarRec(double v) : kind_(vtExtended), ext_(v) {}
  TVarRec(long double v) : kind_(vtExtended), ext_(v) {}
  TVarRec(const char* v) : kind_(vtPChar), ptr_(v) {}
  TVarRec(const wchar_t* v) : kind_(vtPWideChar), ptr_(v) {}
  TVarRec(const AnsiString& v) : kind_(vtAnsiString), ptr_(&v) {}
  TVarRec(const UnicodeString& v) : kind_(vtUnicodeString), ptr_(&v) {}
  TVarRec(const void* v) : kind_(vtPointer), ptr_(v) {}
  TVarRec(std::nullptr_t) : kind_(vtPointer), ptr_(nullptr) {}

  TKind Kind() const { return kind_; }
  bool IsInteger() const { return kind_ == vtInteger || kind_ == vtInt64 || kind_ == vtUInt64; }
  bool IsString() const {
    return kind_ == vtChar || kind_ == vtWideChar || kind_ == vtPChar || kind_ == vtPWideChar ||
           kind_ == vtAnsiString || kind_ == vtUnicodeString;
  }
  Int64 AsInt64() const { return i64_; }
  Extended AsExtended() const { return ext_; }
  const void* AsPointer() const { return ptr_; }
  UnicodeString AsString() const;  // for IsString() kinds

 private:
  TKind kind_;
  Int64 i64_ = 0;
  Extended ext_ = 0;
  const void* ptr_ = nullptr;
};

// Specifiers: %[index:][-][width][.precision]type with type d u x (integers;
// precision = minimum digits), e f g n m (floats), s c (texts and characters),
// p (pointers), %% for a percent sign; index, width and precision may be "*"
// (taken from the next integer argument). A specifier that does not fit its
// argument raises EConvertError "Format '...' ungültig oder nicht kompatibel
// mit Argument"; a missing argument "Kein Argument für Format '...'".
UnicodeString Format(const UnicodeString& fmt, std::initializer_list<TVarRec> args);
UnicodeString Format(const UnicodeString& fmt, std::initializer_list<TVarRec> args,
                     const TFormatSettings& fs);

// ---------------------------------------------------------------------------
// Files and folders

// ParamStr(0) is the full path of the executable.
UnicodeString ParamStr(Integer index);
Integer ParamCount();

const wchar_t PathDelim = L'\\';
const wchar_t DriveDelim = L':';

// Position of the last character of s that is one of delimiters; 0 if none.
Integer LastDelimiter(const UnicodeString& delimiters, const UnicodeString& s);
// Folder part including its trailing "\" (or the drive's ":").
UnicodeString ExtractFilePath(const UnicodeString& fileName);
// Folder part without the trailing "\" unless it is a root ("C:\").
UnicodeString ExtractFileDir(const UnicodeString& fileName);
UnicodeString ExtractFileName(const UnicodeString& fileName);
// From the last "." of the file name on, inclusive; "" when the name has none.
UnicodeString ExtractFileExt(const UnicodeString& fileName);
UnicodeString ChangeFileExt(const UnicodeString& fileName, const UnicodeString& ext);
UnicodeString IncludeTrailingPathDelimiter(const UnicodeString& s);
UnicodeString ExcludeTrailingPathDelimiter(const UnicodeString& s);

bool FileExists(const UnicodeString& fileName);
bool DirectoryExists(const UnicodeString& dir);
bool CreateDir(const UnicodeString& dir);
// Creates dir and every missing parent. An empty name raises EInOutError.
bool ForceDirectories(const UnicodeString& dir);
bool DeleteFile(const UnicodeString& fileName);
bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName);
UnicodeString GetCurrentDir();

const Integer faReadOnly = 0x01;
const Integer faHidden = 0x02;
const Integer faSysFile = 0x04;
const Integer faVolumeID = 0x08;
const Integer faDirectory = 0x10;
const Integer faArchive = 0x20;
const Integer faNormal = 0x80;
const Integer faAnyFile = 0x1FF;

struct TSearchRec {
  Integer Time = 0;  // DOS date and time, local
  Int64 Size = 0;
  Integer Attr = 0;
  UnicodeString Name;
  Integer ExcludeAttr = 0;
  HANDLE FindHandle = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW FindData{};
};
// 0 on success, else a Windows error code. Hidden, system and directory
// entries are returned only when attr asks for them. Every successful
// FindFirst needs a FindClose.
Integer FindFirst(const UnicodeString& path, Integer attr, TSearchRec& f);
Integer FindNext(TSearchRec& f);
void FindClose(TSearchRec& f);

// Text files in the ANSI code page with CR LF line ends. Failures raise
// EInOutError naming the file.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

 private:
  friend void AssignFile(TextFile&, const UnicodeString&);
  friend void Rewrite(TextFile&);
  friend void Append(TextFile&);
  friend void Reset(TextFile&);
  friend void Write(TextFile&, const UnicodeString&);
  friend void Readln(TextFile&, UnicodeString&);
  friend bool Eof(TextFile&);
  friend void CloseFile(TextFile&);
  void Open(DWORD access, DWORD disposition, bool append);
  void Fail(DWORD error) const;
  void FlushOut();
  bool Fill();
  enum TMode { fmClosed, fmInput, fmOutput };
  UnicodeString name_;
  bool assigned_ = false;
  HANDLE h_ = INVALID_HANDLE_VALUE;
  TMode mode_ = fmClosed;
  std::string buf_;
  size_t pos_ = 0;
};
void AssignFile(TextFile& f, const UnicodeString& fileName);
void Rewrite(TextFile& f);  // create or truncate, for output
void Append(TextFile& f);   // open existing, for output at its end
void Reset(TextFile& f);    // open existing, for input
void Write(TextFile& f, const UnicodeString& s);
void Writeln(TextFile& f, const UnicodeString& s = UnicodeString());
// Reads up to the next CR LF, CR or LF; "" at the end of the file.
void Readln(TextFile& f, UnicodeString& s);
bool Eof(TextFile& f);
void CloseFile(TextFile& f);

// ---------------------------------------------------------------------------
// System errors and environment

// The system's text for a Windows error code.
UnicodeString SysErrorMessage(DWORD errorCode);
// Raises EOSError for GetLastError() (or the given code).
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(DWORD errorCode);

// True inside a DLL build of the library, false in an executable.
extern bool IsLibrary;
// The Windows version as the system reports it at the time of the call (safe
// during start-up, before the variables below are set).
OSVERSIONINFOW QueryVersion();
// Windows version as reported at start-up; writable so tests can pin them.
extern Integer Win32Platform;
extern Integer Win32MajorVersion;
extern Integer Win32MinorVersion;

// Millisecond tick count. Code that measures time-outs calls this instead of
// the system's GetTickCount so tests can drive time: set TickCountHook to a
// function answering the ticks, clear it to return to the system clock.
extern std::function<DWORD()> TickCountHook;
DWORD TickCount();

// The refusal beep (MessageBeep(MB_OK)). Every beep of the library goes
// through here; set BeepHook to count or silence beeps, clear it to beep.
extern std::function<void()> BeepHook;
void Beep();
