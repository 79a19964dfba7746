// TXmpp's roster, presence, blocking, service discovery and keep-alive (see Xmpp.h).
//
// Deviations, for safety:
//  - Roster and block-list results and pushes are taken only without `from` or from the
//    account's own bare JID; a presence is the account's own only when its bare JID equals the
//    account's; a contact's presence or subscription is taken only from the service's domain.
//    Everything else is dropped and logged.
//  - Block and unblock go out only once the credential was accepted, like requests.
//  - Only element children of a roster or block list are items (a text node is no contact).
#include "net/Xmpp.h"

#include "core/Log.h"
#include "net/XmlDom.h"
#include "net/XmlEscape.h"

#include <pugixml.hpp>

namespace {

constexpr char kDiscoItemsNamespace[] = "http://jabber.org/protocol/disco#items";
constexpr char kDiscoInfoNamespace[] = "http://jabber.org/protocol/disco#info";
constexpr char kNickNamespace[] = "http://jabber.org/protocol/nick";
constexpr char kRosterNamespace[] = "jabber:iq:roster";
constexpr char kBlockingNamespace[] = "urn:xmpp:blocking";
constexpr char kPingNamespace[] = "urn:xmpp:ping";
// The resource of the program's own sessions: its unavailable presence signs this one out.
constexpr char16_t kOwnResource[] = u"app";

QByteArray attr(const QString& text)
{
  return xmlEscape(text, TXmlTextKind::Attribute);
}

QByteArray content(const QString& text)
{
  return xmlEscape(text, TXmlTextKind::Content);
}

// The text of a child element; '' without one.
TWireText childText(const pugi::xml_node& node, std::string_view name, std::string& scratch)
{
  const pugi::xml_node child = findChild(node, name);
  return child ? TWireText(nodeTextView(child, scratch)) : TWireText(std::string_view());
}

// Whether the parser's name `text` is `name`: byte for byte through the terminating NUL,
// stopping at the first difference.
template <size_t N> bool isName(const char* text, const char (&name)[N])
{
  for (size_t i = 0; i < N; ++i)
    if (text[i] != name[i])
      return false;
  return true;
}

// The attributes of a roster item the roster reads, each '' when absent.
struct TItemAttributes {
  std::string_view jid, name, subscription;
};

// Reads them in one pass over the item's attributes, taking the first of each name as the
// parser's look-up by name does.
TItemAttributes itemAttributes(const pugi::xml_node& item)
{
  const char* jid = nullptr;
  const char* name = nullptr;
  const char* subscription = nullptr;
  for (pugi::xml_attribute a = item.first_attribute(); a; a = a.next_attribute()) {
    const char* text = a.name();
    switch (text[0]) {
    case 'j':
      if (!jid && isName(text, "jid"))
        jid = a.value();
      break;
    case 'n':
      if (!name && isName(text, "name"))
        name = a.value();
      break;
    case 's':
      if (!subscription && isName(text, "subscription"))
        subscription = a.value();
      break;
    default: break;
    }
  }
  return {jid ? jid : "", name ? name : "", subscription ? subscription : ""};
}

} // namespace

void TXmpp::StartDiscovery()
{
  for (const char* ns : {kDiscoItemsNamespace, kDiscoInfoNamespace})
    Send("<iq type=\"get\" id=\"" + NextId() + "\" to=\"" + attr(FCurServer) + "\"><query xmlns=\"" + ns + "\"/></iq>");
}

bool TXmpp::isOwnAccountSender(const QString& from) const
{
  return from.isEmpty() || equalIgnoringCase(from, JabberID);
}

bool TXmpp::isServiceDomain(QStringView bareJid) const
{
  const qsizetype at = indexOfUnit(bareJid, u'@');
  return isServiceHost(at >= 0 ? bareJid.sliced(at + 1) : bareJid);
}

bool TXmpp::isServiceHost(QStringView domain) const
{
  return !domain.isEmpty() && equalIgnoringCase(domain, fOptions.domain);
}

