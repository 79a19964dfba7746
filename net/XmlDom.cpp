// Stanza read access: see XmlDom.h.
#include "net/XmlDom.h"

#include <string>
#include <string_view>

namespace {

// The name without blanks (and control characters) at either end.
std::string_view trimmedName(const char* name)
{
  std::string_view text(name);
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
    text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
    text.remove_suffix(1);
  return text;
}

// Equal without regard to ASCII case.
bool sameName(std::string_view a, std::string_view b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? char(a[i] - 'A' + 'a') : a[i];
    const char y = (b[i] >= 'A' && b[i] <= 'Z') ? char(b[i] - 'A' + 'a') : b[i];
    if (x != y)
      return false;
  }
  return true;
}

} // namespace

pugi::xml_node findChild(const pugi::xml_node& node, const char* name)
{
  const std::string_view wanted = trimmedName(name);
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && sameName(trimmedName(child.name()), wanted))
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
