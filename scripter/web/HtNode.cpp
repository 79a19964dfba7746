// THtNode and THtmlNode: tree walks, look-ups, XPath, attributes and HTML editing, and the
// two classes' script surface (the tables at the end).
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
//
//   | THtmlNode (adds)                                            | meaning                                   |
//   |-------------------------------------------------------------|-------------------------------------------|
//   | Create()                                                    | an empty HTML document                    |
//   | HTMLtoText(): string                                        | readable text, blocks on their own lines  |
//   | Parse(HTML: string)                                         | the document (or element content) anew    |
//   | FastInnerHTML(): string / FastFormattedHTML(): string       | content / indented markup                 |
//   | FastInnerText(): string                                     | text with blanks collapsed                |
//   | MoveNode(NewParent: THtNode; Index: integer = -1)           | moves the node (-1: to the end)           |
//   | AbsoluteTagIndex(): integer                                 | position among all elements of the tree   |
//   | EnumerateElements(Name: string = ''): THtNodeList           | descendant elements ('' or '*': all)      |
//   | ParseAttributes(Attributes: string)                         | sets the attributes of 'a="1" b=2'        |
//   | MoveChildrentoParent()                                      | the children move up, before the node     |
//   | MoveChildrento(Node: THtNode)                               | the children move to the end of Node      |
//   | AddHTML(HTML: string)                                       | parses and appends the markup             |
//   | CSS(Name: string): string                                   | a property of the style attribute         |
//   | AddClass / RemoveClass / ToggleClass(Name: string)          |                                           |
//   | HasClass(Name: string): boolean                             |                                           |
#include "scripter/web/HtNode.h"

#include "core/Exception.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptEnumerator.h"
#include "scripter/web/HtNodeList.h"
#include "scripter/web/NodeSelector.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace nodetree;

namespace {

bool isElement(pugi::xml_node n)
{
  return n.type() == pugi::node_element;
}

// The next node in document order within the whole tree.
pugi::xml_node nextInOrder(pugi::xml_node n)
{
  if (n.first_child())
    return n.first_child();
  while (n && !n.next_sibling())
    n = n.parent();
  return n ? n.next_sibling() : pugi::xml_node();
}

pugi::xml_node lastDescendant(pugi::xml_node n)
{
  while (n.last_child())
    n = n.last_child();
  return n;
}

pugi::xml_node previousInOrder(pugi::xml_node n)
{
  if (n.previous_sibling())
    return lastDescendant(n.previous_sibling());
  const pugi::xml_node parent = n.parent();
  return parent && parent.type() != pugi::node_document ? parent : pugi::xml_node();
}

template <typename P> pugi::xml_node firstChildWhere(pugi::xml_node n, P&& test)
{
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (isElement(c) && test(c))
      return c;
  return {};
}

// The next node in document order within top's subtree (null past its end).
pugi::xml_node nextBelow(pugi::xml_node n, pugi::xml_node top)
{
  if (n.first_child())
    return n.first_child();
  while (n != top && !n.next_sibling())
    n = n.parent();
  return n == top ? pugi::xml_node() : n.next_sibling();
}

template <typename P> pugi::xml_node firstDescendantWhere(pugi::xml_node n, P&& test)
{
  for (pugi::xml_node c = nextBelow(n, n); c; c = nextBelow(c, n))
    if (isElement(c) && test(c))
      return c;
  return {};
}

bool isAncestor(pugi::xml_node ancestor, pugi::xml_node n)
{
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

const char* const kBlockElements[] = {"address", "article",  "aside",  "blockquote", "br",    "dd", "div",  "dl",
                                      "dt",      "fieldset", "figure", "footer",     "form",  "h1", "h2",   "h3",
                                      "h4",      "h5",       "h6",     "header",     "hr",    "li", "main", "nav",
                                      "ol",      "p",        "pre",    "section",    "table", "tr", "ul"};
const char* const kHiddenElements[] = {"head", "script", "style", "template", "noscript"};

bool inList(const char* name, const auto& list)
{
  return std::any_of(std::begin(list), std::end(list), [name](const char* n) { return qstricmp(n, name) == 0; });
}

QString collapseBlanks(const QString& text)
{
  static const QRegularExpression blanks(u"\\s+"_s);
  return QString(text).replace(blanks, u" "_s);
}

// Readable text: blanks collapse, block elements start and end lines, hidden content drops.
// The walk keeps no stack of its own: scripts build trees of any depth.
void appendText(QString& out, pugi::xml_node top)
{
  auto endLine = [&out] {
    if (!out.isEmpty() && !out.endsWith(u'\n'))
      out += u'\n';
  };
  for (pugi::xml_node c = top.first_child(); c && c != top;) {
    bool enter = false;
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      QString text = collapseBlanks(QString::fromUtf8(c.value()));
      if (out.isEmpty() || out.endsWith(u'\n') || out.endsWith(u' '))
        while (text.startsWith(u' '))
          text.remove(0, 1);
      out += text;
    } else if (isElement(c) && !inList(c.name(), kHiddenElements)) {
      if (inList(c.name(), kBlockElements))
        endLine();
      enter = bool(c.first_child());
    }
    if (enter) {
      c = c.first_child();
      continue;
    }
    // Leaving c, and each element whose last child it is: a block ends its line.
    for (;;) {
      if (isElement(c) && !inList(c.name(), kHiddenElements) && inList(c.name(), kBlockElements))
        endLine();
      if (c.next_sibling()) {
        c = c.next_sibling();
        break;
      }
      c = c.parent();
      if (c == top)
        break;
    }
  }
}

} // namespace

