// THtNode's look-ups (child and descendant elements by name, attribute and index, XPath and
// the selector search) and its attributes and text.
#include "core/Exception.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"
#include "scripter/web/HtNode_p.h"
#include "scripter/web/NodeSelector.h"

using namespace Qt::StringLiterals;
using namespace nodetree;
using namespace htnode;

namespace {

// The next node in document order within top's subtree (null past its end).
pugi::xml_node nextBelow(pugi::xml_node n, pugi::xml_node top)
{
  // Pre-order step: children come first, then the next sibling, then the nearest ancestor's next
  // sibling. n must be top or lie below it, because the climb ends only at top or at a node with a
  // next sibling.
  if (n.first_child())
    return n.first_child();
  while (n != top && !n.next_sibling())
    n = n.parent();
  // Back at top, the subtree is used up; top's own siblings are outside the walk.
  return n == top ? pugi::xml_node() : n.next_sibling();
}

// The walk starts below n, so n itself is never a result. Text and comment nodes are stepped
// through, but test sees elements only.
template <typename P> pugi::xml_node firstDescendantWhere(pugi::xml_node n, P&& test)
{
  for (pugi::xml_node c = nextBelow(n, n); c; c = nextBelow(c, n))
    if (isElement(c) && test(c))
      return c;
  return {};
}

} // namespace

std::vector<pugi::xml_node> xpathNodes(pugi::xml_node context, const QString& query)
{
  std::vector<pugi::xml_node> out;
  try {
    const pugi::xpath_node_set set = context.select_nodes(query.toUtf8().constData());
    for (const pugi::xpath_node& found : set) {
      // An attribute match has a null node(), and its parent() is the element carrying it. With
      // two attributes on one element, //@* yields that element twice in a row and the second is
      // dropped; only the last entry is compared.
      const pugi::xml_node n = found.node() ? found.node() : found.parent();
      if (n && (out.empty() || out.back() != n))
        out.push_back(n);
    }
  } catch (const pugi::xpath_exception& e) {
    throw Exception(u"XPath error: %1"_s.arg(QString::fromUtf8(e.what())));
  }
  return out;
}

THtNode* THtNode::NodebyName(const QString& name) const
{
  // wrap() makes a new object on every call, so two look-ups of one element give different
  // objects; no match gives nullptr.
  return nodeOf(firstChildWhere(node(), [&](pugi::xml_node c) { return sameName(*tree(), c.name(), name); }));
}
THtNode* THtNode::FindNode(const QString& name) const
{
  return nodeOf(firstDescendantWhere(node(), [&](pugi::xml_node c) { return sameName(*tree(), c.name(), name); }));
}
THtNode* THtNode::NodebyAttr(const QString& attr, const QString& value) const
{
  return nodeOf(firstChildWhere(node(), [&](pugi::xml_node c) { return attribute(c, attr) == value; }));
}
THtNode* THtNode::NodebyNameAttr(const QString& name, const QString& attr, const QString& value) const
{
  return nodeOf(firstChildWhere(
      node(), [&](pugi::xml_node c) { return sameName(*tree(), c.name(), name) && attribute(c, attr) == value; }));
}
THtNode* THtNode::FindNodebyAttr(const QString& attr, const QString& value) const
{
  // The presence test keeps an element without the attribute from matching an empty value.
  return nodeOf(firstDescendantWhere(
      node(), [&](pugi::xml_node c) { return c.attribute(attr.toUtf8().constData()) && attribute(c, attr) == value; }));
}
THtNode* THtNode::NodebyNameIndex(const QString& name, qint32 index) const
{
  qint32 seen = 0;
  // seen advances only on a name match, so index counts from 0 among those: in p, div, p, index 1
  // is the second p. A negative index finds nothing.
  return nodeOf(
      firstChildWhere(node(), [&](pugi::xml_node c) { return sameName(*tree(), c.name(), name) && seen++ == index; }));
}

THtNodeList* THtNode::XPath(const QString& query) const
{
  // Held here so that a query that throws frees the list too.
  auto list = std::make_unique<THtNodeList>();
  for (pugi::xml_node n : xpathNodes(node(), query))
    list->AddMade(wrap(n));
  return list.release();
}

THtNodeList* THtNode::GetJQueryList(const QString& query, THtNodeList* into) const
{
  // Owns only a list made here. A given list is appended to, not cleared, and stays the caller's
  // if the selector throws, though it frees the node objects added to it.
  std::unique_ptr<THtNodeList> made(into ? nullptr : new THtNodeList());
  THtNodeList* list = into ? into : made.get();
  for (pugi::xml_node n : selectNodes(*tree(), node(), query))
    list->AddMade(wrap(n));
  made.release();
  return list;
}

QString THtNode::XPathValue(const QString& query) const
{
  try {
    // Accepts expressions that are not node sets: count(p) over three p children gives "3".
    const pugi::xpath_query compiled(query.toUtf8().constData());
    return QString::fromStdString(compiled.evaluate_string(node()));
  } catch (const pugi::xpath_exception& e) {
    throw Exception(u"XPath error: %1"_s.arg(QString::fromUtf8(e.what())));
  }
}

QString THtNode::TextContent() const
{
  return textContent(node());
}
bool THtNode::HasAttribute(const QString& name) const
{
  return bool(node().attribute(name.toUtf8().constData()));
}
bool THtNode::HasAttributeValue(const QString& name, const QString& value) const
{
  return HasAttribute(name) && attribute(node(), name) == value;
}
void THtNode::CopyAttributesFrom(THtNode* other)
{
  if (!other)
    return;
  // Attributes only this node has are not touched.
  for (pugi::xml_attribute a = other->node().first_attribute(); a; a = a.next_attribute())
    setAttribute(node(), QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
}
QString THtNode::GetAttribute(const QString& name) const
{
  return attribute(node(), name);
}
THtNode* THtNode::SetAttr(const QString& name, const QString& value)
{
  setAttribute(node(), name, value);
  // A new object for the same node, not this one.
  return nodeOf(node());
}
void THtNode::SetAttribute(const QString& name, const QString& value)
{
  setAttribute(node(), name, value);
}
