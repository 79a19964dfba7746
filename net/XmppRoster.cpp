// The roster of the XMPP client: see XmppRoster.h.
#include "net/XmppRoster.h"

#include "core/DateTime.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

template <class E> struct TEnumText {
  E value;
  std::u16string_view text; // ASCII
};

constexpr TEnumText<TXMPPSubscribe> kSubscribeTexts[] = {{TXMPPSubscribe::csTo, u"to"},
                                                         {TXMPPSubscribe::csFrom, u"from"},
                                                         {TXMPPSubscribe::csBoth, u"both"},
                                                         {TXMPPSubscribe::csRemove, u"remove"}};
constexpr TEnumText<TXMPPPresenceType> kPresenceTypeTexts[] = {{TXMPPPresenceType::ptUnavailable, u"unavailable"},
                                                               {TXMPPPresenceType::ptSubscribe, u"subscribe"},
                                                               {TXMPPPresenceType::ptSubscribed, u"subscribed"},
                                                               {TXMPPPresenceType::ptUnsubscribe, u"unsubscribe"},
                                                               {TXMPPPresenceType::ptUnsubscribed, u"unsubscribed"},
                                                               {TXMPPPresenceType::ptProbe, u"probe"},
                                                               {TXMPPPresenceType::ptError, u"error"}};
constexpr TEnumText<TXMPPPresence> kShowTexts[] = {{TXMPPPresence::psAway, u"away"},
                                                   {TXMPPPresence::psChat, u"chat"},
                                                   {TXMPPPresence::psDnd, u"dnd"},
                                                   {TXMPPPresence::psXa, u"xa"}};

constexpr TEnumText<TXMPPMessageType> kMessageTypeTexts[] = {{TXMPPMessageType::mtNone, u"none"},
                                                             {TXMPPMessageType::mtNormal, u"normal"},
                                                             {TXMPPMessageType::mtChat, u"chat"},
                                                             {TXMPPMessageType::mtGroupChat, u"groupchat"},
                                                             {TXMPPMessageType::mtHeadline, u"headline"},
                                                             {TXMPPMessageType::mtError, u"error"}};

// The wire-text reading below turns an empty text down before it looks at the rows.
template <class E, size_t N> constexpr bool noEmptyText(const TEnumText<E> (&table)[N])
{
  for (const auto& row : table)
    if (row.text.empty())
      return false;
  return true;
}
static_assert(noEmptyText(kSubscribeTexts) && noEmptyText(kPresenceTypeTexts) && noEmptyText(kShowTexts)
              && noEmptyText(kMessageTypeTexts));

template <class E, size_t N> E fromText(const TEnumText<E> (&table)[N], QStringView text, E fallback)
{
  for (const auto& row : table)
    if (text == QStringView(row.text))
      return row.value;
  return fallback;
}

// The same for a wire text. The rows are ASCII: bytes equal to a row are ASCII and convert to
// that row's text, so they are compared as they are first; only text that matches no row is
// converted, where it holds a byte beyond ASCII (its conversion might still match a row: a
// leading byte order mark is dropped).
template <class E, size_t N> E fromText(const TEnumText<E> (&table)[N], const TWireText& text, E fallback)
{
  std::string_view bytes;
  if (!text.rawBytes(bytes))
    return fromText(table, QStringView(text.text()), fallback);
  if (bytes.empty()) // an absent attribute or child: no row is empty
    return fallback;
  for (const auto& row : table)
    if (row.text.size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), row.text.begin()))
      return row.value;
  return isAsciiText(bytes) ? fallback : fromText(table, QStringView(text.text()), fallback);
}

