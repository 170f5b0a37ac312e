// The plain reader of XML documents: a document of elements, attributes and
// texts only is read straight from its bytes into a copy, in a small part of
// the time the DOM takes to load it and be walked node by node. Whatever is
// not plain, or not certain to come out of the DOM exactly so, is left to
// the DOM (which also reports every error): the two ways give the same copy.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "vcl/SysUtils.h"
#include "vcl/XMLDoc.h"

namespace {

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool IsAsciiNameStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; }
bool IsAsciiNameChar(wchar_t c) {
  return IsAsciiNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}
// A character XML allows by itself (surrogates are checked in pairs apart).
bool IsXmlChar(unsigned c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool StartsWithNoCase(const std::string& b, size_t at, const char* s) {
  for (size_t k = 0; s[k]; ++k)
    if (at + k >= b.size() || std::tolower(static_cast<unsigned char>(b[at + k])) != s[k]) return false;
  return true;
}

enum class TPlainEncoding { None, Utf8, Latin1 };

// The encoding the declaration names (the bytes from At on), when it is one
// the plain reader takes.
TPlainEncoding DeclaredEncoding(const std::string& b, size_t At) {
  if (b.compare(At, 5, "<?xml") != 0) return TPlainEncoding::Utf8;
  const size_t end = b.find("?>", At);
  if (end == std::string::npos) return TPlainEncoding::None;
  const size_t e = b.find("encoding", At);
  if (e == std::string::npos || e > end) return TPlainEncoding::Utf8;
  const size_t q = b.find_first_of("\"'", e);
  if (q == std::string::npos || q > end) return TPlainEncoding::None;
  auto named = [&](const char* name) {
    const size_t close = q + 1 + strlen(name);
    return StartsWithNoCase(b, q + 1, name) && close < b.size() && b[close] == b[q];
  };
  if (named("utf-8")) return TPlainEncoding::Utf8;
  if (named("iso-8859-1")) return TPlainEncoding::Latin1;
  return TPlainEncoding::None;
}

// The text of the bytes in an encoding the plain reader takes: UTF-8 (by its
// byte-order mark, its declaration or none), or ISO-8859-1 by the declaration
// without the bytes 0x80..0x9F (which decoders read two ways).
bool PlainText(const std::string& b, UnicodeString& Text) {
  const bool bom = b.size() >= 3 && Byte(b[0]) == 0xEF && Byte(b[1]) == 0xBB && Byte(b[2]) == 0xBF;
  const size_t start = bom ? 3 : 0;
  const TPlainEncoding e = DeclaredEncoding(b, start);
  if (e == TPlainEncoding::None || (bom && e != TPlainEncoding::Utf8)) return false;
  const char* p = b.data() + start;
  const int n = int(b.size() - start);
  if (e == TPlainEncoding::Latin1) {
    Text.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
      const Byte c = Byte(p[k]);
      if (c >= 0x80 && c <= 0x9F) return false;
      Text[size_t(k)] = wchar_t(c);
    }
    return true;
  }
  if (n == 0) return false;
  const int w = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, n, nullptr, 0);
  if (w <= 0) return false;
  Text.resize(size_t(w));
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, p, n, Text.data(), w) == w;
}

// Reads the text; every method answers false where the document leaves what
// the reader takes.
class PlainReader {
 public:
  explicit PlainReader(const UnicodeString& s) : s_(s) {}

  bool Document(TXMLNodeCopy& Root) {
    if (At(L"<?xml") && i_ + 5 < s_.size() && IsSpace(s_[i_ + 5]) && !Declaration()) return false;
    SkipSpace();
    if (!Element(Root)) return false;
    SkipSpace();
    return i_ == s_.size();
  }

 private:
  // The parser stops at a depth of 256 and refuses very long names and
  // texts; well below its limits the DOM decides.
  static constexpr size_t kMaxDepth = 200, kMaxName = 1000, kMaxText = 1000000;
  static constexpr size_t kFewAttributes = 16;