void TXmpp::ProcessQuery(const pugi::xml_node& node, const pugi::xml_node& query)
{
  const QString from = nodeAttr(node, "from");
  const QString ns = nodeAttr(query, "xmlns");
  if (ns == QLatin1String(kDiscoItemsNamespace)) {
    // The server's own items come first: its services, each asked what it is.
    if (from == FCurServer) {
      for (pugi::xml_node item = query.first_child(); item; item = item.next_sibling()) {
        const QString jid = nodeAttr(item, "jid");
        if (std::string_view(item.name()) == "item" && !jid.isEmpty())
          Send("<iq type=\"get\" id=\"" + NextId() + "\" to=\"" + attr(jid) + "\"><query xmlns=\"" + kDiscoInfoNamespace
               + "\"/></iq>");
      }
    } else if (!FConference.isEmpty() && from == FConference) {
      ProcessRoomList(query);
    }
  } else if (ns == QLatin1String(kDiscoInfoNamespace)) {
    for (pugi::xml_node child = query.first_child(); child; child = child.next_sibling()) {
      const std::string_view name = child.name();
      if (name == "identity" && nodeAttr(child, "category") == u"conference" && nodeAttr(child, "type") == u"text") {
        FConference = from;
      } else if (name == "feature" && nodeAttr(child, "var") == QLatin1String(kPingNamespace)) {
        FTimer = true;
        fLastPing.clear();
      }
    }
  } else if (ns == QLatin1String(kRosterNamespace)) {
    if (!isOwnAccountSender(from)) {
      dropStanza("a roster stanza", from);
      return;
    }
    ProcessRosterItems(query, 0);
    if (!FPresenceSet) {
      if (OnReadyAuthd)
        OnReadyAuthd(*this);
      if (OnLogin)
        OnLogin(*this);
    }
  }
  // The first query of a connection, whatever it answers, asks for the block list and roster.
  if (!fRosterRequested && Connected()) {
    fRosterRequested = true;
    reloadRosterList();
  }
}

void TXmpp::ProcessBlocking(const pugi::xml_node& node, const pugi::xml_node& list, int blocked)
{
  const QString from = nodeAttr(node, "from");
  if (!isOwnAccountSender(from)) {
    dropStanza("a block-list stanza", from);
    return;
  }
  ProcessRosterItems(list, blocked);
}

void TXmpp::ProcessRosterItems(const pugi::xml_node& element, int blocked)
{
  // The item's texts stay the parser's until an entry takes them in (see WireText.h).
  TJidBuffer jidBuffer;
  QString jidStorage;
  std::string groupScratch;
  for (pugi::xml_node item = element.first_child(); item; item = item.next_sibling()) {
    if (item.type() != pugi::node_element)
      continue;
    // The common JID is lowered and split in one pass.
    const TItemAttributes attributes = itemAttributes(item);
    const std::string_view jidBytes = attributes.jid;
    TJidViews parts;
    const bool plain = plainJidViews(jidBytes, jidBuffer, parts);
    const QStringView jid =
        plain ? QStringView(jidBuffer.constData(), jidBuffer.size()) : lowerCasedView(jidBytes, jidBuffer, jidStorage);
    const TWireText subscription(attributes.subscription);
    const TWireText group = childText(item, "group", groupScratch), name(attributes.name);
    if (subscription.equals(u"remove"))
      fRosterList.Delete(jid.toString());
    else if (plain)
      fRosterList.Add(group, name, jid, parts, subscription, blocked);
    else
      fRosterList.Add(group, name, jid, subscription, blocked);
  }
  if (!FPresenceSet && OnRosterLoaded)
    OnRosterLoaded(*this);
}

void TXmpp::ProcessPresence(const pugi::xml_node& node)
{
  TPresenceTexts texts;
  processPresence(presenceFields(node, texts), &node);
}

