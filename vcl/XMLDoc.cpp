// The XML document component over the system's MSXML 6 DOM.
//
// MSXML parses and holds the tree. On top of it every DOM node we hand out
// gets one wrapper (TXMLNode), kept in its parent's child list (TXMLNodeList),
// so the same node always comes back as the same handle; all changes made
// through the wrappers keep the lists in step with the DOM.
//
// Writing is done here, not by the DOM's own save: we want the declaration
// and the bytes to agree (one encoding, characters the encoding cannot hold
// written as character references) and the same layout on every system.
// When the parser refuses a text without saying where (some MSXML builds
// answer only "error"), a small well-formedness scan finds the reason, line
// and position for the message.
#include "vcl/XMLDoc.h"

#include <msxml2.h>

#include <algorithm>
#include <vector>

#include "vcl/SysUtils.h"

namespace {

// ---------------------------------------------------------------------------
// COM helpers
// ---------------------------------------------------------------------------

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // addRef tells whether the pointer is borrowed or handed over. With true the object gets a
  // reference of its own; with false an existing reference is taken over and released by the
  // destructor.
  ComPtr(T* p, bool addRef) : p_(p) {
    if (p_ && addRef) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  // The source must end up null, otherwise both destructors would release the one reference.
  ComPtr(ComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  ~ComPtr() { Reset(); }
  // The parameter is taken by value, so the new pointer is counted before the old one is given up.
  // After the swap the old pointer leaves with the parameter and is released there, which also
  // makes self-assignment harmless.
  ComPtr& operator=(ComPtr o) {
    std::swap(p_, o.p_);
    return *this;
  }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: releases what was held.
  T** Put() {
    // Emptying first means that a call which fails without writing its out parameter leaves null
    // here, not the pointer of an earlier call.
    Reset();
    return &p_;
  }
  template <class U>
  ComPtr<U> As(REFIID iid) const {
    // Gives an empty pointer when nothing is held or the object lacks the interface. Callers
    // therefore test the result, not an HRESULT. QueryInterface returns a counted reference, which
    // r now owns.
    ComPtr<U> r;
    if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(r.Put()));
    return r;
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  Bstr() = default;
  // The length is passed explicitly, so embedded zero characters survive. An empty text gives an
  // allocated empty BSTR rather than a null pointer.
  explicit Bstr(const UnicodeString& s) : b_(SysAllocStringLen(s.data(), UINT(s.size()))) {}
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return b_; }
  BSTR* Put() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  // The length comes from the BSTR's own length prefix, not from a terminating zero. A null BSTR,
  // which COM treats as an empty text, gives an empty string.
  UnicodeString Str() const { return b_ ? UnicodeString(b_, SysStringLen(b_)) : UnicodeString(); }

 private:
  BSTR b_ = nullptr;
};

// Puts the system's message and the code together. A known code gives its text followed by, say, "
// (0x80070002)"; a code without a system text gives "Fehler 0x" and the eight hex digits alone.
UnicodeString HResultText(HRESULT hr) {
  wchar_t* buf = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function expects the address of a pointer in place of
  // a buffer, hence the cast, and the caller has to free the result with LocalFree. IGNORE_INSERTS
  // is needed because no arguments are passed for placeholders in the system's texts.
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, DWORD(hr), 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  UnicodeString s = buf ? buf : L"";
  if (buf) LocalFree(buf);
  while (!s.empty() && (s.back() == L'\r' || s.back() == L'\n' || s.back() == L' ')) s.pop_back();
  wchar_t code[16];
  swprintf(code, 16, L"%08X", unsigned(hr));
  return s.empty() ? UnicodeString(L"Fehler 0x") + code : s + L" (0x" + code + L")";
}

// A DOM call failed: the DOM's own error text when it set one.
[[noreturn]] void DomError(HRESULT hr, const UnicodeString& what) {
  UnicodeString detail;
  ComPtr<IErrorInfo> info;
  // GetErrorInfo takes the error object away from the thread, so its text can be fetched just
  // once. It has to happen before another COM call replaces the object.
  if (GetErrorInfo(0, info.Put()) == S_OK && info) {
    Bstr d;
    if (SUCCEEDED(info->GetDescription(d.Put()))) detail = d.Str();
  }
  if (detail.empty()) detail = HResultText(hr);
  throw EXMLDocError(what + L": " + detail);
}

// Raises for failure codes only. S_FALSE, which DOM calls use for "nothing there", passes, so a
// caller that needs a result must test the pointer as well.
void Check(HRESULT hr, const wchar_t* what) {
  if (FAILED(hr)) DomError(hr, what);
}

// Reads a DOM value as text. NULL and EMPTY give "", so an absent value and an empty one look the
// same to callers. Other types go through the system's conversion, and one that cannot be
// converted also gives "".
UnicodeString VariantText(const VARIANT& v) {
  if (v.vt == VT_BSTR) return v.bstrVal ? UnicodeString(v.bstrVal, SysStringLen(v.bstrVal)) : UnicodeString();
  if (v.vt == VT_NULL || v.vt == VT_EMPTY) return UnicodeString();
  VARIANT t;
  VariantInit(&t);
  UnicodeString r;
  if (SUCCEEDED(VariantChangeType(&t, const_cast<VARIANT*>(&v), 0, VT_BSTR)) && t.bstrVal) r.assign(t.bstrVal, SysStringLen(t.bstrVal));
  VariantClear(&t);
  return r;
}

UnicodeString IntStr(long long v) { return std::to_wstring(v); }

// ---------------------------------------------------------------------------
// Encodings by name
// ---------------------------------------------------------------------------

// The Windows code page for an encoding name; 0 when unknown. UTF-16 is 1200.
UINT CodePageOf(const UnicodeString& name) {
  // An empty name counts as UTF-8, the default for XML without a declared encoding. A result of 0
  // therefore means a name that was given but is not recognised, which SaveBytes and SetEncoding
  // turn into an error.
  const UnicodeString n = LowerCase(name);
  if (n.empty() || n == L"utf-8" || n == L"utf8") return CP_UTF8;
  if (n == L"utf-16" || n == L"utf-16le" || n == L"ucs-2" || n == L"unicode") return 1200;
  if (n == L"us-ascii" || n == L"ascii") return 20127;
  if (n == L"iso-8859-1" || n == L"latin1" || n == L"latin-1") return 28591;
  // Reads the number behind a prefix: "windows-1252" with prefix "windows-" gives 1252. A
  // different prefix, nothing after it or a non-digit gives 0. The test against 100000 comes
  // before the multiplication, so v stays below about a million and cannot overflow.
  auto numAfter = [&](const wchar_t* prefix) -> UINT {
    const size_t len = wcslen(prefix);
    if (n.compare(0, len, prefix) != 0 || n.size() == len) return 0;
    UINT v = 0;
    for (size_t i = len; i < n.size(); ++i) {
      if (n[i] < L'0' || n[i] > L'9' || v > 100000) return 0;
      v = v * 10 + UINT(n[i] - L'0');
    }
    return v;
  };
  // The parts 2 to 16 map to 28590 plus the part number, so "iso-8859-15" gives 28605. Part 1 has
  // been handled by name above.
  if (UINT v = numAfter(L"iso-8859-")) return v >= 2 && v <= 16 ? 28590 + v : 0;
  if (UINT v = numAfter(L"windows-")) return IsValidCodePage(v) ? v : 0;
  if (UINT v = numAfter(L"cp")) return IsValidCodePage(v) ? v : 0;
  if (n == L"shift_jis") return 932;
  if (n == L"koi8-r") return 20866;
  return 0;
}

// Decodes file bytes the way the parser would: byte-order mark first, then
// the encoding of the declaration, else UTF-8. Used for the guard against
// what the parser does not survive and for messages.
UnicodeString DecodeForScan(const std::string& b) {
  // UTF-16 with a byte-order mark, or without one when the text starts with "<".
  auto utf16 = [&](size_t from, bool bigEndian) {
    // Joins two bytes per character, so the bytes 00 3C read big-endian give 0x003C, "<". The loop
    // needs a complete pair, so an odd last byte is dropped.
    UnicodeString s;
    s.reserve(b.size() / 2);
    for (size_t i = from; i + 1 < b.size(); i += 2)
      s += bigEndian ? wchar_t((Byte(b[i]) << 8) | Byte(b[i + 1])) : wchar_t(Byte(b[i]) | (Byte(b[i + 1]) << 8));
    return s;
  };
  if (b.size() >= 2 && Byte(b[0]) == 0xFF && Byte(b[1]) == 0xFE) return utf16(2, false);
  if (b.size() >= 2 && Byte(b[0]) == 0xFE && Byte(b[1]) == 0xFF) return utf16(2, true);
  if (b.size() >= 2 && b[0] == '<' && b[1] == 0) return utf16(0, false);
  if (b.size() >= 2 && b[0] == 0 && b[1] == '<') return utf16(0, true);
  size_t start = 0;
  UINT cp = CP_UTF8;
  if (b.size() >= 3 && Byte(b[0]) == 0xEF && Byte(b[1]) == 0xBB && Byte(b[2]) == 0xBF) {
    start = 3;
  } else if (b.compare(0, 5, "<?xml") == 0) {
    // Up to here the bytes are known to be ASCII-compatible, so the declaration can be searched as
    // bytes. If it is not closed, the first 200 bytes are enough to look for an encoding name.
    const size_t end = b.find("?>");
    const std::string decl = b.substr(0, end == std::string::npos ? 200 : end);
    const size_t e = decl.find("encoding");
    if (e != std::string::npos) {
      const size_t q = decl.find_first_of("\"'", e);
      if (q != std::string::npos) {
        const size_t q2 = decl.find(decl[q], q + 1);
        if (q2 != std::string::npos) {
          const UINT c = CodePageOf(AnsiToWide(decl.substr(q + 1, q2 - q - 1), CP_UTF8));
          // Text that starts with "<?xml" in single bytes cannot be UTF-16, whatever its
          // declaration says, so 1200 is ignored. An unknown name is ignored too; in both cases
          // the bytes are read as UTF-8.
          if (c && c != 1200) cp = c;
        }
      }
    }
  }
  const std::string rest = b.substr(start);
  if (rest.empty()) return UnicodeString();
  // The first call measures and the second converts. Without the strict flag, bytes that are
  // invalid in the code page do not make the call fail, so the scan still gets a text to work on.
  // The int casts hold because the loaders refuse input above 0x7FFFFFFF bytes.
  const int n = MultiByteToWideChar(cp, 0, rest.data(), int(rest.size()), nullptr, 0);
  UnicodeString s(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(cp, 0, rest.data(), int(rest.size()), s.data(), n);
  return s;
}

// ---------------------------------------------------------------------------
// Well-formedness scan: where and why a text is not XML
// ---------------------------------------------------------------------------

struct ScanError {
  // False in a default object, which is how Catch reports a text without an error. The same type
  // is thrown inside the scanner and returned to the caller.
  bool Found = false;
  UnicodeString Reason;
  long Line = 0, Pos = 0;
  long Code = E_FAIL;
  UnicodeString SrcText;
};

// A parser with one cursor, i_, and no tree. Its reading methods either move i_ past what they
// have accepted or call Fail, which throws, so the first error ends the scan. One object serves
// one Run or Guard, since the cursor is not reset.
class Scanner {
 public:
  explicit Scanner(const UnicodeString& s) : s_(s) {}

  // Where and why the text is not well-formed XML.
  ScanError Run() {
    return Catch([&] { Document(); });
  }

  // What the platform's parser is known not to survive (see GuardPlatformParser):
  // only the XML declaration so far, checked strictly.
  ScanError Guard() {
    return Catch([&] {
      StartOfText();
      // The text way in drops blanks before the declaration, so it is found there too.
      SkipSpace();
      if (AtDeclaration()) Declaration();
    });
  }

 private:
  template <class F>
  ScanError Catch(F f) {
    try {
      f();
    } catch (const ScanError& e) {
      return e;
    }
    return ScanError();
  }
  [[noreturn]] void Fail(const UnicodeString& reason, size_t at) {
    ScanError e;
    e.Found = true;
    e.Reason = reason;
    e.Line = 1;
    size_t lineStart = 0;
    for (size_t k = 0; k < at && k < s_.size(); ++k)
      if (s_[k] == L'\n') {
        ++e.Line;
        lineStart = k + 1;
      }
    e.Pos = long(at - lineStart + 1);
    size_t lineEnd = s_.find_first_of(L"\r\n", lineStart);
    if (lineEnd == UnicodeString::npos) lineEnd = s_.size();
    e.SrcText = s_.substr(lineStart, std::min<size_t>(lineEnd - lineStart, 200));
    throw e;
  }
  // Works at the end of the text too, where compare sees an empty rest and finds no match. It does
  // not accept a position beyond the end, so no step may move i_ past s_.size().
  bool At(const wchar_t* t) const { return s_.compare(i_, wcslen(t), t) == 0; }
  bool Eof() const { return i_ >= s_.size(); }
  static bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
  // Wider than the XML rule: from U+00C0 upwards each code unit passes, surrogate halves included.
  // Names with characters outside the basic plane are thus read without decoding pairs.
  static bool IsNameStart(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L':' || c >= 0xC0;
  }
  static bool IsNameChar(wchar_t c) {
    return IsNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == 0xB7;
  }
  void SkipSpace() {
    while (!Eof() && IsSpace(s_[i_])) ++i_;
  }
  // Leaves i_ on the first character that does not belong to the name. It never returns an empty
  // name: the end of the text or a wrong first character fails.
  UnicodeString Name() {
    if (Eof()) Fail(L"Unexpected end of input.", i_);
    if (!IsNameStart(s_[i_])) Fail(L"A name was started with an invalid character.", i_);
    const size_t b = i_;
    while (!Eof() && IsNameChar(s_[i_])) ++i_;
    return s_.substr(b, i_ - b);
  }
  // Moves past the end mark. When the mark is missing, the error points at from, where the
  // construct began, because the end of the text would tell the reader nothing.
  void SkipTo(const wchar_t* end, const UnicodeString& what, size_t from) {
    const size_t e = s_.find(end, i_);
    if (e == UnicodeString::npos) Fail(what + L" is not closed.", from);
    i_ = e + wcslen(end);
  }
  void StartOfText() {
    // A text given as a string may still carry its byte-order mark. It must be stepped over, or
    // the declaration behind it would not be seen at the start.
    if (!s_.empty() && s_[0] == 0xFEFF) i_ = 1;
  }
  // The blank after the name is required so that "<?xml-stylesheet" is not taken for the
  // declaration.
  bool AtDeclaration() const { return At(L"<?xml") && i_ + 5 < s_.size() && IsSpace(s_[i_ + 5]); }
  // The XML declaration: version, then optionally encoding and standalone, in
  // this order. The version must be short: a long one is what the platform's
  // parser does not survive.
  void Declaration() {
    const size_t b = i_;
    i_ += 5;
    // end is the first "?>" and bounds the rest of the method: names, equals signs and values have
    // to lie before it, and the cursor must meet it exactly at the finish.
    const size_t end = s_.find(L"?>", i_);
    if (end == UnicodeString::npos) Fail(L"The XML declaration is not closed.", b);
    // One pseudo-attribute: blanks, the name, "=", a quoted value inside the declaration.
    auto value = [&](const wchar_t* name, size_t& at) -> UnicodeString {
      const size_t before = i_;
      SkipSpace();
      // The text \x01 stands for "attribute absent" and keeps that apart from an empty value:
      // encoding="" returns "" and is then refused by the name check. The blanks before the name
      // have been skipped by now, so the caller has to restore i_ itself.
      if (i_ == before || !At(name)) return UnicodeString(L"\x01");  // not this one
      i_ += wcslen(name);
      SkipSpace();
      if (i_ >= end || s_[i_] != L'=') Fail(L"Missing equals sign in the XML declaration.", i_);
      ++i_;
      SkipSpace();
      if (i_ >= end || (s_[i_] != L'"' && s_[i_] != L'\'')) Fail(L"A quoted value was expected in the XML declaration.", i_);
      // A closing quote behind "?>" belongs to later text, for instance to an attribute of the
      // root element, so the value counts as not closed.
      const size_t q = s_.find(s_[i_], i_ + 1);
      if (q == UnicodeString::npos || q > end) Fail(L"A value in the XML declaration is not closed.", i_);
      at = i_ + 1;
      const UnicodeString v = s_.substr(at, q - at);
      i_ = q + 1;
      return v;
    };
    size_t at = i_;
    const UnicodeString version = value(L"version", at);
    if (version == L"\x01") Fail(L"The XML declaration must name the version first.", i_);
    // Three to ten characters are "1." and one to eight digits. "1.0" passes, "1." is too short,
    // and "1.123456789" with its eleven characters is refused.
    bool shortVersion = version.size() >= 3 && version.size() <= 10 && version.compare(0, 2, L"1.") == 0;
    for (size_t k = 2; shortVersion && k < version.size(); ++k) shortVersion = iswdigit(version[k]) != 0;
    if (!shortVersion) Fail(L"Invalid version number: the version must be \"1.\" followed by at most 8 digits.", at);
    // The attempt to read encoding skips blanks even when it finds another name. In version="1.0"
    // standalone="yes" the cursor would then stand on "standalone" without a blank before it, and
    // the next attempt would miss it. Going back to mark restores the blank.
    size_t mark = i_;
    const UnicodeString encoding = value(L"encoding", at);
    if (encoding == L"\x01") {
      i_ = mark;
    } else {
      // Checks only the form of the name: a letter first, then letters, digits, ".", "_" or "-".
      // Whether the encoding is known plays no part here.
      bool name = !encoding.empty() && ((encoding[0] >= L'A' && encoding[0] <= L'Z') || (encoding[0] >= L'a' && encoding[0] <= L'z'));
      for (size_t k = 1; name && k < encoding.size(); ++k)
        name = iswalnum(encoding[k]) || encoding[k] == L'.' || encoding[k] == L'_' || encoding[k] == L'-';
      if (!name) Fail(L"Invalid encoding name in the XML declaration.", at);
    }
    mark = i_;
    const UnicodeString standalone = value(L"standalone", at);
    if (standalone == L"\x01") {
      i_ = mark;
    } else if (standalone != L"yes" && standalone != L"no") {
      Fail(L"Standalone in the XML declaration must be \"yes\" or \"no\".", at);
    }
    SkipSpace();
    // Catches what the three attempts left over, such as an unknown attribute or encoding placed
    // behind standalone.
    if (i_ != end) Fail(L"Invalid content in the XML declaration.", i_);
    i_ = end + 2;
  }
  // Expects i_ on the "&" and leaves it behind the ";". Text and attribute values both use it.
  // Errors point at the "&", not at the character where reading stopped.
  void Reference() {
    const size_t b = i_;
    ++i_;  // '&'
    if (!Eof() && s_[i_] == L'#') {
      ++i_;
      // XML allows only a small "x" here. With "&#X41;" hex stays false, no digit is found and the
      // reference is refused.
      const bool hex = !Eof() && s_[i_] == L'x';
      if (hex) ++i_;
      const size_t d = i_;
      while (!Eof() && (iswdigit(s_[i_]) || (hex && iswxdigit(s_[i_])))) ++i_;
      if (i_ == d || Eof() || s_[i_] != L';') Fail(L"Invalid character reference.", b);
      ++i_;
      return;
    }
    if (Eof() || !IsNameStart(s_[i_])) Fail(L"Whitespace or an invalid character after '&'.", b);
    const UnicodeString n = Name();
    if (Eof() || s_[i_] != L';') Fail(L"Entity reference is not ended by ';'.", b);
    ++i_;
    // Without a document type definition XML knows just these five names. Once a DOCTYPE was seen,
    // other names may be declared there, so they pass.
    if (!hasDtd_ && n != L"amp" && n != L"lt" && n != L"gt" && n != L"quot" && n != L"apos")
      Fail(L"Reference to undefined entity '" + n + L"'.", b);
  }
  // Skips blanks, comments and processing instructions around the root element and returns at the
  // first thing that is none of them. The caller decides whether that is an error. A DOCTYPE is
  // accepted only before the root.
  void Misc(bool allowDoctype) {
    for (;;) {
      SkipSpace();
      if (At(L"<!--")) {
        const size_t b = i_;
        i_ += 4;
        SkipTo(L"-->", L"A comment", b);
      } else if (At(L"<?")) {
        const size_t b = i_;
        i_ += 2;
        const UnicodeString target = Name();
        // Document has already consumed a declaration at the very start, so one met here comes too
        // late, for example after a leading blank or a comment.
        if (LowerCase(target) == L"xml") Fail(L"The XML declaration is only allowed at the start of the document.", b);
        SkipTo(L"?>", L"A processing instruction", b);
      } else if (allowDoctype && At(L"<!DOCTYPE")) {
        const size_t b = i_;
        hasDtd_ = true;
        // A ">" inside the brackets ends an inner declaration, not the DOCTYPE. In <!DOCTYPE a
        // [<!ENTITY b "c">]> the first ">" is met at depth 1 and skipped, the last one at depth 0
        // ends the loop.
        int depth = 0;
        for (; !Eof(); ++i_) {
          if (s_[i_] == L'[') ++depth;
          else if (s_[i_] == L']') --depth;
          else if (s_[i_] == L'>' && depth <= 0) break;
        }
        if (Eof()) Fail(L"The document type declaration is not closed.", b);
        ++i_;
      } else {
        return;
      }
    }
  }
  struct Open {
    // The name is compared with the end tag; At is the offset of the "<", so that an element left
    // open is reported where it starts.
    UnicodeString Name;
    size_t At;
  };
  // A start tag at i_ with its attributes; the element goes onto the stack of
  // open elements unless the tag closes it at once.
  void StartTag(std::vector<Open>& open) {
    const size_t start = i_;
    ++i_;  // '<'
    const UnicodeString name = Name();
    // The names seen so far in this tag, to find duplicates. They are compared as written, prefix
    // included.
    std::vector<UnicodeString> attrs;
    for (;;) {
      const size_t before = i_;
      SkipSpace();
      if (Eof()) Fail(L"Unexpected end of input inside the start tag of '" + name + L"'.", start);
      if (At(L"/>")) {
        i_ += 2;
        return;
      }
      if (s_[i_] == L'>') {
        ++i_;
        open.push_back({name, start});
        return;
      }
      // Reached only when neither "/>" nor ">" follows, so a tag may end without a blank, but an
      // attribute needs one before it: <a b="1"c="2"> fails at the c.
      if (i_ == before) Fail(L"Required white space was missing.", i_);
      const size_t an = i_;
      const UnicodeString a = Name();
      if (std::find(attrs.begin(), attrs.end(), a) != attrs.end())
        Fail(L"Duplicate attribute '" + a + L"'.", an);
      attrs.push_back(a);
      SkipSpace();
      if (Eof() || s_[i_] != L'=') Fail(L"Missing equals sign between attribute and attribute value.", i_);
      ++i_;
      SkipSpace();
      if (Eof() || (s_[i_] != L'"' && s_[i_] != L'\'')) Fail(L"A string literal was expected, but no opening quotation mark was found.", i_);
      const wchar_t q = s_[i_++];
      // Only the quote that opened the value ends it; the other kind is ordinary content.
      // Reference moves past a whole entity, so the loop must not advance again in that case.
      while (!Eof() && s_[i_] != q) {
        if (s_[i_] == L'<') Fail(L"The character '<' cannot be used in an attribute value.", i_);
        if (s_[i_] == L'&') Reference();
        else ++i_;
      }
      if (Eof()) Fail(L"An attribute value is not closed.", an);
      ++i_;
    }
  }
  // The root element and everything in it. Nesting is kept on a stack of our
  // own, so no depth of a file can exhaust the program's stack.
  void Element() {
    std::vector<Open> open;
    StartTag(open);
    // The loop ends when the root's own end tag empties the stack. A root such as <a/> is never
    // pushed, so the loop does not run at all.
    while (!open.empty()) {
      if (Eof())
        Fail(L"Unexpected end of input. The following tags were not closed: " + open.back().Name + L".", open.back().At);
      const wchar_t c = s_[i_];
      if (c == L'&') {
        Reference();
      } else if (c != L'<') {
        ++i_;
      } else if (At(L"</")) {
        const size_t b = i_;
        i_ += 2;
        const UnicodeString end = Name();
        SkipSpace();
        // XML elements must close in reverse order of opening, so only the top of the stack may
        // match. In <a><b></a> the top is b and the end tag a is reported.
        if (end != open.back().Name)
          Fail(L"End tag '" + end + L"' does not match the start tag '" + open.back().Name + L"'.", b);
        if (Eof() || s_[i_] != L'>') Fail(L"Expected '>' to end the tag '" + end + L"'.", i_);
        ++i_;
        open.pop_back();
      } else if (At(L"<!--")) {
        const size_t b = i_;
        i_ += 4;
        SkipTo(L"-->", L"A comment", b);
      } else if (At(L"<![CDATA[")) {
        const size_t b = i_;
        i_ += 9;
        SkipTo(L"]]>", L"A CDATA section", b);
      } else if (At(L"<?")) {
        const size_t b = i_;
        i_ += 2;
        Name();
        SkipTo(L"?>", L"A processing instruction", b);
      } else if (At(L"<!")) {
        // Comments and CDATA sections have been tested above, so what remains with "<!" has no
        // place inside an element, a DOCTYPE for instance. The order of the tests matters, since
        // this one would match them as well.
        Fail(L"Invalid markup.", i_);
      } else {
        StartTag(open);
      }
    }
  }
  // Goes through the grammar in document order: mark, declaration, material before the root, root,
  // material after it. Text that Misc leaves unread at either place is an error.
  void Document() {
    StartOfText();
    if (AtDeclaration()) Declaration();
    Misc(true);
    if (Eof()) Fail(L"XML document must have a top level element.", i_);
    if (s_[i_] != L'<') Fail(L"Invalid at the top level of the document.", i_);
    if (At(L"</")) Fail(L"An end tag was found without its start tag.", i_);
    Element();
    Misc(false);
    if (!Eof()) {
      // Separates the common mistake of a second root element from stray text or an end tag after
      // the root, so that the message names the real cause.
      if (s_[i_] == L'<' && !At(L"</")) Fail(L"Only one top level element is allowed in an XML document.", i_);
      Fail(L"Invalid at the top level of the document.", i_);
    }
  }

  // Only a reference is kept, so the text has to outlive the scanner.
  const UnicodeString& s_;
  size_t i_ = 0;
  bool hasDtd_ = false;
};

// ---------------------------------------------------------------------------
// Declaration text ("version="1.0" encoding="UTF-8"")
// ---------------------------------------------------------------------------

UnicodeString DeclGet(const UnicodeString& data, const UnicodeString& key) {
  // Finds key as a whole word that is followed by "=" and a quoted value, and otherwise searches
  // on behind it. From version="1.0" encoding="UTF-8" the key encoding gives UTF-8. A missing key
  // and an empty value both give "".
  size_t p = 0;
  while ((p = data.find(key, p)) != UnicodeString::npos) {
    size_t k = p + key.size();
    // Without this test a key would also match the tail of a longer name.
    const bool wordStart = p == 0 || data[p - 1] == L' ' || data[p - 1] == L'\t' || data[p - 1] == L'\r' || data[p - 1] == L'\n';
    while (k < data.size() && (data[k] == L' ' || data[k] == L'\t')) ++k;
    if (wordStart && k < data.size() && data[k] == L'=') {
      ++k;
      while (k < data.size() && (data[k] == L' ' || data[k] == L'\t')) ++k;
      if (k < data.size() && (data[k] == L'"' || data[k] == L'\'')) {
        const size_t e = data.find(data[k], k + 1);
        if (e != UnicodeString::npos) return data.substr(k + 1, e - k - 1);
      }
    }
    p += key.size();
  }
  return UnicodeString();
}

// The order version, encoding, standalone is fixed by XML. An empty version becomes "1.0", since a
// declaration needs one; the other two are left out when empty, which is how setting them to ""
// removes them.
UnicodeString DeclText(const UnicodeString& version, const UnicodeString& encoding, const UnicodeString& standalone) {
  UnicodeString d = L"version=\"" + (version.empty() ? UnicodeString(L"1.0") : version) + L"\"";
  if (!encoding.empty()) d += L" encoding=\"" + encoding + L"\"";
  if (!standalone.empty()) d += L" standalone=\"" + standalone + L"\"";
  return d;
}

// ---------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------

DOMNodeType TypeOf(IXMLDOMNode* n) {
  // Stays NODE_INVALID when the call fails, so that callers comparing against a particular type
  // see a mismatch and not a random value.
  DOMNodeType t = NODE_INVALID;
  n->get_nodeType(&t);
  return t;
}

UnicodeString NameOf(IXMLDOMNode* n) {
  Bstr b;
  n->get_nodeName(b.Put());
  return b.Str();
}

UnicodeString ValueOf(IXMLDOMNode* n) {
  VARIANT v;
  VariantInit(&v);
  n->get_nodeValue(&v);
  UnicodeString r = VariantText(v);
  VariantClear(&v);
  return r;
}

// Collects the output in Out as UTF-16; turning it into bytes is the caller's part. The code page
// serves only to decide which characters need a reference or must be refused. After an exception
// Out holds an incomplete text and must not be used.
class Writer {
 public:
  Writer(UINT codePage, const UnicodeString& encodingName, bool indent, const UnicodeString& indentStr)
      : cp_(codePage), enc_(encodingName), indent_(indent), indentStr_(indentStr) {}

  UnicodeString Out;

  // Chooses the form of one node and, together with Element, walks the tree recursively. depth
  // affects nothing but the indentation.
  void Node(IXMLDOMNode* n, int depth) {
    switch (TypeOf(n)) {
      case NODE_ELEMENT: Element(n, depth); break;
      case NODE_TEXT: Escaped(ValueOf(n), false); break;
      case NODE_CDATA_SECTION: Raw(L"<![CDATA[" + ValueOf(n) + L"]]>", L"CDATA"); break;
      case NODE_COMMENT: Raw(L"<!--" + ValueOf(n) + L"-->", L"Kommentar"); break;
      case NODE_PROCESSING_INSTRUCTION: {
        // The blank is written only when data follows, so an instruction without data comes out as
        // <?name?>.
        const UnicodeString data = ValueOf(n);
        Raw(L"<?" + NameOf(n) + (data.empty() ? L"" : L" ") + data + L"?>", L"Verarbeitungsanweisung");
        break;
      }
      case NODE_ENTITY_REFERENCE: Out += L"&" + NameOf(n) + L";"; break;
      case NODE_DOCUMENT_TYPE: {
        Bstr b;
        n->get_xml(b.Put());
        Raw(b.Str(), L"DOCTYPE");
        break;
      }
      // Gives just the escaped value; the name and the quotes are added by Element when it writes
      // an attribute as part of a tag.
      case NODE_ATTRIBUTE: Escaped(ValueOf(n), true); break;
      default: {
        // Document or fragment: its children in order.
        ComPtr<IXMLDOMNode> c;
        n->get_firstChild(c.Put());
        while (c) {
          Node(c.Get(), depth);
          ComPtr<IXMLDOMNode> next;
          c->get_nextSibling(next.Put());
          c = next;
        }
      }
    }
  }

 private:
  bool Representable(const wchar_t* p, int len) const {
    // Both Unicode encodings hold all characters. The early return is also required, because
    // WideCharToMultiByte rejects a used-default argument for UTF-8 and would report each
    // character as not representable.
    if (cp_ == CP_UTF8 || cp_ == 1200) return true;
    BOOL usedDefault = FALSE;
    char buf[16];
    // WC_NO_BEST_FIT_CHARS stops Windows from putting in a similar-looking letter. Such a
    // replacement would count as success and change the text silently; now it sets usedDefault and
    // the character becomes a reference.
    const int r = WideCharToMultiByte(cp_, WC_NO_BEST_FIT_CHARS, p, len, buf, sizeof buf, nullptr, &usedDefault);
    return r > 0 && !usedDefault;
  }
  // Characters XML cannot hold at all (most control characters) would give
  // a file no parser reads back: refused, whatever the encoding.
  void CheckXmlChars(const UnicodeString& s, const wchar_t* what) const {
    const Integer at = XMLDoc::FirstInvalidChar(s);
    if (at < 0) return;
    wchar_t code[8];
    swprintf(code, 8, L"%04X", unsigned(s[size_t(at)]));
    throw EXMLDocError(L"Das Zeichen U+" + UnicodeString(code) + L" in einem " + what +
                       L"-Knoten kann in XML nicht gespeichert werden");
  }
  // Text and attribute values: markup characters escaped, characters the
  // encoding cannot hold as character references.
  void Escaped(const UnicodeString& s, bool attr) {
    CheckXmlChars(s, attr ? L"Attribut" : L"Text");
    for (size_t i = 0; i < s.size(); ++i) {
      const wchar_t c = s[i];
      switch (c) {
        case L'&': Out += L"&amp;"; continue;
        case L'<': Out += L"&lt;"; continue;
        case L'>': Out += L"&gt;"; continue;
        default: break;
      }
      if (attr && c == L'"') { Out += L"&quot;"; continue; }
      if (attr && (c == L'\t' || c == L'\n' || c == L'\r')) {
        // A parser turns raw tabs and line breaks in an attribute value into blanks. Written as
        // references, a tab as &#9;, they survive reading back.
        Out += L"&#" + IntStr(c) + L";";
        continue;
      }
      // Parsers turn a raw carriage return in text into a line feed, so it is kept by writing it
      // as a reference.
      if (!attr && c == L'\r') { Out += L"&#13;"; continue; }
      if (c < 0x80) { Out += c; continue; }
      const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF;
      if (Representable(&s[i], pair ? 2 : 1)) {
        Out.append(&s[i], pair ? 2 : 1);
      } else {
        // Combines a surrogate pair into its code point, since a reference must name the character
        // and not its halves. For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
        // &#128512;.
        const unsigned cpnt = pair ? 0x10000u + ((unsigned(c) - 0xD800u) << 10) + (unsigned(s[i + 1]) - 0xDC00u) : unsigned(c);
        Out += L"&#" + IntStr(cpnt) + L";";
      }
      // The low half has been written together with the high half; without the step it would be
      // written a second time.
      if (pair) ++i;
    }
  }
  // Markup that has no escapes: every character must fit the encoding.
  void Raw(const UnicodeString& s, const wchar_t* what) {
    // Invalid characters and unpaired surrogates are refused first, so the encoding test below can
    // rely on proper pairs. Nothing is added to Out until the whole text has passed.
    CheckXmlChars(s, what);
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] >= 0x80 && !Representable(&s[i], 1 + (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < s.size()))) {
        wchar_t code[8];
        swprintf(code, 8, L"%04X", unsigned(s[i]));
        throw EXMLDocError(L"Das Zeichen U+" + UnicodeString(code) + L" in einem " + what +
                           L"-Knoten kann in der Codierung \"" + enc_ + L"\" nicht gespeichert werden");
      }
    Out += s;
  }
  void NewLine(int depth) {
    Out += L"\r\n";
    for (int k = 0; k < depth; ++k) Out += indentStr_;
  }
  void Element(IXMLDOMNode* n, int depth) {
    const UnicodeString name = NameOf(n);
    Out += L"<";
    // The name passes through Raw once, at the start tag, which proves that the encoding can hold
    // it. The end tag can therefore append it directly.
    Raw(name, L"Element");
    ComPtr<IXMLDOMNamedNodeMap> attrs;
    if (SUCCEEDED(n->get_attributes(attrs.Put())) && attrs) {
      long count = 0;
      attrs->get_length(&count);
      for (long k = 0; k < count; ++k) {
        ComPtr<IXMLDOMNode> a;
        if (FAILED(attrs->get_item(k, a.Put())) || !a) continue;
        Out += L" ";
        Raw(NameOf(a.Get()), L"Attribut");
        Out += L"=\"";
        Escaped(ValueOf(a.Get()), true);
        Out += L"\"";
      }
    }
    ComPtr<IXMLDOMNode> c;
    n->get_firstChild(c.Put());
    // An element without children is written in the short form, so <a></a> comes back as <a/>. The
    // two mean the same in XML.
    if (!c) {
      Out += L"/>";
      return;
    }
    Out += L">";
    // Indent only element content; text keeps its exact characters.
    bool onlyMarkup = indent_;
    // Looks at the direct children before any is written. One text, CDATA section or entity
    // reference switches indentation off for this level, because added blanks would become part of
    // the content. In <p>a<b/></p> nothing is inserted, while a nested element decides anew for
    // its own children.
    for (ComPtr<IXMLDOMNode> k = c; k && onlyMarkup;) {
      const DOMNodeType t = TypeOf(k.Get());
      if (t == NODE_TEXT || t == NODE_CDATA_SECTION || t == NODE_ENTITY_REFERENCE) onlyMarkup = false;
      ComPtr<IXMLDOMNode> next;
      k->get_nextSibling(next.Put());
      k = next;
    }
    while (c) {
      if (onlyMarkup) NewLine(depth + 1);
      Node(c.Get(), depth + 1);
      ComPtr<IXMLDOMNode> next;
      c->get_nextSibling(next.Put());
      c = next;
    }
    // Puts the end tag on a line of its own at the depth of its start tag. The children were
    // written one level deeper.
    if (onlyMarkup) NewLine(depth);
    Out += L"</" + name + L">";
  }

