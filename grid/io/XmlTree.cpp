/*
 * Copies an XML file's document element into a plain tree, rewording some of the library's errors
 * on the way, and gathers a node's text depth first, its own before its children's.
 */
#include "grid/io/XmlTree_p.h"

#include "vcl/SysUtils.h"
#include "vcl/XMLDoc.h"

namespace GridExchange {

namespace {
void AppendText(const TXmlTreeNode& n, UnicodeString& out) {
  if (n.IsText) out += n.Value;
  for (const TXmlTreeNode& kid : n.Children) AppendText(kid, out);
}
}  // namespace

UnicodeString TextOf(const TXmlTreeNode& Node) {
  if (Node.IsText) return Node.Value;
  UnicodeString text;
  AppendText(Node, text);
  return text;
}

TXmlTreeNode LoadXmlTree(const UnicodeString& FileName) {
  try {
    return XMLDoc::CopyDocumentElement(FileName);
  } catch (const EOleSysError&) {
    throw Exception(L"XMLDOM server component not found");
  } catch (const EDOMParseError& e) {
    // Code 0 is passed on unchanged, with its own type and message.
    if (e.ErrorCode == 0) throw;
    throw Exception(L"XMLDOM Parsing error " + IntToStr(e.ErrorCode) + L" on line " + IntToStr(e.Line));
  }
}

}  // namespace GridExchange
