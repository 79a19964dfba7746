// THtNode's making, freeing and child walk, and the script surface of THtNode (its table at
// the end); the walks and edits are in HtNodeWalk.cpp, the look-ups and attributes in
// HtNodeLookup.cpp, and THtmlNode in HtmlNode.cpp.
//
// Members scripts see (the same texts are pinned in the golden declaration list):
//
//   | THtNode                                                     | meaning                                   |
//   |-------------------------------------------------------------|-------------------------------------------|
//   | Create()                                                    | a node of a new, empty tree               |
//   | AddChild(Name: string): THtNode                             | appends a new element                     |
//   | AddNode(Node: THtNode): THtNode                             | appends a copy of Node (any tree)         |
//   | DeleteChild(Index: integer)                                 | removes the child node at Index           |
//   | NextNode / PreviousNode(): THtNode                          | next / previous node in document order    |
//   | NextSibling / PreviousSibling(): THtNode                    | the sibling nodes                         |
//   | Last(): THtNode                                             | the last node of the subtree              |
//   | FirstChildTag / LastChildTag(): THtNode                     | first / last child element                |
//   | LastChild(): THtNode                                        | last child node of any kind               |
//   | ChildIndex(): integer                                       | position among the parent's child nodes   |
//   | Countof(Name: string): integer                              | child elements of that name               |
//   | HasAsParent(Node: THtNode): boolean                         | Node is an ancestor                       |
//   | HasParentTag(Name: string): boolean                         | an ancestor element has that name         |
//   | Root(): THtNode                                             | the document node                         |
//   | Path(): string                                              | the XPath of the node ("/html/body/p[2]") |
//   | UpTo(Name: string): THtNode                                 | the nearest ancestor element of that name |
//   | TagIndex(): integer                                         | position among same-named sibling elements|
//   | NodeIndex(): integer                                        | position among sibling elements           |
//   | NodebyName(Name: string): THtNode                           | first child element of that name          |
//   | FindNode(Name: string): THtNode                             | first descendant element of that name     |
//   | NodebyAttr(Attr, Value: string): THtNode                    | first child element with Attr = Value     |
//   | NodebyNameAttr(Name, Attr, Value: string): THtNode          | the same, of that name                    |
//   | FindNodebyAttr(Attr, Value: string): THtNode                | first descendant element with Attr = Value|
//   | NodebyNameIndex(Name: string; Index: integer): THtNode      | the Index-th child element of that name   |
//   | XPath(Query: string): THtNodeList                           | the nodes the XPath query selects         |
//   | GetJQueryList(Query: string; List: THtNodeList = nil): THtNodeList | the selector search (into List) |
//   | XPathValue(Query: string): string                           | the XPath expression's value as text      |
//   | TextContent(): string                                       | all text below the node                   |
//   | HasAttribute(Name: string): boolean                         |                                           |
//   | HasAttributeValue(Name, Value: string): boolean             |                                           |
//   | CopyAttributesFrom(Node: THtNode)                           | sets every attribute Node has             |
//   | GetAttribute(Name: string): string                          |                                           |
//   | SetAttr(Name, Value: string): THtNode                       | sets it, gives the node back              |
//   | SetAttribute(Name, Value: string)                           |                                           |
//   | Exchange(Node: THtNode)                                     | the two nodes swap places                 |
#include "scripter/web/HtNode.h"

#include "core/Exception.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEnumerator.h"
#include "scripter/web/HtNodeList.h"

using namespace Qt::StringLiterals;
using namespace nodetree;

THtNode::THtNode() : THtNode(std::make_shared<TNodeTree>(false), pugi::xml_node()) {}

THtNode* THtNode::childAt(qint32 index)
{
  pugi::xml_node c = node().first_child();
  for (qint32 i = 0; c && i < index; ++i)
    c = c.next_sibling();
  if (!c)
    return nullptr;
  auto* made = nodeOf(c);
  fMade.emplace_back(made);
  return made;
}

THtNode::~THtNode()
{
  const TFreeingOwner freeing(this);
  freeMadeNodes(fMade);
}

namespace {

// The walk over a node's child nodes; each child's object belongs to the walked node.
class TNodesEnumerator : public THtScriptEnumerator {
public:
  explicit TNodesEnumerator(TObject* Instance) : fNode(dynamic_cast<THtNode*>(Instance))
  {
    if (!fNode)
      throw EHtScriptException(u"Invalid class typecast"_s);
    fSerial = fNode->objectSerial();
  }
  bool Next() override
  {
    ++fIndex;
    fCurrent = node().childAt(fIndex);
    return fCurrent != nullptr;
  }
  void GetCurrent(TVariant& Value) override { Value = VarFromObject(fCurrent); }

private:
  THtNode& node() const
  {
    if (!TObject::liveObject(quintptr(static_cast<TObject*>(fNode)), fSerial))
      throw EHtScriptException(u"Object instance expected"_s);
    return *fNode;
  }
  THtNode* fNode;
  quint64 fSerial = 0;
  qint32 fIndex = -1;
  THtNode* fCurrent = nullptr;
};

} // namespace