  UINT cp_;
  UnicodeString enc_;
  bool indent_;
  UnicodeString indentStr_;
};

// ---------------------------------------------------------------------------
// Creating and loading the DOM
// ---------------------------------------------------------------------------

// IXMLDOMDocument2 (for setProperty); MinGW's import libraries lack its IID.
const IID kIID_IXMLDOMDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Creates an empty document with the settings that both loaders rely on. The calling thread must
// have COM initialised, otherwise creation fails and EOleSysError is raised. A missing MSXML 6
// gets its own message, apart from other failures to create the object.
ComPtr<IXMLDOMDocument> NewDom() {
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid);
  if (FAILED(hr)) throw EOleSysError(L"MSXML 6 (Msxml2.DOMDocument.6.0) ist nicht installiert: " + HResultText(hr));
  ComPtr<IXMLDOMDocument> dom;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, reinterpret_cast<void**>(dom.Put()));
  if (FAILED(hr) || !dom)
    throw EOleSysError(L"Das XML-Dokument (Msxml2.DOMDocument.6.0) kann nicht erzeugt werden: " + HResultText(hr));
  // With asynchronous loading off, load returns after parsing is finished, so the loaders can
  // judge the result at once.
  dom->put_async(VARIANT_FALSE);
  dom->put_validateOnParse(VARIANT_FALSE);
  dom->put_resolveExternals(VARIANT_FALSE);
  // Blank-only text between elements is dropped while parsing. The indentation of a file therefore
  // does not appear as text nodes, which would otherwise keep Writer from indenting.
  dom->put_preserveWhiteSpace(VARIANT_FALSE);
  // No document type definitions: nothing in a file may pull in other
  // files or expand entities without bound.
  if (auto dom2 = dom.As<IXMLDOMDocument2>(kIID_IXMLDOMDocument2)) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = VARIANT_TRUE;
    Bstr prop(L"ProhibitDTD");
    // The result is not checked, because a parser build may lack the property. RefuseDtd looks at
    // the loaded document in addition.
    dom2->setProperty(prop.Get(), v);
  }
  return dom;
}

