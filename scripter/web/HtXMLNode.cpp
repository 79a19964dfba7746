// THtXMLNode: building, reading and writing XML elements, XPath over them, ObjecttoXML, and
// the class's script surface (the table at the end).
//
// Members scripts see (the same texts are pinned in the golden declaration list):
//
//   | member                                                        | meaning                                   |
//   |---------------------------------------------------------------|-------------------------------------------|
//   | Create(XML: hstring)                                          | the document element of the text         |
//   | CreateWithTag(Tag: string)                                    | a new document with an empty element      |
//   | CreateFromName(Name: string; Value: string = '')              | the same, holding the text Value          |
//   | CreatefromJSON(JSON: string)                                  | "root" with one child per member (below)  |
//   | CreateFromFile(FileName: string)                              | the document element of the file          |
//   | HasChildNodes: boolean                                        | it has child elements                     |
//   | IsTextElement: boolean                                        | it holds text and no element              |
//   | Value: string                                                 | its text; writing replaces the content    |
//   | Parent: THtXMLNode                                            | nil at the document element               |
//   | LocalName, Prefix: string                                     | the name after and before ":"             |
//   | XML: string                                                   | its markup; writing replaces the element  |
//   | TagObject: TObject                                            | any object the script keeps here          |
//   | ProcessingInstructins: string                                 | the document's instructions, one a line   |
//   | Add(Name: string; Value: string = ''): THtXMLNode             | appends a child element                   |
//   | AddNode(Node: THtXMLNode): THtXMLNode                         | appends a copy of Node                    |
//   | InsertNode(Index: integer; Node: THtXMLNode): THtXMLNode      | inserts a copy before child element Index |
//   | NodebyName(Name: string): THtXMLNode                          | the first child element of that name      |
//   | SafeNodeValue(Name: string; Default: string = ''): string     | its text ("@a": attribute a) or Default   |
//   | GetCreateNode(Name: string): THtXMLNode                       | that child, made when missing             |
//   | NodebyAttr(Name, Value: string): THtXMLNode                   | the first child element with Name = Value |
//   | XPathSet(XPath: string): THtNodeList                          | the selected elements                     |
//   | Delete(Index: integer)                                        | removes child element Index               |
//   | Extract(Index: integer): THtXMLNode                           | removes it into a document of its own     |
//   | Code(), FormattedCode(): string                               | its markup, plain or indented             |
//   | UTF8Code(), UTF8FormattedCode(): ansistring                   | the same as UTF-8 bytes                   |
//   | InnerCode(): string                                           | the markup of its content                 |
//   | Assign(Node: THtXMLNode)                                      | becomes a copy of Node                    |
//   | LowerAttributes()                                             | attribute names in lower case, deeply     |
//   | CopyAttributesFrom(Node: THtXMLNode)                          | sets every attribute Node has             |
//   | SortbyAttr(Name: string; Numeric: boolean = false)            | orders the child elements                 |
//   | AddObject(O: TObject; ClassProp: boolean = false; UpperCaseName: boolean = true): THtXMLNode | ObjecttoXML of O, appended |
//   | AddRecord(Name: string; Values: array of variant): THtXMLNode | a child with attributes from name, value pairs |
//   | GetPIAttribute(Target, Name: string): string                  | a pseudo-attribute of an instruction      |
//   | AddProcessingInstruction(Target, Data: string)                | before the document element               |
//   | Clone(): THtXMLNode                                           | a copy in a document of its own           |
//   | RemoveNamespaces()                                            | drops prefixes and xmlns attributes       |
//   | SaveToFileANSI(FileName: string)                              | writes its markup (below)                 |
//   | SaveToFileUTF8(FileName: string)                              | the same                                  |
//   | SaveToFileUTF8Format(FileName: string)                        | the same, indented                        |
//
// CreatefromJSON: an object gives one child element per member, an array one element of the
// array's name per item, other values their text. The instructions are written before the
// document element, so Code of the element never shows them; a document's own Code does.
//
// Files: every path passes the scripts' path gate ("Access denied: %s"). A file is read
// whole, at most the document cap (TNodeTree::kMaxDocumentBytes), as UTF-8 with or without
// a byte order mark. Saving writes UTF-8 without a byte order mark (the ANSI form too: on
// this system the two are the same bytes): the element's markup, preceded by the document's
// instructions when it is the document element, so that a saved document reads back the
// same. A save goes through a temporary file renamed over the old one, so a failed save
// leaves the old file (or none) and never a part of the new one.
#include "scripter/web/HtXMLNode.h"

