#include "app/ParamXml.h"

#include "vcl/XMLDoc.h"

const TParamXmlElement* TParamXmlElement::Child(const UnicodeString& name) const {
  for (const auto& c : Children)
    if (c.Name == name) return &c;
  return nullptr;
}

UnicodeString TParamXmlElement::ChildText(const UnicodeString& name) const {
  const TParamXmlElement* c = Child(name);
  return c ? c->Text : UnicodeString();
}

namespace ParamXml {

namespace {

// Text content of a node and its descendants (comments and PIs left out), so
// an element with mixed content still reads as its text instead of failing.
UnicodeString DeepText(const IXMLNodePtr& node) {
  const TNodeType t = node->GetNodeType();
  if (t == ntText || t == ntCData) return node->GetNodeValue();
  if (t != ntElement) return UnicodeString();
  if (node->GetIsTextElement() || !node->GetHasChildNodes()) return node->GetText();
  UnicodeString s;
  IXMLNodeListPtr list = node->GetChildNodes();
  for (Integer i = 0; i < list->GetCount(); ++i) s += DeepText(list->GetNodes(i));
  return s;
}

void Fill(const IXMLNodePtr& node, TParamXmlElement& e) {
  e.Name = node->GetNodeName();
  e.Text = DeepText(node);
  e.HasChildNodes = node->GetHasChildNodes();
  IXMLNodeListPtr list = node->GetChildNodes();
  for (Integer i = 0; i < list->GetCount(); ++i) {
    IXMLNodePtr child = list->GetNodes(i);
    if (child->GetNodeType() != ntElement) continue;
    e.Children.emplace_back();
    Fill(child, e.Children.back());
  }
}

std::unique_ptr<TParamXmlElement> TreeOf(TXMLDocument& doc) {
  IXMLNodePtr root = doc.GetDocumentElement();
  if (!root) throw EDOMParseError(L"Das XML-Dokument hat kein Wurzelelement.");
  auto tree = std::make_unique<TParamXmlElement>();
  Fill(root, *tree);
  return tree;
}

}  // namespace

std::unique_ptr<TParamXmlElement> LoadFromFile(const UnicodeString& fileName) {
  TXMLDocument doc(nullptr);
  doc.LoadFromFile(fileName);
  return TreeOf(doc);
}

std::unique_ptr<TParamXmlElement> LoadFromXml(const UnicodeString& xml) {
  TXMLDocument doc(nullptr);
  doc.LoadFromXML(xml);
  return TreeOf(doc);
}

UnicodeString EscapeText(const UnicodeString& s) {
  UnicodeString r;
  r.reserve(s.size());
  for (wchar_t c : s) {
    switch (c) {
      case L'&': r += L"&amp;"; break;
      case L'<': r += L"&lt;"; break;
      case L'>': r += L"&gt;"; break;
      case L'"': r += L"&quot;"; break;
      case L'\'': r += L"&apos;"; break;
      case L'\r': r += L"&#13;"; break;  // a parser would fold a bare CR into LF
      default: r += c;
    }
  }
  return r;
}

}  // namespace ParamXml