// A parse error as the component reports it: the reason, where it is, the
// line's text and the file.
[[noreturn]] void ThrowParseError(ScanError e, const UnicodeString& source) {
  while (!e.Reason.empty() && (e.Reason.back() == L'\r' || e.Reason.back() == L'\n')) e.Reason.pop_back();
  // A missing reason and the bare word "error" are both replaced by a general sentence, so the
  // message does not begin with an empty or meaningless line.
  if (e.Reason.empty() || e.Reason == L"error") e.Reason = L"Das Dokument ist kein wohlgeformtes XML.";
  UnicodeString msg = e.Reason;
  if (e.Line > 0) msg += L"\r\nZeile: " + IntStr(e.Line) + L"\r\nPosition: " + IntStr(e.Pos);
  if (!e.SrcText.empty()) msg += L"\r\n" + e.SrcText;
  if (!source.empty()) msg += L"\r\nDatei: " + source;
  throw EDOMParseError(msg, Integer(e.Code), Integer(e.Line));
}

// The parser's complaint about the last load, as EDOMParseError.
[[noreturn]] void ParseFailure(IXMLDOMDocument* dom, const UnicodeString& scanText, const UnicodeString& source) {
  ScanError e;
  ComPtr<IXMLDOMParseError> pe;
  if (SUCCEEDED(dom->get_parseError(pe.Put())) && pe) {
    Bstr reason, src;
    pe->get_reason(reason.Put());
    pe->get_srcText(src.Put());
    pe->get_line(&e.Line);
    pe->get_linepos(&e.Pos);
    pe->get_errorCode(&e.Code);
    e.Reason = reason.Str();
    e.SrcText = src.Str();
  }
  if (e.Line <= 0) {
    // The parser did not say where: find it ourselves.
    const long code = e.Code;
    const ScanError s = Scanner(scanText).Run();
    if (s.Found) {
      e = s;
      e.Code = code;
    }
  }
  ThrowParseError(e, source);
}