#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/FileAccess.h"
#include "scripter/PathGate.h"
#include "scripter/web/HtNode.h"
#include "scripter/web/HtNodeList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <unordered_set>

using namespace Qt::StringLiterals;
using namespace nodetree;

namespace {

// How deep ObjecttoXML follows object-valued properties: deep enough for any real object
// graph, and a bound on cycles the visited set cannot see (objects made per read).
constexpr int kMaxObjectDepth = 16;

// A name pugixml would write as given: XML names only.
QByteArray elementName(const QString& name)
{
  static const QRegularExpression valid(u"^[A-Za-z_][A-Za-z0-9_.:-]*$"_s);
  if (!valid.match(name).hasMatch())
    throw Exception(u"Invalid XML name: %1"_s.arg(name));
  return name.toUtf8();
}

void setText(pugi::xml_node n, const QString& value)
{
  while (n.first_child())
    n.remove_child(n.first_child());
  if (!value.isEmpty())
    n.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

void jsonInto(pugi::xml_node n, const QJsonValue& value, int depth)
{
  if (depth > kMaxObjectDepth * 4)
    throw Exception(u"JSON nested too deeply"_s);
  if (value.isObject()) {
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      const QByteArray name = elementName(it.key());
      if (it.value().isArray()) {
        for (const QJsonValue& item : it.value().toArray())
          jsonInto(n.append_child(name.constData()), item, depth + 1);
      } else {
        jsonInto(n.append_child(name.constData()), it.value(), depth + 1);
      }
    }
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray())
      jsonInto(n.append_child("item"), item, depth + 1);
  } else if (!value.isNull() && !value.isUndefined()) {
    setText(n, value.isString() ? value.toString() : value.toVariant().toString());
  }
}

// The properties and fields of object's class chain, nearest class first, each name once.
void describeObject(
    pugi::xml_node into, TObject* object, bool classProp, bool upper, std::unordered_set<TObject*>& seen, int depth)
{
  std::unordered_set<QString> done;
  auto add = [&](const QString& name, TVariant (*getter)(TObject*)) {
    if (!getter || !done.insert(name.toLower()).second)
      return;
    TVariant value;
    try {
      value = getter(object);
    } catch (const Exception&) {
      return; // a property that cannot be read now is left out
    }
    const QString shown = upper ? name.toUpper() : name;
    if (value.isObject()) {
      TObject* inner = VarToObject(value);
      if (!classProp || !inner || depth >= kMaxObjectDepth || !seen.insert(inner).second)
        return;
      describeObject(into.append_child(shown.toUtf8().constData()), inner, classProp, upper, seen, depth + 1);
      return;
    }
    QString text;
    try {
      text = value.isArray() ? QString() : varToStr(value);
    } catch (const Exception&) {
      return;
    }
    setText(into.append_child(shown.toUtf8().constData()), text);
  };
  for (const TClassInfo* info = ClassInfoOf(object); info; info = info->Parent) {
    for (const TPropertyInfo& p : info->Properties)
      add(p.Name, p.Getter);
    for (const TFieldInfo& f : info->Fields)
      add(f.Name, f.Getter);
  }
}

} // namespace

