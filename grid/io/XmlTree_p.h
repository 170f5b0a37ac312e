// An XML file read through the class library's XML document into a plain
// tree, for the grid's XML import. Kept apart from the grid's headers, whose
// node-type names the document interfaces share.
#pragma once

#include <utility>
#include <vector>

#include "vcl/System.h"

namespace GridExchange {

struct TXmlTreeNode {
  UnicodeString Name;
  std::vector<std::pair<UnicodeString, UnicodeString>> Attributes;
  UnicodeString Text;  // the text of the node and everything under it
  std::vector<TXmlTreeNode> Children;
};

// The document element of the file with everything under it. A file the
// parser refuses raises "XMLDOM Parsing error <code> on line <line>"; no XML
// document available raises "XMLDOM server component not found"; a file
// that cannot be read passes its error on.
TXmlTreeNode LoadXmlTree(const UnicodeString& FileName);

}  // namespace GridExchange