// Some inputs end the whole process inside the system's XML parser instead
// of being refused: Wine's parser copies the declaration's version number
// into a small fixed buffer, so a long one overwrites its stack. Every
// document passes this check before its text or bytes reach the parser, and
// is refused here as a parse error. An input found to crash the parser gets
// its check in Scanner::Guard.
void GuardPlatformParser(const UnicodeString& text, const UnicodeString& source) {
  const ScanError e = Scanner(text).Guard();
  if (e.Found) ThrowParseError(e, source);
}

// Documents with a document type definition are refused, as the parser is
// told to (not every MSXML build honours it): nothing in a file may pull in
// other files or expand entities without bound.
void RefuseDtd(IXMLDOMDocument* dom, const UnicodeString& text, const UnicodeString& source) {
  ComPtr<IXMLDOMDocumentType> doctype;
  // A document without a DOCTYPE leaves the pointer null while the call itself still succeeds, so
  // the pointer has to be tested too.
  if (FAILED(dom->get_doctype(doctype.Put())) || !doctype) return;
  UnicodeString msg = L"DTD is prohibited.";
  const size_t at = text.find(L"<!DOCTYPE");
  long line = 0;
  // The DOM does not tell where the DOCTYPE stands, so its place is searched in the text. That
  // serves the message alone: the document is refused even when the search finds nothing.
  if (at != UnicodeString::npos) {
    line = 1;
    size_t lineStart = 0;
    for (size_t k = 0; k < at; ++k)
      if (text[k] == L'\n') {
        ++line;
        lineStart = k + 1;
      }
    msg += L"\r\nZeile: " + IntStr(line) + L"\r\nPosition: " + IntStr(long(at - lineStart + 1));
  }
  if (!source.empty()) msg += L"\r\nDatei: " + source;
  throw EDOMParseError(msg, Integer(E_FAIL), Integer(line));
}

std::string ReadWholeFile(const UnicodeString& name) {
  // Sharing for writing lets the file be read while another program has it open for writing.
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    throw EDOMParseError(L"Die Datei \"" + name + L"\" kann nicht geöffnet werden. " + HResultText(HRESULT_FROM_WIN32(err)));
  }
  std::string bytes;
  LARGE_INTEGER size{};
  // The limit keeps the size within DWORD and within the int that DecodeForScan passes on. A
  // larger file is reported as unreadable.
  bool ok = GetFileSizeEx(h, &size) && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    bytes.resize(size_t(size.QuadPart));
    DWORD got = 0;
    // An empty file is valid here and needs no read; the parsing step reports it later. Fewer
    // bytes than the measured size count as a failure, so a file that shrinks meanwhile is not
    // accepted as a shorter document.
    ok = bytes.empty() || (::ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr) && got == bytes.size());
  }
  // Read before CloseHandle, which may overwrite the thread's error code.
  const DWORD err = GetLastError();
  CloseHandle(h);
  if (!ok) throw EDOMParseError(L"Die Datei \"" + name + L"\" kann nicht gelesen werden. " + HResultText(HRESULT_FROM_WIN32(err)));
  return bytes;
}

// Whether two DOM interfaces are the same object.
bool SameDom(IXMLDOMNode* a, IXMLDOMNode* b) {
  // COM guarantees a stable pointer only for IUnknown. Two other interface pointers of one object
  // may differ, so comparing a and b directly could deny that they are the same.
  ComPtr<IUnknown> ua, ub;
  a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ua.Put()));
  b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ub.Put()));
  return ua.Get() == ub.Get();
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared state, node and node list
// ---------------------------------------------------------------------------

class TXMLNode;
class TXMLNodeList;

