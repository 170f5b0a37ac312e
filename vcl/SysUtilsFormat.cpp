// Format: type-checked formatting of argument lists.
#include "vcl/SysUtils.h"

// Characters sit in i64_, text behind ptr_. A null character pointer reads as empty, but the two
// string kinds are dereferenced directly and need their string object alive. Kinds without text
// give an empty string, so Format checks the kind first.
UnicodeString TVarRec::AsString() const {
  switch (kind_) {
    case vtChar: return AnsiToWide(AnsiString(1, static_cast<char>(i64_)));
    case vtWideChar: return UnicodeString(1, static_cast<wchar_t>(i64_));
    case vtPChar: return ptr_ ? AnsiToWide(static_cast<const char*>(ptr_)) : UnicodeString();
    case vtPWideChar: return ptr_ ? UnicodeString(static_cast<const wchar_t*>(ptr_)) : UnicodeString();
    case vtAnsiString: return AnsiToWide(*static_cast<const AnsiString*>(ptr_));
    case vtUnicodeString: return *static_cast<const UnicodeString*>(ptr_);
    default: return UnicodeString();
  }
}

namespace {
[[noreturn]] void InvalidFormat(const UnicodeString& fmt) {
  throw EConvertError(L"Format '" + fmt + L"' ungültig oder nicht kompatibel mit Argument");
}

[[noreturn]] void MissingArgument(const UnicodeString& fmt) {
  throw EConvertError(L"Kein Argument für Format '" + fmt + L"'");
}

// Takes digits without a sign. With 7 and minDigits 3 it gives 007; the -1 of an absent precision
// is below any length, so nothing is added.
UnicodeString ZeroPad(UnicodeString digits, int minDigits) {
  if (Length(digits) < minDigits) digits.insert(0, minDigits - Length(digits), L'0');
  return digits;
}
}  // namespace

