#include "grid/io/XmlTree_p.h"

#include "vcl/SysUtils.h"
#include "vcl/XMLDoc.h"

namespace GridExchange {

namespace {

// The parser stops at a depth of 256, so the tree is built recursively.
void Build(const IXMLNodePtr& n, TXmlTreeNode& out) {
  out.Name = n->GetNodeName();
  switch (n->GetNodeType()) {
    case ntText:
    case ntCData:
      out.Text = n->GetNodeValue();
      return;
    case ntElement:
      break;
    default:
      return;
  }
  out.Attributes = n->GetAttributeList();
  const IXMLNodeListPtr kids = n->GetChildNodes();
  out.Children.resize(size_t(kids->GetCount()));
  for (Integer i = 0; i < kids->GetCount(); ++i) {
    Build(kids->GetNodes(i), out.Children[size_t(i)]);
    out.Text += out.Children[size_t(i)].Text;
  }
}

}  // namespace

TXmlTreeNode LoadXmlTree(const UnicodeString& FileName) {
  TXMLDocument doc(nullptr);
  try {
    doc.LoadFromFile(FileName);
  } catch (const EOleSysError&) {
    throw Exception(L"XMLDOM server component not found");
  } catch (const EDOMParseError& e) {
    if (e.ErrorCode == 0) throw;
    throw Exception(L"XMLDOM Parsing error " + IntToStr(e.ErrorCode) + L" on line " + IntToStr(e.Line));
  }
  TXmlTreeNode root;
  if (IXMLNodePtr el = doc.GetDocumentElement()) Build(el, root);
  return root;
}

}  // namespace GridExchange