// Shared by the component and its node wrappers through shared_ptr, so a handle that outlives the
// component still finds its options and indentation text here.
struct XMLDocState {
  TXMLDocument* Owner = nullptr;  // nullptr once the component is gone
  TXMLDocOptions Options{doNodeAutoCreate, doAttrNull, doAutoPrefix, doNamespaceDecl};
  UnicodeString IndentStr = L"  ";
  // Being set is what "active" means. The loaders set Dom and DocNode together, and only after all
  // checks have passed.
  ComPtr<IXMLDOMDocument> Dom;
  // The document node holds this state and the state holds the node, a cycle that reference
  // counting cannot undo. SetActive(false) breaks it, so it has to run before the component goes
  // away.
  std::shared_ptr<TXMLNode> DocNode;
};

// Mirrors the DOM children of one node in the same order, filled on first use. Changes are made in
// the DOM first and in FItems afterwards, so a refused DOM call leaves the two in agreement.
class TXMLNodeList : public IXMLNodeList {
 public:
  explicit TXMLNodeList(TXMLNode* owner) : FOwner(owner) {}
  Integer GetCount() override;
  IXMLNodePtr GetNodes(Integer Index) override;
  IXMLNodePtr GetNodes(const UnicodeString& Name) override;
  IXMLNodePtr FindNode(const UnicodeString& Name) override;
  Integer IndexOf(const IXMLNodePtr& Node) override;
  Integer IndexOf(const UnicodeString& Name) override;
  Integer Add(const IXMLNodePtr& Node) override;
  void Insert(Integer Index, const IXMLNodePtr& Node) override;
  Integer Delete(Integer Index) override;
  Integer Delete(const UnicodeString& Name) override;
  Integer Remove(const IXMLNodePtr& Node) override;
  void Clear() override;
  IXMLNodePtr First() override;
  IXMLNodePtr Last() override;

  // Puts a new wrapper in place of the one at Index (DOM already changed).
  void ReplaceAt(Integer Index, const std::shared_ptr<TXMLNode>& Node);

 private:
  friend class TXMLNode;
  void Ensure();
  void CheckIndex(Integer Index);
  std::shared_ptr<TXMLNode> Own(const IXMLNodePtr& Node);
  void Detach(const std::shared_ptr<TXMLNode>& n);

  // A plain pointer is enough: the owning node holds this list, and the list handles given out
  // share ownership of that node.
  TXMLNode* FOwner;
  bool FBuilt = false;
  std::vector<std::shared_ptr<TXMLNode>> FItems;
};

// Instances must be owned by a shared_ptr, because the class asks for shared_from_this. Ownership
// runs downwards: a list holds its child wrappers, while a child refers to its parent weakly. The
// DOM node is held by a COM reference of its own.
class TXMLNode : public IXMLNode, public std::enable_shared_from_this<TXMLNode> {
 public:
  TXMLNode(std::shared_ptr<XMLDocState> state, ComPtr<IXMLDOMNode> dom, TXMLNode* parent)
      : FState(std::move(state)), FDom(std::move(dom)) {
    if (parent) FParent = parent->weak_from_this();
  }

  UnicodeString GetNodeName() override { return NameOf(FDom.Get()); }
  UnicodeString GetLocalName() override {
    Bstr b;
    FDom->get_baseName(b.Put());
    return b.Str();
  }
  UnicodeString GetNamespaceURI() override {
    Bstr b;
    FDom->get_namespaceURI(b.Put());
    return b.Str();
  }
  // The cast relies on TNodeType having the same numbers as the DOM's node types.
  TNodeType GetNodeType() override { return TNodeType(TypeOf(FDom.Get())); }

  UnicodeString GetText() override {
    const DOMNodeType t = TypeOf(FDom.Get());
    // An element yields text only when it has no children or a single text or CDATA child. <a/>
    // gives "", <a>x</a> gives "x", and <a>x<b/></a> raises, since the text would be just part of
    // the content.
    if (t == NODE_ELEMENT) {
      ComPtr<IXMLDOMNode> first;
      FDom->get_firstChild(first.Put());
      if (!first) return UnicodeString();
      if (GetIsTextElement()) return ValueOf(first.Get());
      throw EXMLDocError(L"Element \"" + GetNodeName() + L"\" enthält keinen einzelnen Textknoten");
    }
    if (t == NODE_DOCUMENT || t == NODE_DOCUMENT_FRAGMENT) {
      Bstr b;
      FDom->get_text(b.Put());
      return b.Str();
    }
    return ValueOf(FDom.Get());
  }
  void SetText(const UnicodeString& Value) override {
    const DOMNodeType t = TypeOf(FDom.Get());
    if (t == NODE_ELEMENT || t == NODE_DOCUMENT_FRAGMENT) {
      // Removed one by one, so the old children really lose their parent.
      Children().Clear();
      // An empty value adds no text node, so the element ends up childless and is written as <a/>.
      if (!Value.empty()) Children().Add(CreateNode(FState, OwnerDom().Get(), Value, ntText, UnicodeString()));
      return;
    }
    if (t == NODE_DOCUMENT) throw EXMLDocError(L"Dem Dokumentknoten kann kein Text zugewiesen werden");
    SetNodeValue(Value);
  }
  UnicodeString GetNodeValue() override {
    if (TypeOf(FDom.Get()) == NODE_ELEMENT) return GetText();
    return ValueOf(FDom.Get());
  }
  void SetNodeValue(const UnicodeString& Value) override {
    const DOMNodeType t = TypeOf(FDom.Get());
    if (t == NODE_ELEMENT) {
      SetText(Value);
      return;
    }
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(Value.data(), UINT(Value.size()));
    const HRESULT hr = FDom->put_nodeValue(v);
    // Cleared before the check, because Check throws on failure and the BSTR would then leak.
    // SetAttributes follows the same order.
    VariantClear(&v);
    Check(hr, L"Der Knotenwert kann nicht gesetzt werden");
  }

  // A missing attribute, an empty one and a node that is no element all give "". HasAttribute
  // tells them apart.
  UnicodeString GetAttributes(const UnicodeString& Name) override {
    auto el = FDom.As<IXMLDOMElement>(IID_IXMLDOMElement);
    if (!el) return UnicodeString();
    Bstr n(Name);
    VARIANT v;
    VariantInit(&v);
    el->getAttribute(n.Get(), &v);
    UnicodeString r = VariantText(v);
    VariantClear(&v);
    return r;
  }
  void SetAttributes(const UnicodeString& Name, const UnicodeString& Value) override {
    auto el = FDom.As<IXMLDOMElement>(IID_IXMLDOMElement);
    if (!el) throw EXMLDocError(L"Nur Elemente haben Attribute (Knoten \"" + GetNodeName() + L"\")");
    Bstr n(Name);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocStringLen(Value.data(), UINT(Value.size()));
    const HRESULT hr = el->setAttribute(n.Get(), v);
    VariantClear(&v);
    if (FAILED(hr)) DomError(hr, L"Das Attribut \"" + Name + L"\" kann nicht gesetzt werden");
  }
  std::vector<std::pair<UnicodeString, UnicodeString>> GetAttributeList() override {
    std::vector<std::pair<UnicodeString, UnicodeString>> r;
    ComPtr<IXMLDOMNamedNodeMap> attrs;
    if (TypeOf(FDom.Get()) != NODE_ELEMENT || FAILED(FDom->get_attributes(attrs.Put())) || !attrs) return r;
    long count = 0;
    attrs->get_length(&count);
    for (long k = 0; k < count; ++k) {
      ComPtr<IXMLDOMNode> a;
      if (SUCCEEDED(attrs->get_item(k, a.Put())) && a) r.emplace_back(NameOf(a.Get()), ValueOf(a.Get()));
    }
    return r;
  }
  bool HasAttribute(const UnicodeString& Name) override {
    auto el = FDom.As<IXMLDOMElement>(IID_IXMLDOMElement);
    if (!el) return false;
    Bstr n(Name);
    ComPtr<IXMLDOMAttribute> a;
    // For a missing attribute the call succeeds without a node, so the pointer decides.
    return SUCCEEDED(el->getAttributeNode(n.Get(), a.Put())) && a;
  }

  IXMLNodeListPtr GetChildNodes() override {
    if (!FChildren) FChildren = std::make_unique<TXMLNodeList>(this);
    // The handle keeps this node (and so the list) alive.
    return IXMLNodeListPtr(shared_from_this(), FChildren.get());
  }
  // The same list as GetChildNodes gives, but without a handle that keeps the node alive. It is
  // meant for use while this node is certainly held.
  TXMLNodeList& Children() {
    if (!FChildren) FChildren = std::make_unique<TXMLNodeList>(this);
    return *FChildren;
  }
  // With doNodeAutoCreate, which is on by default, GetNodes adds a missing child. Reading a value
  // can therefore change the document; without the option a missing name raises.
  UnicodeString GetChildValues(const UnicodeString& Name) override { return Children().GetNodes(Name)->GetText(); }
  void SetChildValues(const UnicodeString& Name, const UnicodeString& Value) override {
    Children().GetNodes(Name)->SetText(Value);
  }
  bool GetHasChildNodes() override {
    VARIANT_BOOL b = VARIANT_FALSE;
    FDom->hasChildNodes(&b);
    return b != VARIANT_FALSE;
  }
  bool GetIsTextElement() override {
    if (TypeOf(FDom.Get()) != NODE_ELEMENT) return false;
    ComPtr<IXMLDOMNode> first, second;
    FDom->get_firstChild(first.Put());
    if (!first) return false;
    const DOMNodeType t = TypeOf(first.Get());
    if (t != NODE_TEXT && t != NODE_CDATA_SECTION) return false;
    // Only the absence of a second child makes the first one the whole content. The parser may
    // deliver text beside a CDATA section as separate nodes, and such an element does not qualify.
    first->get_nextSibling(second.Put());
    return !second;
  }
  IXMLNodePtr AddChild(const UnicodeString& Name, Integer Index) override {
    const DOMNodeType t = TypeOf(FDom.Get());
    if (t != NODE_ELEMENT && t != NODE_DOCUMENT && t != NODE_DOCUMENT_FRAGMENT)
      throw EXMLDocError(L"Dem Knoten \"" + GetNodeName() + L"\" können keine Kindknoten hinzugefügt werden");
    if (t == NODE_DOCUMENT) {
      // Checked here so that the caller gets a clear message before a node is created. Comments
      // and processing instructions at the top level do not count as a root.
      ComPtr<IXMLDOMElement> root;
      auto doc = FDom.As<IXMLDOMDocument>(IID_IXMLDOMDocument);
      if (doc) doc->get_documentElement(root.Put());
      if (root) throw EXMLDocError(L"Ein XML-Dokument kann nur ein Wurzelelement haben");
    }
    IXMLNodePtr n = CreateNode(FState, OwnerDom().Get(), Name, ntElement, UnicodeString());
    // An index outside the list appends, more lenient than TXMLNodeList::Insert, which accepts
    // only -1 and the count beyond the existing positions.
    if (Index < 0 || Index >= Children().GetCount())
      Children().Add(n);
    else
      Children().Insert(Index, n);
    return n;
  }
  IXMLNodePtr GetParentNode() override {
    if (auto p = FParent.lock()) return p;
    // Parent not wrapped (yet) or its wrapper is gone: wrap it anew.
    ComPtr<IXMLDOMNode> p;
    FDom->get_parentNode(p.Put());
    if (!p) return nullptr;
    // The document has one wrapper, kept in the state. Handing out that one keeps callers working
    // on the same child list instead of a second copy of it.
    if (FState->DocNode && SameDom(p.Get(), FState->DocNode->Dom())) return FState->DocNode;
    return std::make_shared<TXMLNode>(FState, p, nullptr);
  }
  IXMLNodePtr GetPreviousSibling() override { return Sibling(-1); }
  IXMLNodePtr GetNextSibling() override { return Sibling(1); }
  TXMLDocument* GetOwnerDocument() override { return FState->Owner; }
  UnicodeString GetXML() override {
    // UTF-8 can hold all characters, so none is replaced by a reference for the encoding's sake.
    // The result is text in memory and not tied to the encoding the document is saved in.
    Writer w(CP_UTF8, L"UTF-8", FState->Options.Contains(doNodeAutoIndent), FState->IndentStr);
    w.Node(FDom.Get(), 0);
    return w.Out;
  }

