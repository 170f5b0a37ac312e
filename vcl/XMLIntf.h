// Interfaces of the XML document object model: nodes and node lists as the
// XML document component hands them out.
//
// Nodes are handed out as reference-counted handles (IXMLNodePtr,
// std::shared_ptr). A node handle stays valid as long as someone holds it,
// also after the node was removed from its parent or after the document
// component was closed or freed; OwnerDocument then answers nullptr.
// The same node always comes back as the same handle, so handles can be
// compared with == and looked up with IndexOf.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "vcl/System.h"

class TXMLDocument;
class IXMLNode;
class IXMLNodeList;
using IXMLNodePtr = std::shared_ptr<IXMLNode>;
using IXMLNodeListPtr = std::shared_ptr<IXMLNodeList>;

// DOM node types, numbered as the DOM numbers them.
enum TNodeType {
  ntReserved,
  ntElement,
  ntAttribute,
  ntText,
  ntCData,
  ntEntityRef,
  ntEntity,
  ntProcessingInstr,
  ntComment,
  ntDocument,
  ntDocType,
  ntDocFragment,
  ntNotation
};

// doAttrNull, doAutoPrefix and doNamespaceDecl are part of the default set
// for compatibility; attribute values are texts here (a missing one reads
// as "") and namespaces are left to the DOM, so they change nothing.
enum TXMLDocOption {
  doNodeAutoCreate,  // ChildNodes[name] creates a missing child element
  doNodeAutoIndent,  // saving and XML indent child elements by NodeIndentStr
  doAttrNull,
  doAutoPrefix,
  doNamespaceDecl
};
using TXMLDocOptions = Set<TXMLDocOption, 8>;

class IXMLNodeList {
 public:
  virtual ~IXMLNodeList() = default;
  virtual Integer GetCount() = 0;
  // By position; out of range raises EXMLDocError.
  virtual IXMLNodePtr GetNodes(Integer Index) = 0;
  // The first child named Name. When there is none and the document has
  // doNodeAutoCreate, an empty element of that name is appended and returned;
  // otherwise EXMLDocError "Node ... not found" is raised.
  virtual IXMLNodePtr GetNodes(const UnicodeString& Name) = 0;
  IXMLNodePtr operator[](Integer Index) { return GetNodes(Index); }
  IXMLNodePtr operator[](const UnicodeString& Name) { return GetNodes(Name); }
  IXMLNodePtr operator[](const wchar_t* Name) { return GetNodes(UnicodeString(Name)); }
  // The first child named Name, or nullptr; never creates one.
  virtual IXMLNodePtr FindNode(const UnicodeString& Name) = 0;
  virtual Integer IndexOf(const IXMLNodePtr& Node) = 0;
  virtual Integer IndexOf(const UnicodeString& Name) = 0;
  // Appends Node (moving it from where it was); returns its index.
  virtual Integer Add(const IXMLNodePtr& Node) = 0;
  virtual void Insert(Integer Index, const IXMLNodePtr& Node) = 0;
  virtual Integer Delete(Integer Index) = 0;
  virtual Integer Delete(const UnicodeString& Name) = 0;
  virtual Integer Remove(const IXMLNodePtr& Node) = 0;
  virtual void Clear() = 0;
  virtual IXMLNodePtr First() = 0;
  virtual IXMLNodePtr Last() = 0;
};

class IXMLNode {
 public:
  virtual ~IXMLNode() = default;
  virtual UnicodeString GetNodeName() = 0;
  virtual UnicodeString GetLocalName() = 0;
  virtual UnicodeString GetNamespaceURI() = 0;
  virtual TNodeType GetNodeType() = 0;
  // Text of a text element (or "" for an element without children; the value
  // of a text, comment, attribute or PI node). An element with other content
  // raises EXMLDocError. Setting replaces all children by one text node.
  virtual UnicodeString GetText() = 0;
  virtual void SetText(const UnicodeString& Value) = 0;
  virtual UnicodeString GetNodeValue() = 0;
  virtual void SetNodeValue(const UnicodeString& Value) = 0;
  // Attribute value; "" when the attribute does not exist.
  virtual UnicodeString GetAttributes(const UnicodeString& Name) = 0;
  virtual void SetAttributes(const UnicodeString& Name, const UnicodeString& Value) = 0;
  virtual bool HasAttribute(const UnicodeString& Name) = 0;
  // The attributes of an element in document order, as name and value
  // (none for other nodes).
  virtual std::vector<std::pair<UnicodeString, UnicodeString>> GetAttributeList() = 0;
  virtual IXMLNodeListPtr GetChildNodes() = 0;
  // Text of the child element Name (auto-created as ChildNodes[Name] is).
  virtual UnicodeString GetChildValues(const UnicodeString& Name) = 0;
  virtual void SetChildValues(const UnicodeString& Name, const UnicodeString& Value) = 0;
  // True for any child, a text node included.
  virtual bool GetHasChildNodes() = 0;
  // An element whose only child is one text (or CDATA) node.
  virtual bool GetIsTextElement() = 0;
  // Appends a new element Name (Index -1) or inserts it at Index.
  virtual IXMLNodePtr AddChild(const UnicodeString& Name, Integer Index = -1) = 0;
  virtual IXMLNodePtr GetParentNode() = 0;
  virtual IXMLNodePtr GetPreviousSibling() = 0;
  virtual IXMLNodePtr GetNextSibling() = 0;
  virtual TXMLDocument* GetOwnerDocument() = 0;
  // The node and its content as markup.
  virtual UnicodeString GetXML() = 0;
};
