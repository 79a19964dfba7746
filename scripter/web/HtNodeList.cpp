// THtNodeList: the members that work on every node of the list, and its script surface.
//
// Members scripts see, beside those of TList (Add, Delete, Insert, Exchange, Remove, First,
// Last, Count, Items, ...), which it inherits:
//
//   | member                                                   | meaning                                      |
//   |----------------------------------------------------------|----------------------------------------------|
//   | Create()                                                 | an empty list                                |
//   | RemoveItem(Index: integer)                               | the node leaves its document and the list   |
//   | GetAttr(Name: string): string                            | the first node's attribute ('' when empty)  |
//   | Attribute(Name: string): string                          | the same                                     |
//   | SetAttr(Name, Value: string): THtNodeList                | on every node; the list back                 |
//   | GetCSS(Name: string): string                             | the first node's style property              |
//   | Style(Name: string): string                              | the same                                     |
//   | SetCSS(Name, Value: string): THtNodeList                 | on every node ('' removes the property)      |
//   | SortbyAttr(Name: string; Numeric: boolean = false)       | orders the list by the attribute             |
//   | SortElements(Name: string; Numeric: boolean = false)     | orders the nodes inside their parents too    |
//   | AddClass / RemoveClass / ToggleClass(Name: string): THtNodeList | on every element                      |
//   | Parent(): THtNodeList                                    | the parent elements, each once               |
//   | Children(Selector: string = ''): THtNodeList             | the child elements that match ('' all)      |
//   | Append(HTML: string): THtNodeList                        | parses and appends the markup to each node   |
//   | Each(Callback: TObject): THtNodeList                     | calls Callback(Index, Node) for every node;  |
//   |                                                          | a result of false stops the walk             |
//
// A list frees the node objects it made itself (by a search) when it goes; objects added
// with Add stay the adder's.
#include "scripter/web/HtNodeList.h"

#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEnumerator.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/NodeSelector.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace nodetree;

namespace {

TVariant nodeAt(THtNodeList& list, qint32 index)
{
  return VarFromObject(list.Get(index));
}
using TNodeListEnumerator = TIndexEnumerator<THtNodeList, &nodeAt>;

// Attribute values in the order a sort by them gives: as numbers or as texts.
bool attrLess(pugi::xml_node a, pugi::xml_node b, const QString& name, bool numeric)
{
  const QString x = attribute(a, name), y = attribute(b, name);
  if (numeric)
    return x.toDouble() < y.toDouble();
  return x.compare(y, Qt::CaseInsensitive) < 0;
}

} // namespace

THtNodeList::~THtNodeList()
{
  const TFreeingOwner freeing(this);
  for (const TObjectRef& made : fMade)
    FreeOwnedObject(made);
}

void THtNodeList::AddMade(TTreeNode* node)
{
  if (!node)
    return;
  fMade.emplace_back(node);
  Add(node);
}

std::vector<TTreeNode*> THtNodeList::Nodes() const
{
  std::vector<TTreeNode*> out;
  for (qint32 i = 0; i < Count(); ++i)
    if (auto* node = dynamic_cast<TTreeNode*>(Get(i)))
      out.push_back(node);
  return out;
}

void THtNodeList::RemoveItem(qint32 index)
{
  auto* node = dynamic_cast<TTreeNode*>(Get(index));
  Delete(index);
  if (node)
    node->tree()->remove(node->node());
}

QString THtNodeList::GetAttr(const QString& name) const
{
  const std::vector<TTreeNode*> nodes = Nodes();
  return nodes.empty() ? QString() : attribute(nodes.front()->node(), name);
}

THtNodeList* THtNodeList::SetAttr(const QString& name, const QString& value)
{
  for (TTreeNode* node : Nodes())
    setAttribute(node->node(), name, value);
  return this;
}

QString THtNodeList::GetCSS(const QString& name) const
{
  const std::vector<TTreeNode*> nodes = Nodes();
  return nodes.empty() ? QString() : cssValue(nodes.front()->node(), name);
}

THtNodeList* THtNodeList::SetCSS(const QString& name, const QString& value)
{
  for (TTreeNode* node : Nodes())
    setCssValue(node->node(), name, value);
  return this;
}

void THtNodeList::SortbyAttr(const QString& name, bool numeric)
{
  // A stable sort of the items; items that are not nodes keep to the end.
  QList<TObject*> items;
  for (qint32 i = 0; i < Count(); ++i)
    items.append(Get(i));
  std::stable_sort(items.begin(), items.end(), [&](TObject* a, TObject* b) {
    auto* x = dynamic_cast<TTreeNode*>(a);
    auto* y = dynamic_cast<TTreeNode*>(b);
    if (!x || !y)
      return x && !y;
    return attrLess(x->node(), y->node(), name, numeric);
  });
  for (qint32 i = 0; i < items.size(); ++i)
    Put(i, items[i]);
}

void THtNodeList::SortElements(const QString& name, bool numeric)
{
  SortbyAttr(name, numeric);
  // Siblings of one parent take the places they had, in the list's new order.
  std::vector<TTreeNode*> nodes = Nodes();
  for (size_t i = 0; i < nodes.size(); ++i) {
    pugi::xml_node parent = nodes[i]->node().parent();
    if (!parent)
      continue;
    std::vector<pugi::xml_node> group, places;
    for (TTreeNode* n : nodes)
      if (n->node().parent() == parent && n->tree() == nodes[i]->tree())
        group.push_back(n->node());
    if (group.front() != nodes[i]->node())
      continue; // each group once, from its first member
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
      if (std::find(group.begin(), group.end(), c) != group.end())
        places.push_back(parent.insert_child_before(pugi::node_comment, c));
    for (size_t k = 0; k < group.size(); ++k) {
      parent.insert_move_before(group[k], places[k]);
      parent.remove_child(places[k]);
    }
  }
}