  IXMLDOMNode* Dom() const { return FDom.Get(); }
  // The DOM document this node belongs to (the node itself for a document).
  ComPtr<IXMLDOMDocument> OwnerDom() const {
    // For the document node itself the DOM reports no owner document, so the node is first asked
    // whether it is one.
    if (auto d = FDom.As<IXMLDOMDocument>(IID_IXMLDOMDocument)) return d;
    ComPtr<IXMLDOMDocument> d;
    FDom->get_ownerDocument(d.Put());
    return d;
  }
  std::shared_ptr<XMLDocState> State() const { return FState; }

  // A new, unattached node of the state's document.
  static std::shared_ptr<TXMLNode> CreateNode(const std::shared_ptr<XMLDocState>& st, IXMLDOMDocument* dom,
                                              const UnicodeString& NameOrData, TNodeType NodeType,
                                              const UnicodeString& AddlData) {
    if (!dom) throw EXMLDocError(L"Die Operation ist bei einem inaktiven Dokument nicht möglich");
    ComPtr<IXMLDOMNode> n;
    // Each case asks the DOM for its specific interface and then for the common IXMLDOMNode. Both
    // outcomes are judged together after the switch; a success without a node is reported as
    // E_FAIL. AddlData is used for processing instructions alone.
    HRESULT hr = E_INVALIDARG;
    Bstr a(NameOrData), b(AddlData);
    switch (NodeType) {
      case ntElement: {
        if (NameOrData.empty()) throw EXMLDocError(L"Ein Element braucht einen Namen");
        ComPtr<IXMLDOMElement> e;
        hr = dom->createElement(a.Get(), e.Put());
        n = e.As<IXMLDOMNode>(IID_IXMLDOMNode);
        break;
      }
      case ntText: {
        ComPtr<IXMLDOMText> e;
        hr = dom->createTextNode(a.Get(), e.Put());
        n = e.As<IXMLDOMNode>(IID_IXMLDOMNode);
        break;
      }
      case ntCData: {
        ComPtr<IXMLDOMCDATASection> e;
        hr = dom->createCDATASection(a.Get(), e.Put());
        n = e.As<IXMLDOMNode>(IID_IXMLDOMNode);
        break;
      }
      case ntComment: {
        ComPtr<IXMLDOMComment> e;
        hr = dom->createComment(a.Get(), e.Put());
        n = e.As<IXMLDOMNode>(IID_IXMLDOMNode);
        break;
      }
      case ntProcessingInstr: {
        ComPtr<IXMLDOMProcessingInstruction> e;
        hr = dom->createProcessingInstruction(a.Get(), b.Get(), e.Put());
        n = e.As<IXMLDOMNode>(IID_IXMLDOMNode);
        break;
      }
      case ntAttribute: {
        ComPtr<IXMLDOMAttribute> e;
        hr = dom->createAttribute(a.Get(), e.Put());
        n = e.As<IXMLDOMNode>(IID_IXMLDOMNode);
        break;
      }
      default:
        throw EXMLDocError(L"Knoten dieses Typs können nicht erzeugt werden");
    }
    if (FAILED(hr) || !n) DomError(FAILED(hr) ? hr : E_FAIL, L"Der Knoten \"" + NameOrData + L"\" kann nicht erzeugt werden");
    // The wrapper has no parent yet. Add, Insert or ReplaceAt set it once the node has its place
    // in the tree.
    return std::make_shared<TXMLNode>(st, n, nullptr);
  }

 private:
  friend class TXMLNodeList;
  IXMLNodePtr Sibling(int delta) {
    auto p = std::dynamic_pointer_cast<TXMLNode>(GetParentNode());
    if (!p) return nullptr;
    TXMLNodeList& list = p->Children();
    const Integer i = list.IndexOf(shared_from_this());
    const Integer j = i + delta;
    // The test of i is needed beside that of j: with i = -1 and delta = 1, j would be 0 and the
    // first child would pass for the next sibling.
    if (i < 0 || j < 0 || j >= list.GetCount()) return nullptr;
    return list.GetNodes(j);
  }

  std::shared_ptr<XMLDocState> FState;
  ComPtr<IXMLDOMNode> FDom;
  // Weak, because the parent already owns this node through its list; a strong pointer would make
  // a cycle that is never freed. It is empty for unattached nodes.
  std::weak_ptr<TXMLNode> FParent;
  std::unique_ptr<TXMLNodeList> FChildren;
};

namespace {
[[noreturn]] void ListIndexError(Integer Index) {
  throw EXMLDocError(L"Listenindex überschreitet das Maximum (" + IntStr(Index) + L")");
}
}  // namespace

void TXMLNodeList::Ensure() {
  if (FBuilt) return;
  // FBuilt is set only after the walk, so if wrapping a child throws, the next call starts over.
  // Clearing the list here removes the partial result of such an attempt.
  FItems.clear();
  ComPtr<IXMLDOMNode> c;
  FOwner->Dom()->get_firstChild(c.Put());
  while (c) {
    FItems.push_back(std::make_shared<TXMLNode>(FOwner->State(), c, FOwner));
    ComPtr<IXMLDOMNode> next;
    c->get_nextSibling(next.Put());
    c = next;
  }
  FBuilt = true;
}

// The index is not checked; the caller must pass an existing position. The old wrapper loses its
// parent, so a handle still held on it no longer claims to be in the tree.
void TXMLNodeList::ReplaceAt(Integer Index, const std::shared_ptr<TXMLNode>& Node) {
  Ensure();
  FItems[size_t(Index)]->FParent.reset();
  FItems[size_t(Index)] = Node;
  Node->FParent = FOwner->weak_from_this();
}

void TXMLNodeList::CheckIndex(Integer Index) {
  Ensure();
  if (Index < 0 || Index >= Integer(FItems.size())) ListIndexError(Index);
}

Integer TXMLNodeList::GetCount() {
  Ensure();
  return Integer(FItems.size());
}

IXMLNodePtr TXMLNodeList::GetNodes(Integer Index) {
  CheckIndex(Index);
  return FItems[size_t(Index)];
}

IXMLNodePtr TXMLNodeList::FindNode(const UnicodeString& Name) {
  Ensure();
  for (auto& n : FItems)
    if (n->GetNodeName() == Name) return n;
  return nullptr;
}

IXMLNodePtr TXMLNodeList::GetNodes(const UnicodeString& Name) {
  // A new child goes to the end of the list. On a document that already has a root element
  // AddChild raises instead of creating it.
  if (IXMLNodePtr n = FindNode(Name)) return n;
  if (FOwner->State()->Options.Contains(doNodeAutoCreate)) return FOwner->AddChild(Name, -1);
  throw EXMLDocError(L"Knoten \"" + Name + L"\" nicht gefunden");
}

Integer TXMLNodeList::IndexOf(const IXMLNodePtr& Node) {
  Ensure();
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == Node) return Integer(i);
  return -1;
}

Integer TXMLNodeList::IndexOf(const UnicodeString& Name) {
  Ensure();
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->GetNodeName() == Name) return Integer(i);
  return -1;
}

// Refuses a null handle and nodes of another implementation, whose DOM node could not be reached.
// Insertion of a node into itself is caught here; placing an ancestor below its descendant is left
// to the DOM call.
std::shared_ptr<TXMLNode> TXMLNodeList::Own(const IXMLNodePtr& Node) {
  auto n = std::dynamic_pointer_cast<TXMLNode>(Node);
  if (!n) throw EXMLDocError(L"Kein Knoten angegeben");
  if (n.get() == FOwner) throw EXMLDocError(L"Ein Knoten kann nicht in sich selbst eingefügt werden");
  return n;
}

// Takes n out of the list of its current parent wrapper (the DOM move
// itself happens with the insert).
void TXMLNodeList::Detach(const std::shared_ptr<TXMLNode>& n) {
  // Runs after the DOM has moved the node. A list of the old parent that was not built yet needs
  // no change, since it will be read from the DOM, where the node is already gone.
  if (auto p = n->FParent.lock()) {
    if (p->FChildren && p->FChildren->FBuilt) {
      auto& items = p->FChildren->FItems;
      items.erase(std::remove(items.begin(), items.end(), n), items.end());
    }
  }
  n->FParent.reset();
}

Integer TXMLNodeList::Add(const IXMLNodePtr& Node) {
  auto n = Own(Node);
  // Has to come before appendChild: a list built afterwards would already contain the new node,
  // and push_back would enter it twice.
  Ensure();
  ComPtr<IXMLDOMNode> out;
  Check(FOwner->Dom()->appendChild(n->Dom(), out.Put()), L"Der Knoten kann nicht angefügt werden");
  // appendChild moves a node that already has a parent, so the wrapper must leave its old list as
  // well. Adding a to [a, b, c] gives [b, c] here, then [b, c, a], and the result is 2.
  Detach(n);
  FItems.push_back(n);
  n->FParent = FOwner->weak_from_this();
  return Integer(FItems.size()) - 1;
}

void TXMLNodeList::Insert(Integer Index, const IXMLNodePtr& Node) {
  Ensure();
  // The count and -1 both mean "at the end" and go through Add. Other positions outside the list
  // raise.
  if (Index < 0 || Index >= Integer(FItems.size())) {
    if (Index == Integer(FItems.size()) || Index == -1) {
      Add(Node);
      return;
    }
    ListIndexError(Index);
  }
  auto n = Own(Node);
  auto ref = FItems[size_t(Index)];
  // Inserting a node before itself changes nothing, and after Detach ref could no longer be found
  // in the list.
  if (ref == n) return;
  VARIANT v;
  VariantInit(&v);
  // The pointer is lent to the VARIANT without AddRef, so v must not be cleared: VariantClear
  // would release a reference that belongs to the wrapper.
  v.vt = VT_UNKNOWN;
  v.punkVal = ref->Dom();
  ComPtr<IXMLDOMNode> out;
  Check(FOwner->Dom()->insertBefore(n->Dom(), v, out.Put()), L"Der Knoten kann nicht eingefügt werden");
  Detach(n);
  // The detach may have shifted our own items when n was one of them.
  auto at = std::find(FItems.begin(), FItems.end(), ref);
  FItems.insert(at, n);
  n->FParent = FOwner->weak_from_this();
}

Integer TXMLNodeList::Delete(Integer Index) {
  CheckIndex(Index);
  // This copy keeps the wrapper alive after it is erased from the list, so its parent can still be
  // reset.
  auto n = FItems[size_t(Index)];
  ComPtr<IXMLDOMNode> out;
  Check(FOwner->Dom()->removeChild(n->Dom(), out.Put()), L"Der Knoten kann nicht entfernt werden");
  FItems.erase(FItems.begin() + Index);
  n->FParent.reset();
  return Index;
}

