// Number conversions: integer and float parsing, exact decimal expansion of
// floats and the FloatToStr/FloatToStrF/FormatFloat layouts.
#include "vcl/SysUtils.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "vcl/SysUtilsImpl.h"

// ---------------------------------------------------------------------------
// Integer conversions

UnicodeString IntToStr64(Int64 v) {
  // Negating in unsigned arithmetic also works for the smallest Int64, whose magnitude
  // 9223372036854775808 does not fit the signed type.
  if (v < 0) return L"-" + UIntToStr64(0 - static_cast<UInt64>(v));
  return UIntToStr64(static_cast<UInt64>(v));
}

UnicodeString UIntToStr64(UInt64 v) {
  // The largest UInt64 has 20 digits, so 24 places suffice. Digits are written from the end
  // backwards, and the do loop makes 0 come out as one digit.
  wchar_t buf[24];
  wchar_t* p = buf + 24;
  do {
    *--p = static_cast<wchar_t>(L'0' + v % 10);
    v /= 10;
  } while (v);
  return UnicodeString(p, buf + 24);
}

UnicodeString IntToHex64(UInt64 v, Integer digits) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  UnicodeString r;
  do {
    r.insert(r.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v);
  // digits is a minimum width: $1A with 4 gives 001A, while a longer number is not cut.
  if (Length(r) < digits) r.insert(0, digits - Length(r), L'0');
  return r;
}