THtNodeList* THtNodeList::AddClass(const QString& name)
{
  for (TTreeNode* node : Nodes()) {
    QStringList list = classes(node->node());
    if (!list.contains(name))
      setClasses(node->node(), list << name);
  }
  return this;
}

THtNodeList* THtNodeList::RemoveClass(const QString& name)
{
  for (TTreeNode* node : Nodes()) {
    QStringList list = classes(node->node());
    if (list.removeAll(name) > 0)
      setClasses(node->node(), list);
  }
  return this;
}

THtNodeList* THtNodeList::ToggleClass(const QString& name)
{
  for (TTreeNode* node : Nodes()) {
    QStringList list = classes(node->node());
    if (list.removeAll(name) == 0)
      list << name;
    setClasses(node->node(), list);
  }
  return this;
}

THtNodeList* THtNodeList::ParentList() const
{
  auto list = std::make_unique<THtNodeList>();
  std::vector<pugi::xml_node> seen;
  for (TTreeNode* node : Nodes()) {
    const pugi::xml_node parent = node->node().parent();
    if (parent && parent.type() == pugi::node_element && std::find(seen.begin(), seen.end(), parent) == seen.end()) {
      seen.push_back(parent);
      list->AddMade(node->wrap(parent));
    }
  }
  return list.release();
}

THtNodeList* THtNodeList::Children(const QString& selector) const
{
  auto list = std::make_unique<THtNodeList>();
  for (TTreeNode* node : Nodes()) {
    const pugi::xml_node n = node->node();
    std::vector<pugi::xml_node> wanted;
    if (!selector.isEmpty())
      wanted = selectNodes(*node->tree(), n, selector);
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element
          && (selector.isEmpty() || std::find(wanted.begin(), wanted.end(), c) != wanted.end()))
        list->AddMade(node->wrap(c));
  }
  return list.release();
}

THtNodeList* THtNodeList::Append(const QString& html)
{
  for (TTreeNode* node : Nodes())
    TNodeTree::appendHtml(node->node(), html);
  return this;
}

THtNodeList* THtNodeList::Each(TObject* callback)
{
  auto* func = dynamic_cast<TScriptFunc*>(callback);
  if (!func || !func->Owner)
    throw Exception(u"Each needs a script routine"_s);
  // The routine may free nodes of the list, or the list itself: each is looked up alive first.
  const TObjectRef self(this);
  std::vector<TObjectRef> nodes;
  for (TTreeNode* node : Nodes())
    nodes.emplace_back(node);
  for (size_t i = 0; i < nodes.size(); ++i) {
    TObject* node = nodes[i].Live();
    if (!node)
      continue;
    const TVariant result = func->Owner->RunFunction(func, {TVariant(qint32(i)), VarFromObject(node)});
    if (result.type() == varBoolean && !varToBoolean(result))
      break;
  }
  return self.Live() ? this : nullptr;
}

const TClassInfo& THtNodeList::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<THtNodeList>(u"THtNodeList"_s, u"scripter"_s, &TList::ScriptClassInfo())
          .Constructor<>(u"Create()"_s)
          .Enumerator<TNodeListEnumerator>()
          .Method<&THtNodeList::RemoveItem>(u"RemoveItem(Index: integer)"_s)
          .Method<&THtNodeList::GetAttr>(u"GetAttr(Name: string): string"_s)
          .Method<&THtNodeList::GetAttr>(u"Attribute(Name: string): string"_s)
          .Method<&THtNodeList::SetAttr>(u"SetAttr(Name, Value: string): THtNodeList"_s)
          .Method<&THtNodeList::GetCSS>(u"GetCSS(Name: string): string"_s)
          .Method<&THtNodeList::GetCSS>(u"Style(Name: string): string"_s)
          .Method<&THtNodeList::SetCSS>(u"SetCSS(Name, Value: string): THtNodeList"_s)
          .Method<&THtNodeList::SortbyAttr>(u"SortbyAttr(Name: string; Numeric: boolean = false)"_s)
          .Method<&THtNodeList::SortElements>(u"SortElements(Name: string; Numeric: boolean = false)"_s)
          .Method<&THtNodeList::AddClass>(u"AddClass(Name: string): THtNodeList"_s)
          .Method<&THtNodeList::RemoveClass>(u"RemoveClass(Name: string): THtNodeList"_s)
          .Method<&THtNodeList::ToggleClass>(u"ToggleClass(Name: string): THtNodeList"_s)
          .Method<&THtNodeList::ParentList>(u"Parent(): THtNodeList"_s, true)
          .Method<&THtNodeList::Children>(u"Children(Selector: string = ''): THtNodeList"_s, true)
          .Method<&THtNodeList::Append>(u"Append(HTML: string): THtNodeList"_s)
          .Method<&THtNodeList::Each>(u"Each(Callback: TObject): THtNodeList"_s)
          .Build());
  return filed.Info;
}