// Walks fmt once, copying plain text and expanding %[index:][-][width][.precision]type. The cursor
// next is shared: each value and each * takes one argument and moves it on. Arguments left over at
// the end raise nothing.
UnicodeString Format(const UnicodeString& fmt, std::initializer_list<TVarRec> args,
                     const TFormatSettings& fs) {
  const TVarRec* argv = args.begin();
  const int argc = static_cast<int>(args.size());
  int next = 0;
  UnicodeString out;
  const size_t n = fmt.size();

  auto takeArg = [&]() -> const TVarRec& {
    if (next >= argc) MissingArgument(fmt);
    return argv[next++];
  };
  // A number, or "*" for the next (integer) argument; -1 when absent.
  auto readNumber = [&](size_t& i) -> int {
    // A * takes its argument before the value's own, so %*.*f uses up three: width, precision,
    // value.
    if (i < n && fmt[i] == L'*') {
      ++i;
      const TVarRec& a = takeArg();
      if (a.Kind() != TVarRec::vtInteger) InvalidFormat(fmt);
      return static_cast<int>(a.AsInt64());
    }
    if (i >= n || fmt[i] < L'0' || fmt[i] > L'9') return -1;
    long long v = 0;
    while (i < n && fmt[i] >= L'0' && fmt[i] <= L'9') {
      v = v * 10 + (fmt[i++] - L'0');
      // Checked after each digit, so v cannot overflow however long the digit run is.
      if (v > 0x7FFFFFF) InvalidFormat(fmt);
    }
    return static_cast<int>(v);
  };

  for (size_t i = 0; i < n; ++i) {
    if (fmt[i] != L'%') {
      out += fmt[i];
      continue;
    }
    if (++i >= n) InvalidFormat(fmt);
    if (fmt[i] == L'%') {
      out += L'%';
      continue;
    }
    // This number may be an index or a width; only a following colon tells. In %5d it becomes the
    // width, in %1:5d it sets next and the width is read afresh.
    int number = readNumber(i);
    if (i < n && fmt[i] == L':') {
      if (number < 0) InvalidFormat(fmt);
      // Indexes count from 0 and later specifiers go on from here: after %1:s a plain %s takes
      // argument 2. takeArg catches an index past the end.
      next = number;
      ++i;
      number = -1;
    }
    bool left = false;
    if (number < 0 && i < n && fmt[i] == L'-') {
      left = true;
      ++i;
    }
    int width = number >= 0 ? number : readNumber(i);
    if (width < -1) {  // a negative width from "*" justifies left
      left = true;
      width = -width;
    }
    int prec = -1;
    if (i < n && fmt[i] == L'.') {
      ++i;
      prec = readNumber(i);
      if (prec < -1) prec = -1;
    }
    if (i >= n) InvalidFormat(fmt);
    const wchar_t type = fmt[i] | 0x20;  // lower case
    const TVarRec& a = takeArg();
    UnicodeString text;
    switch (type) {
      case L'd':
      case L'u':
      case L'x': {
        if (!a.IsInteger()) InvalidFormat(fmt);
        const Int64 v = a.AsInt64();
        const bool wide = a.Kind() != TVarRec::vtInteger;
        if (type == L'x') {
          // A 32-bit argument is cut to 32 bits first, so -1 gives eight F digits, not sixteen.
          text = ZeroPad(IntToHex64(wide ? static_cast<UInt64>(v) : static_cast<uint32_t>(v), 0), prec);
        } else if (type == L'u' || a.Kind() == TVarRec::vtUInt64) {
          text = ZeroPad(UIntToStr64(wide ? static_cast<UInt64>(v) : static_cast<uint32_t>(v)), prec);
        } else {
          // Negating in unsigned arithmetic also covers the lowest Int64, whose magnitude has no
          // signed form. The minus goes in after padding: -5 with precision 3 becomes -005.
          const UInt64 mag = v < 0 ? 0 - static_cast<UInt64>(v) : static_cast<UInt64>(v);
          text = ZeroPad(UIntToStr64(mag), prec);
          if (v < 0) text.insert(0, 1, L'-');
        }
        break;
      }
      case L'e':
      case L'f':
      case L'g':
      case L'n':
      case L'm': {
        if (a.Kind() != TVarRec::vtExtended) InvalidFormat(fmt);
        const Extended v = a.AsExtended();
        switch (type) {
          // For e and g the precision counts significant digits, for f, n and m decimals.
          case L'e': text = FloatToStrF(v, ffExponent, prec < 0 ? 15 : prec, 3, fs); break;
          case L'g': text = FloatToStrF(v, ffGeneral, prec < 0 ? 15 : prec, 0, fs); break;
          case L'f': text = FloatToStrF(v, ffFixed, 18, prec < 0 ? 2 : prec, fs); break;
          case L'n': text = FloatToStrF(v, ffNumber, 18, prec < 0 ? 2 : prec, fs); break;
          default: text = FloatToStrF(v, ffCurrency, 18, prec < 0 ? fs.CurrencyDecimals : prec, fs); break;
        }
        break;
      }
      case L's':
        if (!a.IsString()) InvalidFormat(fmt);
        text = a.AsString();
        if (prec >= 0 && Length(text) > prec) text.resize(prec);
        break;
      case L'c':
        if (a.Kind() != TVarRec::vtChar && a.Kind() != TVarRec::vtWideChar) InvalidFormat(fmt);
        text = a.AsString();
        break;
      case L'p':
        if (a.Kind() != TVarRec::vtPointer) InvalidFormat(fmt);
        text = IntToHex64(reinterpret_cast<uintptr_t>(a.AsPointer()), 2 * sizeof(void*));
        break;
      default:
        InvalidFormat(fmt);
    }
    // The width is a minimum, so longer text stays whole. 42 in width 5 gets three spaces.
    if (width > Length(text)) {
      const UnicodeString pad(width - Length(text), L' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

UnicodeString Format(const UnicodeString& fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, args, FormatSettings);
}
