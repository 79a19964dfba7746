// Node trees: parsing XML with pugixml and HTML with gumbo into one pugixml tree, markup
// output, removal that tells the node objects, and the attribute, class and style helpers.
//
// Decisions:
// - HTML is parsed as a browser parses it (gumbo): every text gives a document with html,
//   head and body. Element and attribute names are stored in lower case; comments and the
//   doctype are kept; white space between elements is kept as text.
// - HTML output writes void elements without an end tag and the text of script and style
//   as it is; other text and attribute values are escaped.
#include "scripter/web/NodeTree.h"

#include "core/Exception.h"
#include "scripter/web/GumboLibrary.h"
#include "scripter/web/HtmlNestingScan_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// ORDER VOID ELEMENTS: the HTML elements that never have content or an end tag.
constexpr const char* kVoidElements[] = {
    "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr"};
constexpr const char* kRawTextElements[] = {"script", "style"};

bool isOneOf(const char* name, const auto& list)
{
  return std::any_of(std::begin(list), std::end(list), [name](const char* n) { return qstricmp(n, name) == 0; });
}

// The elements every parsed document has around its content (html and body), beside the
// nesting bound of the content.
constexpr qint64 kImpliedHtmlLevels = 2;

// The memory of one gumbo parse, freed in one sweep: gumbo frees its own tree by recursion,
// which a deep tree would take past the native stack's end.
class TGumboArena {
public:
  TGumboArena() = default;
  TGumboArena(const TGumboArena&) = delete;
  TGumboArena& operator=(const TGumboArena&) = delete;
  ~TGumboArena()
  {
    while (fLast) {
      TBlock* previous = fLast->Previous;
      std::free(fLast);
      fLast = previous;
    }
  }

  static void* allocate(void* self, size_t size)
  {
    auto* arena = static_cast<TGumboArena*>(self);
    auto* block = static_cast<TBlock*>(std::malloc(sizeof(TBlock) + size));
    if (!block)
      std::abort(); // as gumbo's own allocator: gumbo has no way to report it
    block->Previous = arena->fLast;
    block->Next = nullptr;
    if (arena->fLast)
      arena->fLast->Next = block;
    arena->fLast = block;
    return block + 1;
  }

  static void deallocate(void* self, void* memory)
  {
    if (!memory)
      return;
    auto* arena = static_cast<TGumboArena*>(self);
    TBlock* block = static_cast<TBlock*>(memory) - 1;
    if (block->Previous)
      block->Previous->Next = block->Next;
    if (block->Next)
      block->Next->Previous = block->Previous;
    else
      arena->fLast = block->Previous;
    std::free(block);
  }

private:
  struct alignas(std::max_align_t) TBlock {
    TBlock* Previous;
    TBlock* Next;
  };
  TBlock* fLast = nullptr;
};

// A parse's output, which lives as long as its arena.
struct TGumboParse {
  TGumboArena Arena;
  GumboOutput* Output = nullptr;
};

