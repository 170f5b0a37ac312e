// A read-only tree of an XML file's elements, the shape in which the tool
// keeps an open template or parameter set. Only element children are kept, so
// comments, processing instructions and whitespace between elements never
// shift a parameter's position. A missing element reads as empty text.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "vcl/System.h"

struct TParamXmlElement {
  UnicodeString Name;
  bool HasChildNodes = false;  // any child at all: text, comment or element
  std::vector<TParamXmlElement> Children;  // element children, document order
  // The texts and CDATA sections directly inside, each with the number of
  // element children before it.
  std::vector<std::pair<size_t, UnicodeString>> Texts;

  // Text content of the element and its descendants, in document order
  // (comments and PIs left out): an element with mixed content still reads
  // as its text. Put together when asked, so that the root of a large
  // document never holds a copy of all its texts.
  UnicodeString Text() const;
  // First element child of that name, nullptr when there is none.
  const TParamXmlElement* Child(const UnicodeString& name) const;
  // Text of the first element child of that name; empty when it is missing.
  UnicodeString ChildText(const UnicodeString& name) const;
  // Number of element children.
  int Count() const { return static_cast<int>(Children.size()); }
};

namespace ParamXml {
// Loads and parses a file. A missing file or malformed XML raises
// EDOMParseError with the reason; nothing is returned half-read.
std::unique_ptr<TParamXmlElement> LoadFromFile(const UnicodeString& fileName);
// Parses XML text (the same rules as a file).
std::unique_ptr<TParamXmlElement> LoadFromXml(const UnicodeString& xml);
// Text with the five XML special characters escaped, for element content.
UnicodeString EscapeText(const UnicodeString& s);
}  // namespace ParamXml
