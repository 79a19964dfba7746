// Node trees: parsing XML with pugixml and HTML with gumbo into one pugixml tree, markup
// output, removal that tells the node objects, and the attribute, class and style helpers.
//
// Decisions:
// - HTML is parsed as a browser parses it (gumbo): every text gives a document with html,
//   head and body. Element and attribute names are stored in lower case; comments and the
//   doctype are kept; white space between elements is kept as text.
// - HTML output writes void elements without an end tag and the text of script and style
//   as it is; other text and attribute values are escaped.
#include "scripter/NodeTree.h"

#include "core/Exception.h"

#include <QRegularExpression>

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <sstream>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// ORDER VOID ELEMENTS: the HTML elements that never have content or an end tag.
constexpr const char* kVoidElements[] = {
    "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr"};
// writeHtml leaves text directly under these as it is: an HTML parser does not decode character
// references there, so "a < b" written as "a &lt; b" would change the script.
constexpr const char* kRawTextElements[] = {"script", "style"};

// The comparison ignores ASCII case. The list has to arrive as a reference to an array, since a
// plain pointer would lose the length that std::end needs.
bool isOneOf(const char* name, const auto& list)
{
  return std::any_of(std::begin(list), std::end(list), [name](const char* n) { return qstricmp(n, name) == 0; });
}

// Output must be freed through the allocator it was made with. parseGumbo changes only the
// fragment context in its copy of the default options, so the defaults fit here.
struct TGumboDeleter {
  void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

QString elementName(const GumboElement& element)
{
  if (element.tag != GUMBO_TAG_UNKNOWN)
    return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
  // For a tag gumbo does not know, the name is cut from the source text: "<My-Tag a=1>" shrinks to
  // "My-Tag" and is stored as "my-tag". The call narrows the piece in place, hence the local copy.
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

// Copies the gumbo children of from under to, iteratively (deep documents never reach the
// native stack's end).
void copyChildren(const GumboVector& children, pugi::xml_node to)
{
  // One element whose children are being copied: Next is the index of the child to take next, To
  // the node that receives the copies.
  struct TStep {
    const GumboVector* Children;
    unsigned Next;
    pugi::xml_node To;
  };
  std::vector<TStep> stack{{&children, 0, to}};
  while (!stack.empty()) {
    TStep& step = stack.back();
    if (step.Next >= step.Children->length) {
      stack.pop_back();
      continue;
    }
    // Next is advanced and To is copied out before anything is pushed, because push_back may move
    // the vector's items and leave step dangling. Nothing may read step after the push.
    const auto* node = static_cast<const GumboNode*>(step.Children->data[step.Next++]);
    pugi::xml_node parent = step.To;
    switch (node->type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      const GumboElement& element = node->v.element;
      pugi::xml_node made = parent.append_child(elementName(element).toUtf8().constData());
      for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attr = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        made.append_attribute(attr->name).set_value(attr->value);
      }
      stack.push_back({&element.children, 0, made});
      break;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE: parent.append_child(pugi::node_pcdata).set_value(node->v.text.text); break;
    case GUMBO_NODE_CDATA: parent.append_child(pugi::node_cdata).set_value(node->v.text.text); break;
    case GUMBO_NODE_COMMENT: parent.append_child(pugi::node_comment).set_value(node->v.text.text); break;
    case GUMBO_NODE_DOCUMENT: break;
    }
  }
}

// Elements whose end tag may be left out: an estimate of nesting does not count them.
constexpr const char* kOptionalEndElements[] = {
    "li", "p", "td", "th", "tr", "option", "optgroup", "dt", "dd", "tbody", "thead", "tfoot", "colgroup", "rt", "rp"};

// How deep the markup nests, estimated from its tags (void elements, elements whose end tag
// may be left out, comments and self-closing tags do not count): the HTML parser takes time
// that grows faster than the text with the nesting, so deep markup is refused before it.
qint64 nestingEstimate(const QByteArray& bytes)
{
  qint64 depth = 0, deepest = 0;
  const qsizetype n = bytes.size();
  // The test i + 1 < n keeps the read of the character after "<" inside the text; a "<" at the
  // very end cannot open a tag.
  for (qsizetype i = bytes.indexOf('<'); i >= 0 && i + 1 < n; i = bytes.indexOf('<', i + 1)) {
    if (bytes.mid(i, 4) == "<!--") {
      const qsizetype end = bytes.indexOf("-->", i + 4);
      if (end < 0)
        break;
      i = end;
      continue;
    }
    const bool closing = bytes.at(i + 1) == '/';
    const qsizetype start = i + (closing ? 2 : 1);
    qsizetype end = start;
    while (end < n && (std::isalnum(static_cast<unsigned char>(bytes.at(end))) || bytes.at(end) == '-'))
      ++end;
    // No name follows the "<" in "<!DOCTYPE" or in "a < b", so neither counts.
    if (end == start)
      continue;
    const QByteArray name = bytes.mid(start, end - start).toLower();
    if (isOneOf(name.constData(), kVoidElements) || isOneOf(name.constData(), kOptionalEndElements))
      continue;
    const qsizetype close = bytes.indexOf('>', end);
    if (!closing && close > 0 && bytes.at(close - 1) == '/')
      continue;
    // "<div><p><b>x</b></p></div>" takes depth through 1, 2, 1, 0 and gives 2, as both p tags are
    // skipped. The floor of zero stops stray end tags from hiding later nesting: "</b></b><i>"
    // gives 0, 0, 1.
    depth = closing ? qMax<qint64>(0, depth - 1) : depth + 1;
    deepest = qMax(deepest, depth);
  }
  return deepest;
}

// The output keeps pointers into bytes (elementName follows original_tag), so the caller must hold
// bytes until it is done with the output. Both callers declare bytes first, so it is destroyed
// last.
std::unique_ptr<GumboOutput, TGumboDeleter> parseGumbo(const QByteArray& bytes, GumboTag context)
{
  if (nestingEstimate(bytes) > TNodeTree::kMaxHtmlNesting)
    throw Exception(u"HTML document nested deeper than %1 elements"_s.arg(TNodeTree::kMaxHtmlNesting));
  GumboOptions options = kGumboDefaultOptions;
  options.fragment_context = context;
  return std::unique_ptr<GumboOutput, TGumboDeleter>(
      gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size())));
}