THtXMLNode* ObjectToXML(TObject* object, bool classProp, THtXMLNode* node, bool upperCaseName)
{
  if (!object)
    throw Exception(u"Object instance expected"_s);
  const TClassInfo* info = ClassInfoOf(object);
  const QString className = info ? info->Name : u"TObject"_s;
  std::unique_ptr<THtXMLNode> made;
  if (!node)
    made.reset(THtXMLNode::CreateWithTag(upperCaseName ? className.toUpper() : className));
  THtXMLNode* target = node ? node : made.get();
  std::unordered_set<TObject*> seen{object};
  describeObject(target->node(), object, classProp, upperCaseName, seen, 0);
  made.release();
  return target;
}

THtXMLNode::THtXMLNode(const QString& xml)
    : THtXMLNode(xml.trimmed().isEmpty() ? std::make_shared<TNodeTree>(false) : TNodeTree::parseXml(xml))
{}

// The object stands for the document element, or the document while it has none.
THtXMLNode::THtXMLNode(const std::shared_ptr<TNodeTree>& tree) : THtXMLNode(tree, tree->Doc.document_element()) {}

THtXMLNode::~THtXMLNode()
{
  const TFreeingOwner freeing(this);
  freeMadeNodes(fMade);
}

THtXMLNode* THtXMLNode::CreateWithTag(const QString& tag)
{
  auto tree = std::make_shared<TNodeTree>(false);
  const pugi::xml_node element = tree->Doc.append_child(elementName(tag).constData());
  return new THtXMLNode(tree, element);
}

THtXMLNode* THtXMLNode::CreateFromName(const QString& name, const QString& value)
{
  THtXMLNode* made = CreateWithTag(name);
  setText(made->node(), value);
  return made;
}

THtXMLNode* THtXMLNode::CreatefromJSON(const QString& json)
{
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(documentBytes(json), &error);
  if (error.error != QJsonParseError::NoError)
    throw Exception(u"JSON parse error: %1 at offset %2"_s.arg(error.errorString()).arg(error.offset));
  std::unique_ptr<THtXMLNode> made(CreateWithTag(u"root"_s));
  jsonInto(made->node(), document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), 0);
  return made.release();
}

THtXMLNode* THtXMLNode::CreateFromFile(const QString& fileName)
{
  const QByteArray bytes = readScriptFile(admitScriptPath(fileName), TNodeTree::kMaxDocumentBytes);
  return new THtXMLNode(decodeScriptText(bytes));
}

TTreeNode* THtXMLNode::wrap(pugi::xml_node n) const
{
  return n ? new THtXMLNode(tree(), n) : nullptr;
}

pugi::xml_node THtXMLNode::childElement(qint32 index) const
{
  qint32 i = 0;
  for (pugi::xml_node c = node().first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && i++ == index)
      return c;
  throw Exception(u"Child index out of bounds (%1)"_s.arg(index));
}

bool THtXMLNode::HasChildNodes() const
{
  return bool(node().find_child([](pugi::xml_node c) { return c.type() == pugi::node_element; }));
}

bool THtXMLNode::IsTextElement() const
{
  const pugi::xml_node n = node();
  return n.type() == pugi::node_element && !HasChildNodes() && bool(n.find_child([](pugi::xml_node c) {
           return c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata;
         }));
}

QString THtXMLNode::Value() const
{
  return textContent(node());
}

void THtXMLNode::SetValue(const QString& value)
{
  pugi::xml_node n = node();
  while (n.first_child())
    tree()->remove(n.first_child());
  setText(n, value);
}

THtXMLNode* THtXMLNode::Parent()
{
  const pugi::xml_node parent = node().parent();
  if (!parent || parent.type() != pugi::node_element)
    return nullptr;
  THtXMLNode* made = nodeOf(parent);
  fMade.emplace_back(made);
  return made;
}

QString THtXMLNode::LocalName() const
{
  const QString name = nameOf(node());
  return name.mid(name.indexOf(u':') + 1);
}

QString THtXMLNode::Prefix() const
{
  const QString name = nameOf(node());
  const qsizetype colon = name.indexOf(u':');
  return colon < 0 ? QString() : name.left(colon);
}

QString THtXMLNode::XML() const
{
  return Code();
}

