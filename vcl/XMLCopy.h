// A read-only copy of an XML element and everything under it, taken in one
// walk of the document (TXMLDocument::CopyDocumentElement) without node
// handles: what a reader that only reads a large document needs. Apart from
// the document's interfaces, whose node-type names other units use too.
#pragma once

#include <utility>
#include <vector>

#include "vcl/System.h"

struct TXMLNodeCopy {
  bool IsElement = false;
  bool IsText = false;  // a text or a CDATA section
  UnicodeString Name;
  // The node's value (a text's, a comment's ...); an element has none.
  UnicodeString Value;
  std::vector<std::pair<UnicodeString, UnicodeString>> Attributes;
  std::vector<TXMLNodeCopy> Children;
};