// pugixml hands over its output in pieces, so write appends; xmlCode decodes the UTF-8 once the
// whole text is gathered.
struct TStringWriter : pugi::xml_writer {
  std::string Out;
  void write(const void* data, size_t size) override { Out.append(static_cast<const char*>(data), size); }
};

// What needs escaping depends on the place. The text a<"b" becomes a&lt;"b" between tags but
// a<&quot;b&quot; as an attribute value, where only the quote could end the value; "&" and the
// no-break space are escaped in both.
void escapeInto(QString& out, const QString& text, bool attribute)
{
  for (QChar c : text) {
    switch (c.unicode()) {
    case u'&': out += u"&amp;"_s; break;
    case u'<': out += attribute ? u"<"_s : u"&lt;"_s; break;
    case u'>': out += attribute ? u">"_s : u"&gt;"_s; break;
    case u'"': out += attribute ? u"&quot;"_s : u"\""_s; break;
    case 0xA0: out += u"&nbsp;"_s; break;
    default: out += c;
    }
  }
}

void writeHtml(QString& out, pugi::xml_node node, bool formatted, int depth);

void writeHtmlChildren(QString& out, pugi::xml_node node, bool formatted, int depth)
{
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    writeHtml(out, child, formatted, depth);
}

// Recursion follows the tree; trees come from gumbo, whose depth is bounded by its parser.
void writeHtml(QString& out, pugi::xml_node node, bool formatted, int depth)
{
  const QString indent = formatted ? QString(depth * 2, u' ') : QString();
  switch (node.type()) {
  // The document adds no level of its own: its children start at the left margin, and their
  // children are indented by two spaces.
  case pugi::node_document: writeHtmlChildren(out, node, formatted, depth); break;
  case pugi::node_doctype: out += u"<!DOCTYPE "_s + QString::fromUtf8(node.value()) + u'>'; break;
  case pugi::node_comment: out += u"<!--"_s + QString::fromUtf8(node.value()) + u"-->"_s; break;
  case pugi::node_pcdata:
  // CDATA is written like ordinary text, without its section marks.
  case pugi::node_cdata: {
    const QString text = QString::fromUtf8(node.value());
    // Formatted output makes its own line breaks, so text of nothing but white space is dropped;
    // unformatted output keeps it.
    if (formatted && text.trimmed().isEmpty())
      break;
    if (isOneOf(node.parent().name(), kRawTextElements))
      out += text;
    else
      escapeInto(out, formatted ? indent + text.trimmed() + u'\n' : text, false);
    break;
  }
  case pugi::node_element: {
    out += indent + u'<' + QString::fromUtf8(node.name());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      out += u' ' + QString::fromUtf8(a.name()) + u"=\""_s;
      escapeInto(out, QString::fromUtf8(a.value()), true);
      out += u'"';
    }
    out += u'>';
    // Leaving here skips both the children and the end tag, so anything a script has put under a
    // void element is not written.
    if (isOneOf(node.name(), kVoidElements)) {
      if (formatted)
        out += u'\n';
      break;
    }
    if (formatted)
      out += u'\n';
    writeHtmlChildren(out, node, formatted, depth + 1);
    out += indent + u"</"_s + QString::fromUtf8(node.name()) + u'>';
    if (formatted)
      out += u'\n';
    break;
  }
  // Other node types, such as XML declarations and processing instructions, write nothing in HTML
  // output.
  default: break;
  }
}