bool TXmpp::pullPresence(QByteArrayView piece)
{
  TPresenceFields fields;
  if (!::pullPresence(std::string_view(piece.data(), size_t(piece.size())), fields, fPresenceTexts))
    return false;
  return processPresence(fields, nullptr);
}

bool TXmpp::processPresence(const TPresenceFields& presence, const pugi::xml_node* node)
{
  // 1. Sender, resource and type. The common JID is lowered and split in one pass, which finds
  // the roster key too (the local part: the bare JID holds no "/").
  TJidBuffer fromBuffer;
  QString fromStorage;
  QStringView from, resource;
  TJidViews parts;
  const bool plain = plainJidViews(presence.from, fromBuffer, parts);
  if (plain) {
    from = QStringView(fromBuffer.constData(), fromBuffer.size());
    if (parts.hasResource) {
      resource = parts.resource;
      from.truncate(from.size() - resource.size() - 1);
    }
  } else {
    from = lowerCasedView(presence.from, fromBuffer, fromStorage);
    if (const qsizetype slash = indexOfUnit(from, u'/'); slash >= 0) {
      resource = trimmedAsQt(from.sliced(slash + 1));
      from = trimmedAsQt(from.left(slash));
    }
  }
  const TXMPPPresenceType type = presenceTypeFromText(TWireText(presence.type));

  // 2. The own account: only the program's own session going away matters.
  if (equalIgnoringCase(from, trimmedAsQt(JabberID))) {
    if (resource == QStringView(kOwnResource)
        && (type == TXMPPPresenceType::ptUnavailable || type == TXMPPPresenceType::ptError) && Connected()) {
      FAuthd = false;
      Logout(true);
    }
    return true;
  }
  // A room's presence is read from its document (its occupant is in a child of its own).
  if (isJoinedRoom(from)) {
    if (!node)
      return false;
    ProcessRoomPresence(*node, type);
    return true;
  }
  // A host found in the split is the text after the bare JID's first "@".
  if (!(plain && !parts.host.isEmpty() ? isServiceHost(parts.host) : isServiceDomain(from))) {
    dropStanza("a presence", QString::fromUtf8(QByteArrayView(presence.from.data(), qsizetype(presence.from.size()))));
    return true;
  }

  // 3. A contact. Texts the entry holds already are not taken in again.
  TRoster* entry = plain ? findRoster(from, parts.local, true) : findRoster(from, true);
  if (const TWireText nick(presence.nick); !nick.isEmpty() && !nick.equals(entry->Name()))
    entry->SetName(nick.text());
  TSharedTexts& shared = fRosterList.sharedTexts();
  if (!resource.isEmpty() && resource != entry->Resource())
    entry->SetResource(shared.share(TSharedTexts::TKind::Resource, resource));
  auto subscribeTo = [entry](TXMPPSubscribe value) {
    const bool same = entry->Subscribe() == value;
    entry->SetSubscribe(value);
    return same ? TXMPPRosterChangeType::rctNone : TXMPPRosterChangeType::rctSubscribe;
  };
  auto takeStatus = [&] {
    if (const TWireText text(presence.status); presence.hasStatus && !text.equals(entry->Status()))
      entry->SetStatus(shared.share(TSharedTexts::TKind::Status, text));
  };
  TXMPPRosterChangeType change = TXMPPRosterChangeType::rctNone;
  switch (type) {
  case TXMPPPresenceType::ptSubscribe: change = subscribeTo(TXMPPSubscribe::csFrom); break;
  case TXMPPPresenceType::ptSubscribed: change = subscribeTo(TXMPPSubscribe::csTo); break;
  case TXMPPPresenceType::ptUnsubscribe:
  case TXMPPPresenceType::ptUnsubscribed:
    change = subscribeTo(TXMPPSubscribe::csRemove);
    entry->setPresenceValue(TXMPPPresence::psOffline);
    break;
  case TXMPPPresenceType::ptUnavailable:
    takeStatus();
    entry->setPresenceValue(TXMPPPresence::psOffline);
    change = TXMPPRosterChangeType::rctPresence;
    break;
  case TXMPPPresenceType::ptNone:
  case TXMPPPresenceType::ptProbe:
  case TXMPPPresenceType::ptError:
    takeStatus();
    if (presence.hasShow) {
      entry->setPresenceValue(presenceFromShow(TWireText(presence.show)));
      change = TXMPPRosterChangeType::rctPresence;
    }
    break;
  }
  if (OnRosterChange)
    OnRosterChange(*this, *entry, change);
  return true;
}

