// THtNode's walks over the tree (siblings, document order, ancestors, positions, the XPath
// of a node) and its edits (adding, deleting and swapping nodes), with the walk helpers
// HtNode_p.h shares.
#include "core/Exception.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNode_p.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using namespace nodetree;
using namespace htnode;

namespace htnode {

// Each walk runs on raw pugixml handles, where a null handle marks the end, and the public methods
// hand the node they reach to nodeOf to become a THtNode. Positions are counted afresh from the
// siblings on each call, so an edit cannot leave a stale index behind. Adding from another object
// copies the node, while Exchange relinks the existing nodes and so needs both in one tree. Edits
// that cannot be made are mostly reported as an Exception before the tree changes.
bool isElement(pugi::xml_node n)
{
  return n.type() == pugi::node_element;
}

// The next node in document order within the whole tree.
pugi::xml_node nextInOrder(pugi::xml_node n)
{
  if (n.first_child())
    return n.first_child();
  // Climbs to the nearest ancestor that has a next sibling: in <a><b><c/></b><d/></a>, c goes up
  // to b and gives d. After the last node the climb passes the document, which has no parent, and
  // n turns null.
  while (n && !n.next_sibling())
    n = n.parent();
  return n ? n.next_sibling() : pugi::xml_node();
}

bool isAncestor(pugi::xml_node ancestor, pugi::xml_node n)
{
  // Starts at the parent, so a node is not its own ancestor; callers that must refuse the node
  // itself compare separately.
  for (pugi::xml_node up = n.parent(); up; up = up.parent())
    if (up == ancestor)
      return true;
  return false;
}

// The node of another object, which must belong to the same tree for moves and swaps.
pugi::xml_node sameTreeNode(const TTreeNode& self, THtNode* other)
{
  if (!other)
    throw Exception(u"Object instance expected"_s);
  if (other->tree() != self.tree())
    throw Exception(u"The nodes belong to different documents"_s);
  return other->node();
}

pugi::xml_node documentOf(const TTreeNode& node)
{
  return node.tree()->Doc;
}

} // namespace htnode

namespace {

pugi::xml_node lastDescendant(pugi::xml_node n)
{
  while (n.last_child())
    n = n.last_child();
  return n;
}

pugi::xml_node previousInOrder(pugi::xml_node n)
{
  // What comes just before n is the deepest last node under its previous sibling, not that sibling
  // itself: in <a><b><c/></b><d/></a>, d gives c.
  if (n.previous_sibling())
    return lastDescendant(n.previous_sibling());
  const pugi::xml_node parent = n.parent();
  // The document node is never returned, so a backward walk ends at the first top-level node.
  return parent && parent.type() != pugi::node_document ? parent : pugi::xml_node();
}

} // namespace

THtNode* THtNode::AddChild(const QString& name)
{
  pugi::xml_node made = node().append_child(name.toUtf8().constData());
  // pugixml returns a null handle when this node's type cannot hold children, as with text or a
  // comment.
  if (!made)
    throw Exception(u"A child cannot be added here"_s);
  return nodeOf(made);
}

THtNode* THtNode::AddNode(THtNode* other)
{
  if (!other)
    throw Exception(u"Object instance expected"_s);
  const pugi::xml_node source = other->node();
  if (source == node() || isAncestor(source, node()))
    throw Exception(u"A node cannot be added inside itself"_s);
  // A document of this same tree was already refused above as the node itself or its ancestor, so
  // the null case is reached only for another tree's document.
  return nodeOf(source.type() == pugi::node_document ? pugi::xml_node() : node().append_copy(source));
}

void THtNode::DeleteChild(qint32 index)
{
  pugi::xml_node c = node().first_child();
  // The index counts nodes of every type, text and comments included, as ChildIndex does. A
  // negative index leaves c on the first child, so the check below must test the sign as well.
  for (qint32 i = 0; c && i < index; ++i)
    c = c.next_sibling();
  if (index < 0 || !c)
    throw Exception(u"Child index out of bounds (%1)"_s.arg(index));
  tree()->remove(c);
}

