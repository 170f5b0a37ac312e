// An XML file read through the class library's XML document into a plain
// tree, for the grid's XML import.
#pragma once

#include "vcl/XMLCopy.h"

namespace GridExchange {

using TXmlTreeNode = TXMLNodeCopy;

// The document element of the file with everything under it. A file the
// parser refuses raises "XMLDOM Parsing error <code> on line <line>"; no XML
// document available raises "XMLDOM server component not found"; a file
// that cannot be read passes its error on.
TXmlTreeNode LoadXmlTree(const UnicodeString& FileName);

// The text of the node and everything under it.
UnicodeString TextOf(const TXmlTreeNode& Node);

}  // namespace GridExchange