QString xmlCode(pugi::xml_node node, bool formatted)
{
  TStringWriter writer;
  const unsigned flags = formatted ? pugi::format_indent : pugi::format_raw;
  // A declaration read by parseXml is itself a child of the document, so it is printed along with
  // the other children and none is added.
  if (node.type() == pugi::node_document) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      child.print(writer, "  ", flags, pugi::encoding_utf8);
  } else {
    node.print(writer, "  ", flags, pugi::encoding_utf8);
  }
  return QString::fromStdString(writer.Out);
}

} // namespace

QByteArray documentBytes(const QString& text)
{
  // UTF-8 needs at least one byte for each UTF-16 unit, so a text with too many units is refused
  // before it is converted. The second check catches what grows in conversion: "é" is one unit but
  // two bytes.
  if (qint64(text.size()) > TNodeTree::kMaxDocumentBytes)
    throw Exception(u"Document is larger than %1 bytes"_s.arg(TNodeTree::kMaxDocumentBytes));
  QByteArray bytes = text.toUtf8();
  if (qint64(bytes.size()) > TNodeTree::kMaxDocumentBytes)
    throw Exception(u"Document is larger than %1 bytes"_s.arg(TNodeTree::kMaxDocumentBytes));
  return bytes;
}

std::shared_ptr<TNodeTree> TNodeTree::parseXml(const QString& text)
{
  const QByteArray bytes = documentBytes(text);
  auto tree = std::make_shared<TNodeTree>(false);
  // parse_default drops declarations, processing instructions, comments and the doctype, so the
  // flags ask for them by name, or they would be lost on output. load_buffer works on its own
  // copy, so bytes may end with this function.
  const pugi::xml_parse_result result = tree->Doc.load_buffer(
      bytes.constData(),
      size_t(bytes.size()),
      pugi::parse_default | pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments | pugi::parse_doctype,
      pugi::encoding_utf8);
  // The offset counts UTF-8 bytes, not characters, so it runs ahead of the script's string
  // position after non-ASCII text.
  if (!result)
    throw Exception(u"XML parse error: %1 at offset %2"_s.arg(QString::fromLatin1(result.description()))
                        .arg(qint64(result.offset)));
  return tree;
}

std::shared_ptr<TNodeTree> TNodeTree::parseHtml(const QString& text)
{
  const QByteArray bytes = documentBytes(text);
  auto tree = std::make_shared<TNodeTree>(true);
  // GUMBO_TAG_LAST as the context means a whole document rather than a fragment.
  const auto output = parseGumbo(bytes, GUMBO_TAG_LAST);
  const GumboDocument& document = output->document->v.document;
  // Gumbo keeps the doctype in fields of the document, not among its children, so it is added by
  // hand, and before the children so that it comes first. Only its name is carried over.
  if (document.has_doctype)
    tree->Doc.append_child(pugi::node_doctype).set_value(document.name[0] ? document.name : "html");
  copyChildren(document.children, tree->Doc);
  return tree;
}

void TNodeTree::appendHtml(pugi::xml_node parent, const QString& text)
{
  const QByteArray bytes = documentBytes(text);
  // A fragment parses as the content of a div; gumbo puts it under one html element.
  const auto output = parseGumbo(bytes, GUMBO_TAG_DIV);
  const GumboNode* root = output->root;
  if (root && root->type == GUMBO_NODE_ELEMENT)
    copyChildren(root->v.element.children, parent);
}

// Takes the node out with its whole subtree. An empty node and the document itself are left alone.
void TNodeTree::remove(pugi::xml_node node)
{
  if (!node || node.type() == pugi::node_document)
    return;
  {
    const QMutexLocker locker(&fLock);
    // Any holder on the node or below it is emptied, found by walking up from the holder's own
    // node. This has to come before remove_child, which frees the memory that the walk through
    // parent() reads.
    for (TTreeNode* holder : fNodes)
      for (pugi::xml_node up = holder->fNode; up; up = up.parent())
        if (up == node) {
          holder->fNode = pugi::xml_node();
          break;
        }
  }
  node.parent().remove_child(node);
}

// An empty node stands for the document. Registering in fNodes is what lets TNodeTree::remove
// reach this holder.
TTreeNode::TTreeNode(std::shared_ptr<TNodeTree> tree, pugi::xml_node node)
    : fTree(std::move(tree)), fNode(node ? node : pugi::xml_node(fTree->Doc))
{
  const QMutexLocker locker(&fTree->fLock);
  fTree->fNodes.insert(this);
}

