// TEncoding: byte-order marks and conversions between UTF-16 and bytes.
#include "vcl/Classes.h"
#include "vcl/ClassesInternal.h"

using namespace ClassesInternal;

UnicodeString TEncoding::GetString(const TBytes& Bytes, Integer Index, Integer Count) const {
  if (Index < 0 || Count < 0 || size_t(Index) + size_t(Count) > Bytes.size())
    throw EEncodingError(Fmt(L"Ungültiger Bereich: Index %d, Anzahl %d", {std::to_wstring(Index), std::to_wstring(Count)}));
  return GetString(Bytes.data() + Index, size_t(Count));
}

UnicodeString TEncoding::GetEncodingName() const {
  CPINFOEXW info{};
  if (GetCPInfoExW(GetCodePage(), 0, &info)) return info.CodePageName;
  return L"Codepage " + std::to_wstring(GetCodePage());
}

namespace {

// A Windows code page (ANSI, OEM, UTF-8, ...) through the conversion API.
class TMBCSEncoding : public TEncoding {
 public:
  explicit TMBCSEncoding(UINT cp, TBytes preamble = {}) : cp_(cp), preamble_(std::move(preamble)) {}
  TBytes GetPreamble() const override { return preamble_; }
  // Both conversions write in one pass where the room they need is known
  // beforehand (a large text was converted twice, the first time to count).
  TBytes GetBytes(const UnicodeString& S) const override {
    if (S.empty()) return {};
    auto convert = [&](char* out, int room) {
      return WideCharToMultiByte(cp_, 0, S.data(), int(S.size()), out, room, nullptr, nullptr);
    };
    // A code page of one byte per character writes one byte per UTF-16 unit
    // at most; others are counted.
    TBytes r;
    int n = 0;
    if (SingleByte()) {
      r.resize(S.size());
      n = convert(reinterpret_cast<char*>(r.data()), int(r.size()));
    }
    if (n <= 0) {
      n = convert(nullptr, 0);
      r.assign(size_t(n > 0 ? n : 0), 0);
      if (n > 0) convert(reinterpret_cast<char*>(r.data()), n);
    }
    r.resize(size_t(n > 0 ? n : 0));
    return r;
  }
  UnicodeString GetString(const Byte* Bytes, size_t Count) const override {
    UnicodeString r;
    AppendString(Bytes, Count, r);
    return r;
  }
  void AppendString(const Byte* Bytes, size_t Count, UnicodeString& To) const override {
    if (!Count) return;
    auto src = reinterpret_cast<const char*>(Bytes);
    // A byte makes at most one UTF-16 unit in the code pages in use (UTF-8's
    // four bytes make two): one pass into room for Count units, counted
    // first only where that room is short.
    const size_t at = To.size();
    To.resize(at + Count);
    int n = MultiByteToWideChar(cp_, 0, src, int(Count), To.data() + at, int(Count));
    if (n <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      n = MultiByteToWideChar(cp_, 0, src, int(Count), nullptr, 0);
      To.resize(at + size_t(n > 0 ? n : 0));
      if (n > 0) MultiByteToWideChar(cp_, 0, src, int(Count), To.data() + at, n);
    }
    To.resize(at + size_t(n > 0 ? n : 0));
  }
  UINT GetCodePage() const override { return cp_; }

 private:
  bool SingleByte() const {
    if (maxCharSize_ == 0) {
      CPINFO info{};
      maxCharSize_ = GetCPInfo(cp_, &info) ? Integer(info.MaxCharSize) : 2;
    }
    return maxCharSize_ == 1;
  }
  UINT cp_;
  TBytes preamble_;
  mutable Integer maxCharSize_ = 0;
};

// 7-bit ASCII: everything above U+007F becomes "?".
class TASCIIEncoding : public TEncoding {
 public:
  TBytes GetPreamble() const override { return {}; }
  TBytes GetBytes(const UnicodeString& S) const override {
    TBytes r;
    r.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
      wchar_t c = S[i];
      // A surrogate pair is one character, so one "?".
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF) ++i;
      r.push_back(c < 0x80 ? Byte(c) : Byte('?'));
    }
    return r;
  }
  UnicodeString GetString(const Byte* Bytes, size_t Count) const override {
    UnicodeString r(Count, L'\0');
    for (size_t i = 0; i < Count; ++i) r[i] = Bytes[i] < 0x80 ? wchar_t(Bytes[i]) : L'?';
    return r;
  }
  UINT GetCodePage() const override { return 20127; }
};

