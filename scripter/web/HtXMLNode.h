// THtXMLNode, an element of an XML document as scripts see it (over the same node trees as
// the HTML classes), and ObjecttoXML, which describes an object's properties as XML.
#pragma once

#include "core/Variant.h"
#include "scripter/OwnedObject.h"
#include "scripter/web/NodeTree.h"

#include <QList>

#include <vector>

struct TClassInfo;
class THtNodeList;

class THtXMLNode : public TTreeNode {
public:
  // The document element of XML text; an empty text gives an empty document.
  explicit THtXMLNode(const QString& xml);
  THtXMLNode(std::shared_ptr<TNodeTree> tree, pugi::xml_node node) : TTreeNode(std::move(tree), node) {}
  ~THtXMLNode() override;

  static THtXMLNode* CreateWithTag(const QString& tag);
  static THtXMLNode* CreateFromName(const QString& name, const QString& value);
  static THtXMLNode* CreatefromJSON(const QString& json);
  // The document element of the XML file at fileName (through the scripts' path gate, at
  // most TNodeTree::kMaxDocumentBytes bytes, UTF-8 with or without a byte order mark).
  static THtXMLNode* CreateFromFile(const QString& fileName);

  TTreeNode* wrap(pugi::xml_node node) const override;
  THtXMLNode* nodeOf(pugi::xml_node node) const { return static_cast<THtXMLNode*>(wrap(node)); }

  bool HasChildNodes() const;
  bool IsTextElement() const;
  QString Value() const;
  void SetValue(const QString& value);
  THtXMLNode* Parent();
  QString LocalName() const;
  QString Prefix() const;
  QString XML() const;
  void SetXML(const QString& xml);
  TObject* TagObject() const { return fTagObject.Live(); }
  void SetTagObject(TObject* object) { fTagObject = TObjectRef(object); }
  QString ProcessingInstructins() const;

  THtXMLNode* Add(const QString& name, const QString& value);
  THtXMLNode* AddNode(THtXMLNode* node);
  THtXMLNode* InsertNode(qint32 index, THtXMLNode* node);
  THtXMLNode* NodebyName(const QString& name) const;
  QString SafeNodeValue(const QString& name, const QString& defaultValue) const;
  THtXMLNode* GetCreateNode(const QString& name);
  THtXMLNode* NodebyAttr(const QString& name, const QString& value) const;
  THtNodeList* XPathSet(const QString& query) const;
  void Delete(qint32 index);
  THtXMLNode* Extract(qint32 index);
  QString Code() const;
  QString FormattedCode() const;
  TVariant UTF8Code() const;
  TVariant UTF8FormattedCode() const;
  void Assign(THtXMLNode* node);
  void LowerAttributes();
  void CopyAttributesFrom(THtXMLNode* node);
  QString InnerCode() const;
  void SortbyAttr(const QString& name, bool numeric);
  THtXMLNode* AddObject(TObject* object, bool classProp, bool upperCaseName);
  THtXMLNode* AddRecord(const QString& name, const QList<TVariant>& values);
  QString GetPIAttribute(const QString& target, const QString& name) const;
  void AddProcessingInstruction(const QString& target, const QString& data);
  THtXMLNode* Clone() const;
  void RemoveNamespaces();
  // Replace the file at fileName (through the path gate) with this element's markup as UTF-8,
  // with the document's instructions when this is the document element; the ANSI form
  // writes the same bytes. The file is replaced whole or left as it was.
  void SaveToFileANSI(const QString& fileName) const;
  void SaveToFileUTF8(const QString& fileName) const;
  void SaveToFileUTF8Format(const QString& fileName) const;

  static const TClassInfo& ScriptClassInfo();

private:
  explicit THtXMLNode(const std::shared_ptr<TNodeTree>& tree);
  // The child element at index (among child elements); "Child index out of bounds (%d)".
  pugi::xml_node childElement(qint32 index) const;
  void saveToFile(const QString& fileName, bool formatted) const;
  std::vector<TObjectRef> fMade; // objects of the Parent property, freed with this one
  TObjectRef fTagObject;
};

// The properties an object's class describes, as child elements of a new element (or of
// node): see HtXMLNode.cpp.
THtXMLNode* ObjectToXML(TObject* object, bool classProp, THtXMLNode* node, bool upperCaseName);