void THtXMLNode::SetXML(const QString& xml)
{
  const std::shared_ptr<TNodeTree> parsed = TNodeTree::parseXml(xml);
  const pugi::xml_node source = parsed->Doc.document_element();
  if (!source)
    throw Exception(u"XML parse error: no document element at offset 0"_s);
  THtXMLNode other(parsed, source);
  Assign(&other);
}

QString THtXMLNode::ProcessingInstructins() const
{
  QStringList lines;
  for (pugi::xml_node c = tree()->Doc.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_declaration || c.type() == pugi::node_pi)
      lines.append(outerCode(*tree(), c, false).trimmed());
  return lines.join(u'\n');
}

THtXMLNode* THtXMLNode::Add(const QString& name, const QString& value)
{
  pugi::xml_node made = node().append_child(elementName(name).constData());
  if (!made)
    throw Exception(u"A child cannot be added here"_s);
  setText(made, value);
  return nodeOf(made);
}

THtXMLNode* THtXMLNode::AddNode(THtXMLNode* other)
{
  return InsertNode(-1, other);
}

THtXMLNode* THtXMLNode::InsertNode(qint32 index, THtXMLNode* other)
{
  if (!other)
    throw Exception(u"Object instance expected"_s);
  const pugi::xml_node source = other->node();
  for (pugi::xml_node up = node(); up; up = up.parent())
    if (up == source)
      throw Exception(u"A node cannot be added inside itself"_s);
  if (source.type() == pugi::node_document)
    throw Exception(u"A document cannot be added as a child"_s);
  pugi::xml_node copy = index < 0 ? node().append_copy(source) : node().insert_copy_before(source, childElement(index));
  return nodeOf(copy);
}

THtXMLNode* THtXMLNode::NodebyName(const QString& name) const
{
  return nodeOf(node().child(name.toUtf8().constData()));
}

QString THtXMLNode::SafeNodeValue(const QString& name, const QString& defaultValue) const
{
  if (name.startsWith(u'@')) {
    const pugi::xml_attribute a = node().attribute(name.mid(1).toUtf8().constData());
    return a ? QString::fromUtf8(a.value()) : defaultValue;
  }
  const pugi::xml_node child = node().child(name.toUtf8().constData());
  return child ? textContent(child) : defaultValue;
}

THtXMLNode* THtXMLNode::GetCreateNode(const QString& name)
{
  const pugi::xml_node child = node().child(name.toUtf8().constData());
  return child ? nodeOf(child) : Add(name, QString());
}

THtXMLNode* THtXMLNode::NodebyAttr(const QString& name, const QString& value) const
{
  for (pugi::xml_node c = node().first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && c.attribute(name.toUtf8().constData()) && attribute(c, name) == value)
      return nodeOf(c);
  return nullptr;
}

THtNodeList* THtXMLNode::XPathSet(const QString& query) const
{
  auto list = std::make_unique<THtNodeList>();
  for (pugi::xml_node n : xpathNodes(node(), query))
    list->AddMade(wrap(n));
  return list.release();
}

void THtXMLNode::Delete(qint32 index)
{
  tree()->remove(childElement(index));
}

THtXMLNode* THtXMLNode::Extract(qint32 index)
{
  const pugi::xml_node child = childElement(index);
  auto tree = std::make_shared<TNodeTree>(false);
  const pugi::xml_node copy = tree->Doc.append_copy(child);
  this->tree()->remove(child);
  return new THtXMLNode(tree, copy);
}

QString THtXMLNode::Code() const
{
  return outerCode(*tree(), node(), false);
}
QString THtXMLNode::FormattedCode() const
{
  return outerCode(*tree(), node(), true);
}
TVariant THtXMLNode::UTF8Code() const
{
  return TVariant::ansiString(Code().toUtf8());
}
TVariant THtXMLNode::UTF8FormattedCode() const
{
  return TVariant::ansiString(FormattedCode().toUtf8());
}
QString THtXMLNode::InnerCode() const
{
  return innerCode(*tree(), node(), false);
}