THtNode* THtNode::NextNode() const
{
  return nodeOf(nextInOrder(node()));
}
THtNode* THtNode::NextSibling() const
{
  return nodeOf(node().next_sibling());
}
THtNode* THtNode::PreviousNode() const
{
  return nodeOf(previousInOrder(node()));
}
THtNode* THtNode::PreviousSibling() const
{
  return nodeOf(node().previous_sibling());
}
THtNode* THtNode::Last() const
{
  return nodeOf(lastDescendant(node()));
}
THtNode* THtNode::FirstChildTag() const
{
  // firstChildWhere already skips non-elements, so the test can accept everything.
  return nodeOf(firstChildWhere(node(), [](pugi::xml_node) { return true; }));
}
THtNode* THtNode::LastChildTag() const
{
  for (pugi::xml_node c = node().last_child(); c; c = c.previous_sibling())
    if (isElement(c))
      return nodeOf(c);
  return nullptr;
}
THtNode* THtNode::LastChild() const
{
  return nodeOf(node().last_child());
}

qint32 THtNode::ChildIndex() const
{
  const pugi::xml_node n = node();
  if (!n.parent())
    return -1;
  qint32 i = 0;
  for (pugi::xml_node c = n.previous_sibling(); c; c = c.previous_sibling())
    ++i;
  return i;
}

qint32 THtNode::Countof(const QString& name) const
{
  qint32 count = 0;
  for (pugi::xml_node c = node().first_child(); c; c = c.next_sibling())
    if (isElement(c) && sameName(*tree(), c.name(), name))
      ++count;
  return count;
}

bool THtNode::HasAsParent(THtNode* other) const
{
  return other && other->tree() == tree() && isAncestor(other->node(), node());
}

bool THtNode::HasParentTag(const QString& name) const
{
  return bool(ancestorNamed(name));
}

THtNode* THtNode::Root() const
{
  return nodeOf(documentOf(*this));
}

QString THtNode::Path() const
{
  QStringList steps;
  for (pugi::xml_node n = node(); n && n.type() != pugi::node_document; n = n.parent()) {
    if (!isElement(n)) {
      steps.prepend(n.type() == pugi::node_comment ? u"comment()"_s : u"text()"_s);
      continue;
    }
    qint32 same = 0, position = 0;
    // Counts all the siblings, not just those before n, because a later twin also calls for a
    // position: the first of two p elements is p[1], a lone one is p.
    for (pugi::xml_node s = n.parent().first_child(); s; s = s.next_sibling())
      if (isElement(s) && qstrcmp(s.name(), n.name()) == 0) {
        ++same;
        if (s == n)
          position = same;
      }
    steps.prepend(same > 1 ? u"%1[%2]"_s.arg(nameOf(n)).arg(position) : nameOf(n));
  }
  // For the document itself no steps are gathered and the path is "/".
  return u"/"_s + steps.join(u'/');
}

pugi::xml_node THtNode::ancestorNamed(const QString& name) const
{
  for (pugi::xml_node up = node().parent(); up; up = up.parent())
    if (isElement(up) && sameName(*tree(), up.name(), name))
      return up;
  return {};
}

THtNode* THtNode::UpTo(const QString& name) const
{
  return nodeOf(ancestorNamed(name));
}

qint32 THtNode::TagIndex() const
{
  const pugi::xml_node n = node();
  qint32 i = 0;
  // Zero-based, where Path counts from one: the element Path shows as li[2] has TagIndex 1.
  for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling())
    if (isElement(s) && qstrcmp(s.name(), n.name()) == 0)
      ++i;
  return i;
}

qint32 THtNode::NodeIndex() const
{
  qint32 i = 0;
  // Counts elements only: after text, <b/> and text, NodeIndex is 1 while ChildIndex is 3.
  for (pugi::xml_node s = node().previous_sibling(); s; s = s.previous_sibling())
    if (isElement(s))
      ++i;
  return i;
}

void THtNode::Exchange(THtNode* other)
{
  const pugi::xml_node a = node();
  const pugi::xml_node b = sameTreeNode(*this, other);
  if (a == b)
    return;
  if (isAncestor(a, b) || isAncestor(b, a) || !a.parent() || !b.parent())
    throw Exception(u"A node cannot change places with its own ancestor"_s);
  // A marker keeps a's place while a moves to b's.
  pugi::xml_node parentA = a.parent();
  // With children a, x, b the steps give marker, a, x, b; then marker, x, a, b; then b, marker, x,
  // a; and at last b, x, a. The marker also covers neighbours, where a's next sibling is b itself
  // and could not serve as the place to return to.
  pugi::xml_node marker = parentA.insert_child_before(pugi::node_comment, a);
  b.parent().insert_move_before(a, b);
  parentA.insert_move_before(b, marker);
  parentA.remove_child(marker);
}
