#include "app/ParamXml.h"

#include <msxml2.h>

#include "app/AppRtl.h"
#include "vcl/WinApi.h"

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

// Minimal owning pointer for COM interfaces.
template <class T>
struct ComPtr {
  T* p = nullptr;
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

UnicodeString TakeBstr(BSTR b) {
  UnicodeString s = b ? UnicodeString(b, SysStringLen(b)) : UnicodeString();
  if (b) SysFreeString(b);
  return s;
}

void Fill(IXMLDOMNode* node, TParamXmlElement& e) {
  BSTR b = nullptr;
  node->get_nodeName(&b);
  e.Name = TakeBstr(b);
  b = nullptr;
  node->get_text(&b);
  e.Text = TakeBstr(b);
  VARIANT_BOOL has = VARIANT_FALSE;
  node->hasChildNodes(&has);
  e.HasChildNodes = has == VARIANT_TRUE;
  ComPtr<IXMLDOMNodeList> list;
  if (FAILED(node->get_childNodes(&list)) || !list) return;
  long n = 0;
  list->get_length(&n);
  for (long i = 0; i < n; ++i) {
    ComPtr<IXMLDOMNode> child;
    if (FAILED(list->get_item(i, &child)) || !child) continue;
    DOMNodeType t = NODE_INVALID;
    child->get_nodeType(&t);
    if (t != NODE_ELEMENT) continue;
    e.Children.emplace_back();
    Fill(child.p, e.Children.back());
  }
}

struct ComInit {
  bool mustUninit;
  ComInit() : mustUninit(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComInit() {
    if (mustUninit) CoUninitialize();
  }
};

std::unique_ptr<TParamXmlElement> Load(const UnicodeString* fileName, const UnicodeString* xml) {
  ComInit com;
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid)))
    throw EDOMParseError(L"Der XML-Parser (MSXML 6) ist nicht verfügbar.");
  ComPtr<IXMLDOMDocument> doc;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument, reinterpret_cast<void**>(&doc))) ||
      !doc)
    throw EDOMParseError(L"Der XML-Parser (MSXML 6) ist nicht verfügbar.");
  doc->put_async(VARIANT_FALSE);
  doc->put_validateOnParse(VARIANT_FALSE);
  doc->put_resolveExternals(VARIANT_FALSE);
  VARIANT_BOOL ok = VARIANT_FALSE;
  HRESULT hr;
  if (fileName) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(fileName->c_str());
    hr = doc->load(v, &ok);
    VariantClear(&v);
  } else {
    BSTR b = SysAllocString(xml->c_str());
    hr = doc->loadXML(b, &ok);
    SysFreeString(b);
  }
  if (FAILED(hr) || ok != VARIANT_TRUE) {
    UnicodeString reason;
    long line = 0;
    ComPtr<IXMLDOMParseError> err;
    if (SUCCEEDED(doc->get_parseError(&err)) && err) {
      BSTR b = nullptr;
      err->get_reason(&b);
      reason = TakeBstr(b);
      err->get_line(&line);
    }
    while (!reason.empty() && reason.back() <= L' ') reason.pop_back();
    if (reason.empty()) reason = L"Das XML-Dokument ist fehlerhaft.";
    if (line > 0) reason += L" (Zeile " + AppRtl::IntToStr(line) + L")";
    throw EDOMParseError(reason);
  }
  ComPtr<IXMLDOMElement> root;
  if (FAILED(doc->get_documentElement(&root)) || !root) throw EDOMParseError(L"Das XML-Dokument hat kein Wurzelelement.");
  auto tree = std::make_unique<TParamXmlElement>();
  Fill(root.p, *tree);
  return tree;
}

}  // namespace

std::unique_ptr<TParamXmlElement> LoadFromFile(const UnicodeString& fileName) {
  // The parser's own text for a missing file differs between systems; say it plainly.
  if (!AppRtl::FileExists(fileName)) throw EDOMParseError(L"Die Datei \"" + fileName + L"\" wurde nicht gefunden.");
  return Load(&fileName, nullptr);
}

std::unique_ptr<TParamXmlElement> LoadFromXml(const UnicodeString& xml) { return Load(nullptr, &xml); }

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