void THtXMLNode::Assign(THtXMLNode* other)
{
  if (!other)
    throw Exception(u"Object instance expected"_s);
  pugi::xml_node n = node();
  const pugi::xml_node source = other->node();
  if (source == n)
    return;
  if (n.type() != pugi::node_element || source.type() != pugi::node_element)
    throw Exception(u"Only elements can be assigned"_s);
  // A copy first: source may lie inside this element.
  pugi::xml_document copy;
  copy.append_copy(source);
  while (n.first_child())
    tree()->remove(n.first_child());
  while (n.first_attribute())
    n.remove_attribute(n.first_attribute());
  const pugi::xml_node from = copy.first_child();
  n.set_name(from.name());
  for (pugi::xml_attribute a = from.first_attribute(); a; a = a.next_attribute())
    n.append_attribute(a.name()).set_value(a.value());
  for (pugi::xml_node c = from.first_child(); c; c = c.next_sibling())
    n.append_copy(c);
}

void THtXMLNode::LowerAttributes()
{
  const pugi::xml_node top = node();
  for (pugi::xml_node n = top; n;) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      a.set_name(QString::fromUtf8(a.name()).toLower().toUtf8().constData());
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != top && !n.next_sibling())
      n = n.parent();
    n = (!n || n == top) ? pugi::xml_node() : n.next_sibling();
  }
}

void THtXMLNode::CopyAttributesFrom(THtXMLNode* other)
{
  if (!other)
    return;
  for (pugi::xml_attribute a = other->node().first_attribute(); a; a = a.next_attribute())
    setAttribute(node(), QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
}

void THtXMLNode::SortbyAttr(const QString& name, bool numeric)
{
  pugi::xml_node n = node();
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element)
      children.push_back(c);
  std::stable_sort(children.begin(), children.end(), [&](pugi::xml_node a, pugi::xml_node b) {
    const QString x = attribute(a, name), y = attribute(b, name);
    return numeric ? x.toDouble() < y.toDouble() : x.compare(y) < 0;
  });
  for (pugi::xml_node c : children)
    n.append_move(c);
}

THtXMLNode* THtXMLNode::AddObject(TObject* object, bool classProp, bool upperCaseName)
{
  std::unique_ptr<THtXMLNode> described(ObjectToXML(object, classProp, nullptr, upperCaseName));
  THtXMLNode* added = AddNode(described.get());
  return added;
}

THtXMLNode* THtXMLNode::AddRecord(const QString& name, const QList<TVariant>& values)
{
  if (values.size() % 2 != 0)
    throw Exception(u"AddRecord needs name and value pairs"_s);
  THtXMLNode* made = Add(name, QString());
  for (qsizetype i = 0; i + 1 < values.size(); i += 2)
    setAttribute(made->node(), QString::fromUtf8(elementName(varToStr(values[i]))), varToStr(values[i + 1]));
  return made;
}

QString THtXMLNode::GetPIAttribute(const QString& target, const QString& name) const
{
  for (pugi::xml_node c = tree()->Doc.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_declaration && target.compare(u"xml"_s, Qt::CaseInsensitive) == 0)
      return attribute(c, name);
    if (c.type() == pugi::node_pi && nameOf(c) == target) {
      // Pseudo-attributes: name="value" or name='value' in the instruction's text.
      const QRegularExpression pattern(QRegularExpression::escape(name) + u"\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"_s);
      const QRegularExpressionMatch m = pattern.match(QString::fromUtf8(c.value()));
      if (m.hasMatch())
        return m.captured(1) + m.captured(2);
    }
  }
  return QString();
}

