// The roster of the XMPP client: see XmppRoster.h.
#include "net/XmppRoster.h"

#include "core/DateTime.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

namespace {

template <class E> struct TWireText {
  E value;
  const char16_t* text;
};

constexpr TWireText<TXMPPSubscribe> kSubscribeTexts[] = {{TXMPPSubscribe::csTo, u"to"},
                                                         {TXMPPSubscribe::csFrom, u"from"},
                                                         {TXMPPSubscribe::csBoth, u"both"},
                                                         {TXMPPSubscribe::csRemove, u"remove"}};
constexpr TWireText<TXMPPPresenceType> kPresenceTypeTexts[] = {{TXMPPPresenceType::ptUnavailable, u"unavailable"},
                                                               {TXMPPPresenceType::ptSubscribe, u"subscribe"},
                                                               {TXMPPPresenceType::ptSubscribed, u"subscribed"},
                                                               {TXMPPPresenceType::ptUnsubscribe, u"unsubscribe"},
                                                               {TXMPPPresenceType::ptUnsubscribed, u"unsubscribed"},
                                                               {TXMPPPresenceType::ptProbe, u"probe"},
                                                               {TXMPPPresenceType::ptError, u"error"}};
constexpr TWireText<TXMPPPresence> kShowTexts[] = {{TXMPPPresence::psAway, u"away"},
                                                   {TXMPPPresence::psChat, u"chat"},
                                                   {TXMPPPresence::psDnd, u"dnd"},
                                                   {TXMPPPresence::psXa, u"xa"}};

constexpr TWireText<TXMPPMessageType> kMessageTypeTexts[] = {{TXMPPMessageType::mtNone, u"none"},
                                                             {TXMPPMessageType::mtNormal, u"normal"},
                                                             {TXMPPMessageType::mtChat, u"chat"},
                                                             {TXMPPMessageType::mtGroupChat, u"groupchat"},
                                                             {TXMPPMessageType::mtHeadline, u"headline"},
                                                             {TXMPPMessageType::mtError, u"error"}};

template <class E, size_t N> E fromText(const TWireText<E> (&table)[N], QStringView text, E fallback)
{
  for (const auto& row : table)
    if (text == QStringView(row.text))
      return row.value;
  return fallback;
}

template <class E, size_t N> QString toText(const TWireText<E> (&table)[N], E value)
{
  for (const auto& row : table)
    if (row.value == value)
      return QString::fromUtf16(row.text);
  return QStringLiteral("none");
}

bool isUpperAscii(char16_t c)
{
  return char16_t(c - u'A') < 26;
}

char16_t lowerAscii(char16_t c)
{
  return isUpperAscii(c) ? char16_t(c - u'A' + u'a') : c;
}

// What a text holds.
struct TCaseScan {
  bool ascii = true;
  bool upper = false;
};

// One pass over the text, four UTF-16 units at a time. In a word of four units, unit x sets
// bit 7 of its lane in (x + 0x80 - 'A') & ~(x + 0x80 - 'Z' - 1) exactly when 'A' <= x <= 'Z',
// as long as x < 0x80 (no carry leaves the lane); for other text only `ascii` counts.
TCaseScan scanCase(QStringView text)
{
  constexpr quint64 kLanes = 0x0001000100010001;
  const char16_t* p = text.utf16();
  const size_t n = size_t(text.size());
  quint64 bits = 0, upper = 0;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    quint64 word;
    std::memcpy(&word, p + i, sizeof word);
    bits |= word;
    upper |= (word + kLanes * (0x80 - u'A')) & ~(word + kLanes * (0x80 - u'Z' - 1));
  }
  for (; i < n; ++i) {
    bits |= p[i];
    upper |= quint64(isUpperAscii(p[i])) << 7;
  }
  return {(bits & kLanes * 0xFF80) == 0, (upper & kLanes * 0x80) != 0};
}

// `part` of `text` as a string of its own; `text` itself (shared, not copied) when the part
// is all of it.
QString partOf(const QString& text, QStringView part)
{
  return part.size() == text.size() ? text : part.toString();
}

// Entry keys are unique in the process, so a snapshot never names another entry's mirror.
std::atomic<quint64> gNextKey{1};

} // namespace

TXMPPSubscribe subscribeFromText(QStringView text)
{
  return fromText(kSubscribeTexts, text, TXMPPSubscribe::csNone);
}

TXMPPPresenceType presenceTypeFromText(QStringView text)
{
  return fromText(kPresenceTypeTexts, text, TXMPPPresenceType::ptNone);
}

QString presenceTypeText(TXMPPPresenceType type)
{
  return type == TXMPPPresenceType::ptUnavailable ? QStringLiteral("none") : toText(kPresenceTypeTexts, type);
}

TXMPPMessageType messageTypeFromText(QStringView text)
{
  return fromText(kMessageTypeTexts, text, TXMPPMessageType::mtError);
}

QString messageTypeText(TXMPPMessageType type)
{
  return toText(kMessageTypeTexts, type);
}

bool isSubscriptionType(TXMPPPresenceType type)
{
  return type == TXMPPPresenceType::ptSubscribe || type == TXMPPPresenceType::ptSubscribed
         || type == TXMPPPresenceType::ptUnsubscribe || type == TXMPPPresenceType::ptUnsubscribed;
}

TXMPPPresence presenceFromShow(QStringView text)
{
  return fromText(kShowTexts, text, TXMPPPresence::psOffline);
}

QString showText(TXMPPPresence presence)
{
  return toText(kShowTexts, presence);
}

QString lowerCased(QString text)
{
  const TCaseScan scan = scanCase(text);
  if (!scan.ascii)
    return std::move(text).toLower();
  if (!scan.upper)
    return text;
  for (QChar& c : text) // detaches a shared text once
    c = QChar(lowerAscii(c.unicode()));
  return text;
}