// UTF-16 in either byte order.
class TUnicodeEncoding : public TEncoding {
 public:
  explicit TUnicodeEncoding(bool bigEndian) : big_(bigEndian) {}
  TBytes GetPreamble() const override { return big_ ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE}; }
  TBytes GetBytes(const UnicodeString& S) const override {
    TBytes r(S.size() * 2);
    for (size_t i = 0; i < S.size(); ++i) {
      Byte lo = Byte(S[i] & 0xFF), hi = Byte((S[i] >> 8) & 0xFF);
      r[2 * i] = big_ ? hi : lo;
      r[2 * i + 1] = big_ ? lo : hi;
    }
    return r;
  }
  UnicodeString GetString(const Byte* Bytes, size_t Count) const override {
    // An odd trailing byte cannot form a character: it becomes U+FFFD
    // rather than being dropped silently.
    UnicodeString r(Count / 2, L'\0');
    for (size_t i = 0; i < Count / 2; ++i) {
      Byte a = Bytes[2 * i], b = Bytes[2 * i + 1];
      r[i] = big_ ? wchar_t((a << 8) | b) : wchar_t((b << 8) | a);
    }
    if (Count % 2) r += wchar_t(0xFFFD);
    return r;
  }
  UINT GetCodePage() const override { return big_ ? 1201 : 1200; }

 private:
  bool big_;
};

}  // namespace

TEncoding* TEncoding::UTF8() {
  static TMBCSEncoding e(CP_UTF8, TBytes{0xEF, 0xBB, 0xBF});
  return &e;
}
TEncoding* TEncoding::Unicode() {
  static TUnicodeEncoding e(false);
  return &e;
}
TEncoding* TEncoding::BigEndianUnicode() {
  static TUnicodeEncoding e(true);
  return &e;
}
TEncoding* TEncoding::ASCII() {
  static TASCIIEncoding e;
  return &e;
}
TEncoding* TEncoding::Default() {
  static TMBCSEncoding e(CP_ACP);
  return &e;
}

std::unique_ptr<TEncoding> TEncoding::GetEncoding(UINT CodePage) {
  switch (CodePage) {
    case 1200:
      return std::make_unique<TUnicodeEncoding>(false);
    case 1201:
      return std::make_unique<TUnicodeEncoding>(true);
    case 20127:
      return std::make_unique<TASCIIEncoding>();
    case CP_UTF8:
      return std::make_unique<TMBCSEncoding>(CP_UTF8, TBytes{0xEF, 0xBB, 0xBF});
    default:
      break;
  }
  CPINFO info;
  if (!GetCPInfo(CodePage, &info))
    throw EEncodingError(Fmt(L"Codeseite %d wird nicht unterstützt", {std::to_wstring(CodePage)}));
  return std::make_unique<TMBCSEncoding>(CodePage);
}

bool TEncoding::IsStandardEncoding(const TEncoding* AEncoding) {
  return AEncoding && (AEncoding == UTF8() || AEncoding == Unicode() || AEncoding == BigEndianUnicode() ||
                       AEncoding == ASCII() || AEncoding == Default());
}

static bool StartsWith(const Byte* buf, size_t count, const TBytes& pre) {
  if (pre.empty() || count < pre.size()) return false;
  for (size_t i = 0; i < pre.size(); ++i)
    if (buf[i] != pre[i]) return false;
  return true;
}

Integer TEncoding::GetBufferEncoding(const Byte* Buffer, size_t Count, TEncoding*& AEncoding) {
  if (AEncoding) {
    TBytes pre = AEncoding->GetPreamble();
    return StartsWith(Buffer, Count, pre) ? Integer(pre.size()) : 0;
  }
  for (TEncoding* e : {UTF8(), Unicode(), BigEndianUnicode()}) {
    TBytes pre = e->GetPreamble();
    if (StartsWith(Buffer, Count, pre)) {
      AEncoding = e;
      return Integer(pre.size());
    }
  }
  AEncoding = Default();
  return 0;
}

Integer TEncoding::GetBufferEncoding(const TBytes& Buffer, TEncoding*& AEncoding) {
  return GetBufferEncoding(Buffer.data(), Buffer.size(), AEncoding);
}