void THtXMLNode::AddProcessingInstruction(const QString& target, const QString& data)
{
  if (data.contains(u"?>"_s))
    throw Exception(u"A processing instruction cannot contain \"?>\""_s);
  pugi::xml_document& doc = tree()->Doc;
  const pugi::xml_node element = doc.document_element();
  const bool declaration = target.compare(u"xml"_s, Qt::CaseInsensitive) == 0;
  pugi::xml_node pi = element ? doc.insert_child_before(declaration ? pugi::node_declaration : pugi::node_pi, element)
                              : doc.append_child(declaration ? pugi::node_declaration : pugi::node_pi);
  if (declaration) {
    static const QRegularExpression pair(u"([A-Za-z_:][-A-Za-z0-9_.:]*)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"_s);
    for (auto it = pair.globalMatch(data); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      pi.append_attribute(m.captured(1).toUtf8().constData())
          .set_value(QString(m.captured(2) + m.captured(3)).toUtf8().constData());
    }
    return;
  }
  pi.set_name(elementName(target).constData());
  pi.set_value(data.toUtf8().constData());
}

THtXMLNode* THtXMLNode::Clone() const
{
  auto tree = std::make_shared<TNodeTree>(false);
  const pugi::xml_node source = node();
  if (source.type() == pugi::node_document) {
    for (pugi::xml_node c = source.first_child(); c; c = c.next_sibling())
      tree->Doc.append_copy(c);
    return new THtXMLNode(tree, tree->Doc.document_element());
  }
  return new THtXMLNode(tree, tree->Doc.append_copy(source));
}

void THtXMLNode::RemoveNamespaces()
{
  const pugi::xml_node top = node();
  auto local = [](const char* name) {
    const char* colon = std::strchr(name, ':');
    return std::string(colon ? colon + 1 : name);
  };
  for (pugi::xml_node n = top; n;) {
    if (n.type() == pugi::node_element) {
      n.set_name(local(n.name()).c_str());
      for (pugi::xml_attribute a = n.first_attribute(); a;) {
        const pugi::xml_attribute next = a.next_attribute();
        const QByteArray name(a.name());
        if (name == "xmlns" || name.startsWith("xmlns:"))
          n.remove_attribute(a);
        else
          a.set_name(local(a.name()).c_str());
        a = next;
      }
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != top && !n.next_sibling())
      n = n.parent();
    n = (!n || n == top) ? pugi::xml_node() : n.next_sibling();
  }
}

void THtXMLNode::saveToFile(const QString& fileName, bool formatted) const
{
  const QString path = admitScriptPath(fileName);
  const pugi::xml_node n = node();
  const bool whole = n.type() == pugi::node_document || n == tree()->Doc.document_element();
  writeScriptFile(path, outerCode(*tree(), whole ? pugi::xml_node(tree()->Doc) : n, formatted).toUtf8());
}

void THtXMLNode::SaveToFileANSI(const QString& fileName) const
{
  saveToFile(fileName, false);
}
void THtXMLNode::SaveToFileUTF8(const QString& fileName) const
{
  saveToFile(fileName, false);
}
void THtXMLNode::SaveToFileUTF8Format(const QString& fileName) const
{
  saveToFile(fileName, true);
}

namespace {

template <auto Get> TVariant getter(TObject* self)
{
  return classbuilder::resultValue((static_cast<THtXMLNode*>(self)->*Get)());
}

} // namespace