Integer TXMLNodeList::Delete(const UnicodeString& Name) {
  const Integer i = IndexOf(Name);
  if (i >= 0) Delete(i);
  return i;
}

// A node that is not in this list is no error; the result is then -1 and nothing changes.
Integer TXMLNodeList::Remove(const IXMLNodePtr& Node) {
  const Integer i = IndexOf(Node);
  if (i >= 0) Delete(i);
  return i;
}

void TXMLNodeList::Clear() {
  Ensure();
  while (!FItems.empty()) Delete(Integer(FItems.size()) - 1);
}

IXMLNodePtr TXMLNodeList::First() {
  Ensure();
  return FItems.empty() ? nullptr : FItems.front();
}

IXMLNodePtr TXMLNodeList::Last() {
  Ensure();
  return FItems.empty() ? nullptr : FItems.back();
}

// ---------------------------------------------------------------------------
// TXMLDocument
// ---------------------------------------------------------------------------

TXMLDocument::TXMLDocument(TComponent* AOwner) : TComponent(AOwner), FState(std::make_shared<XMLDocState>()) {
  FState->Owner = this;
}

TXMLDocument::~TXMLDocument() {
  // Handles still held elsewhere keep their DOM nodes but lose the component.
  FState->Owner = nullptr;
  SetActive(false);
}

void TXMLDocument::SetFileName(const UnicodeString& Value) {
  // Setting the same name again leaves an open document untouched. A new name closes it and drops
  // the stored text, which would otherwise win over the file at the next activation.
  if (Value == FFileName) return;
  SetActive(false);
  FFileName = Value;
  FXMLText.clear();
}

bool TXMLDocument::GetActive() const { return bool(FState->Dom); }

void TXMLDocument::SetActive(bool Value) {
  if (Value == GetActive()) return;
  if (!Value) {
    FState->DocNode.reset();
    FState->Dom.Reset();
    return;
  }
  // The sources in order of precedence: stored text, then the file name, then a new empty
  // document. The first two set the state inside their loaders.
  if (!FXMLText.empty()) {
    // LoadFromXML assigns to FXMLText, so it is given a copy rather than a reference to that same
    // member.
    const UnicodeString text = FXMLText;
    LoadFromXML(text);
  } else if (!FFileName.empty()) {
    LoadFromFile(FFileName);
  } else {
    auto dom = NewDom();
    ComPtr<IXMLDOMNode> node = dom.As<IXMLDOMNode>(IID_IXMLDOMNode);
    FState->Dom = dom;
    FState->DocNode = std::make_shared<TXMLNode>(FState, node, nullptr);
  }
}

void TXMLDocument::CheckActive() const {
  if (!GetActive()) throw EXMLDocError(L"Die Operation ist bei einem inaktiven Dokument nicht möglich");
}

void TXMLDocument::LoadBytes(const std::string& Bytes, const UnicodeString& Source) {
  // Closing first means that a failed load leaves the component inactive, not with the previous
  // document.
  SetActive(false);
  // The decoded text is used for the check and for error places. The parser gets the original
  // bytes and determines their encoding itself.
  const UnicodeString text = DecodeForScan(Bytes);
  GuardPlatformParser(text, Source);
  auto dom = NewDom();
  SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, ULONG(Bytes.size()));
  if (!sa) throw EOutOfResources(L"Zu wenig Speicher für das XML-Dokument");
  void* p = nullptr;
  SafeArrayAccessData(sa, &p);
  if (!Bytes.empty()) memcpy(p, Bytes.data(), Bytes.size());
  SafeArrayUnaccessData(sa);
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_UI1;
  v.parray = sa;
  VARIANT_BOOL ok = VARIANT_FALSE;
  // Empty input is not passed to the parser. S_FALSE with ok still false sends it to ParseFailure
  // like other refused input.
  const HRESULT hr = Bytes.empty() ? S_FALSE : dom->load(v, &ok);
  // Destroyed before a failure is raised, so the array does not leak. The VARIANT is not cleared,
  // since that would free the same array a second time.
  SafeArrayDestroy(sa);
  if (FAILED(hr) || ok == VARIANT_FALSE) ParseFailure(dom.Get(), text, Source);
  RefuseDtd(dom.Get(), text, Source);
  // The document becomes active only from here on, after parsing and the DTD check have both
  // passed.
  FState->Dom = dom;
  FState->DocNode = std::make_shared<TXMLNode>(FState, dom.As<IXMLDOMNode>(IID_IXMLDOMNode), nullptr);
}

void TXMLDocument::LoadFromFile(const UnicodeString& AFileName) {
  // A copy, because SetActive passes FFileName itself and the member is assigned further down.
  const UnicodeString name = AFileName.empty() ? FFileName : AFileName;
  if (name.empty()) throw EDOMParseError(L"Kein Dateiname angegeben");
  SetActive(false);
  FFileName = name;
  FXMLText.clear();
  LoadBytes(ReadWholeFile(name), name);
}

void TXMLDocument::LoadFromXML(const UnicodeString& XML) {
  SetActive(false);
  // Stored before parsing, so the text remains available through GetXML even when it is refused.
  FXMLText = XML;
  GuardPlatformParser(XML, UnicodeString());
  auto dom = NewDom();
  Bstr b(XML);
  VARIANT_BOOL ok = VARIANT_FALSE;
  const HRESULT hr = XML.empty() ? S_FALSE : dom->loadXML(b.Get(), &ok);
  if (FAILED(hr) || ok == VARIANT_FALSE) ParseFailure(dom.Get(), XML, UnicodeString());
  RefuseDtd(dom.Get(), XML, UnicodeString());
  FState->Dom = dom;
  FState->DocNode = std::make_shared<TXMLNode>(FState, dom.As<IXMLDOMNode>(IID_IXMLDOMNode), nullptr);
}

void TXMLDocument::LoadFromStream(TStream* Stream) {
  if (!Stream) throw EXMLDocError(L"Kein Datenstrom angegeben");
  // Reads from the current position to the end, not the whole stream. A position at or behind the
  // end gives empty input, which LoadBytes reports as a parse error.
  const Int64 remaining = Stream->GetSize() - Stream->GetPosition();
  if (remaining > 0x7FFFFFFF) throw EDOMParseError(L"Der Datenstrom ist zu groß für ein XML-Dokument");
  std::string bytes(size_t(remaining > 0 ? remaining : 0), '\0');
  if (!bytes.empty()) Stream->ReadBuffer(bytes.data(), Integer(bytes.size()));
  LoadBytes(bytes, UnicodeString());
}

namespace {
// The xml declaration node of the document, or nullptr.
IXMLNodePtr DeclNode(const IXMLNodeListPtr& top) {
  IXMLNodePtr first = top->First();
  // MSXML presents the declaration as a processing instruction named "xml", and it can stand only
  // at the very beginning, so looking at the first child suffices.
  if (first && first->GetNodeType() == ntProcessingInstr && first->GetNodeName() == L"xml") return first;
  return nullptr;
}
}  // namespace

std::string TXMLDocument::SaveBytes() {
  CheckActive();
  IXMLNodeListPtr top = GetChildNodes();
  IXMLNodePtr decl = DeclNode(top);
  const UnicodeString data = decl ? decl->GetNodeValue() : UnicodeString();
  UnicodeString encoding = DeclGet(data, L"encoding");
  // The look-up comes before the name is filled in: an empty name counts as UTF-8, and the
  // declaration and messages then need it spelled out.
  const UINT cp = CodePageOf(encoding);
  if (!cp) throw EXMLDocError(L"Die Codierung \"" + encoding + L"\" wird nicht unterstützt");
  if (encoding.empty()) encoding = L"UTF-8";
  Writer w(cp, encoding, FState->Options.Contains(doNodeAutoIndent), FState->IndentStr);
  w.Out = L"<?xml " + DeclText(DeclGet(data, L"version"), encoding, DeclGet(data, L"standalone")) + L"?>\r\n";
  // The declaration was written by hand above, with the encoding actually used. If the document
  // has one, it is node 0 and skipped here so that it does not appear twice.
  for (Integer i = decl ? 1 : 0; i < top->GetCount(); ++i) {
    w.Node(std::static_pointer_cast<TXMLNode>(top->GetNodes(i))->Dom(), 0);
    w.Out += L"\r\n";
  }
  // UTF-16 output gets a byte-order mark and then the characters as they lie in memory, which
  // relies on the two-byte little-endian wchar_t of Windows.
  if (cp == 1200) {
    std::string bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(w.Out.data()), w.Out.size() * sizeof(wchar_t));
    return bytes;
  }
  // Nothing is lost in this conversion, because Writer has already replaced or refused the
  // characters the code page cannot hold.
  return WideToAnsi(w.Out, cp);
}

