#include "app/ParamXml.h"

#include "vcl/XMLDoc.h"

const TParamXmlElement* TParamXmlElement::Child(const UnicodeString& name) const {
  for (const auto& c : Children)
    if (c.Name == name) return &c;
  return nullptr;
}

namespace {
void AppendText(const TParamXmlElement& e, UnicodeString& out) {
  size_t t = 0;
  for (size_t k = 0; k <= e.Children.size(); ++k) {
    for (; t < e.Texts.size() && e.Texts[t].first == k; ++t) out += e.Texts[t].second;
    if (k < e.Children.size()) AppendText(e.Children[k], out);
  }
}
}  // namespace

UnicodeString TParamXmlElement::Text() const {
  if (Children.empty() && Texts.size() == 1) return Texts[0].second;
  UnicodeString s;
  AppendText(*this, s);
  return s;
}

UnicodeString TParamXmlElement::ChildText(const UnicodeString& name) const {
  const TParamXmlElement* c = Child(name);
  return c ? c->Text() : UnicodeString();
}

namespace ParamXml {

namespace {

// Keeps the element children of a copied node and the texts directly inside
// it (moved from the copy, not copied).
void Fill(TXMLNodeCopy&& node, TParamXmlElement& e) {
  e.Name = std::move(node.Name);
  e.HasChildNodes = !node.Children.empty();
  size_t elements = 0;
  for (const TXMLNodeCopy& c : node.Children) elements += c.IsElement;
  e.Children.reserve(elements);
  for (TXMLNodeCopy& c : node.Children) {
    if (c.IsText)
      e.Texts.emplace_back(e.Children.size(), std::move(c.Value));
    else if (c.IsElement)
      Fill(std::move(c), e.Children.emplace_back());
  }
}

std::unique_ptr<TParamXmlElement> TreeOf(TXMLNodeCopy&& root) {
  if (!root.IsElement) throw EDOMParseError(L"Das XML-Dokument hat kein Wurzelelement.");
  auto tree = std::make_unique<TParamXmlElement>();
  Fill(std::move(root), *tree);
  return tree;
}

}  // namespace

// The file is read in one walk into a copy (straight from its bytes where it
// is plain), not node by node through the document's handles: a template of
// many parameters with long texts would otherwise hold the window for seconds.
std::unique_ptr<TParamXmlElement> LoadFromFile(const UnicodeString& fileName) {
  return TreeOf(XMLDoc::CopyDocumentElement(fileName));
}

std::unique_ptr<TParamXmlElement> LoadFromXml(const UnicodeString& xml) {
  TXMLDocument doc(nullptr);
  doc.LoadFromXML(xml);
  return TreeOf(doc.CopyDocumentElement());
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