QString elementName(const GumboElement& element)
{
  if (element.tag != GUMBO_TAG_UNKNOWN)
    return QString::fromLatin1(gumbo_normalized_tagname(element.tag));
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

// Copies the gumbo children of from under to, iteratively (deep documents never reach the
// native stack's end).
void copyChildren(const GumboVector& children, pugi::xml_node to)
{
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

[[noreturn]] void nestedTooDeeply()
{
  throw Exception(u"HTML document nested deeper than %1 elements"_s.arg(TNodeTree::kMaxHtmlNesting));
}

// The largest number of elements on a path down from the root, counted without recursion.
qint64 gumboDepth(const GumboNode* root)
{
  struct TStep {
    const GumboVector* Children;
    unsigned Next;
  };
  if (!root || root->type != GUMBO_NODE_ELEMENT)
    return 0;
  std::vector<TStep> stack{{&root->v.element.children, 0}};
  qint64 deepest = 1;
  while (!stack.empty()) {
    TStep& step = stack.back();
    if (step.Next >= step.Children->length) {
      stack.pop_back();
      continue;
    }
    const auto* node = static_cast<const GumboNode*>(step.Children->data[step.Next++]);
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
      stack.push_back({&node->v.element.children, 0});
      deepest = std::max(deepest, qint64(stack.size()));
    }
  }
  return deepest;
}

// Parses bytes with gumbo, refusing markup nested past the bound before the parse (the
// parser's work per token grows with the nesting) and, should the scan's model of the tree
// builder ever fall short, the tree the parser built.
void parseGumbo(TGumboParse& parse, const QByteArray& bytes, GumboTag context)
{
  const qint64 limit = TNodeTree::kMaxHtmlNesting + kImpliedHtmlLevels;
  if (htmlNestingScan(bytes, limit) > limit)
    nestedTooDeeply();
  const GumboOptions* defaults = gumboDefaultOptions();
  if (!defaults)
    throw Exception(u"HTML cannot be parsed: the HTML parser (gumbo) could not be opened"_s);
  GumboOptions options = *defaults;
  options.allocator = &TGumboArena::allocate;
  options.deallocator = &TGumboArena::deallocate;
  options.userdata = &parse.Arena;
  options.fragment_context = context;
  parse.Output = gumbo_parse_with_options(&options, bytes.constData(), size_t(bytes.size()));
  if (!parse.Output)
    throw Exception(u"HTML cannot be parsed: the HTML parser (gumbo) could not be opened"_s);
  if (gumboDepth(parse.Output->root) > limit)
    nestedTooDeeply();
}

[[noreturn]] void documentTooLarge()
{
  throw Exception(u"Document is larger than %1 bytes"_s.arg(TNodeTree::kMaxDocumentBytes));
}

// Collects pugixml's output, refusing it past the document cap.
struct TStringWriter : pugi::xml_writer {
  std::string Out;
  void write(const void* data, size_t size) override
  {
    if (qint64(Out.size() + size) > TNodeTree::kMaxDocumentBytes)
      documentTooLarge();
    Out.append(static_cast<const char*>(data), size);
  }
};

// The indent of a line at depth, capped at the deepest level indented.
QStringView indentOf(int depth)
{
  static const QString spaces(TNodeTree::kMaxIndentLevels * 2, u' ');
  return QStringView(spaces).first(std::min(depth, TNodeTree::kMaxIndentLevels) * 2);
}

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

// Appends the pieces one by one: appending a concatenation reserves the exact size, which makes
// a long text grow by copies of itself.
void append(QString& out, std::initializer_list<QStringView> pieces)
{
  for (QStringView piece : pieces)
    out += piece;
}

// One node's own HTML before its content: the whole of a node without content, the start
// tag of an element. Whether the walk goes into its children: elements that are not void
// and the document.
bool openHtml(QString& out, pugi::xml_node node, bool formatted, int depth)
{
  switch (node.type()) {
  case pugi::node_document: return true;
  case pugi::node_doctype: append(out, {u"<!DOCTYPE ", QString::fromUtf8(node.value()), u">"}); return false;
  case pugi::node_comment: append(out, {u"<!--", QString::fromUtf8(node.value()), u"-->"}); return false;
  case pugi::node_pcdata:
  case pugi::node_cdata: {
    const QString text = QString::fromUtf8(node.value());
    if (formatted && text.trimmed().isEmpty())
      return false;
    if (isOneOf(node.parent().name(), kRawTextElements))
      out += text;
    else
      escapeInto(out, formatted ? indentOf(depth).toString() + text.trimmed() + u'\n' : text, false);
    return false;
  }
  case pugi::node_element: {
    if (formatted)
      out += indentOf(depth);
    append(out, {u"<", QString::fromUtf8(node.name())});
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      append(out, {u" ", QString::fromUtf8(a.name()), u"=\""});
      escapeInto(out, QString::fromUtf8(a.value()), true);
      out += u'"';
    }
    out += u'>';
    if (formatted)
      out += u'\n';
    return !isOneOf(node.name(), kVoidElements);
  }
  default: return false;
  }
}

// The end tag of an element whose content was written.
void closeHtml(QString& out, pugi::xml_node node, bool formatted, int depth)
{
  if (node.type() != pugi::node_element)
    return;
  if (formatted)
    out += indentOf(depth);
  append(out, {u"</", QString::fromUtf8(node.name()), u">"});
  if (formatted)
    out += u'\n';
}