namespace XMLDoc {

// Returns the zero-based position of the first code unit XML cannot hold, or -1. Tab, line feed
// and carriage return are the only control characters below 0x20 that pass. In "a" followed by
// \x01 the result is 1.
Integer FirstInvalidChar(const UnicodeString& Text) {
  for (size_t i = 0; i < Text.size(); ++i) {
    const wchar_t c = Text[i];
    if (c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') return Integer(i);
    if (c == 0xFFFE || c == 0xFFFF || (c >= 0xDC00 && c <= 0xDFFF)) return Integer(i);
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A high surrogate needs its low half right behind it. A complete pair is stepped over as a
      // unit, since the low half met alone would be refused by the test above.
      if (i + 1 >= Text.size() || Text[i + 1] < 0xDC00 || Text[i + 1] > 0xDFFF) return Integer(i);
      ++i;
    }
  }
  return -1;
}

TXMLNodeCopy CopyDocumentElement(const UnicodeString& FileName) {
  TXMLNodeCopy root;
  // ReadPlainDocument gets the first try on the raw bytes. When it returns false, root is
  // discarded and the file is read again through a temporary component. An empty name skips this
  // and leads to the error in LoadFromFile.
  if (!FileName.empty() && ReadPlainDocument(ReadWholeFile(FileName), root)) return root;
  TXMLDocument doc(nullptr);
  doc.LoadFromFile(FileName);
  return doc.CopyDocumentElement();
}

void WriteFileReplacing(const UnicodeString& FileName, const std::string& Bytes) {
  // Everything is encoded first, then written to a new file beside the
  // target, which replaces the target only once it is complete: a document
  // or a disk that cannot take it leaves the old file as it was.
  const UnicodeString temp = FileName + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
  // The temporary file lies in the target's folder, so the move stays on one volume. The process
  // number in its name keeps two programs saving the same file apart, and CREATE_ALWAYS overwrites
  // a leftover from an earlier run.
  HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    throw EFCreateError(L"Datei \"" + FileName + L"\" kann nicht erstellt werden. " +
                        HResultText(HRESULT_FROM_WIN32(GetLastError())));
  DWORD written = 0;
  bool ok = Bytes.empty() ||
            (::WriteFile(h, Bytes.data(), DWORD(Bytes.size()), &written, nullptr) && written == Bytes.size());
  // The data must reach the disk before the move. Otherwise a power failure could leave the new
  // name pointing at incomplete content with the old file already replaced.
  ok = ok && FlushFileBuffers(h);
  DWORD err = GetLastError();
  CloseHandle(h);
  if (ok) {
    ok = MoveFileExW(temp.c_str(), FileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    err = GetLastError();
  }
  if (!ok) {
    // Reached after a failed write as well as a failed move; the half-finished file is removed and
    // the error code saved earlier is reported.
    DeleteFileW(temp.c_str());
    throw EWriteError(L"Fehler beim Schreiben der Datei \"" + FileName + L"\". " +
                      HResultText(HRESULT_FROM_WIN32(err)));
  }
}

}  // namespace XMLDoc

void TXMLDocument::SaveToFile(const UnicodeString& AFileName) {
  // Saving under another name does not change FFileName, so a later save without a name still goes
  // to the old file.
  const UnicodeString name = AFileName.empty() ? FFileName : AFileName;
  if (name.empty()) throw EXMLDocError(L"Kein Dateiname angegeben");
  XMLDoc::WriteFileReplacing(name, SaveBytes());
}

void TXMLDocument::SaveToStream(TStream* Stream) {
  if (!Stream) throw EXMLDocError(L"Kein Datenstrom angegeben");
  const std::string bytes = SaveBytes();
  if (!bytes.empty()) Stream->WriteBuffer(bytes.data(), Integer(bytes.size()));
}

void TXMLDocument::SaveToXML(UnicodeString& XML) { XML = GetXML(); }

UnicodeString TXMLDocument::GetXML() {
  // An inactive document gives back the text waiting to be parsed, or "" when it is to come from a
  // file.
  if (!GetActive()) return FXMLText;
  Writer w(CP_UTF8, L"UTF-8", FState->Options.Contains(doNodeAutoIndent), FState->IndentStr);
  IXMLNodeListPtr top = GetChildNodes();
  // Unlike SaveBytes this includes the declaration as it stands in the DOM and adds none if it is
  // missing.
  for (Integer i = 0; i < top->GetCount(); ++i) {
    w.Node(std::static_pointer_cast<TXMLNode>(top->GetNodes(i))->Dom(), 0);
    w.Out += L"\r\n";
  }
  return w.Out;
}

// An active document is reloaded at once and can raise a parse error here. An inactive one just
// keeps the text, so errors appear when it is activated.
void TXMLDocument::SetXML(const UnicodeString& Value) {
  if (GetActive()) {
    LoadFromXML(Value);
    return;
  }
  FXMLText = Value;
}

namespace {
// Reads all three parts of the present declaration, exchanges one and builds the whole declaration
// anew, so the other two are preserved. A document without a declaration gets one.
void SetDeclPart(TXMLDocument* doc, const UnicodeString& key, const UnicodeString& value) {
  IXMLNodeListPtr top = doc->GetChildNodes();
  IXMLNodePtr decl = DeclNode(top);
  const UnicodeString data = decl ? decl->GetNodeValue() : UnicodeString();
  UnicodeString version = DeclGet(data, L"version"), encoding = DeclGet(data, L"encoding"),
                standalone = DeclGet(data, L"standalone");
  if (key == L"version") version = value;
  else if (key == L"encoding") encoding = value;
  else standalone = value;
  IXMLNodePtr fresh = doc->CreateNode(L"xml", ntProcessingInstr, DeclText(version, encoding, standalone));
  if (decl) {
    // The DOM has no writable declaration: replace the node.
    auto n = std::static_pointer_cast<TXMLNode>(decl);
    auto f = std::static_pointer_cast<TXMLNode>(fresh);
    ComPtr<IXMLDOMNode> parent, out;
    n->Dom()->get_parentNode(parent.Put());
    Check(parent->replaceChild(f->Dom(), n->Dom(), out.Put()), L"Die XML-Deklaration kann nicht geändert werden");
    // Position 0 is certain, because DeclNode looks only at the first child. The DOM has been
    // changed just before, as ReplaceAt expects.
    static_cast<TXMLNodeList*>(top.get())->ReplaceAt(0, f);
  } else {
    // Position 0 also works for an empty document: it equals the count, so Insert appends.
    top->Insert(0, fresh);
  }
}
}  // namespace

UnicodeString TXMLDocument::GetEncoding() {
  CheckActive();
  IXMLNodePtr decl = DeclNode(GetChildNodes());
  // Reports what the declaration says. "" means that no encoding is declared, in which case
  // SaveBytes writes UTF-8.
  return decl ? DeclGet(decl->GetNodeValue(), L"encoding") : UnicodeString();
}

void TXMLDocument::SetEncoding(const UnicodeString& Value) {
  CheckActive();
  // Checked now, so that an unusable encoding is refused when it is set and not at the next save.
  // An empty value passes and removes the encoding from the declaration.
  if (!CodePageOf(Value)) throw EXMLDocError(L"Die Codierung \"" + Value + L"\" wird nicht unterstützt");
  SetDeclPart(this, L"encoding", Value);
}

UnicodeString TXMLDocument::GetVersion() {
  CheckActive();
  IXMLNodePtr decl = DeclNode(GetChildNodes());
  return decl ? DeclGet(decl->GetNodeValue(), L"version") : UnicodeString();
}

void TXMLDocument::SetVersion(const UnicodeString& Value) {
  CheckActive();
  // An empty version ends up as "1.0", because DeclText fills it in.
  SetDeclPart(this, L"version", Value);
}

UnicodeString TXMLDocument::GetStandAlone() {
  CheckActive();
  IXMLNodePtr decl = DeclNode(GetChildNodes());
  return decl ? DeclGet(decl->GetNodeValue(), L"standalone") : UnicodeString();
}

void TXMLDocument::SetStandAlone(const UnicodeString& Value) {
  CheckActive();
  // "" is allowed and removes standalone from the declaration; XML knows no other values than
  // these two.
  if (!Value.empty() && Value != L"yes" && Value != L"no")
    throw EXMLDocError(L"StandAlone muss \"yes\", \"no\" oder leer sein");
  SetDeclPart(this, L"standalone", Value);
}

// Options and indentation text live in the shared state, so a change takes effect at once for
// nodes already handed out.
TXMLDocOptions TXMLDocument::GetOptions() const { return FState->Options; }
void TXMLDocument::SetOptions(const TXMLDocOptions& Value) { FState->Options = Value; }
UnicodeString TXMLDocument::GetNodeIndentStr() const { return FState->IndentStr; }
void TXMLDocument::SetNodeIndentStr(const UnicodeString& Value) { FState->IndentStr = Value; }

IXMLNodePtr TXMLDocument::GetNode() {
  CheckActive();
  return FState->DocNode;
}

IXMLNodeListPtr TXMLDocument::GetChildNodes() { return GetNode()->GetChildNodes(); }

// Passes over the declaration, comments and processing instructions to the first element. It uses
// the wrapper list, so repeated calls return the same handle.
IXMLNodePtr TXMLDocument::GetDocumentElement() {
  IXMLNodeListPtr top = GetChildNodes();
  for (Integer i = 0; i < top->GetCount(); ++i)
    if (top->GetNodes(i)->GetNodeType() == ntElement) return top->GetNodes(i);
  return nullptr;
}

namespace {
// Sibling by sibling: a node list's look-up by position walks from its start.
void CopyNode(IXMLDOMNode* n, TXMLNodeCopy& out) {
  const DOMNodeType type = TypeOf(n);
  out.IsElement = type == NODE_ELEMENT;
  out.IsText = type == NODE_TEXT || type == NODE_CDATA_SECTION;
  out.Name = NameOf(n);
  // Only elements are entered further. Other nodes carry their content in Value and are copied
  // without attributes or children.
  if (!out.IsElement) {
    out.Value = ValueOf(n);
    return;
  }
  ComPtr<IXMLDOMNamedNodeMap> attrs;
  long count = 0;
  if (SUCCEEDED(n->get_attributes(attrs.Put())) && attrs && SUCCEEDED(attrs->get_length(&count)))
    for (long k = 0; k < count; ++k) {
      ComPtr<IXMLDOMNode> a;
      if (SUCCEEDED(attrs->get_item(k, a.Put())) && a) out.Attributes.emplace_back(NameOf(a.Get()), ValueOf(a.Get()));
    }
  ComPtr<IXMLDOMNode> c;
  n->get_firstChild(c.Put());
  while (c) {
    // emplace_back returns the new child in place, so the subtree is filled without being copied
    // afterwards. The reference stays valid during the call, because out.Children does not grow
    // until it returns. The recursion goes as deep as the elements are nested.
    CopyNode(c.Get(), out.Children.emplace_back());
    ComPtr<IXMLDOMNode> next;
    c->get_nextSibling(next.Put());
    c = std::move(next);
  }
}
}  // namespace

TXMLNodeCopy TXMLDocument::CopyDocumentElement() {
  CheckActive();
  TXMLNodeCopy copy;
  ComPtr<IXMLDOMElement> root;
  FState->Dom->get_documentElement(root.Put());
  // A document without a root returns a default copy, recognisable by IsElement being false.
  if (auto n = root.As<IXMLDOMNode>(IID_IXMLDOMNode)) CopyNode(n.Get(), copy);
  return copy;
}

void TXMLDocument::SetDocumentElement(const IXMLNodePtr& Value) {
  IXMLNodeListPtr top = GetChildNodes();
  IXMLNodePtr old = GetDocumentElement();
  // Also covers a null value for a document that has no root, so the removal below has an existing
  // node to work on.
  if (old == Value) return;
  if (!Value) {
    top->Remove(old);
    return;
  }
  // Checked before the old root is touched, so a refused value leaves the document as it was.
  if (Value->GetNodeType() != ntElement) throw EXMLDocError(L"Das Wurzelelement muss ein Element sein");
  if (old) {
    // The old root must go first, since a document holds one element at most. Its position is kept
    // so that the new root stands between the same comments. With [declaration, root] i is 1, and
    // after the deletion Insert(1) equals the count and appends.
    const Integer i = top->IndexOf(old);
    top->Delete(i);
    top->Insert(i, Value);
  } else {
    top->Add(Value);
  }
}

bool TXMLDocument::IsEmptyDoc() { return !GetActive() || !GetDocumentElement(); }

// The new node belongs to this document but has no place in it until it is added to a list.
IXMLNodePtr TXMLDocument::CreateNode(const UnicodeString& NameOrData, TNodeType NodeType, const UnicodeString& AddlData) {
  CheckActive();
  return TXMLNode::CreateNode(FState, FState->Dom.Get(), NameOrData, NodeType, AddlData);
}

IXMLNodePtr TXMLDocument::CreateElement(const UnicodeString& TagOrData, const UnicodeString& NamespaceURI) {
  CheckActive();
  // The plain createElement call has no parameter for a namespace, so elements with one go through
  // the general createNode below. Without a namespace the common path is used.
  if (NamespaceURI.empty()) return CreateNode(TagOrData, ntElement);
  Bstr name(TagOrData), ns(NamespaceURI);
  VARIANT t;
  VariantInit(&t);
  // createNode takes the node type as a VARIANT. A number needs no VariantClear afterwards.
  t.vt = VT_I4;
  t.lVal = NODE_ELEMENT;
  ComPtr<IXMLDOMNode> n;
  const HRESULT hr = FState->Dom->createNode(t, name.Get(), ns.Get(), n.Put());
  if (FAILED(hr) || !n) DomError(FAILED(hr) ? hr : E_FAIL, L"Das Element \"" + TagOrData + L"\" kann nicht erzeugt werden");
  return std::make_shared<TXMLNode>(FState, n, nullptr);
}

IXMLNodePtr TXMLDocument::AddChild(const UnicodeString& TagName) { return GetNode()->AddChild(TagName); }