// The locker is released at the end of this body, before the member fTree is destroyed, so the
// mutex still exists even when this is the last holder of the tree.
TTreeNode::~TTreeNode()
{
  const QMutexLocker locker(&fTree->fLock);
  fTree->fNodes.erase(this);
}

// Callers go through this check because remove may have emptied fNode since the holder was made.
pugi::xml_node TTreeNode::node() const
{
  if (!fNode)
    throw Exception(u"Node was deleted"_s);
  return fNode;
}

namespace nodetree {

bool sameName(const TNodeTree& tree, const char* a, const QString& b)
{
  return QString::fromUtf8(a).compare(b, tree.IsHtml ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

QString nameOf(pugi::xml_node node)
{
  return QString::fromUtf8(node.name());
}

// A missing attribute and one with an empty value both give an empty string. pugixml matches the
// name exactly, case included.
QString attribute(pugi::xml_node node, const QString& name)
{
  return QString::fromUtf8(node.attribute(name.toUtf8().constData()).value());
}

// Nodes other than elements cannot carry attributes, so the call does nothing for them, nor for an
// empty name.
void setAttribute(pugi::xml_node node, const QString& name, const QString& value)
{
  if (node.type() != pugi::node_element || name.isEmpty())
    return;
  const QByteArray key = name.toUtf8();
  pugi::xml_attribute a = node.attribute(key.constData());
  if (!a)
    a = node.append_attribute(key.constData());
  a.set_value(value.toUtf8().constData());
}

// Joins the text below the node in document order, without recursion. In "<p>a<b>c</b>d</p>" the
// walk takes "a", goes down into b for "c", climbs back to b and steps on to "d", giving "acd".
QString textContent(pugi::xml_node node)
{
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
    return QString::fromUtf8(node.value());
  std::string out;
  for (pugi::xml_node n = node.first_child(); n && n != node;) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
      out += n.value();
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    // Climbs until a sibling is left to visit. Reaching the starting node ends the walk, so its
    // own siblings are not read.
    while (n != node && !n.next_sibling())
      n = n.parent();
    if (n != node)
      n = n.next_sibling();
  }
  return QString::fromStdString(out);
}

QString outerCode(const TNodeTree& tree, pugi::xml_node node, bool formatted)
{
  // The two kinds need separate writers: pugixml closes an empty element as "<div />", which an
  // HTML parser would take for an open tag.
  if (!tree.IsHtml)
    return xmlCode(node, formatted);
  QString out;
  writeHtml(out, node, formatted, 0);
  return out;
}

QString innerCode(const TNodeTree& tree, pugi::xml_node node, bool formatted)
{
  QString out;
  // Each child is written as an outermost node, so formatted inner code starts at the left margin.
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    out += outerCode(tree, child, formatted);
  return out;
}

QStringList classes(pugi::xml_node node)
{
  return attribute(node, u"class"_s).split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
}

void setClasses(pugi::xml_node node, const QStringList& list)
{
  setAttribute(node, u"class"_s, list.join(u' '));
}

namespace {
// The declarations of a style attribute in their order, as name and value.
QList<std::pair<QString, QString>> declarations(pugi::xml_node node)
{
  QList<std::pair<QString, QString>> out;
  for (const QString& part : attribute(node, u"style"_s).split(u';', Qt::SkipEmptyParts)) {
    const qsizetype colon = part.indexOf(u':');
    // A part without a colon, or with nothing before it, is dropped, so it also disappears from
    // the attribute when setCssValue writes the list back.
    if (colon > 0)
      out.append({part.left(colon).trimmed().toLower(), part.mid(colon + 1).trimmed()});
  }
  return out;
}
} // namespace

QString cssValue(pugi::xml_node node, const QString& property)
{
  const QString wanted = property.trimmed().toLower();
  for (const auto& [name, value] : declarations(node))
    if (name == wanted)
      return value;
  return QString();
}

// Replaces every earlier declaration of the property and puts the new one last: setting color to
// blue in "color:red; width:1px" gives "width: 1px; color: blue". An empty value just removes the
// property.
void setCssValue(pugi::xml_node node, const QString& property, const QString& value)
{
  const QString wanted = property.trimmed().toLower();
  QList<std::pair<QString, QString>> list = declarations(node);
  list.removeIf([&](const auto& d) { return d.first == wanted; });
  // A ";" in the value would start a declaration of its own: it ends the value.
  const QString kept = value.section(u';', 0, 0).trimmed();
  if (!kept.isEmpty())
    list.append({wanted, kept});
  QStringList parts;
  for (const auto& [name, v] : list)
    parts.append(name + u": "_s + v);
  setAttribute(node, u"style"_s, parts.join(u"; "_s));
}

} // namespace nodetree