template <class E, size_t N> QString toText(const TEnumText<E> (&table)[N], E value)
{
  for (const auto& row : table)
    if (row.value == value)
      return QString::fromUtf16(row.text.data(), qsizetype(row.text.size()));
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

TXMPPSubscribe subscribeFromText(const TWireText& text)
{
  return fromText(kSubscribeTexts, text, TXMPPSubscribe::csNone);
}

TXMPPPresenceType presenceTypeFromText(QStringView text)
{
  return fromText(kPresenceTypeTexts, text, TXMPPPresenceType::ptNone);
}

TXMPPPresenceType presenceTypeFromText(const TWireText& text)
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

TXMPPPresence presenceFromShow(const TWireText& text)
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
  // Pairs of ASCII units are compared lowered, in one pass. From the first pair holding a unit
  // beyond ASCII Qt compares the whole texts: such a unit may fold to an ASCII letter (the
  // Kelvin sign to 'k'). Pairs before it were equal, or equal ASCII once lowered, so a differing
  // ASCII pair decides.
  const qsizetype common = std::min(a.size(), b.size());
  const char16_t* p = a.utf16();
  const char16_t* q = b.utf16();
  qsizetype i = 0;
  // Four pairs a step: equal words (the service's domain of every contact) go by at once, and a
  // word of ASCII units on both sides is lowered in its lanes as scanCase finds capitals.
  constexpr quint64 kLanes = 0x0001000100010001;
  auto lowered = [](quint64 word) {
    const quint64 upper = (word + kLanes * (0x80 - u'A')) & ~(word + kLanes * (0x80 - u'Z' - 1)) & (kLanes * 0x80);
    return word | (upper >> 2); // 0x80 >> 2 is the bit that lowers a capital
  };
  for (; i + 4 <= common; i += 4) {
    quint64 x, y;
    std::memcpy(&x, p + i, sizeof x);
    std::memcpy(&y, q + i, sizeof y);
    if (x == y)
      continue;
    if (((x | y) & kLanes * 0xFF80) != 0)
      break; // a unit beyond ASCII: the pairs one by one below
    if (lowered(x) != lowered(y))
      return false;
  }
  for (; i < common; ++i) {
    if ((p[i] | q[i]) >= 0x80)
      return a.compare(b, Qt::CaseInsensitive) == 0;
    if (lowerAscii(p[i]) != lowerAscii(q[i]))
      return false;
  }
  if (a.size() == b.size())
    return true;
  // An ASCII tail makes the texts differ; any other is Qt's to judge.
  const QStringView tail = a.size() > b.size() ? a.sliced(common) : b.sliced(common);
  return !scanCase(tail).ascii && a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

// The blanks QChar::isSpace finds below U+0080: tab to carriage return, and space.
bool isAsciiSpace(char16_t c)
{
  return c == u' ' || char16_t(c - u'\t') <= char16_t(u'\r' - u'\t');
}

} // namespace

QStringView trimmedAsQt(QStringView text)
{
  // An end that is ASCII and no blank stops the trimming here as in Qt; an end beyond ASCII
  // may be one of Qt's other blanks, so Qt decides the whole text then.
  const char16_t* p = text.utf16();
  qsizetype begin = 0, end = text.size();
  for (; begin < end; ++begin) {
    if (p[begin] >= 0x80)
      return text.trimmed();
    if (!isAsciiSpace(p[begin]))
      break;
  }
  for (; end > begin; --end) {
    if (p[end - 1] >= 0x80)
      return text.trimmed();
    if (!isAsciiSpace(p[end - 1]))
      break;
  }
  return text.sliced(begin, end - begin);
}

qsizetype indexOfUnit(QStringView text, char16_t unit)
{
#ifdef __SSE2__
  // Eight units a step from eight on (most JIDs), the last step overlapping the one before,
  // whose units hold no match.
  if (text.size() >= 8) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    const __m128i sought = _mm_set1_epi16(short(unit));
    auto matches = [&](qsizetype at) {
      return unsigned(
          _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at)), sought)));
    };
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8)
      if (const unsigned mask = matches(i))
        return i + std::countr_zero(mask) / 2;
    if (i == n)
      return -1;
    const unsigned mask = matches(n - 8);
    return mask ? n - 8 + std::countr_zero(mask) / 2 : -1;
  }
#endif
  // Four units at a time: x = word ^ unit-in-every-lane has a zero lane where the unit is, and
  // (x - 1-in-every-lane) & ~x sets bit 15 of the lowest zero lane (a lane above it may be
  // flagged wrongly by the borrow, never one below).
  static_assert(std::endian::native == std::endian::little, "the first unit is the word's lowest lane");
  constexpr quint64 kLanes = 0x0001000100010001;
  const char16_t* p = text.utf16();
  const qsizetype n = text.size();
  qsizetype i = 0;
  for (; i + 4 <= n; i += 4) {
    quint64 word;
    std::memcpy(&word, p + i, sizeof word);
    const quint64 x = word ^ (kLanes * unit);
    if (const quint64 zero = (x - kLanes) & ~x & (kLanes * 0x8000))
      return i + std::countr_zero(zero) / 16;
  }
  for (; i < n; ++i)
    if (p[i] == unit)
      return i;
  return -1;
}

