// TNodeTree, one parsed XML or HTML document held in a pugixml tree, and TTreeNode, the base
// of every script object that stands for one node of such a tree. XML and HTML documents
// share this one tree type, so XPath and the selector search work the same on both.
//
// A tree lives as long as any object that stands for one of its nodes. Removing a subtree
// tells every object inside it: such an object then raises "Node was deleted" instead of
// reading freed memory.
#pragma once

#include "core/Object.h"
#include "scripter/OwnedObject.h"

#include <QMutex>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <unordered_set>
#include <vector>

class TTreeNode;

class TNodeTree {
public:
  // The largest XML or HTML document text a tree is parsed from (in UTF-8 bytes): a parsed
  // tree takes several times its text in memory.
  static constexpr qint64 kMaxDocumentBytes = 32LL * 1024 * 1024;
  // The deepest nesting of HTML a tree is parsed from, beside the html and body elements
  // every document has: real pages stay far below it, and the parser's work on each token
  // grows with the nesting, so the bound keeps a parse linear in the text.
  static constexpr qint64 kMaxHtmlNesting = 1024;
  // Formatted markup indents at most this many levels (deeper ones line up with the last): a
  // full indent per level would make the text grow with the square of the depth.
  static constexpr int kMaxIndentLevels = 64;

  explicit TNodeTree(bool isHtml) : IsHtml(isHtml) {}
  TNodeTree(const TNodeTree&) = delete;
  TNodeTree& operator=(const TNodeTree&) = delete;

  // A new tree parsed from XML text: "XML parse error: %s at offset %d" when it is not
  // well-formed, "Document is larger than %d bytes" past the cap.
  static std::shared_ptr<TNodeTree> parseXml(const QString& text);
  // A new tree parsed from HTML text (every text parses, as browsers parse it), "HTML document
  // nested deeper than %d elements" past the nesting bound.
  static std::shared_ptr<TNodeTree> parseHtml(const QString& text);
  // The nodes of HTML text parsed as the content of an element, appended to parent.
  static void appendHtml(pugi::xml_node parent, const QString& text);

  // Removes node and its subtree; objects standing for nodes inside it are told first.
  void remove(pugi::xml_node node);

  pugi::xml_document Doc;
  const bool IsHtml; // names compare without case; serialised as HTML

private:
  friend class TTreeNode;
  QMutex fLock; // guards fNodes: scripts on worker threads make and free node objects too
  std::unordered_set<TTreeNode*> fNodes;
};

// "Document is larger than %d bytes" when text is past the cap; its UTF-8 bytes otherwise.
QByteArray documentBytes(const QString& text);

class TTreeNode : public TObject {
public:
  // A null node stands for the tree's document node.
  TTreeNode(std::shared_ptr<TNodeTree> tree, pugi::xml_node node);
  ~TTreeNode() override;
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  // The node; "Node was deleted" once its subtree was removed.
  pugi::xml_node node() const;
  const std::shared_ptr<TNodeTree>& tree() const { return fTree; }
  // A new object of the kind scripts expect for a node of this tree (nullptr for a null node).
  virtual TTreeNode* wrap(pugi::xml_node node) const = 0;

private:
  friend class TNodeTree;
  std::shared_ptr<TNodeTree> fTree;
  pugi::xml_node fNode;
};

// Helpers over nodes that the node classes and the selector search share.
namespace nodetree {

// Frees the objects a node object made for other nodes (its children, its parent), which own
// those they made in turn, in chains as long as a tree is deep: a free nested in another goes
// to a queue that the outermost one empties, so destructors never nest along a chain.
void freeMadeNodes(const std::vector<TObjectRef>& made);

// Whether two names are equal: without case in HTML trees, exactly in XML ones.
bool sameName(const TNodeTree& tree, const char* a, const QString& b);
QString nameOf(pugi::xml_node node);
QString attribute(pugi::xml_node node, const QString& name);
void setAttribute(pugi::xml_node node, const QString& name, const QString& value);
// All text below the node, in document order.
QString textContent(pugi::xml_node node);
// The node as markup: HTML rules in HTML trees, XML otherwise; indented when formatted. Markup
// is capped like a document read: "Document is larger than %d bytes" (characters of HTML).
QString outerCode(const TNodeTree& tree, pugi::xml_node node, bool formatted);
QString innerCode(const TNodeTree& tree, pugi::xml_node node, bool formatted);
// The element's "class" attribute, split at blanks.
QStringList classes(pugi::xml_node node);
void setClasses(pugi::xml_node node, const QStringList& list);
// A property of the "style" attribute ("color" of "color: red; margin: 0"); empty when absent.
QString cssValue(pugi::xml_node node, const QString& property);
void setCssValue(pugi::xml_node node, const QString& property, const QString& value);

} // namespace nodetree