// Writes top and its subtree as HTML, walking the tree without recursion: scripts build
// trees of any depth.
void writeHtml(QString& out, pugi::xml_node top, bool formatted)
{
  auto capped = [&out] {
    if (qint64(out.size()) > TNodeTree::kMaxDocumentBytes)
      documentTooLarge();
  };
  int depth = 0; // of the current node's content below top
  for (pugi::xml_node n = top; n;) {
    const bool enter = openHtml(out, n, formatted, depth);
    capped();
    if (enter && n.first_child()) {
      if (n.type() == pugi::node_element)
        ++depth;
      n = n.first_child();
      continue;
    }
    if (n.type() == pugi::node_element && !isOneOf(n.name(), kVoidElements))
      closeHtml(out, n, formatted, depth);
    while (n != top && !n.next_sibling()) {
      n = n.parent();
      if (n.type() == pugi::node_element)
        closeHtml(out, n, formatted, --depth);
      capped();
    }
    n = n == top ? pugi::xml_node() : n.next_sibling();
  }
}

// Attribute text as pugixml escapes it in its own output.
void escapeXmlAttribute(std::string& out, const char* value)
{
  for (const char* c = value; *c; ++c) {
    const auto u = static_cast<unsigned char>(*c);
    if (*c == '&')
      out += "&amp;";
    else if (*c == '<')
      out += "&lt;";
    else if (*c == '"')
      out += "&quot;";
    else if (u < 32)
      out += "&#" + std::to_string(u / 10) + std::to_string(u % 10) + ';';
    else
      out += *c;
  }
}

// Indented XML exactly as pugixml indents it (its format_indent output, walked the same way),
// except that the indent stops growing past kMaxIndentLevels. Nodes without content are
// written by pugixml itself.
void writeFormattedXml(TStringWriter& writer, pugi::xml_node top)
{
  enum : unsigned { kNewline = 1, kIndent = 2 };
  auto nameOf = [](pugi::xml_node n) { return *n.name() ? n.name() : ":anonymous"; };
  auto pad = [&](unsigned flags, int depth) {
    std::string text;
    if (flags & kNewline)
      text += '\n';
    if (flags & kIndent)
      text.append(size_t(std::min(depth, TNodeTree::kMaxIndentLevels)) * 2, ' ');
    writer.write(text.data(), text.size());
  };
  unsigned flags = kIndent;
  int depth = 0;
  pugi::xml_node n = top;
  do {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      n.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
      flags = 0;
    } else {
      pad(flags, depth);
      if (n.type() == pugi::node_element) {
        flags = kNewline | kIndent;
        std::string start = std::string("<") + nameOf(n);
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
          start += std::string(" ") + (*a.name() ? a.name() : ":anonymous") + "=\"";
          escapeXmlAttribute(start, a.value());
          start += '"';
        }
        start += n.first_child() ? ">" : " />";
        writer.write(start.data(), start.size());
        if (n.first_child()) {
          n = n.first_child();
          ++depth;
          continue;
        }
      } else if (n.type() == pugi::node_document) {
        flags = kIndent;
        if (n.first_child()) {
          n = n.first_child();
          continue;
        }
      } else {
        n.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        flags = kNewline | kIndent;
      }
    }
    while (n != top) {
      if (n.next_sibling()) {
        n = n.next_sibling();
        break;
      }
      n = n.parent();
      if (n.type() == pugi::node_element) {
        pad(flags, --depth);
        const std::string end = std::string("</") + nameOf(n) + '>';
        writer.write(end.data(), end.size());
        flags = kNewline | kIndent;
      }
    }
  } while (n != top);
  if (flags & kNewline)
    writer.write("\n", 1);
}

QString xmlCode(pugi::xml_node node, bool formatted)
{
  TStringWriter writer;
  auto print = [&](pugi::xml_node n) {
    if (formatted)
      writeFormattedXml(writer, n);
    else
      n.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  };
  if (node.type() == pugi::node_document) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      print(child);
  } else {
    print(node);
  }
  return QString::fromStdString(writer.Out);
}

} // namespace

QByteArray documentBytes(const QString& text)
{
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
  const pugi::xml_parse_result result = tree->Doc.load_buffer(
      bytes.constData(),
      size_t(bytes.size()),
      pugi::parse_default | pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments | pugi::parse_doctype,
      pugi::encoding_utf8);
  if (!result)
    throw Exception(u"XML parse error: %1 at offset %2"_s.arg(QString::fromLatin1(result.description()))
                        .arg(qint64(result.offset)));
  return tree;
}