std::vector<pugi::xml_node> xpathNodes(pugi::xml_node context, const QString& query)
{
  std::vector<pugi::xml_node> out;
  try {
    const pugi::xpath_node_set set = context.select_nodes(query.toUtf8().constData());
    for (const pugi::xpath_node& found : set) {
      const pugi::xml_node n = found.node() ? found.node() : found.parent();
      if (n && (out.empty() || out.back() != n))
        out.push_back(n);
    }
  } catch (const pugi::xpath_exception& e) {
    throw Exception(u"XPath error: %1"_s.arg(QString::fromUtf8(e.what())));
  }
  return out;
}

THtNode::THtNode() : THtNode(std::make_shared<TNodeTree>(false), pugi::xml_node()) {}

THtmlNode::THtmlNode() : THtNode(TNodeTree::parseHtml(QString()), pugi::xml_node()) {}

static pugi::xml_node documentOf(const TTreeNode& node)
{
  return node.tree()->Doc;
}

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

THtNode* THtNode::AddChild(const QString& name)
{
  pugi::xml_node made = node().append_child(name.toUtf8().constData());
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
  return nodeOf(source.type() == pugi::node_document ? pugi::xml_node() : node().append_copy(source));
}

void THtNode::DeleteChild(qint32 index)
{
  pugi::xml_node c = node().first_child();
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
    for (pugi::xml_node s = n.parent().first_child(); s; s = s.next_sibling())
      if (isElement(s) && qstrcmp(s.name(), n.name()) == 0) {
        ++same;
        if (s == n)
          position = same;
      }
    steps.prepend(same > 1 ? u"%1[%2]"_s.arg(nameOf(n)).arg(position) : nameOf(n));
  }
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
  for (pugi::xml_node s = n.previous_sibling(); s; s = s.previous_sibling())
    if (isElement(s) && qstrcmp(s.name(), n.name()) == 0)
      ++i;
  return i;
}

qint32 THtNode::NodeIndex() const
{
  qint32 i = 0;
  for (pugi::xml_node s = node().previous_sibling(); s; s = s.previous_sibling())
    if (isElement(s))
      ++i;
  return i;
}

THtNode* THtNode::NodebyName(const QString& name) const
{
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
  return nodeOf(firstDescendantWhere(
      node(), [&](pugi::xml_node c) { return c.attribute(attr.toUtf8().constData()) && attribute(c, attr) == value; }));
}
THtNode* THtNode::NodebyNameIndex(const QString& name, qint32 index) const
{
  qint32 seen = 0;
  return nodeOf(
      firstChildWhere(node(), [&](pugi::xml_node c) { return sameName(*tree(), c.name(), name) && seen++ == index; }));
}

THtNodeList* THtNode::XPath(const QString& query) const
{
  auto list = std::make_unique<THtNodeList>();
  for (pugi::xml_node n : xpathNodes(node(), query))
    list->AddMade(wrap(n));
  return list.release();
}

THtNodeList* THtNode::GetJQueryList(const QString& query, THtNodeList* into) const
{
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
  return nodeOf(node());
}
void THtNode::SetAttribute(const QString& name, const QString& value)
{
  setAttribute(node(), name, value);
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
  pugi::xml_node marker = parentA.insert_child_before(pugi::node_comment, a);
  b.parent().insert_move_before(a, b);
  parentA.insert_move_before(b, marker);
  parentA.remove_child(marker);
}

// --- THtmlNode ---

QString THtmlNode::HTMLtoText() const
{
  QString out;
  appendText(out, node());
  return out.trimmed();
}

void THtmlNode::Parse(const QString& html)
{
  pugi::xml_node n = node();
  if (n.type() == pugi::node_document) {
    const std::shared_ptr<TNodeTree> parsed = TNodeTree::parseHtml(html);
    while (n.first_child())
      tree()->remove(n.first_child());
    for (pugi::xml_node c = parsed->Doc.first_child(); c; c = c.next_sibling())
      n.append_copy(c);
    return;
  }
  while (n.first_child())
    tree()->remove(n.first_child());
  TNodeTree::appendHtml(n, html);
}

QString THtmlNode::FastInnerHTML() const
{
  return innerCode(*tree(), node(), false);
}
QString THtmlNode::FastInnerText() const
{
  return collapseBlanks(textContent(node())).trimmed();
}
QString THtmlNode::FastFormattedHTML() const
{
  return outerCode(*tree(), node(), true);
}

