#include "app/AppRtl.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "vcl/WinApi.h"

namespace AppRtl {

namespace {
bool IsBlank(wchar_t c) { return c <= L' '; }
}  // namespace

bool TryStrToInt(const UnicodeString& s, Integer& v) {
  size_t i = 0;
  while (i < s.size() && s[i] == L' ') ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == L'+' || s[i] == L'-')) {
    neg = s[i] == L'-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && s[i] == L'$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t acc = 0;
  for (; i < s.size(); ++i) {
    const wchar_t c = s[i];
    int d;
    if (c >= L'0' && c <= L'9') d = c - L'0';
    else if (hex && c >= L'a' && c <= L'f') d = c - L'a' + 10;
    else if (hex && c >= L'A' && c <= L'F') d = c - L'A' + 10;
    else return false;
    acc = acc * (hex ? 16 : 10) + d;
    if (acc > 0xFFFFFFFFull) return false;
  }
  if (hex) {
    // Hex texts cover the full 32 bits, "$FFFFFFFF" being -1.
    uint32_t u = static_cast<uint32_t>(acc);
    if (neg) u = 0u - u;
    v = static_cast<Integer>(u);
    return true;
  }
  if (neg ? acc > 2147483648ull : acc > 2147483647ull) return false;
  v = neg ? static_cast<Integer>(-static_cast<int64_t>(acc)) : static_cast<Integer>(acc);
  return true;
}

Integer StrToInt(const UnicodeString& s) {
  Integer v = 0;
  if (!TryStrToInt(s, v)) throw EConvertError(L"'" + s + L"' ist kein gültiger Integer-Wert");
  return v;
}

double StrToFloat(const UnicodeString& s, wchar_t decimalSeparator) {
  auto fail = [&]() -> double { throw EConvertError(L"'" + s + L"' ist kein gültiger Gleitkommawert"); };
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  std::string norm;
  size_t i = b;
  if (i < e && (s[i] == L'+' || s[i] == L'-')) norm += static_cast<char>(s[i++]);
  bool digits = false, point = false;
  for (; i < e; ++i) {
    const wchar_t c = s[i];
    if (c >= L'0' && c <= L'9') {
      norm += static_cast<char>(c);
      digits = true;
    } else if (c == decimalSeparator && !point) {
      norm += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return fail();
  if (i < e && (s[i] == L'e' || s[i] == L'E')) {
    norm += 'e';
    ++i;
    if (i < e && (s[i] == L'+' || s[i] == L'-')) norm += static_cast<char>(s[i++]);
    bool expDigits = false;
    for (; i < e && s[i] >= L'0' && s[i] <= L'9'; ++i) {
      norm += static_cast<char>(s[i]);
      expDigits = true;
    }
    if (!expDigits) return fail();
  }
  if (i != e) return fail();
  const double v = std::strtod(norm.c_str(), nullptr);
  if (!std::isfinite(v)) return fail();
  return v;
}

wchar_t LocaleDecimalSeparator() {
  wchar_t buf[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8) > 1 && buf[0]) return buf[0];
  return L'.';
}

UnicodeString IntToStr(Int64 v) { return std::to_wstring(v); }

UnicodeString IntToHex(uint32_t v, int digits) {
  static const wchar_t* kDigits = L"0123456789ABCDEF";
  UnicodeString r;
  do {
    r.insert(r.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  while (static_cast<int>(r.size()) < digits) r.insert(r.begin(), L'0');
  return r;
}

Int64 Round(double v) { return static_cast<Int64>(std::nearbyint(v)); }

namespace {
size_t NameStart(const UnicodeString& path) {
  const size_t p = path.find_last_of(L"\\/:");
  return p == UnicodeString::npos ? 0 : p + 1;
}
}  // namespace

UnicodeString ExtractFilePath(const UnicodeString& path) { return path.substr(0, NameStart(path)); }
UnicodeString ExtractFileName(const UnicodeString& path) { return path.substr(NameStart(path)); }

UnicodeString ExtractFileExt(const UnicodeString& path) {
  const size_t start = NameStart(path);
  const size_t dot = path.find_last_of(L'.');
  if (dot == UnicodeString::npos || dot < start) return UnicodeString();
  return path.substr(dot);
}

bool FileExists(const UnicodeString& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

UnicodeString ProgramPath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n < buf.size()) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

UnicodeString TodayShortDate() {
  wchar_t buf[128] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buf, 128);
  return buf;
}

bool SameText(const UnicodeString& a, const UnicodeString& b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

}  // namespace AppRtl