std::shared_ptr<TNodeTree> TNodeTree::parseHtml(const QString& text)
{
  const QByteArray bytes = documentBytes(text);
  auto tree = std::make_shared<TNodeTree>(true);
  TGumboParse parse;
  parseGumbo(parse, bytes, GUMBO_TAG_LAST);
  const GumboDocument& document = parse.Output->document->v.document;
  if (document.has_doctype)
    tree->Doc.append_child(pugi::node_doctype).set_value(document.name[0] ? document.name : "html");
  copyChildren(document.children, tree->Doc);
  return tree;
}

void TNodeTree::appendHtml(pugi::xml_node parent, const QString& text)
{
  const QByteArray bytes = documentBytes(text);
  // A fragment parses as the content of a div; gumbo puts it under one html element.
  TGumboParse parse;
  parseGumbo(parse, bytes, GUMBO_TAG_DIV);
  const GumboNode* root = parse.Output->root;
  if (root && root->type == GUMBO_NODE_ELEMENT)
    copyChildren(root->v.element.children, parent);
}

void TNodeTree::remove(pugi::xml_node node)
{
  if (!node || node.type() == pugi::node_document)
    return;
  // 1. The objects standing for nodes of the subtree are told, by a set of its nodes (one walk
  //    of the subtree, not one walk up from every object).
  {
    std::unordered_set<pugi::xml_node_struct*> inside;
    for (pugi::xml_node n = node; n;) {
      inside.insert(n.internal_object());
      if (n.first_child()) {
        n = n.first_child();
        continue;
      }
      while (n != node && !n.next_sibling())
        n = n.parent();
      n = n == node ? pugi::xml_node() : n.next_sibling();
    }
    const QMutexLocker locker(&fLock);
    for (TTreeNode* holder : fNodes)
      if (inside.contains(holder->fNode.internal_object()))
        holder->fNode = pugi::xml_node();
  }
  // 2. pugixml frees a subtree by recursion: the subtree goes leaf by leaf, deepest first.
  for (pugi::xml_node n = node;;) {
    while (n.last_child())
      n = n.last_child();
    if (n == node)
      break;
    pugi::xml_node parent = n.parent();
    parent.remove_child(n);
    n = parent;
  }
  node.parent().remove_child(node);
}

TTreeNode::TTreeNode(std::shared_ptr<TNodeTree> tree, pugi::xml_node node)
    : fTree(std::move(tree)), fNode(node ? node : pugi::xml_node(fTree->Doc))
{
  const QMutexLocker locker(&fTree->fLock);
  fTree->fNodes.insert(this);
}

TTreeNode::~TTreeNode()
{
  const QMutexLocker locker(&fTree->fLock);
  fTree->fNodes.erase(this);
}

pugi::xml_node TTreeNode::node() const
{
  if (!fNode)
    throw Exception(u"Node was deleted"_s);
  return fNode;
}

namespace nodetree {

void freeMadeNodes(const std::vector<TObjectRef>& made)
{
  thread_local std::vector<TObjectRef>* tQueue = nullptr;
  if (tQueue) {
    tQueue->insert(tQueue->end(), made.begin(), made.end());
    return;
  }
  std::vector<TObjectRef> queue(made);
  struct TDrain {
    explicit TDrain(std::vector<TObjectRef>* queue) { tQueue = queue; }
    ~TDrain() { tQueue = nullptr; }
  } drain(&queue);
  for (size_t i = 0; i < queue.size(); ++i) {
    const TObjectRef ref = queue[i]; // a copy: freeing it may grow the queue
    FreeOwnedObject(ref);
  }
}

bool sameName(const TNodeTree& tree, const char* a, const QString& b)
{
  return QString::fromUtf8(a).compare(b, tree.IsHtml ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

QString nameOf(pugi::xml_node node)
{
  return QString::fromUtf8(node.name());
}

QString attribute(pugi::xml_node node, const QString& name)
{
  return QString::fromUtf8(node.attribute(name.toUtf8().constData()).value());
}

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
    while (n != node && !n.next_sibling())
      n = n.parent();
    if (n != node)
      n = n.next_sibling();
  }
  return QString::fromStdString(out);
}

QString outerCode(const TNodeTree& tree, pugi::xml_node node, bool formatted)
{
  if (!tree.IsHtml)
    return xmlCode(node, formatted);
  QString out;
  writeHtml(out, node, formatted);
  return out;
}

QString innerCode(const TNodeTree& tree, pugi::xml_node node, bool formatted)
{
  QString out;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    out += outerCode(tree, child, formatted);
    if (qint64(out.size()) > TNodeTree::kMaxDocumentBytes)
      documentTooLarge();
  }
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