void THtmlNode::MoveNode(THtNode* newParent, qint32 index)
{
  const pugi::xml_node n = node();
  pugi::xml_node parent = sameTreeNode(*this, newParent);
  if (parent == n || isAncestor(n, parent))
    throw Exception(u"A node cannot be added inside itself"_s);
  pugi::xml_node before = parent.first_child();
  for (qint32 i = 0; before && i < index; ++i)
    before = before.next_sibling();
  if (index < 0 || !before)
    parent.append_move(n);
  else if (before != n)
    parent.insert_move_before(n, before);
}

qint32 THtmlNode::AbsoluteTagIndex() const
{
  const pugi::xml_node n = node();
  qint32 i = 0;
  for (pugi::xml_node c = nextInOrder(documentOf(*this)); c; c = nextInOrder(c)) {
    if (c == n)
      return i;
    if (isElement(c))
      ++i;
  }
  return -1;
}

THtNodeList* THtmlNode::EnumerateElements(const QString& name) const
{
  return GetJQueryList(name.isEmpty() ? u"*"_s : name, nullptr);
}

void THtmlNode::ParseAttributes(const QString& attributes)
{
  // name="value", name='value', name=value or a bare name.
  static const QRegularExpression pattern(u"([^\\s=\"'<>/]+)(?:\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+)))?"_s);
  for (auto it = pattern.globalMatch(attributes); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    setAttribute(node(), m.captured(1).toLower(), m.captured(2) + m.captured(3) + m.captured(4));
  }
}

void THtmlNode::MoveChildrentoParent()
{
  pugi::xml_node n = node();
  pugi::xml_node parent = n.parent();
  if (!parent)
    return;
  while (n.first_child())
    parent.insert_move_before(n.first_child(), n);
}

void THtmlNode::MoveChildrento(THtNode* target)
{
  const pugi::xml_node n = node();
  pugi::xml_node to = sameTreeNode(*this, target);
  if (to == n || isAncestor(n, to))
    throw Exception(u"A node cannot be added inside itself"_s);
  while (n.first_child())
    to.append_move(n.first_child());
}

void THtmlNode::AddHTML(const QString& html)
{
  TNodeTree::appendHtml(node(), html);
}

QString THtmlNode::CSS(const QString& name) const
{
  return cssValue(node(), name);
}
void THtmlNode::AddClass(const QString& name)
{
  QStringList list = classes(node());
  if (!list.contains(name))
    setClasses(node(), list << name);
}
void THtmlNode::RemoveClass(const QString& name)
{
  QStringList list = classes(node());
  if (list.removeAll(name) > 0)
    setClasses(node(), list);
}
bool THtmlNode::HasClass(const QString& name) const
{
  return classes(node()).contains(name);
}
void THtmlNode::ToggleClass(const QString& name)
{
  if (HasClass(name))
    RemoveClass(name);
  else
    AddClass(name);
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

const TClassInfo& THtmlNode::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<THtmlNode>(u"THtmlNode"_s, u"scripter"_s, &THtNode::ScriptClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&THtmlNode::HTMLtoText>(u"HTMLtoText(): string"_s)
          .Method<&THtmlNode::Parse>(u"Parse(HTML: string)"_s)
          .Method<&THtmlNode::FastInnerHTML>(u"FastInnerHTML(): string"_s)
          .Method<&THtmlNode::FastInnerText>(u"FastInnerText(): string"_s)
          .Method<&THtmlNode::FastFormattedHTML>(u"FastFormattedHTML(): string"_s)
          .Method<&THtmlNode::MoveNode>(u"MoveNode(NewParent: THtNode; Index: integer = -1)"_s)
          .Method<&THtmlNode::AbsoluteTagIndex>(u"AbsoluteTagIndex(): integer"_s)
          .Method<&THtmlNode::EnumerateElements>(u"EnumerateElements(Name: string = ''): THtNodeList"_s, true)
          .Method<&THtmlNode::ParseAttributes>(u"ParseAttributes(Attributes: string)"_s)
          .Method<&THtmlNode::MoveChildrentoParent>(u"MoveChildrentoParent()"_s)
          .Method<&THtmlNode::MoveChildrento>(u"MoveChildrento(Node: THtNode)"_s)
          .Method<&THtmlNode::AddHTML>(u"AddHTML(HTML: string)"_s)
          .Method<&THtmlNode::CSS>(u"CSS(Name: string): string"_s)
          .Method<&THtmlNode::AddClass>(u"AddClass(Name: string)"_s)
          .Method<&THtmlNode::RemoveClass>(u"RemoveClass(Name: string)"_s)
          .Method<&THtmlNode::HasClass>(u"HasClass(Name: string): boolean"_s)
          .Method<&THtmlNode::ToggleClass>(u"ToggleClass(Name: string)"_s)
          .Build());
  return filed.Info;
}
