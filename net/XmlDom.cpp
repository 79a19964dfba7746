// Stanza read access: see XmlDom.h.
#include "net/XmlDom.h"

#include <string>

namespace {

std::string normalizedName(const char* name)
{
  std::string text(name);
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
    ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
    --end;
  text = text.substr(begin, end - begin);
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return text;
}

} // namespace

pugi::xml_node findChild(const pugi::xml_node& node, const char* name)
{
  const std::string wanted = normalizedName(name);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && normalizedName(child.name()) == wanted)
      return child;
  return {};
}

QString nodeAttr(const pugi::xml_node& node, const char* name)
{
  return QString::fromUtf8(node.attribute(name).value());
}

QString nodeText(const pugi::xml_node& node)
{
  struct TCollector : pugi::xml_tree_walker {
    std::string text;
    bool for_each(pugi::xml_node& n) override
    {
      if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        text += n.value();
      return true;
    }
  } collector;
  if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
    return QString::fromUtf8(node.value());
  // The common case, one text child, without a copy.
  const pugi::xml_node only = node.first_child();
  if (only && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata))
    return QString::fromUtf8(only.value());
  pugi::xml_node copy = node;
  copy.traverse(collector);
  return QString::fromUtf8(collector.text);
}

QString firstChildName(const pugi::xml_node& node)
{
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      return QString::fromUtf8(child.name());
  return QString();
}