TRoster* TXmpp::FindRoster(const QString& jid, bool createIfNotExists)
{
  return findRoster(jid, createIfNotExists);
}

TRoster* TXmpp::findRoster(QStringView jid, bool createIfNotExists)
{
  QString keyStorage;
  return findRoster(jid, rosterLookupKeyView(jid, keyStorage), createIfNotExists);
}

TRoster* TXmpp::findRoster(QStringView jid, QStringView key, bool createIfNotExists)
{
  if (TRoster* entry = fRosterList.find(key))
    return entry;
  if (!createIfNotExists)
    return nullptr;
  return &fRosterList.append(
      std::make_unique<TRoster>(&fRosterList, QString(), key.toString(), jid, TXMPPSubscribe::csNone));
}

bool TXmpp::reloadRosterList()
{
  if (!FAuthd)
    return false;
  Send("<iq type=\"get\" id=\"" + NextId() + "\"><blocklist xmlns=\"" + kBlockingNamespace + "\"/></iq>");
  Send("<iq type=\"get\" id=\"" + NextId() + "\"><query xmlns=\"" + kRosterNamespace + "\"/></iq>");
  return true;
}

void TXmpp::blockRoster(const QString& jid)
{
  const QByteArray id = NextId();
  if (mayRequest())
    Send("<iq type=\"set\" id=\"" + id + "\"><block xmlns=\"" + kBlockingNamespace + "\"><item jid=\"" + attr(jid)
         + "\"/></block></iq>");
}

void TXmpp::unblockRoster(const QString& jid)
{
  const QByteArray id = NextId();
  if (mayRequest())
    Send("<iq type=\"set\" id=\"" + id + "\"><unblock xmlns=\"" + kBlockingNamespace + "\"><item jid=\"" + attr(jid)
         + "\"/></unblock></iq>");
}

void TXmpp::SetPresence(TXMPPPresence presence, const QString& status, const QString& nickname)
{
  if (!FAuthd) {
    DoError(kXmppErrorPresence, QStringLiteral("fail_send_presence"));
    return;
  }
  if (presence == TXMPPPresence::psOffline) {
    Send("<presence type=\"unavailable\"/>");
  } else {
    FPresenceSet = true;
    const QByteArray head =
        "<presence><show>" + content(showText(presence)) + "</show><status>" + content(status) + "</status>";
    if (nickname.isEmpty())
      Send(head + "</presence>");
    else
      Send(head + "<nick xmlns=\"" + kNickNamespace + "\">" + content(nickname) + "</nick></presence>");
  }
  fPresence = presence;
}

bool TXmpp::FriendPresenceProbe(const QString& jid)
{
  if (!FAuthd)
    return false;
  Send("<presence to=\"" + attr(jid) + "\" type=\"probe\"/>");
  return true;
}

void TXmpp::PeriodicallyPerform()
{
  try {
    if (!FTimer || !FSessAuth || WaitResponde() || !Connected() || fReadyState != TXMPPReadyState::rsOnline
        || fPresence == TXMPPPresence::psOffline) {
      fLastPing.clear();
      return;
    }
    if (!fLastPing.isEmpty()) {
      fLastPing.clear();
      DoError(kXmppErrorPingTimeout, QStringLiteral("ping-timeout"));
      return;
    }
    SendPing();
  } catch (const Exception& e) {
    writeLog(QStringLiteral("PeriodicallyPerform\r") + e.message());
  }
}