bool equalIgnoringCase(QStringView a, QStringView b)
{
  if (!scanCase(a).ascii || !scanCase(b).ascii)
    return a.compare(b, Qt::CaseInsensitive) == 0;
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i].unicode()) != lowerAscii(b[i].unicode()))
      return false;
  return true;
}

TJidParts splitRosterJid(const QString& jid)
{
  TJidParts parts;
  const QString text = lowerCased(jid.trimmed());
  QStringView rest = text;
  const qsizetype slash = rest.indexOf(u'/');
  if (slash >= 0) {
    parts.resource = rest.sliced(slash + 1).trimmed().toString();
    parts.hasResource = true;
    rest.truncate(slash);
  }
  const qsizetype at = rest.indexOf(u'@');
  if (at >= 0) {
    parts.host = rest.sliced(at + 1).trimmed().toString();
    rest.truncate(at);
  }
  parts.local = partOf(text, rest.trimmed());
  return parts;
}

QString rosterKey(const QString& jid)
{
  const qsizetype at = jid.indexOf(u'@');
  return lowerCased(partOf(jid, QStringView(jid).left(at >= 0 ? at : jid.size()).trimmed()));
}

QString rosterLookupKey(const QString& jid)
{
  const QString key = rosterKey(jid);
  const qsizetype slash = key.indexOf(u'/');
  return slash >= 0 ? key.left(slash).trimmed() : key;
}

TRoster::TRoster(
    TRosterList* owner, const QString& group, const QString& name, const QString& jid, const QString& subscribe)
    : fOwner(owner)
{
  f.Key = gNextKey.fetch_add(1);
  f.Group = group.trimmed();
  f.Name = name.trimmed();
  f.Subscribe = subscribeFromText(subscribe);
  setJid(jid, false);
}

TRoster::TRoster(const TRosterEntry& entry) : f(entry) {}

void TRoster::SetPresence(TXMPPPresence value)
{
  f.Presence = value;
  fLastPresenceUpdate = NowDateTime();
}

void TRoster::setJid(const QString& jid, bool keepResource)
{
  const TJidParts parts = splitRosterJid(jid);
  f.JID = parts.local;
  f.Host = parts.host;
  if (parts.hasResource || !keepResource)
    f.Resource = parts.resource;
}

void TRoster::Logout()
{
  if (f.Data != 0) {
    if (fOwner && fOwner->OnDelete)
      fOwner->OnDelete(*this);
    f.Data = 0;
  }
  f.Presence = TXMPPPresence::psOffline;
}

void TRoster::assign(const TRosterEntry& entry)
{
  const quint64 key = f.Key;
  f = entry;
  f.Key = key;
}

TRosterList::~TRosterList()
{
  Clear();
}

TRoster* TRosterList::find(const QString& key) const
{
  return fFirst.value(key, nullptr);
}

void TRosterList::reindex()
{
  fFirst.clear();
  for (const auto& entry : fRosters)
    if (!fFirst.contains(entry->JID()))
      fFirst.insert(entry->JID(), entry.get());
}

TRoster& TRosterList::append(std::unique_ptr<TRoster> entry)
{
  TRoster& added = *fRosters.emplace_back(std::move(entry));
  if (!fFirst.contains(added.JID()))
    fFirst.insert(added.JID(), &added);
  if (OnInsert)
    OnInsert(added);
  return added;
}

TRoster&
TRosterList::Add(const QString& group, const QString& name, const QString& jid, const QString& subscribe, int blocked)
{
  TRoster* entry = find(rosterKey(jid));
  if (!entry) {
    auto created = std::make_unique<TRoster>(this, group, name, jid, subscribe);
    created->setBlocked(blocked < 0);
    return append(std::move(created));
  }
  if (!name.isEmpty())
    entry->SetName(name);
  if (!subscribe.isEmpty())
    entry->SetSubscribe(subscribeFromText(subscribe));
  if (blocked != 0)
    entry->setBlocked(blocked < 0);
  if (!jid.isEmpty()) {
    const QString before = entry->JID();
    entry->setJid(jid, true);
    if (entry->JID() != before)
      reindex();
  }
  const bool online = entry->Presence() != TXMPPPresence::psOffline && entry->Subscribe() == TXMPPSubscribe::csBoth;
  if (OnChange)
    OnChange(*entry, online ? TXMPPRosterChangeType::rctPresence : TXMPPRosterChangeType::rctNone);
  return *entry;
}

void TRosterList::Delete(const QString& jid)
{
  TRoster* found = find(rosterKey(jid));
  if (!found)
    return;
  const auto it = std::find_if(fRosters.begin(), fRosters.end(), [&](const auto& e) { return e.get() == found; });
  std::unique_ptr<TRoster> entry = std::move(*it);
  fRosters.erase(it);
  // The next entry of the same JID, if any, is now the first.
  fFirst.remove(entry->JID());
  for (const auto& other : fRosters)
    if (other->JID() == entry->JID()) {
      fFirst.insert(other->JID(), other.get());
      break;
    }
  entry->Logout();
  if (OnRemoved)
    OnRemoved(*entry);
}

void TRosterList::Clear()
{
  // The entries leave together, then each is logged out in order.
  std::vector<std::unique_ptr<TRoster>> leaving;
  leaving.swap(fRosters);
  fFirst.clear();
  for (const auto& entry : leaving) {
    entry->Logout();
    if (OnRemoved)
      OnRemoved(*entry);
  }
}

TRoster* TRosterList::pgetRoster(qsizetype index) const
{
  return index >= 0 && index < Count() ? fRosters[size_t(index)].get() : nullptr;
}
