// Stanza read access: see XmlDom.h.
#include "net/XmlDom.h"

#include <string>
#include <string_view>

namespace {

bool isBlank(char c)
{
  return static_cast<unsigned char>(c) <= ' ';
}

// The name without blanks (and control characters) at either end.
std::string_view trimmedName(std::string_view text)
{
  while (!text.empty() && isBlank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back()))
    text.remove_suffix(1);
  return text;
}

char lowerAscii(char c)
{
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Whether `name`, trimmed like trimmedName, equals `wanted` (trimmed, without NUL) without
// regard to ASCII case. Reads `name` only as far as needed: most names differ early.
bool nameMatches(const char* name, std::string_view wanted)
{
  // Most names differ from the asked one in their first letter: that decides unless the name
  // starts with a blank or nothing is asked.
  if (!wanted.empty() && !isBlank(*name) && lowerAscii(*name) != lowerAscii(wanted.front()))
    return false;
  // The names of stanzas are written as the handlers ask for them: that exact name is judged
  // unit for unit (a shorter name stops the loop at its NUL). Any other name takes the
  // general test below.
  size_t same = 0;
  while (same < wanted.size() && name[same] == wanted[same])
    ++same;
  if (same == wanted.size() && name[same] == 0)
    return true;
  while (*name != 0 && isBlank(*name))
    ++name;
  for (const char w : wanted)
    if (lowerAscii(*name++) != lowerAscii(w)) // a shorter name stops at its NUL
      return false;
  for (; *name != 0; ++name)
    if (!isBlank(*name))
      return false;
  return true;
}

} // namespace

pugi::xml_node findChild(const pugi::xml_node& node, std::string_view name)
{
  Q_ASSERT(name.find('\0') == std::string_view::npos);
  const std::string_view wanted = trimmedName(name);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && nameMatches(child.name(), wanted))
      return child;
  return {};
}

QString nodeAttr(const pugi::xml_node& node, const char* name)
{
  return QString::fromUtf8(node.attribute(name).value());
}

std::string_view nodeAttrView(const pugi::xml_node& node, const char* name)
{
  return node.attribute(name).value();
}

QString nodeText(const pugi::xml_node& node)
{
  std::string scratch;
  const std::string_view text = nodeTextView(node, scratch);
  return QString::fromUtf8(QByteArrayView(text.data(), qsizetype(text.size())));
}

std::string_view nodeTextView(const pugi::xml_node& node, std::string& scratch)
{
  if (const pugi::xml_node_type type = node.type(); type == pugi::node_pcdata || type == pugi::node_cdata)
    return node.value();
  // The common case, one text child, without a copy or a walk.
  const pugi::xml_node only = node.first_child();
  if (only && !only.next_sibling()) {
    if (const pugi::xml_node_type type = only.type(); type == pugi::node_pcdata || type == pugi::node_cdata)
      return only.value();
  }
  struct TCollector : pugi::xml_tree_walker {
    std::string& text;
    explicit TCollector(std::string& into) : text(into) {}
    bool for_each(pugi::xml_node& n) override
    {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        text += n.value();
      return true;
    }
  } collector(scratch);
  scratch.clear();
  pugi::xml_node copy = node;
  copy.traverse(collector);
  return scratch;
}

QString firstChildName(const pugi::xml_node& node)
{
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      return QString::fromUtf8(child.name());
  return QString();
}
