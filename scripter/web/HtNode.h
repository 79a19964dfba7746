// THtNode, a node of a parsed HTML or XML tree as scripts see it, and THtmlNode, an HTML
// document or element, which adds the HTML members.
#pragma once

#include "scripter/OwnedObject.h"
#include "scripter/web/NodeTree.h"

#include <vector>

struct TClassInfo;
class THtNodeList;

class THtNode : public TTreeNode {
public:
  // A node of an empty XML tree (its document node).
  THtNode();
  THtNode(std::shared_ptr<TNodeTree> tree, pugi::xml_node node) : TTreeNode(std::move(tree), node) {}
  ~THtNode() override;

  // The object of child node index (nullptr past the end), made for a walk over the
  // children; this node frees it with itself.
  THtNode* childAt(qint32 index);
  TTreeNode* wrap(pugi::xml_node node) const override;
  THtNode* nodeOf(pugi::xml_node node) const { return static_cast<THtNode*>(wrap(node)); }

  THtNode* AddChild(const QString& name);
  THtNode* AddNode(THtNode* node);
  void DeleteChild(qint32 index);
  THtNode* NextNode() const;
  THtNode* NextSibling() const;
  THtNode* PreviousNode() const;
  THtNode* PreviousSibling() const;
  THtNode* Last() const;
  THtNode* FirstChildTag() const;
  THtNode* LastChildTag() const;
  THtNode* LastChild() const;
  qint32 ChildIndex() const;
  qint32 Countof(const QString& name) const;
  bool HasAsParent(THtNode* node) const;
  bool HasParentTag(const QString& name) const;
  THtNode* Root() const;
  QString Path() const;
  THtNode* UpTo(const QString& name) const;
  qint32 TagIndex() const;
  qint32 NodeIndex() const;
  THtNode* NodebyName(const QString& name) const;
  THtNode* FindNode(const QString& name) const;
  THtNode* NodebyAttr(const QString& attr, const QString& value) const;
  THtNode* NodebyNameAttr(const QString& name, const QString& attr, const QString& value) const;
  THtNode* FindNodebyAttr(const QString& attr, const QString& value) const;
  THtNode* NodebyNameIndex(const QString& name, qint32 index) const;
  THtNodeList* XPath(const QString& query) const;
  THtNodeList* GetJQueryList(const QString& query, THtNodeList* into) const;
  QString XPathValue(const QString& query) const;
  QString TextContent() const;
  bool HasAttribute(const QString& name) const;
  bool HasAttributeValue(const QString& name, const QString& value) const;
  void CopyAttributesFrom(THtNode* node);
  QString GetAttribute(const QString& name) const;
  THtNode* SetAttr(const QString& name, const QString& value);
  void SetAttribute(const QString& name, const QString& value);
  void Exchange(THtNode* node);

  static const TClassInfo& ScriptClassInfo();

private:
  pugi::xml_node ancestorNamed(const QString& name) const;
  std::vector<TObjectRef> fMade;
};

class THtmlNode : public THtNode {
public:
  // An empty HTML document.
  THtmlNode();
  THtmlNode(std::shared_ptr<TNodeTree> tree, pugi::xml_node node) : THtNode(std::move(tree), node) {}

  QString HTMLtoText() const;
  void Parse(const QString& html);
  QString FastInnerHTML() const;
  QString FastInnerText() const;
  QString FastFormattedHTML() const;
  void MoveNode(THtNode* newParent, qint32 index);
  qint32 AbsoluteTagIndex() const;
  THtNodeList* EnumerateElements(const QString& name) const;
  void ParseAttributes(const QString& attributes);
  void MoveChildrentoParent();
  void MoveChildrento(THtNode* node);
  void AddHTML(const QString& html);
  QString CSS(const QString& name) const;
  void AddClass(const QString& name);
  void RemoveClass(const QString& name);
  bool HasClass(const QString& name) const;
  void ToggleClass(const QString& name);

  static const TClassInfo& ScriptClassInfo();
};

// Node sets: the XPath query's nodes (attributes stand for their element), in document order.
std::vector<pugi::xml_node> xpathNodes(pugi::xml_node context, const QString& query);