  bool At(const wchar_t* t) const { return s_.compare(i_, wcslen(t), t) == 0; }
  bool Eof() const { return i_ >= s_.size(); }
  void SkipSpace() {
    while (!Eof() && IsSpace(s_[i_])) ++i_;
  }
  bool Name(UnicodeString& Out) {
    if (Eof() || !IsAsciiNameStart(s_[i_])) return false;
    const size_t b = i_;
    while (!Eof() && IsAsciiNameChar(s_[i_])) ++i_;
    // A prefix (a colon) or a name of other characters: the DOM's.
    if ((!Eof() && (s_[i_] == L':' || s_[i_] >= 0x80)) || i_ - b > kMaxName) return false;
    Out.assign(s_, b, i_ - b);
    return true;
  }
  bool Eq() {
    SkipSpace();
    if (Eof() || s_[i_] != L'=') return false;
    ++i_;
    SkipSpace();
    return true;
  }
  bool Quoted(UnicodeString& Out) {
    if (Eof() || (s_[i_] != L'"' && s_[i_] != L'\'')) return false;
    const size_t q = s_.find(s_[i_], i_ + 1);
    if (q == UnicodeString::npos) return false;
    Out.assign(s_, i_ + 1, q - i_ - 1);
    i_ = q + 1;
    return true;
  }
  // version, then optionally encoding (the one the text was decoded in) and
  // standalone; the version short, as the DOM's way in demands.
  bool Declaration() {
    i_ += 5;
    UnicodeString name, value;
    // Whether the pseudo-attribute is there (Value set) or not; a broken one
    // ends the reading.
    enum { kAbsent, kThere, kBroken };
    auto pseudo = [&](const wchar_t* want) {
      const size_t at = i_;
      SkipSpace();
      if (i_ == at || !Name(name) || name != want) {
        i_ = at;
        return kAbsent;
      }
      return Eq() && Quoted(value) ? kThere : kBroken;
    };
    if (pseudo(L"version") != kThere || value.size() < 3 || value.size() > 10 || value.compare(0, 2, L"1.") != 0 ||
        !std::all_of(value.begin() + 2, value.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
      return false;
    switch (pseudo(L"encoding")) {
      case kBroken: return false;
      case kThere:
        if (!SameText(value, L"UTF-8") && !SameText(value, L"ISO-8859-1")) return false;
        break;
      default: break;
    }
    switch (pseudo(L"standalone")) {
      case kBroken: return false;
      case kThere:
        if (value != L"yes" && value != L"no") return false;
        break;
      default: break;
    }
    SkipSpace();
    if (!At(L"?>")) return false;
    i_ += 2;
    return true;
  }
  // A reference after '&': the five named ones and character references.
  bool Reference(UnicodeString& Out) {
    ++i_;
    const size_t semi = s_.find(L';', i_);
    if (semi == UnicodeString::npos || semi - i_ > 10) return false;
    const UnicodeString ref = s_.substr(i_, semi - i_);
    i_ = semi + 1;
    static const std::pair<const wchar_t*, wchar_t> kNamed[] = {
        {L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}};
    for (const auto& [n, c] : kNamed)
      if (ref == n) {
        Out += c;
        return true;
      }
    if (ref.size() < 2 || ref[0] != L'#') return false;
    const bool hex = ref[1] == L'x';
    const size_t from = hex ? 2 : 1;
    if (from >= ref.size()) return false;
    unsigned v = 0;
    for (size_t k = from; k < ref.size(); ++k) {
      const wchar_t c = ref[k];
      unsigned d;
      if (c >= L'0' && c <= L'9') d = unsigned(c - L'0');
      else if (hex && c >= L'a' && c <= L'f') d = unsigned(c - L'a' + 10);
      else if (hex && c >= L'A' && c <= L'F') d = unsigned(c - L'A' + 10);
      else return false;
      v = v * (hex ? 16 : 10) + d;
      if (v > 0x10FFFF) return false;
    }
    if (!IsXmlChar(v)) return false;
    if (v >= 0x10000) {
      Out += wchar_t(0xD800 + ((v - 0x10000) >> 10));
      Out += wchar_t(0xDC00 + ((v - 0x10000) & 0x3FF));
    } else {
      Out += wchar_t(v);
    }
    return true;
  }
  // One character of text or of an attribute value, taken as it is.
  bool Char(UnicodeString& Out) {
    const wchar_t c = s_[i_];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i_ + 1 >= s_.size() || s_[i_ + 1] < 0xDC00 || s_[i_ + 1] > 0xDFFF) return false;
      Out.append(s_, i_, 2);
      i_ += 2;
      return true;
    }
    if (!IsXmlChar(c) || (c >= 0xDC00 && c <= 0xDFFF)) return false;
    Out += c;
    ++i_;
    return true;
  }
  // An attribute value. Values with blanks at an end or with breaks and TABs
  // (which the reader of a value turns into blanks) are the DOM's.
  bool AttributeValue(UnicodeString& Out) {
    if (Eof() || (s_[i_] != L'"' && s_[i_] != L'\'')) return false;
    const wchar_t q = s_[i_++];
    while (!Eof() && s_[i_] != q) {
      const wchar_t c = s_[i_];
      if (c == L'<' || c == L'\t' || c == L'\r' || c == L'\n') return false;
      if (!(c == L'&' ? Reference(Out) : Char(Out))) return false;
    }
    if (Eof() || Out.size() > kMaxText) return false;
    ++i_;
    return Out.empty() || (!IsSpace(Out.front()) && !IsSpace(Out.back()));
  }
  // A start tag into Node; Empty when it closes the element at once. An
  // attribute given twice is the DOM's to refuse.
  bool StartTag(TXMLNodeCopy& Node, bool& Empty) {
    ++i_;  // '<'
    Node.IsElement = true;
    if (!Name(Node.Name)) return false;
    // The names so far, as they stand in the text: compared one by one while
    // they are few, looked up in a set once they are many, so that a tag of
    // any number of attributes takes time in proportion to its length.
    std::vector<std::wstring_view> names;
    std::unordered_set<std::wstring_view> many;
    for (;;) {
      const size_t before = i_;
      SkipSpace();
      if (At(L"/>") || At(L">")) {
        Empty = s_[i_] == L'/';
        i_ += Empty ? 2 : 1;
        return true;
      }
      const size_t at = i_;
      UnicodeString name, value;
      if (i_ == before || !Name(name) || name.compare(0, 5, L"xmlns") == 0 || !Eq() || !AttributeValue(value))
        return false;
      const std::wstring_view view(s_.data() + at, name.size());
      if (names.size() < kFewAttributes) {
        if (std::find(names.begin(), names.end(), view) != names.end()) return false;
        names.push_back(view);
        if (names.size() == kFewAttributes) many.insert(names.begin(), names.end());
      } else if (!many.insert(view).second) {
        return false;
      }
      Node.Attributes.emplace_back(std::move(name), std::move(value));
    }
  }
  // The text up to the next markup, its line breaks read as LF. A text of
  // blanks alone between elements is dropped, as the DOM drops it; any other
  // text with a blank at an end, and an element holding only blanks, are
  // the DOM's.
  bool Text(TXMLNodeCopy& Parent, bool& OnlyBlanks) {
    UnicodeString t;
    bool refs = false;
    while (!Eof() && s_[i_] != L'<') {
      const wchar_t c = s_[i_];
      if (c == L'&') {
        refs = true;
        if (!Reference(t)) return false;
      } else if (c == L'\r') {
        t += L'\n';
        i_ += i_ + 1 < s_.size() && s_[i_ + 1] == L'\n' ? 2 : 1;
      } else if (c == L']' && At(L"]]>")) {
        return false;
      } else {
        const size_t run = i_;
        while (!Eof() && s_[i_] != L'<' && s_[i_] != L'&' && s_[i_] != L'\r' && s_[i_] != L']' && s_[i_] >= 0x20 &&
               s_[i_] < 0xD800)
          ++i_;
        if (i_ > run) t.append(s_, run, i_ - run);
        else if (!Char(t)) return false;
      }
    }
    if (t.empty()) return true;
    if (t.size() > kMaxText) return false;
    if (!refs && std::all_of(t.begin(), t.end(), IsSpace)) {
      OnlyBlanks = true;
      return true;
    }
    if (IsSpace(t.front()) || IsSpace(t.back())) return false;
    TXMLNodeCopy& node = Parent.Children.emplace_back();
    node.IsText = true;
    node.Name = L"#text";
    node.Value = std::move(t);
    return true;
  }
  // The element at i_ and everything in it, on a stack of its own.
  bool Element(TXMLNodeCopy& Root) {
    if (!At(L"<") || i_ + 1 >= s_.size() || !IsAsciiNameStart(s_[i_ + 1])) return false;
    struct TOpen {
      TXMLNodeCopy Node;
      bool HasElement = false, Blanks = false;
    };
    std::vector<TOpen> open(1);
    bool empty = false;
    if (!StartTag(open.back().Node, empty)) return false;
    if (empty) {
      Root = std::move(open.back().Node);
      return true;
    }
    while (!open.empty()) {
      if (!Text(open.back().Node, open.back().Blanks) || Eof()) return false;
      // At '<'.
      if (At(L"</")) {
        i_ += 2;
        UnicodeString name;
        if (!Name(name) || name != open.back().Node.Name) return false;
        SkipSpace();
        if (Eof() || s_[i_] != L'>') return false;
        ++i_;
        TOpen done = std::move(open.back());
        open.pop_back();
        if (done.Blanks && !done.HasElement) return false;
        if (open.empty()) {
          Root = std::move(done.Node);
        } else {
          open.back().HasElement = true;
          open.back().Node.Children.push_back(std::move(done.Node));
        }
        continue;
      }
      if (i_ + 1 >= s_.size() || !IsAsciiNameStart(s_[i_ + 1]) || open.size() >= kMaxDepth) return false;
      TXMLNodeCopy node;
      if (!StartTag(node, empty)) return false;
      if (empty) {
        open.back().HasElement = true;
        open.back().Node.Children.push_back(std::move(node));
      } else {
        open.push_back({std::move(node)});
      }
    }
    return true;
  }

  const UnicodeString& s_;
  size_t i_ = 0;
};

}  // namespace

namespace XMLDoc {

bool ReadPlainDocument(const std::string& Bytes, TXMLNodeCopy& Root) {
  UnicodeString text;
  TXMLNodeCopy root;
  if (!PlainText(Bytes, text) || !PlainReader(text).Document(root)) return false;
  Root = std::move(root);
  return true;
}

}  // namespace XMLDoc