const TClassInfo& THtXMLNode::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<THtXMLNode>(u"THtXMLNode"_s, u"scripter"_s, &TObjectClassInfo())
          .Constructor<QString>(u"Create(XML: hstring)"_s)
          .Factory<&THtXMLNode::CreateWithTag>(u"CreateWithTag(Tag: string)"_s)
          .Factory<&THtXMLNode::CreateFromName>(u"CreateFromName(Name: string; Value: string = '')"_s)
          .Factory<&THtXMLNode::CreatefromJSON>(u"CreatefromJSON(JSON: string)"_s)
          .Factory<&THtXMLNode::CreateFromFile>(u"CreateFromFile(FileName: string)"_s)
          .Property<&THtXMLNode::HasChildNodes>(u"HasChildNodes"_s, u"boolean"_s)
          .Property<&THtXMLNode::IsTextElement>(u"IsTextElement"_s, u"boolean"_s)
          .Property<&THtXMLNode::Value, &THtXMLNode::SetValue>(u"Value"_s, u"string"_s)
          .Property(u"Parent"_s, u"THtXMLNode"_s, &getter<&THtXMLNode::Parent>, nullptr)
          .Property<&THtXMLNode::LocalName>(u"LocalName"_s, u"string"_s)
          .Property<&THtXMLNode::Prefix>(u"Prefix"_s, u"string"_s)
          .Property<&THtXMLNode::XML, &THtXMLNode::SetXML>(u"XML"_s, u"string"_s)
          .Property<&THtXMLNode::TagObject, &THtXMLNode::SetTagObject>(u"TagObject"_s, u"TObject"_s)
          .Property<&THtXMLNode::ProcessingInstructins>(u"ProcessingInstructins"_s, u"string"_s)
          .Method<&THtXMLNode::Add>(u"Add(Name: string; Value: string = ''): THtXMLNode"_s, true)
          .Method<&THtXMLNode::AddNode>(u"AddNode(Node: THtXMLNode): THtXMLNode"_s, true)
          .Method<&THtXMLNode::InsertNode>(u"InsertNode(Index: integer; Node: THtXMLNode): THtXMLNode"_s, true)
          .Method<&THtXMLNode::NodebyName>(u"NodebyName(Name: string): THtXMLNode"_s, true)
          .Method<&THtXMLNode::SafeNodeValue>(u"SafeNodeValue(Name: string; Default: string = ''): string"_s)
          .Method<&THtXMLNode::GetCreateNode>(u"GetCreateNode(Name: string): THtXMLNode"_s, true)
          .Method<&THtXMLNode::NodebyAttr>(u"NodebyAttr(Name, Value: string): THtXMLNode"_s, true)
          .Method<&THtXMLNode::XPathSet>(u"XPathSet(XPath: string): THtNodeList"_s, true)
          .Method<&THtXMLNode::Delete>(u"Delete(Index: integer)"_s)
          .Method<&THtXMLNode::Extract>(u"Extract(Index: integer): THtXMLNode"_s, true)
          .Method<&THtXMLNode::Code>(u"Code(): string"_s)
          .Method<&THtXMLNode::FormattedCode>(u"FormattedCode(): string"_s)
          .Method<&THtXMLNode::UTF8Code>(u"UTF8Code(): ansistring"_s)
          .Method<&THtXMLNode::UTF8FormattedCode>(u"UTF8FormattedCode(): ansistring"_s)
          .Method<&THtXMLNode::Assign>(u"Assign(Node: THtXMLNode)"_s)
          .Method<&THtXMLNode::LowerAttributes>(u"LowerAttributes()"_s)
          .Method<&THtXMLNode::CopyAttributesFrom>(u"CopyAttributesFrom(Node: THtXMLNode)"_s)
          .Method<&THtXMLNode::InnerCode>(u"InnerCode(): string"_s)
          .Method<&THtXMLNode::SortbyAttr>(u"SortbyAttr(Name: string; Numeric: boolean = false)"_s)
          .Method<&THtXMLNode::AddObject>(
              u"AddObject(O: TObject; ClassProp: boolean = false; UpperCaseName: boolean = true): THtXMLNode"_s, true)
          .Method<&THtXMLNode::AddRecord>(u"AddRecord(Name: string; Values: array of variant): THtXMLNode"_s, true)
          .Method<&THtXMLNode::GetPIAttribute>(u"GetPIAttribute(Target, Name: string): string"_s)
          .Method<&THtXMLNode::AddProcessingInstruction>(u"AddProcessingInstruction(Target, Data: string)"_s)
          .Method<&THtXMLNode::Clone>(u"Clone(): THtXMLNode"_s, true)
          .Method<&THtXMLNode::RemoveNamespaces>(u"RemoveNamespaces()"_s)
          .Method<&THtXMLNode::SaveToFileANSI>(u"SaveToFileANSI(FileName: string)"_s)
          .Method<&THtXMLNode::SaveToFileUTF8>(u"SaveToFileUTF8(FileName: string)"_s)
          .Method<&THtXMLNode::SaveToFileUTF8Format>(u"SaveToFileUTF8Format(FileName: string)"_s)
          .Build());
  return filed.Info;
}