TTreeNode* THtNode::wrap(pugi::xml_node n) const
{
  if (!n)
    return nullptr;
  if (tree()->IsHtml)
    return new THtmlNode(tree(), n);
  return new THtNode(tree(), n);
}

const TClassInfo& THtNode::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<THtNode>(u"THtNode"_s, u"scripter"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&THtNode::AddChild>(u"AddChild(Name: string): THtNode"_s, true)
          .Method<&THtNode::AddNode>(u"AddNode(Node: THtNode): THtNode"_s, true)
          .Method<&THtNode::DeleteChild>(u"DeleteChild(Index: integer)"_s)
          .Method<&THtNode::NextNode>(u"NextNode(): THtNode"_s, true)
          .Method<&THtNode::NextSibling>(u"NextSibling(): THtNode"_s, true)
          .Method<&THtNode::PreviousNode>(u"PreviousNode(): THtNode"_s, true)
          .Method<&THtNode::PreviousSibling>(u"PreviousSibling(): THtNode"_s, true)
          .Method<&THtNode::Last>(u"Last(): THtNode"_s, true)
          .Method<&THtNode::FirstChildTag>(u"FirstChildTag(): THtNode"_s, true)
          .Method<&THtNode::LastChildTag>(u"LastChildTag(): THtNode"_s, true)
          .Method<&THtNode::LastChild>(u"LastChild(): THtNode"_s, true)
          .Method<&THtNode::ChildIndex>(u"ChildIndex(): integer"_s)
          .Method<&THtNode::Countof>(u"Countof(Name: string): integer"_s)
          .Method<&THtNode::HasAsParent>(u"HasAsParent(Node: THtNode): boolean"_s)
          .Method<&THtNode::HasParentTag>(u"HasParentTag(Name: string): boolean"_s)
          .Method<&THtNode::Root>(u"Root(): THtNode"_s, true)
          .Method<&THtNode::Path>(u"Path(): string"_s)
          .Method<&THtNode::UpTo>(u"UpTo(Name: string): THtNode"_s, true)
          .Method<&THtNode::TagIndex>(u"TagIndex(): integer"_s)
          .Method<&THtNode::NodeIndex>(u"NodeIndex(): integer"_s)
          .Method<&THtNode::NodebyName>(u"NodebyName(Name: string): THtNode"_s, true)
          .Method<&THtNode::FindNode>(u"FindNode(Name: string): THtNode"_s, true)
          .Method<&THtNode::NodebyAttr>(u"NodebyAttr(Attr, Value: string): THtNode"_s, true)
          .Method<&THtNode::NodebyNameAttr>(u"NodebyNameAttr(Name, Attr, Value: string): THtNode"_s, true)
          .Method<&THtNode::FindNodebyAttr>(u"FindNodebyAttr(Attr, Value: string): THtNode"_s, true)
          .Method<&THtNode::NodebyNameIndex>(u"NodebyNameIndex(Name: string; Index: integer): THtNode"_s, true)
          .Method<&THtNode::XPath>(u"XPath(Query: string): THtNodeList"_s, true)
          .Method<&THtNode::GetJQueryList>(u"GetJQueryList(Query: string; List: THtNodeList = nil): THtNodeList"_s,
                                           true)
          .Method<&THtNode::XPathValue>(u"XPathValue(Query: string): string"_s)
          .Method<&THtNode::TextContent>(u"TextContent(): string"_s)
          .Method<&THtNode::HasAttribute>(u"HasAttribute(Name: string): boolean"_s)
          .Method<&THtNode::HasAttributeValue>(u"HasAttributeValue(Name, Value: string): boolean"_s)
          .Method<&THtNode::CopyAttributesFrom>(u"CopyAttributesFrom(Node: THtNode)"_s)
          .Method<&THtNode::GetAttribute>(u"GetAttribute(Name: string): string"_s)
          .Method<&THtNode::SetAttr>(u"SetAttr(Name, Value: string): THtNode"_s, true)
          .Method<&THtNode::SetAttribute>(u"SetAttribute(Name, Value: string)"_s)
          .Method<&THtNode::Exchange>(u"Exchange(Node: THtNode)"_s)
          .Enumerator<TNodesEnumerator>()
          .Build());
  return filed.Info;
}
