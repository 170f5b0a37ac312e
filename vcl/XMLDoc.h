// The XML document component: an XML file or text loaded into a DOM (the
// system's MSXML 6, created by ProgID), read and changed through IXMLNode
// handles, and written back with its declaration.
#pragma once

#include <memory>

#include "vcl/Classes.h"
#include "vcl/XMLCopy.h"
#include "vcl/XMLIntf.h"

struct XMLDocState;  // shared between the component and its node handles


namespace XMLDoc {
// Index of the first character of Text that an XML document cannot hold
// (control characters other than tab, line feed and carriage return, U+FFFE,
// U+FFFF and unpaired surrogates), or -1 when it can hold them all.
Integer FirstInvalidChar(const UnicodeString& Text);
// The root element of Bytes copied, when the document is plain enough to be
// read straight from its bytes: UTF-8 or ISO-8859-1, elements, attributes
// and texts only (no comment, CDATA section, processing instruction or
// document type, no name with a prefix), nothing the DOM reads in ways of
// its own (a text with a blank at an end, an element holding blanks alone).
// False otherwise, and for a document that is not well-formed.
bool ReadPlainDocument(const std::string& Bytes, TXMLNodeCopy& Root);
// The root element of the file copied: straight from the bytes when the
// document is plain, else through the DOM, whose errors it raises as
// TXMLDocument::LoadFromFile does. Both ways give the same copy.
TXMLNodeCopy CopyDocumentElement(const UnicodeString& FileName);
// Writes Bytes to a new file beside FileName that replaces it only once it is
// complete, so a failure (EFCreateError, EWriteError) leaves the old file.
void WriteFileReplacing(const UnicodeString& FileName, const std::string& Bytes);
}  // namespace XMLDoc

class TXMLDocument : public TComponent {
 public:
  explicit TXMLDocument(TComponent* AOwner);
  ~TXMLDocument() override;

  // Setting another name closes the document; setting "" closes it;
  // setting the name of the open document changes nothing (no reload).
  UnicodeString GetFileName() const { return FFileName; }
  void SetFileName(const UnicodeString& Value);

  // Activating loads the XML text when one was set, else FileName, else
  // starts an empty document. A load failure raises (EDOMParseError) and
  // leaves the document inactive. Deactivating drops the DOM.
  bool GetActive() const;
  void SetActive(bool Value);

  // Loads and activates; raises EDOMParseError for a missing or unreadable
  // file (naming it) and for malformed XML (reason, line and position).
  void LoadFromFile(const UnicodeString& AFileName = UnicodeString());
  void LoadFromXML(const UnicodeString& XML);
  void LoadFromStream(TStream* Stream);
  // Writes the document with its declaration in its Encoding (UTF-8 when it
  // has none). An empty name saves to FileName. The file is replaced only by
  // a complete new one: a failed save raises and leaves the old file.
  void SaveToFile(const UnicodeString& AFileName = UnicodeString());
  void SaveToStream(TStream* Stream);
  void SaveToXML(UnicodeString& XML);

  // The document as text while active; the text to load otherwise.
  // Setting it while active reloads the document from the text.
  UnicodeString GetXML();
  void SetXML(const UnicodeString& Value);

  // Parts of the XML declaration; setting one creates the declaration when
  // the document has none.
  UnicodeString GetEncoding();
  void SetEncoding(const UnicodeString& Value);
  UnicodeString GetVersion();
  void SetVersion(const UnicodeString& Value);
  UnicodeString GetStandAlone();
  void SetStandAlone(const UnicodeString& Value);

  TXMLDocOptions GetOptions() const;
  void SetOptions(const TXMLDocOptions& Value);
  UnicodeString GetNodeIndentStr() const;
  void SetNodeIndentStr(const UnicodeString& Value);

  // The document node and the root element; all of these need an active
  // document (EXMLDocError otherwise).
  IXMLNodePtr GetNode();
  IXMLNodePtr GetDocumentElement();
  // The root element copied as it stands (an empty copy when there is none).
  TXMLNodeCopy CopyDocumentElement();
  void SetDocumentElement(const IXMLNodePtr& Value);
  IXMLNodeListPtr GetChildNodes();
  bool IsEmptyDoc();
  // A new node of this document, not yet inserted anywhere.
  IXMLNodePtr CreateNode(const UnicodeString& NameOrData, TNodeType NodeType = ntElement,
                         const UnicodeString& AddlData = UnicodeString());
  IXMLNodePtr CreateElement(const UnicodeString& TagOrData, const UnicodeString& NamespaceURI = UnicodeString());
  // Adds the root element (a document has only one).
  IXMLNodePtr AddChild(const UnicodeString& TagName);

 private:
  void CheckActive() const;
  void LoadBytes(const std::string& Bytes, const UnicodeString& Source);
  std::string SaveBytes();

  UnicodeString FFileName;
  UnicodeString FXMLText;  // text to load on activation
  std::shared_ptr<XMLDocState> FState;
};
