// The two readers of a presence: see PresenceFields.h.
#include "net/PresenceFields.h"

#include "net/PullReader.h"
#include "net/XmlDom.h"

#include <pugixml.hpp>

namespace {

constexpr std::string_view kClientNamespace = "jabber:client";
constexpr std::string_view kNickNamespace = "http://jabber.org/protocol/nick";

// The presence's attributes the pull reader takes, each at most once.
enum class TPresenceAttr { From, To, Id, Type, Lang, Xmlns, Count };
constexpr std::string_view kPresenceAttrNames[] = {"from", "to", "id", "type", "xml:lang", "xmlns"};
static_assert(std::size(kPresenceAttrNames) == size_t(TPresenceAttr::Count));

// The children the pull reader takes, each at most once. The document's handlers find them by
// name without regard to case: a child named otherwise than here in lower case is declined.
enum class TPresenceChild { Show, Status, Nick, Priority, Count };
constexpr std::string_view kPresenceChildNames[] = {"show", "status", "nick", "priority"};
static_assert(std::size(kPresenceChildNames) == size_t(TPresenceChild::Count));

template <size_t N> int indexOf(const std::string_view (&names)[N], std::string_view name)
{
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name)
      return int(i);
  return -1;
}

// Reads the start tag's attributes after the name; false outside the subset. `open`: the
// element has content (else it closed itself).
template <class OnAttribute> bool readAttributes(TPullReader& reader, bool& open, OnAttribute onAttribute)
{
  for (;;) {
    std::string_view name, value;
    switch (reader.tagItem(name, value)) {
    case TPullReader::TTagItem::Attribute:
      if (!onAttribute(name, value))
        return false;
      continue;
    case TPullReader::TTagItem::Open: open = true; return true;
    case TPullReader::TTagItem::SelfClosed: open = false; return true;
    case TPullReader::TTagItem::Fail: return false;
    }
  }
}

// Reads one child of the presence, from its start tag through its end; false outside the subset.
bool readChild(TPullReader& reader, TPresenceFields& fields, unsigned& seen)
{
  std::string_view name;
  if (!reader.startTag(name))
    return false;
  const int child = indexOf(kPresenceChildNames, name);
  if (child < 0 || (seen & (1u << child)) != 0)
    return false;
  seen |= 1u << child;
  bool hasNamespace = false;
  bool open = false;
  const bool attributesRead = readAttributes(reader, open, [&](std::string_view attr, std::string_view value) {
    const bool taken =
        !hasNamespace && attr == "xmlns" && TPresenceChild(child) == TPresenceChild::Nick && value == kNickNamespace;
    hasNamespace = true;
    return taken;
  });
  if (!attributesRead)
    return false;
  std::string_view text;
  if (open && (!reader.text(text) || !reader.endTag(name)))
    return false;
  switch (TPresenceChild(child)) {
  case TPresenceChild::Show:
    fields.hasShow = true;
    fields.show = text;
    break;
  case TPresenceChild::Status:
    fields.hasStatus = true;
    fields.status = text;
    break;
  case TPresenceChild::Nick: fields.nick = text; break;
  case TPresenceChild::Priority:
  case TPresenceChild::Count: break;
  }
  return true;
}

} // namespace

bool pullPresence(std::string_view piece, TPresenceFields& fields, TPresenceTexts& texts)
{
  fields = TPresenceFields();
  TPullReader reader(piece, texts.decoded);
  reader.skipBlanks();
  std::string_view name;
  if (!reader.startTag(name) || name != "presence")
    return false;
  unsigned seen = 0;
  bool open = false;
  const bool attributesRead = readAttributes(reader, open, [&](std::string_view attr, std::string_view value) {
    const int index = indexOf(kPresenceAttrNames, attr);
    if (index < 0 || (seen & (1u << index)) != 0)
      return false;
    seen |= 1u << index;
    switch (TPresenceAttr(index)) {
    case TPresenceAttr::From: fields.from = value; break;
    case TPresenceAttr::Type: fields.type = value; break;
    case TPresenceAttr::Xmlns: return value == kClientNamespace;
    case TPresenceAttr::To:
    case TPresenceAttr::Id:
    case TPresenceAttr::Lang:
    case TPresenceAttr::Count: break;
    }
    return true;
  });
  if (!attributesRead)
    return false;
  if (open) {
    unsigned children = 0;
    for (;;) {
      reader.skipBlanks(); // only blank text between the children
      if (reader.atEndTag())
        break;
      if (!readChild(reader, fields, children))
        return false;
    }
    if (!reader.endTag("presence"))
      return false;
  }
  reader.skipBlanks();
  return reader.atEnd();
}

TPresenceFields presenceFields(const pugi::xml_node& node, TPresenceTexts& texts)
{
  TPresenceFields fields;
  fields.from = nodeAttrView(node, "from");
  fields.type = nodeAttrView(node, "type");
  if (const pugi::xml_node show = findChild(node, "show")) {
    fields.hasShow = true;
    fields.show = nodeTextView(show, texts.show);
  }
  if (const pugi::xml_node status = findChild(node, "status")) {
    fields.hasStatus = true;
    fields.status = nodeTextView(status, texts.status);
  }
  if (const pugi::xml_node nick = findChild(node, "nick"))
    fields.nick = nodeTextView(nick, texts.nick);
  return fields;
}
