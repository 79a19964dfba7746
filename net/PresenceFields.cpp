// The two readers of a presence: see PresenceFields.h.
#include "net/PresenceFields.h"

#include "net/PullReader.h"
#include "net/XmlDom.h"

#include <pugixml.hpp>

namespace {

constexpr std::string_view kClientNamespace = "jabber:client";
constexpr std::string_view kNickNamespace = "http://jabber.org/protocol/nick";

// The presence's attributes the pull reader takes, each at most once.
enum class TPresenceAttr { From, To, Id, Type, Lang, Xmlns, None };

// The attribute whose name stands at the reader's position, read; None when it is none of them.
// The names are matched by their first byte and one fixed comparison each.
TPresenceAttr readPresenceAttr(TPullReader& reader)
{
  switch (reader.peek()) {
  case 'f': return reader.knownName("from") ? TPresenceAttr::From : TPresenceAttr::None;
  case 't':
    if (reader.knownName("to"))
      return TPresenceAttr::To;
    return reader.knownName("type") ? TPresenceAttr::Type : TPresenceAttr::None;
  case 'i': return reader.knownName("id") ? TPresenceAttr::Id : TPresenceAttr::None;
  case 'x':
    if (reader.knownName("xmlns"))
      return TPresenceAttr::Xmlns;
    return reader.knownName("xml:lang") ? TPresenceAttr::Lang : TPresenceAttr::None;
  default: return TPresenceAttr::None;
  }
}

// The children the pull reader takes, each at most once. The document's handlers find them by
// name without regard to case: a child named otherwise than here in lower case is declined.
enum class TPresenceChild { Show, Status, Nick, Priority, None };

// The child whose name stands at the reader's position, read, as readPresenceAttr reads names.
TPresenceChild readPresenceChild(TPullReader& reader)
{
  switch (reader.peek()) {
  case 's':
    if (reader.knownName("show"))
      return TPresenceChild::Show;
    return reader.knownName("status") ? TPresenceChild::Status : TPresenceChild::None;
  case 'n': return reader.knownName("nick") ? TPresenceChild::Nick : TPresenceChild::None;
  case 'p': return reader.knownName("priority") ? TPresenceChild::Priority : TPresenceChild::None;
  default: return TPresenceChild::None;
  }
}

// Reads the start tag's attributes after the name; false outside the subset. `open`: the
// element has content (else it closed itself). `onAttribute(reader)` reads the attribute's
// name, then its value, and tells whether the attribute is taken.
template <class OnAttribute> bool readAttributes(TPullReader& reader, bool& open, OnAttribute onAttribute)
{
  for (;;) {
    switch (reader.tagNext()) {
    case TPullReader::TTagItem::Attribute:
      if (!onAttribute())
        return false;
      continue;
    case TPullReader::TTagItem::Open: open = true; return true;
    case TPullReader::TTagItem::SelfClosed: open = false; return true;
    case TPullReader::TTagItem::Fail: return false;
    }
  }
}

// Reads the end tag of the child: "</" and its name, known here.
bool readChildEnd(TPullReader& reader, TPresenceChild child)
{
  switch (child) {
  case TPresenceChild::Show: return reader.endTag("show");
  case TPresenceChild::Status: return reader.endTag("status");
  case TPresenceChild::Nick: return reader.endTag("nick");
  case TPresenceChild::Priority: return reader.endTag("priority");
  case TPresenceChild::None: break;
  }
  return false;
}

// Reads one child of the presence, from its start tag through its end; false outside the subset.
bool readChild(TPullReader& reader, TPresenceFields& fields, unsigned& seen)
{
  if (!reader.tagOpen())
    return false;
  const TPresenceChild child = readPresenceChild(reader);
  if (child == TPresenceChild::None || (seen & (1u << int(child))) != 0)
    return false;
  seen |= 1u << int(child);
  bool hasNamespace = false;
  bool open = false;
  const bool attributesRead = readAttributes(reader, open, [&] {
    const bool taken = !hasNamespace && child == TPresenceChild::Nick && reader.knownName("xmlns");
    std::string_view value;
    if (!taken || reader.attributeValue(value) != TPullReader::TTagItem::Attribute)
      return false;
    hasNamespace = true;
    return value == kNickNamespace;
  });
  if (!attributesRead)
    return false;
  std::string_view text;
  if (open && (!reader.text(text) || !readChildEnd(reader, child)))
    return false;
  switch (child) {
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
  case TPresenceChild::None: break;
  }
  return true;
}

} // namespace

bool pullPresence(std::string_view piece, TPresenceFields& fields, TPresenceTexts& texts)
{
  fields = TPresenceFields();
  TPullReader reader(piece, texts.decoded);
  reader.skipBlanks();
  if (!reader.tagOpen() || !reader.knownName("presence"))
    return false;
  unsigned seen = 0;
  bool open = false;
  const bool attributesRead = readAttributes(reader, open, [&] {
    const TPresenceAttr attr = readPresenceAttr(reader);
    std::string_view value;
    if (attr == TPresenceAttr::None || (seen & (1u << int(attr))) != 0
        || reader.attributeValue(value) != TPullReader::TTagItem::Attribute)
      return false;
    seen |= 1u << int(attr);
    switch (attr) {
    case TPresenceAttr::From: fields.from = value; break;
    case TPresenceAttr::Type: fields.type = value; break;
    case TPresenceAttr::Xmlns: return value == kClientNamespace;
    case TPresenceAttr::To:
    case TPresenceAttr::Id:
    case TPresenceAttr::Lang:
    case TPresenceAttr::None: break;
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
