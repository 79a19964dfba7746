// TXmpp's messages, its one multi-user chat room, subscriptions and roster editing (see
// Xmpp.h). Nothing in the program sends these yet and the network thread leaves their events
// unassigned; incoming messages and room presence are still read.
//
// Deviations, for safety:
//  - Every text put into a stanza is escaped.
//  - A message is taken only from the account itself, the service's domain or the joined
//    room, and a room's presence only from the joined room itself (not from any sender whose
//    JID merely begins with the room's); the others are dropped and logged.
//  - Messages are read only once the session is established.
//  - A new connection leaves the room of the old one (the server dropped that occupant), so
//    the room can be joined again; JoinRoom waits for the conference service to be known.
#include "net/Xmpp.h"

#include "core/DateTime.h"
#include "core/Exception.h"
#include "net/XmlDom.h"
#include "net/XmlEscape.h"

#include <pugixml.hpp>

#include <string_view>

namespace {

constexpr char kDiscoItemsNamespace[] = "http://jabber.org/protocol/disco#items";
constexpr char kRosterNamespace[] = "jabber:iq:roster";
// The two namespaces of a delayed message's time stamp.
constexpr char16_t kLegacyDelayNamespace[] = u"jabber:x:delay";
constexpr char16_t kDelayNamespace[] = u"urn:xmpp:delay";
// "2024-05-01T10:00:00" and the time zone's "+02:00": where each part of a stamp stands.
constexpr qsizetype kStampDateTimeLength = 19;
constexpr qsizetype kStampOffsetLength = 6;
// The digits of a message identifier: "msg00001".
constexpr int kMessageIdDigits = 5;

QByteArray attr(const QString& text)
{
  return xmlEscape(text, TXmlTextKind::Attribute);
}

QByteArray content(const QString& text)
{
  return xmlEscape(text, TXmlTextKind::Content);
}

// The number of a fixed-width field of digits; none when it holds anything else.
std::optional<int> digits(QStringView text)
{
  if (text.isEmpty())
    return std::nullopt;
  int value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9')
      return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// A JID without its resource, lower-cased.
QString bareLowerJid(const QString& jid)
{
  return lowerCased(jid.section(u'/', 0, 0).trimmed());
}

} // namespace

std::optional<TDateTime> stampDateTime(const QString& text)
{
  const QString stamp = text.trimmed();
  if (stamp.size() < kStampDateTimeLength)
    return std::nullopt;
  const QStringView view(stamp);
  const QStringList clock = stamp.mid(11, 8).split(u':');
  if (clock.size() != 3)
    return std::nullopt;
  const auto year = digits(view.mid(0, 4)), month = digits(view.mid(5, 2)), day = digits(view.mid(8, 2));
  const auto hour = digits(clock[0]), minute = digits(clock[1]), second = digits(clock[2]);
  if (!year || !month || !day || !hour || !minute || !second)
    return std::nullopt;
  TDateTime result;
  try {
    result = ComposeDateTime(EncodeDate(*year, *month, *day), EncodeTime(*hour, *minute, *second, 0));
  } catch (const EConvertError&) {
    return std::nullopt;
  }
  if (stamp.endsWith(u'Z'))
    return result;
  if (stamp.size() < kStampDateTimeLength + kStampOffsetLength)
    return std::nullopt;
  const QStringView offset = view.right(kStampOffsetLength);
  const auto offsetHours = digits(offset.mid(1, 2)), offsetMinutes = digits(offset.mid(4, 2));
  if (offset[3] != u':' || !offsetHours || !offsetMinutes)
    return std::nullopt;
  const double shift = (*offsetHours * 60.0 + *offsetMinutes) / (24.0 * 60.0);
  return offset[0] == u'+' ? result - shift : result + shift;
}

TDateTime ParseStamp(const QString& text)
{
  return stampDateTime(text).value_or(NowDateTime());
}

bool TXmpp::sessionOpen() const
{
  return FSessAuth && mayRequest();
}

QByteArray TXmpp::NextMessageId()
{
  ++FMSGID;
  return "msg" + QByteArray::number(FMSGID).rightJustified(kMessageIdDigits, '0');
}

void TXmpp::sendChat(const QString& toJid, const QString& subject, const QString& msgText, TXMPPMessageType msgType)
{
  const QString trimmedSubject = subject.trimmed();
  const QByteArray subjectElement =
      trimmedSubject.isEmpty() ? QByteArray() : "<subject>" + content(trimmedSubject) + "</subject>";
  Send("<message id=\"" + NextMessageId() + "\" type=\"" + attr(messageTypeText(msgType)) + "\" from=\"" + attr(FJID)
       + "\" to=\"" + attr(toJid) + "\">" + subjectElement + "<body>" + content(msgText.trimmed())
       + "</body></message>");
}

void TXmpp::SendMessage(const QString& toJid, const QString& subject, const QString& msgText, TXMPPMessageType msgType)
{
  if (sessionOpen())
    sendChat(toJid, subject, msgText, msgType);
}

void TXmpp::SendPersonalMessage(const QString& toJid, const QString& msgText)
{
  SendMessage(toJid, QString(), msgText, TXMPPMessageType::mtChat);
}

void TXmpp::SendRoomMessage(const QString& msgText)
{
  if (!FRoomName.isEmpty())
    SendMessage(FRoomName, QString(), msgText, TXMPPMessageType::mtGroupChat);
}

void TXmpp::JoinRoom(const QString& roomName)
{
  if (!sessionOpen() || !FRoomName.isEmpty() || roomName.isEmpty() || FConference.isEmpty())
    return;
  FRoomName = roomName.section(u'@', 0, 0) + u'@' + FConference;
  Send("<presence from=\"" + attr(FJID.section(u'/', 0, 0)) + "\" to=\"" + attr(FRoomName + u'/' + JabberID) + "\"/>");
}

void TXmpp::LeaveRoom()
{
  if (!FRoomName.isEmpty())
    Send("<presence to=\"" + attr(FRoomName + u'/' + JabberID) + "\" type=\"unavailable\"/>");
}

void TXmpp::GetRoomList()
{
  if (!FConference.isEmpty())
    Send("<iq type=\"get\" id=\"" + NextId() + "\" to=\"" + attr(FConference) + "\"><query xmlns=\""
         + kDiscoItemsNamespace + "\"/></iq>");
}

bool TXmpp::SendSubscribe(const QString& jid, const QString& status, TXMPPPresenceType pt)
{
  if (!isSubscriptionType(pt) || !FAuthd)
    return false;
  Send("<presence from=\"" + attr(JabberID) + "\" to=\"" + attr(jid) + "\" type=\"" + attr(presenceTypeText(pt))
       + "\"><status>" + content(status) + "</status></presence>");
  return true;
}

bool TXmpp::RosterAdd(const QString& jid, const QString& nickname, const QString& group)
{
  if (!FAuthd)
    return false;
  Send("<iq type=\"set\" id=\"" + NextId() + "\"><query xmlns=\"" + kRosterNamespace + "\"><item jid=\""
       + attr(lowerCased(jid)) + "\" name=\"" + attr(nickname) + "\"><group>" + content(group)
       + "</group></item></query></iq>");
  return true;
}

bool TXmpp::RosterRemove(const QString& jid)
{
  if (!FAuthd)
    return false;
  Send("<iq type=\"set\" id=\"" + NextId() + "\"><query xmlns=\"" + kRosterNamespace + "\"><item jid=\""
       + attr(lowerCased(jid)) + "\" subscription=\"remove\"/></query></iq>");
  return true;
}

bool TXmpp::isJoinedRoom(QStringView bareJid) const
{
  return !FRoomName.isEmpty() && equalIgnoringCase(bareJid, FRoomName);
}

bool TXmpp::isMessageSender(const QString& bareJid) const
{
  return isOwnAccountSender(bareJid) || isServiceDomain(bareJid) || isJoinedRoom(bareJid);
}

void TXmpp::ProcessRoomList(const pugi::xml_node& query)
{
  for (pugi::xml_node item = query.first_child(); item; item = item.next_sibling()) {
    if (std::string_view(item.name()) != "item")
      continue;
    QString name = nodeAttr(item, "name").section(u'(', 0, 0);
    while (!name.isEmpty() && name.back().isSpace())
      name.chop(1);
    if (OnRoomList)
      OnRoomList(*this, name);
  }
}

void TXmpp::ProcessRoomPresence(const pugi::xml_node& node, TXMPPPresenceType type)
{
  const pugi::xml_node x = findChild(node, "x");
  const pugi::xml_node item = x ? findChild(x, "item") : pugi::xml_node();
  const QString jid = item ? nodeAttr(item, "jid") : QString();
  if (jid.isEmpty())
    return;
  if (type != TXMPPPresenceType::ptUnavailable) {
    if (!FRoomRoster.contains(jid)) {
      FRoomRoster.append(jid);
      if (OnUserJoinedRoom)
        OnUserJoinedRoom(*this, jid);
    }
    return;
  }
  if (FJID.contains(jid, Qt::CaseInsensitive))
    FRoomName.clear();
  if (FRoomRoster.removeOne(jid) && OnUserLeftRoom)
    OnUserLeftRoom(*this, jid);
}

void TXmpp::ProcessMessage(const pugi::xml_node& node)
{
  const QString from = nodeAttr(node, "from");
  if (!FSessAuth || !FJID.contains(nodeAttr(node, "to"), Qt::CaseInsensitive))
    return;
  if (!isMessageSender(bareLowerJid(from))) {
    dropStanza("a message", from);
    return;
  }
  const pugi::xml_node subjectNode = findChild(node, "subject");
  const pugi::xml_node bodyNode = findChild(node, "body");
  const QString subject = subjectNode ? nodeText(subjectNode) : QString();
  const QString body = bodyNode ? nodeText(bodyNode) : QString();
  const QString type = nodeAttr(node, "type");
  if (type == u"groupchat") {
    const qsizetype slash = from.indexOf(u'/');
    if (slash < 0)
      return;
    const QString nick = from.mid(slash + 1);
    QString sender;
    for (const QString& occupant : FRoomRoster)
      if (occupant.section(u'@', 0, 0) == nick) {
        sender = occupant;
        break;
      }
    if (!body.isEmpty() && OnMessage)
      OnMessage(*this, sender, subject, body, NowDateTime(), TXMPPMessageType::mtGroupChat);
    return;
  }
  if (body.isEmpty() || !OnMessage)
    return;
  // The first delay marker, the old form before the new one.
  TDateTime stamp = NowDateTime();
  for (const char* name : {"x", "delay"}) {
    const pugi::xml_node marker = findChild(node, name);
    const QString ns = marker ? nodeAttr(marker, "xmlns") : QString();
    if (ns == QStringView(kLegacyDelayNamespace) || ns == QStringView(kDelayNamespace)) {
      stamp = ParseStamp(nodeAttr(marker, "stamp"));
      break;
    }
  }
  OnMessage(*this, from, subject, body, stamp, messageTypeFromText(type));
}