namespace {

// `text` lower-cased: the view itself when it holds nothing to lower, else `storage`.
// `ascii`, when given, tells whether the text is all ASCII.
QStringView lowerView(QStringView text, QString& storage, bool* ascii = nullptr)
{
  const TCaseScan scan = scanCase(text);
  if (ascii)
    *ascii = scan.ascii;
  if (scan.ascii && !scan.upper)
    return text;
  storage = lowerCased(text.toString());
  return storage;
}

} // namespace

TJidViews splitJidViews(QStringView jid, QString& storage)
{
  TJidViews parts;
  bool ascii = false;
  QStringView rest = lowerView(trimmedAsQt(jid), storage, &ascii);
  const qsizetype slash = indexOfUnit(rest, u'/');
  if (slash >= 0) {
    parts.resource = trimmedAsQt(rest.sliced(slash + 1));
    parts.hasResource = true;
    rest.truncate(slash);
  }
  const qsizetype at = indexOfUnit(rest, u'@');
  if (at >= 0) {
    parts.host = trimmedAsQt(rest.sliced(at + 1));
    rest.truncate(at);
  }
  parts.local = trimmedAsQt(rest);
  // ASCII text is lowered unit for unit, so trimming, lowering and cutting at the first "@"
  // give the same text in either order: the key is the local part unless a "/" came first.
  parts.localIsKey = ascii && (slash < 0 || at >= 0);
  return parts;
}

namespace {

// Stores `value` in `field` unless it holds that text already (an unchanged field stays shared).
void assignText(QString& field, QStringView value)
{
  if (field != value)
    field = value.toString();
}

} // namespace

const QString& TSharedTexts::share(TKind kind, QStringView text)
{
  QString& kept = fTexts[size_t(kind)];
  if (kept != text)
    kept = text.toString();
  return kept;
}

const QString& TSharedTexts::share(TKind kind, const TWireText& text)
{
  QString& kept = fTexts[size_t(kind)];
  if (!text.equals(kept))
    kept = text.text();
  return kept;
}

TJidParts splitRosterJid(QStringView jid)
{
  QString storage;
  const TJidViews views = splitJidViews(jid, storage);
  return {views.local.toString(), views.host.toString(), views.resource.toString(), views.hasResource};
}

QString rosterKey(const QString& jid)
{
  const qsizetype at = jid.indexOf(u'@');
  return lowerCased(partOf(jid, QStringView(jid).left(at >= 0 ? at : jid.size()).trimmed()));
}

QStringView rosterKeyView(QStringView jid, QString& storage)
{
  const qsizetype at = indexOfUnit(jid, u'@');
  return lowerView(trimmedAsQt(jid.left(at >= 0 ? at : jid.size())), storage);
}

QString rosterLookupKey(const QString& jid)
{
  const QString key = rosterKey(jid);
  const qsizetype slash = key.indexOf(u'/');
  return slash >= 0 ? key.left(slash).trimmed() : key;
}

QStringView rosterLookupKeyView(QStringView jid, QString& storage)
{
  const QStringView key = rosterKeyView(jid, storage);
  const qsizetype slash = indexOfUnit(key, u'/');
  return slash >= 0 ? trimmedAsQt(key.left(slash)) : key;
}

TRoster::TRoster(
    TRosterList* owner, const QString& group, const QString& name, const QString& jid, const QString& subscribe)
    : TRoster(owner, group, name, QStringView(jid), subscribeFromText(subscribe))
{}

TRoster::TRoster(
    TRosterList* owner, const QString& group, const QString& name, QStringView jid, TXMPPSubscribe subscribe)
    : TObject(TUnlisted{}), fOwner(owner)
{
  start(group, name, subscribe);
  setJid(jid, false);
}

TRoster::TRoster(
    TRosterList* owner, const QString& group, const QString& name, const TJidViews& jid, TXMPPSubscribe subscribe)
    : TObject(TUnlisted{}), fOwner(owner)
{
  start(group, name, subscribe);
  setJid(jid, false);
}

void TRoster::start(const QString& group, const QString& name, TXMPPSubscribe subscribe)
{
  f.Key = gNextKey.fetch_add(1);
  // Texts without blanks at their ends (nearly all) are taken as they are, shared.
  f.Group = trimmedAsQt(group).size() == group.size() ? group : group.trimmed();
  f.Name = trimmedAsQt(name).size() == name.size() ? name : name.trimmed();
  f.Subscribe = subscribe;
}

TRoster::TRoster(const TRosterEntry& entry) : f(entry) {}

void TRoster::SetPresence(TXMPPPresence value)
{
  f.Presence = value;
  fLastPresenceUpdate = NowDateTime();
}