namespace {
// Shared by the integer Val forms. bits is 32 or 64. Answers the error code
// (0 = success) and the value read up to the error.
Integer ValInteger(const UnicodeString& s, int bits, Int64& value) {
  // Accepts leading blanks, one sign, an optional $, x or 0x prefix, then digits. A trailing blank
  // counts as an error.
  const size_t n = s.size();
  size_t i = 0;
  value = 0;
  while (i < n && s[i] == L' ') ++i;
  bool neg = false;
  if (i < n && (s[i] == L'-' || s[i] == L'+')) neg = s[i++] == L'-';
  bool hex = false;
  if (i < n && (s[i] == L'$' || s[i] == L'x' || s[i] == L'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    hex = true;
    i += 2;
  }
  const UInt64 hexLimit = bits == 32 ? 0xFFFFFFFFull : ~0ull;
  // A negative decimal may be one larger in magnitude than a positive one. Hex may use the full
  // bit width instead.
  const UInt64 decLimit = bits == 32 ? (neg ? 2147483648ull : 2147483647ull)
                                     : (neg ? 9223372036854775808ull : 9223372036854775807ull);
  UInt64 mag = 0;
  bool any = false;
  auto result = [&](UInt64 m) {
    if (hex) {
      // Hex digits are a bit pattern: with 32 bits, $FFFFFFFF is read as -1 and sign-extended to
      // Int64. A minus sign then negates that result, in unsigned arithmetic to avoid overflow.
      Int64 v = bits == 32 ? static_cast<Int64>(static_cast<int32_t>(static_cast<uint32_t>(m)))
                           : static_cast<Int64>(m);
      return neg ? static_cast<Int64>(0 - static_cast<UInt64>(v)) : v;
    }
    return neg ? static_cast<Int64>(0 - m) : static_cast<Int64>(m);
  };
  for (; i < n; ++i) {
    const wchar_t c = s[i];
    unsigned d;
    if (c >= L'0' && c <= L'9')
      d = c - L'0';
    else if (hex && c >= L'A' && c <= L'F')
      d = c - L'A' + 10;
    else if (hex && c >= L'a' && c <= L'f')
      d = c - L'a' + 10;
    else
      break;
    const unsigned base = hex ? 16 : 10;
    const UInt64 limit = hex ? hexLimit : decLimit;
    // Testing before multiplying keeps mag from overflowing. For 2147483648 in 32 bits, mag is
    // 214748364 and d is 8, and (2147483647 - 8) / 10 is 214748363, so it stops with code 10 and
    // value 214748364.
    if (mag > (limit - d) / base) {  // the next digit would overflow
      value = result(mag);
      return static_cast<Integer>(i) + 1;
    }
    mag = mag * base + d;
    any = true;
  }
  value = result(mag);
  // The code is the 1-based position of the offending character: 12a gives code 3 with value 12.
  // Input without digits that simply ends gives length + 1, so an empty string gives 1.
  if (!any || i < n) return static_cast<Integer>(i) + 1;
  return 0;
}

[[noreturn]] void RaiseIntError(const UnicodeString& s) {
  throw EConvertError(L"'" + s + L"' ist kein gültiger Integer-Wert");
}

[[noreturn]] void RaiseFloatError(const UnicodeString& s) {
  throw EConvertError(L"'" + s + L"' ist kein gültiger Gleitkommawert");
}
}  // namespace

void Val(const UnicodeString& s, Integer& value, Integer& code) {
  Int64 v;
  code = ValInteger(s, 32, v);
  value = static_cast<Integer>(v);
}

void Val(const UnicodeString& s, Int64& value, Integer& code) { code = ValInteger(s, 64, value); }

bool TryStrToInt(const UnicodeString& s, Integer& value) {
  Int64 v;
  // On failure value keeps what the caller had in it, unlike Val, which stores the part read so
  // far.
  if (ValInteger(s, 32, v) != 0) return false;
  value = static_cast<Integer>(v);
  return true;
}

Integer StrToInt(const UnicodeString& s) {
  Integer v;
  if (!TryStrToInt(s, v)) RaiseIntError(s);
  return v;
}

Integer StrToIntDef(const UnicodeString& s, Integer def) {
  Integer v;
  return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(const UnicodeString& s, Int64& value) {
  // A local is needed because ValInteger sets its output to 0 at the start, which would overwrite
  // the caller's value on failure.
  Int64 v;
  if (ValInteger(s, 64, v) != 0) return false;
  value = v;
  return true;
}

Int64 StrToInt64(const UnicodeString& s) {
  Int64 v;
  if (!TryStrToInt64(s, v)) RaiseIntError(s);
  return v;
}

Int64 StrToInt64Def(const UnicodeString& s, Int64 def) {
  Int64 v;
  return TryStrToInt64(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// Float parsing

namespace {
// end and errPos differ only when an exponent was begun without digits: for 1e+ the number ends at
// 1 but the error is at 3. Callers must compare the two, since errPos can then equal the text
// length.
struct TFloatScan {
  size_t end = 0;       // index behind the longest valid number
  size_t errPos = 0;    // index of the first character that does not fit
  std::string ascii;    // the valid number in C syntax
  bool any = false;     // at least one mantissa digit
};

// Reads [sign] digits [dec digits] [(e|E) [sign] digits] from s at i.
TFloatScan ScanFloat(const UnicodeString& s, size_t i, wchar_t dec) {
  TFloatScan r;
  const size_t n = s.size();
  if (i < n && (s[i] == L'-' || s[i] == L'+')) {
    // A plus sign is consumed but not copied, because std::from_chars rejects it.
    if (s[i] == L'-') r.ascii += '-';
    ++i;
  }
  bool digits = false;
  while (i < n && s[i] >= L'0' && s[i] <= L'9') {
    r.ascii += static_cast<char>(s[i++]);
    digits = true;
  }
  if (i < n && s[i] == dec) {
    size_t j = i + 1;
    std::string frac;
    while (j < n && s[j] >= L'0' && s[j] <= L'9') frac += static_cast<char>(s[j++]);
    // A separator counts when digits stand on at least one side: .5 becomes 0.5 and 5. becomes 5.
    // A lone separator is not consumed, so the error points at it. The copy uses a point whatever
    // dec is.
    if (digits || !frac.empty()) {
      if (!digits) r.ascii += '0';
      if (!frac.empty()) r.ascii += '.' + frac;
      digits = true;
      i = j;
    }
  }
  r.any = digits;
  r.end = r.errPos = i;
  if (!digits) {
    r.ascii.clear();
    return r;
  }
  if (i < n && (s[i] == L'e' || s[i] == L'E')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < n && (s[j] == L'-' || s[j] == L'+')) ex += static_cast<char>(s[j++]);
    bool expDigits = false;
    while (j < n && s[j] >= L'0' && s[j] <= L'9') {
      ex += static_cast<char>(s[j++]);
      expDigits = true;
    }
    if (expDigits) {
      r.ascii += ex;
      r.end = r.errPos = j;
    } else {
      // end and ascii keep the mantissa alone, so Val can still deliver the value read before the
      // error.
      r.errPos = j;  // the exponent's digits are missing here
    }
  }
  return r;
}

bool ConvertAscii(const std::string& a, Extended& v) {
  if (a.empty()) return false;
  char* endp = nullptr;
  v = __mingw_strtold(a.c_str(), &endp);
  // Overflow comes back as infinity and is refused here; a value too small to represent passes as
  // zero or close to it.
  return std::isfinite(v);
}

bool ConvertAscii(const std::string& a, double& v) {
  if (a.empty()) return false;
  const char* b = a.c_str();
  // The minus is skipped for the conversion and applied at the end, so it also reaches a result
  // that was set to zero.
  if (*b == '-') ++b;
  auto [p, ec] = std::from_chars(b, a.c_str() + a.size(), v);
  if (ec != std::errc() && ec != std::errc::result_out_of_range) return false;
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is an error.
    long double wide = __mingw_strtold(a.c_str(), nullptr);
    // from_chars reports both extremes with the same code and leaves v alone. A wider conversion
    // tells them apart: 1e400 is above 1 and fails, 1e-400 is below 1 and becomes 0.
    if (std::fabs(wide) > 1) return false;
    v = 0;
  }
  if (a[0] == '-') v = -v;
  return std::isfinite(v);
}

template <class F>
void ValFloat(const UnicodeString& s, F& value, Integer& code) {
  size_t i = 0;
  while (i < s.size() && s[i] == L' ') ++i;
  // Val expects a point whatever the format settings say; TryTextToFloat takes the separator from
  // fs.
  TFloatScan sc = ScanFloat(s, i, L'.');
  value = 0;
  // Reached when the text is well formed but the value overflows. No single character is to blame,
  // so the code points behind the end.
  if (sc.any && !ConvertAscii(sc.ascii, value)) {
    value = 0;
    code = Length(s) + 1;
    return;
  }
  // 1.5x gives code 4 and keeps 1.5 in value. The comparison of end and errPos catches 1e+, where
  // the error lies exactly at the end of the text. Trailing blanks are an error too.
  code = (!sc.any || sc.errPos < s.size() || sc.end != sc.errPos) ? static_cast<Integer>(sc.errPos) + 1 : 0;
}

template <class F>
bool TryTextToFloat(const UnicodeString& s, F& value, const TFormatSettings& fs) {
  size_t i = 0;
  while (i < s.size() && s[i] == L' ') ++i;
  TFloatScan sc = ScanFloat(s, i, fs.DecimalSeparator);
  if (!sc.any || sc.end != sc.errPos) return false;
  // Trailing blanks are allowed here, unlike in Val, but any other leftover character makes the
  // conversion fail.
  size_t j = sc.end;
  while (j < s.size() && s[j] == L' ') ++j;
  if (j != s.size()) return false;
  // Converted into a local so that value changes only on success.
  F v;
  if (!ConvertAscii(sc.ascii, v)) return false;
  value = v;
  return true;
}
}  // namespace

void Val(const UnicodeString& s, double& value, Integer& code) { ValFloat(s, value, code); }
void Val(const UnicodeString& s, Extended& value, Integer& code) { ValFloat(s, value, code); }

bool TryStrToFloat(const UnicodeString& s, Extended& value, const TFormatSettings& fs) {
  return TryTextToFloat(s, value, fs);
}
// The overloads without fs read the global FormatSettings at the time of the call, so a change
// there affects later conversions.
bool TryStrToFloat(const UnicodeString& s, Extended& value) { return TryTextToFloat(s, value, FormatSettings); }
bool TryStrToFloat(const UnicodeString& s, double& value, const TFormatSettings& fs) {
  return TryTextToFloat(s, value, fs);
}
bool TryStrToFloat(const UnicodeString& s, double& value) { return TryTextToFloat(s, value, FormatSettings); }

Extended StrToFloat(const UnicodeString& s, const TFormatSettings& fs) {
  Extended v;
  if (!TryTextToFloat(s, v, fs)) RaiseFloatError(s);
  return v;
}
Extended StrToFloat(const UnicodeString& s) { return StrToFloat(s, FormatSettings); }

Extended StrToFloatDef(const UnicodeString& s, Extended def, const TFormatSettings& fs) {
  Extended v;
  return TryTextToFloat(s, v, fs) ? v : def;
}
Extended StrToFloatDef(const UnicodeString& s, Extended def) { return StrToFloatDef(s, def, FormatSettings); }

// ---------------------------------------------------------------------------
// Exact decimal expansion

namespace {
// Unsigned big integer in base 10^9, least significant limb first.
class TBigDec {
 public:
  // The do loop stores a limb even for 0, so limbs_ is not empty and ToString may use back().
  explicit TBigDec(UInt64 v) {
    do {
      limbs_.push_back(static_cast<uint32_t>(v % kBase));
      v /= kBase;
    } while (v);
  }
  void Mul(uint32_t m) {
    UInt64 carry = 0;
    for (auto& l : limbs_) {
      // The product of a limb below 10^9 and a 32-bit factor, plus carry, stays far below 2^64.
      UInt64 t = static_cast<UInt64>(l) * m + carry;
      l = static_cast<uint32_t>(t % kBase);
      carry = t / kBase;
    }
    // The remaining carry can be as large as m, which may exceed 10^9, so it can need two limbs.
    while (carry) {
      limbs_.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string ToString() const {
    std::string r = std::to_string(limbs_.back());
    char buf[16];
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      // Limbs below the top one need their leading zeros: limbs 5 and 1 are the number 1000000005,
      // not 15.
      snprintf(buf, sizeof buf, "%09u", limbs_[i]);
      r += buf;
    }
    return r;
  }

 private:
  static constexpr uint32_t kBase = 1000000000u;
  std::vector<uint32_t> limbs_;
};
}  // namespace

// The result means 0.digits * 10^exponent, without trailing zeros. For 12.5 the mantissa reduces
// to 25 with shift -1; times 5 gives 125 with scale 1, so digits is 125 and exponent is 3 - 1 = 2.
TDecimal ExactDecimal(Extended v) {
  TDecimal d;
  if (std::isnan(v)) {
    d.special = TDecimal::sNaN;
    return d;
  }
  // Recorded before the test for zero, so negative zero carries the flag with empty digits.
  // Layouts check digits before they print a minus.
  d.negative = std::signbit(v);
  if (std::isinf(v)) {
    d.special = TDecimal::sInf;
    return d;
  }
  if (v == 0) return d;
  int e2;
  Extended m = std::frexp(std::fabs(v), &e2);  // v = m * 2^e2, 0.5 <= m < 1
  // m is below 1, so the product stays below 2^64. The cast loses nothing as long as Extended has
  // at most 64 mantissa bits.
  UInt64 mant = static_cast<UInt64>(std::ldexp(m, 64));
  int shift = e2 - 64;
  // Removing factors of two shortens the work below and brings whole numbers without a fraction to
  // a shift of at least 0, so they get no scale.
  while (mant && !(mant & 1)) {
    mant >>= 1;
    ++shift;
  }
  TBigDec big(mant);
  int scale = 0;  // value = big / 10^scale
  if (shift >= 0) {
    for (; shift >= 29; shift -= 29) big.Mul(1u << 29);
    if (shift) big.Mul(1u << shift);
  } else {
    // mant / 2^k = mant * 5^k / 10^k
    int k = -shift;
    scale = k;
    // 5^13 is the largest power of five that fits the 32-bit factor; 5^14 is 6103515625.
    for (; k >= 13; k -= 13) big.Mul(1220703125u);  // 5^13
    uint32_t p = 1;
    while (k-- > 0) p *= 5;
    if (p > 1) big.Mul(p);
  }
  d.digits = big.ToString();
  // Must be taken before trailing zeros are stripped, because they count as places: 100 has size 3
  // and exponent 3, and then digits shrinks to 1.
  d.exponent = static_cast<int>(d.digits.size()) - scale;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Cuts to whichever limit leaves fewer digits. Callers that want no limit on decimals pass
// 1000000, which the test against 100000 recognises.
void RoundDecimal(TDecimal& d, int maxSignificant, int maxDecimals) {
  if (d.special != TDecimal::sNone || d.digits.empty()) return;
  const int total = static_cast<int>(d.digits.size());
  int keep = maxSignificant;
  // exponent + maxDecimals is the number of digits up to the last wanted decimal. For 0.125 with
  // two decimals it is 0 + 2, and the next digit 5 rounds up to 0.13.
  if (maxDecimals < 100000 && d.exponent + maxDecimals < keep) keep = d.exponent + maxDecimals;
  if (keep >= total) return;
  // A negative count means that even the first digit lies below the rounding place, so the result
  // is zero. At 0 the first digit still decides: digits 6 with exponent -1, to one decimal,
  // becomes 0.1.
  if (keep < 0) {
    d.digits.clear();
  } else {
    const bool up = d.digits[keep] >= '5';  // half away from zero on the exact value
    d.digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
      if (i >= 0) {
        ++d.digits[i];
      } else {
        // All kept digits were nines, or none was kept. Digits 996 with exponent 1, cut to two,
        // become 00, then 100 with exponent 2, which is 10.
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  // Gives every zero the same form, empty digits with exponent 0, which callers use as their test
  // for a rounded zero.
  if (d.digits.empty()) d.exponent = 0;
}

// ---------------------------------------------------------------------------
// Layouts

namespace {
// Upper limit for significant digits and decimals in the layouts; FormatFloat also uses it as the
// longest integer part it will lay out.
constexpr int kMaxDigits = 18;

UnicodeString Widen(const std::string& s) { return UnicodeString(s.begin(), s.end()); }

UnicodeString SpecialText(const TDecimal& d) {
  if (d.special == TDecimal::sNaN) return L"NAN";
  return d.negative ? L"-INF" : L"INF";
}

UnicodeString ExponentText(int e, int minDigits, bool plus) {
  UnicodeString r = e < 0 ? L"-" : (plus ? L"+" : L"");
  UnicodeString n = UIntToStr64(static_cast<UInt64>(e < 0 ? -e : e));
  // minDigits pads but does not cut: 5 with two digits and plus set gives +05.
  if (Length(n) < minDigits) n.insert(0, minDigits - Length(n), L'0');
  return r + n;
}

// Integer digits of a rounded decimal ("" below 1) and decimals padded to frac.
void SplitFixed(const TDecimal& d, int frac, std::string& intPart, std::string& fracPart) {
  intPart.clear();
  fracPart.clear();
  const int n = static_cast<int>(d.digits.size());
  // Missing digits are filled with zeros on both sides of the point. Digits 1 with exponent 3
  // gives 100; digits 5 with exponent -2 and four decimals gives 0050, since idx starts at -2.
  for (int i = 0; i < d.exponent; ++i) intPart += i < n ? d.digits[i] : '0';
  for (int i = 0; i < frac; ++i) {
    int idx = d.exponent + i;
    fracPart += (idx >= 0 && idx < n) ? d.digits[idx] : '0';
  }
}

UnicodeString Group(const std::string& intPart, wchar_t sep) {
  UnicodeString r;
  const int n = static_cast<int>(intPart.size());
  for (int i = 0; i < n; ++i) {
    r += static_cast<wchar_t>(intPart[i]);
    // A separator follows when the number of digits still to come is a multiple of three, so
    // 1234567 is split after 1 and 4. A sep of 0 turns grouping off.
    if (sep && i < n - 1 && (n - 1 - i) % 3 == 0) r += sep;
  }
  return r;
}

UnicodeString GeneralText(TDecimal d, int precision, int expDigits, const TFormatSettings& fs) {
  RoundDecimal(d, precision, 1000000);
  if (d.digits.empty()) return L"0";
  UnicodeString r = d.negative ? L"-" : L"";
  // Exponent form is used for more integer digits than precision or for values below 0.0001. With
  // exponent -3, 0.0001 is still written out, while 0.00001 becomes 1E-5. The printed exponent is
  // one less because one digit moves before the point.
  if (d.exponent > precision || d.exponent < -3) {
    r += static_cast<wchar_t>(d.digits[0]);
    if (d.digits.size() > 1) r += fs.DecimalSeparator + Widen(d.digits.substr(1));
    return r + L"E" + ExponentText(d.exponent - 1, expDigits, false);
  }
  std::string ip, fp;
  const int decimals = Max(0, static_cast<int>(d.digits.size()) - d.exponent);
  SplitFixed(d, decimals, ip, fp);
  r += ip.empty() ? UnicodeString(L"0") : Widen(ip);
  if (!fp.empty()) r += fs.DecimalSeparator + Widen(fp);
  return r;
}

UnicodeString ExponentFormText(TDecimal d, int precision, int expDigits, const TFormatSettings& fs) {
  RoundDecimal(d, precision, 1000000);
  std::string digits = d.digits;
  const int e = digits.empty() ? 0 : d.exponent - 1;
  // Zeros fill up to precision digits, so zero with precision 3 prints as 0.00E+0. precision must
  // be at least 1 because digits[0] is read; FloatToStrF sees to that.
  digits.resize(precision, '0');
  UnicodeString r = (d.negative && !d.digits.empty()) ? L"-" : L"";
  r += static_cast<wchar_t>(digits[0]);
  if (precision > 1) r += fs.DecimalSeparator + Widen(digits.substr(1));
  return r + L"E" + ExponentText(e, expDigits, true);
}

// Unsigned ffFixed/ffNumber text, or "" when the value needs the general form.
bool FixedBody(TDecimal& d, int precision, int decimals, bool group, const TFormatSettings& fs,
               UnicodeString& out) {
  // d is a reference on purpose: the caller looks at the rounded digits to decide on the sign, so
  // -0.001 with two decimals shows as 0.00 without a minus.
  RoundDecimal(d, precision, decimals);
  if (d.exponent > precision) return false;
  std::string ip, fp;
  SplitFixed(d, decimals, ip, fp);
  out = ip.empty() ? UnicodeString(L"0") : Group(ip, group ? fs.ThousandSeparator : 0);
  if (decimals > 0) out += fs.DecimalSeparator + Widen(fp);
  return true;
}

UnicodeString CurrencyText(const UnicodeString& num, bool neg, const TFormatSettings& fs) {
  const UnicodeString& c = fs.CurrencyString;
  // num comes without a sign. Each number selects the order of symbol, sign and blank; format 0
  // and unknown values take the default branch.
  if (!neg) {
    switch (fs.CurrencyFormat) {
      case 1: return num + c;
      case 2: return c + L" " + num;
      case 3: return num + L" " + c;
      default: return c + num;
    }
  }
  switch (fs.NegCurrFormat) {
    case 1: return L"-" + c + num;
    case 2: return c + L"-" + num;
    case 3: return c + num + L"-";
    case 4: return L"(" + num + c + L")";
    case 5: return L"-" + num + c;
    case 6: return num + L"-" + c;
    case 7: return num + c + L"-";
    case 8: return L"-" + num + L" " + c;
    case 9: return L"-" + c + L" " + num;
    case 10: return num + L" " + c + L"-";
    case 11: return c + L" " + num + L"-";
    case 12: return c + L" -" + num;
    case 13: return num + L"- " + c;
    case 14: return L"(" + c + L" " + num + L")";
    case 15: return L"(" + num + L" " + c + L")";
    default: return L"(" + c + num + L")";
  }
}
}  // namespace

UnicodeString FloatToStrF(Extended v, TFloatFormat format, Integer precision, Integer digits,
                          const TFormatSettings& fs) {
  TDecimal d = ExactDecimal(v);
  if (d.special != TDecimal::sNone) return SpecialText(d);
  precision = Max(1, Min(precision, kMaxDigits));
  switch (format) {
    case ffExponent:
      // digits has two meanings: the minimum number of exponent digits, 0 to 4, here and in the
      // general form, but the number of decimals in the fixed forms.
      return ExponentFormText(d, precision, Max(0, Min(digits, 4)), fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      digits = Max(0, Min(digits, kMaxDigits));
      UnicodeString body;
      // FixedBody has already rounded d when it declines, so the general form starts again from
      // the exact value.
      if (!FixedBody(d, precision, digits, format != ffFixed, fs, body))
        return GeneralText(ExactDecimal(v), precision, 0, fs);
      const bool neg = d.negative && !d.digits.empty();
      if (format == ffCurrency) return CurrencyText(body, neg, fs);
      return neg ? L"-" + body : body;
    }
    default:
      return GeneralText(d, precision, Max(0, Min(digits, 4)), fs);
  }
}

UnicodeString FloatToStrF(Extended v, TFloatFormat format, Integer precision, Integer digits) {
  return FloatToStrF(v, format, precision, digits, FormatSettings);
}

UnicodeString FloatToStr(Extended v, const TFormatSettings& fs) { return FloatToStrF(v, ffGeneral, 15, 0, fs); }
UnicodeString FloatToStr(Extended v) { return FloatToStr(v, FormatSettings); }

// ---------------------------------------------------------------------------
// FormatFloat

namespace {
// Splits a picture at ";" outside quotes.
std::vector<UnicodeString> PictureSections(const UnicodeString& pic) {
  // Begins with one section, so even an empty picture yields an entry. Quotes are kept in the text
  // because the later passes need them to recognise literals.
  std::vector<UnicodeString> r(1);
  wchar_t quote = 0;
  for (wchar_t c : pic) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == L'\'' || c == L'"') {
      quote = c;
    } else if (c == L';') {
      if (r.size() == 3) break;  // a fourth section is ignored
      r.emplace_back();
      continue;
    }
    r.back() += c;
  }
  return r;
}

struct TPictureInfo {
  int intPlaces = 0, minInt = 0;    // digit places before the point, forced ones
  int fracPlaces = 0, minFrac = 0;  // digit places after the point, forced ones
  bool group = false;
  bool scientific = false;
  bool anyPlace = false;
};

bool IsExponentAt(const UnicodeString& s, size_t i) {
  // E counts as an exponent only with a sign behind it; otherwise it is literal text.
  return (s[i] == L'E' || s[i] == L'e') && i + 1 < s.size() && (s[i + 1] == L'+' || s[i + 1] == L'-');
}

// Collects the counts LayoutSection needs before it can place a digit. Both must skip quotes and
// recognise exponents in the same way, or the counts no longer match the places met there.
TPictureInfo AnalysePicture(const UnicodeString& s) {
  TPictureInfo p;
  bool afterPoint = false;
  int firstZero = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (c == L'\'' || c == L'"') {
      size_t j = s.find(c, i + 1);
      // An unclosed quote makes the rest of the section literal, and setting i to the size ends
      // the loop.
      i = j == UnicodeString::npos ? s.size() : j;
      continue;
    }
    if (IsExponentAt(s, i)) {
      p.scientific = true;
      break;
    }
    if (c == L'0' || c == L'#') {
      p.anyPlace = true;
      if (afterPoint) {
        ++p.fracPlaces;
        // Stores the position of the last 0, so 0.0#0 forces three decimals and 0.0## just one.
        if (c == L'0') p.minFrac = p.fracPlaces;
      } else {
        if (c == L'0' && firstZero < 0) firstZero = p.intPlaces;
        ++p.intPlaces;
      }
    } else if (c == L'.') {
      afterPoint = true;
    } else if (c == L',' && !afterPoint) {
      p.group = true;
    }
  }
  // Every place from the first 0 up to the point is forced: #0## has four places with the first 0
  // at index 1, so at least three digits appear.
  if (firstZero >= 0) p.minInt = p.intPlaces - firstZero;
  return p;
}

// Works in two steps: the rounded digits go into ip and fp, then the picture is walked and its
// places filled from them. d is a copy, so rounding does not reach the caller. isZero reports
// whether the rounded value is zero.
UnicodeString LayoutSection(const UnicodeString& s, const TPictureInfo& p, TDecimal d, bool withSign,
                            const TFormatSettings& fs, bool& isZero) {
  std::string ip, fp;
  int shownExp = 0;
  if (p.scientific) {
    RoundDecimal(d, Max(1, Min(p.intPlaces + p.fracPlaces, kMaxDigits)), 1000000);
    isZero = d.digits.empty();
    std::string all = d.digits;
    all.resize(p.intPlaces + p.fracPlaces, '0');
    ip = all.substr(0, p.intPlaces);
    fp = all.substr(p.intPlaces);
    // The integer places take their digits first and the exponent makes up the difference. 1234.5
    // with 0.00E+00 rounds to 123 with exponent 4; ip is 1, fp is 23 and the exponent 4 - 1 = 3,
    // giving 1.23E+03.
    shownExp = isZero ? 0 : d.exponent - p.intPlaces;
    // Leading zeros can only come from a zero value; '#' places drop them.
    size_t lead = 0;
    while (lead < ip.size() && ip[lead] == '0' && static_cast<int>(ip.size() - lead) > Max(p.minInt, 1)) ++lead;
    ip.erase(0, lead);
  } else {
    RoundDecimal(d, kMaxDigits, p.fracPlaces);
    isZero = d.digits.empty();
    SplitFixed(d, p.fracPlaces, ip, fp);
    if (static_cast<int>(ip.size()) < p.minInt) ip.insert(0, p.minInt - ip.size(), '0');
  }
  while (static_cast<int>(fp.size()) > p.minFrac && fp.back() == '0') fp.pop_back();

  // Taken once ip is final, because grouping and the matching of digits to places both count from
  // the right end.
  const int L = static_cast<int>(ip.size());
  const wchar_t sep = (p.group && !p.scientific) ? fs.ThousandSeparator : 0;
  UnicodeString out;
  auto putInt = [&](int idx) {
    out += static_cast<wchar_t>(ip[idx]);
    if (sep && idx < L - 1 && (L - 1 - idx) % 3 == 0) out += sep;
  };
  int intSeen = 0, fracSeen = 0;
  bool afterPoint = false, intDone = false;
  auto flushIntIfNoPlaces = [&]() {
    // A picture such as .00 has no place for integer digits, so they are written just before the
    // point: 12.5 gives 12.50. intDone keeps them from being written twice.
    if (!intDone && p.intPlaces == 0) {
      for (int k = 0; k < L; ++k) putInt(k);
      intDone = true;
    }
  };
  for (size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (c == L'\'' || c == L'"') {
      size_t j = s.find(c, i + 1);
      if (j == UnicodeString::npos) j = s.size();
      out.append(s, i + 1, j - i - 1);
      i = j;
      continue;
    }
    if (p.scientific && IsExponentAt(s, i)) {
      flushIntIfNoPlaces();
      const bool plus = s[i + 1] == L'+';
      size_t j = i + 2;
      // The number of zeros after the sign is the minimum number of exponent digits.
      int zeros = 0;
      while (j < s.size() && s[j] == L'0') ++zeros, ++j;
      out += c;
      out += ExponentText(shownExp, zeros, plus);
      i = j - 1;
      // The rest of the section is literal text.
      for (size_t k = j; k < s.size(); ++k) {
        if (s[k] == L'\'' || s[k] == L'"') {
          size_t e = s.find(s[k], k + 1);
          if (e == UnicodeString::npos) e = s.size();
          out.append(s, k + 1, e - k - 1);
          k = e;
        } else {
          out += s[k];
        }
      }
      break;
    }
    if (c == L'0' || c == L'#') {
      if (!afterPoint) {
        // The first place also takes the digits that exceed the number of places, so none are
        // lost: 12345 in #-## gives 123-45.
        if (intSeen == 0)
          for (int k = 0; k < L - p.intPlaces; ++k) putInt(k);
        // Places are aligned to the right. With fewer digits than places the index is negative and
        // the place prints nothing; 7 in ### skips two places.
        const int idx = L - p.intPlaces + intSeen;
        if (idx >= 0) putInt(idx);
        if (++intSeen == p.intPlaces) intDone = true;
      } else {
        flushIntIfNoPlaces();
        // fp has already lost the zeros that # places suppress, so places beyond its end print
        // nothing.
        if (fracSeen < static_cast<int>(fp.size())) out += static_cast<wchar_t>(fp[fracSeen]);
        ++fracSeen;
      }
    } else if (c == L'.') {
      if (!afterPoint) {
        flushIntIfNoPlaces();
        afterPoint = true;
        // The separator disappears with the decimals: 5 in 0.## prints as 5. Further points in the
        // section are ignored.
        if (!fp.empty()) out += fs.DecimalSeparator;
      }
    } else if (c == L',') {
      // grouping flag only
    } else {
      out += c;
    }
  }
  // A section of plain text such as none has no place and shows just its text, without the number.
  if (p.anyPlace) flushIntIfNoPlaces();
  // The minus goes before any leading literal text. A separate negative section gets none, so it
  // must contain its own sign or brackets.
  if (withSign && d.negative && !isZero) out.insert(0, 1, L'-');
  return out;
}
}  // namespace

UnicodeString FormatFloat(const UnicodeString& picture, Extended v, const TFormatSettings& fs) {
  TDecimal d = ExactDecimal(v);
  if (d.special != TDecimal::sNone) return SpecialText(d);
  if (picture.empty()) return FloatToStr(v, fs);
  const std::vector<UnicodeString> sec = PictureSections(picture);
  // An empty section counts as absent, so negative values or zeros then use the first section.
  const bool hasNeg = sec.size() >= 2 && !sec[1].empty();
  const bool hasZero = sec.size() >= 3 && !sec[2].empty();
  size_t chosen = 0;
  if (d.digits.empty() && hasZero)
    chosen = 2;
  else if (d.negative && !d.digits.empty() && hasNeg)
    chosen = 1;
  const UnicodeString& s = sec[chosen];
  // Happens when the first section is empty, as in ;-0 with a positive value.
  if (s.empty()) return FloatToStr(v, fs);
  const TPictureInfo info = AnalysePicture(s);
  if (!info.scientific) {
    // Tested on a copy, because rounding can add an integer digit and LayoutSection needs the
    // exact digits for its own single rounding. More than 18 integer digits switch to the general
    // form.
    TDecimal probe = d;
    RoundDecimal(probe, kMaxDigits, info.fracPlaces);
    if (probe.exponent > kMaxDigits) return FloatToStr(v, fs);
  }
  bool isZero = false;
  UnicodeString r = LayoutSection(s, info, d, chosen == 0, fs, isZero);
  // A value that rounds to zero in its section is shown by the zero section.
  if (isZero && chosen != 2 && hasZero) {
    // For the picture 0.0;;none, the value 0.01 starts in the first section, rounds to zero there
    // and ends up as none. A default TDecimal without digits stands for the zero.
    TDecimal zero;
    r = LayoutSection(sec[2], AnalysePicture(sec[2]), zero, false, fs, isZero);
  }
  return r;
}

UnicodeString FormatFloat(const UnicodeString& picture, Extended v) {
  return FormatFloat(picture, v, FormatSettings);
}
