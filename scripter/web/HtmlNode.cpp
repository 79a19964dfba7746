// THtmlNode: readable text, parsing and markup, moves, attribute and class editing, and its
// script surface (the table at the end).
//
// Members scripts see (the same texts are pinned in the golden declaration list):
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
#include "core/Exception.h"
#include "scripter/ClassBuilder.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"
#include "scripter/web/HtNode_p.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace nodetree;
using namespace htnode;

namespace {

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

THtmlNode::THtmlNode() : THtNode(TNodeTree::parseHtml(QString()), pugi::xml_node()) {}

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