void TRoster::setJid(QStringView jid, bool keepResource)
{
  QString storage;
  setJid(splitJidViews(jid, storage), keepResource);
}

void TRoster::setJid(const TJidViews& parts, bool keepResource)
{
  assignText(f.JID, parts.local);
  if (fOwner && f.Host != parts.host)
    f.Host = fOwner->sharedTexts().share(TSharedTexts::TKind::Host, parts.host);
  else
    assignText(f.Host, parts.host);
  if (parts.hasResource || !keepResource)
    assignText(f.Resource, parts.resource);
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
  // A text shared with the snapshot is the same text: taking it again would only count its
  // references up and down, atomically, for every field of every event.
  auto take = [](QString& field, const QString& value) {
    if (!field.isSharedWith(value))
      field = value;
  };
  take(f.Group, entry.Group);
  take(f.Name, entry.Name);
  take(f.JID, entry.JID);
  take(f.Host, entry.Host);
  take(f.Resource, entry.Resource);
  take(f.Status, entry.Status);
  f.Presence = entry.Presence;
  f.Subscribe = entry.Subscribe;
  f.Data = entry.Data;
  f.Invisible = entry.Invisible;
  f.Blocked = entry.Blocked;
}

TRosterList::~TRosterList()
{
  Clear();
}

TRoster* TRosterList::find(QStringView key) const
{
  return fFirst.find(key, TRosterIndex::hash(key));
}

void TRosterList::reindex()
{
  fFirst.clear();
  for (const auto& entry : fRosters) // keeps the first of each JID
    fFirst.insert(entry.get(), TRosterIndex::hash(entry->JID()));
}

TRoster& TRosterList::append(std::unique_ptr<TRoster> entry)
{
  const size_t hash = TRosterIndex::hash(entry->JID());
  return append(TEntryPool<TRoster>::adopt(std::move(entry)), hash);
}

TRoster& TRosterList::append(TEntry entry, size_t hash)
{
  TRoster& added = *fRosters.emplace_back(std::move(entry));
  fFirst.insert(&added, hash);
  if (OnInsert)
    OnInsert(added);
  return added;
}

TRoster&
TRosterList::Add(const QString& group, const QString& name, const QString& jid, const QString& subscribe, int blocked)
{
  return Add(TWireText(group), TWireText(name), QStringView(jid), TWireText(subscribe), blocked);
}

TRoster& TRosterList::Add(
    const TWireText& group, const TWireText& name, QStringView jid, const TWireText& subscribe, int blocked)
{
  // The JID is split once, for the key and for the entry's fields.
  QString jidStorage;
  return Add(group, name, jid, splitJidViews(jid, jidStorage), subscribe, blocked);
}

TRoster& TRosterList::Add(const TWireText& group,
                          const TWireText& name,
                          QStringView jid,
                          const TJidViews& parts,
                          const TWireText& subscribe,
                          int blocked)
{
  QString keyStorage;
  const QStringView key = parts.localIsKey ? parts.local : rosterKeyView(jid, keyStorage);
  const size_t hash = TRosterIndex::hash(key);
  TRoster* entry = fFirst.find(key, hash);
  if (!entry) {
    TEntry created = fPool.make(
        this, fShared.share(TSharedTexts::TKind::Group, group), name.text(), parts, subscribeFromText(subscribe));
    created->setBlocked(blocked < 0);
    // The entry's JID is mostly the key (not where a "/" comes before the "@").
    const size_t jidHash = created->JID() == key ? hash : TRosterIndex::hash(created->JID());
    return append(std::move(created), jidHash);
  }
  if (!name.isEmpty() && !name.equals(entry->Name()))
    entry->SetName(name.text());
  if (!subscribe.isEmpty())
    entry->SetSubscribe(subscribeFromText(subscribe));
  if (blocked != 0)
    entry->setBlocked(blocked < 0);
  if (!jid.isEmpty()) {
    const QString before = entry->JID();
    entry->setJid(parts, true);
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
  TEntry entry = std::move(*it);
  fRosters.erase(it);
  // The next entry of the same JID, if any, is now the first.
  const size_t hash = TRosterIndex::hash(entry->JID());
  fFirst.erase(entry->JID(), hash);
  for (const auto& other : fRosters)
    if (other->JID() == entry->JID()) {
      fFirst.insert(other.get(), hash);
      break;
    }
  entry->Logout();
  if (OnRemoved)
    OnRemoved(*entry);
}

void TRosterList::Clear()
{
  // The entries leave together, then each is logged out in order.
  std::vector<TEntry> leaving;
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
