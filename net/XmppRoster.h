// The roster of the XMPP client: one TRoster per contact in a TRosterList, kept in the order
// the entries were added, and the wire texts of the subscription, presence type and show
// values. The client's list belongs to the network thread; the main thread holds its own
// TRoster objects, updated from TRosterEntry snapshots (net/RosterMirror.h).
#pragma once

#include "core/Object.h"
#include "core/StrUtils.h"
#include "net/EntryPool.h"
#include "net/RosterIndex.h"
#include "net/WireText.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// ORDER XMPP ENUMS: the ordinals are those appcore/EnumTexts.h reads (status texts, sounds).
enum class TXMPPPresence { psOffline, psAway, psChat, psDnd, psXa, psSite };
enum class TXMPPSubscribe { csNone, csTo, csFrom, csBoth, csRemove };
enum class TXMPPPresenceType {
  ptNone,
  ptUnavailable,
  ptSubscribe,
  ptSubscribed,
  ptUnsubscribe,
  ptUnsubscribed,
  ptProbe,
  ptError
};
enum class TXMPPRosterChangeType { rctNone, rctSubscribe, rctPresence };
enum class TXMPPMessageType { mtNone, mtNormal, mtChat, mtGroupChat, mtHeadline, mtError };

// Wire texts. Reading: "to", "from", "both", "remove"; anything else is csNone.
TXMPPSubscribe subscribeFromText(QStringView text);
TXMPPSubscribe subscribeFromText(const TWireText& text);
// Reading: "unavailable", "subscribe", "subscribed", "unsubscribe", "unsubscribed", "probe",
// "error"; anything else is ptNone. Writing: the same texts, "none" for ptNone and ptUnavailable.
TXMPPPresenceType presenceTypeFromText(QStringView text);
TXMPPPresenceType presenceTypeFromText(const TWireText& text);
QString presenceTypeText(TXMPPPresenceType type);
// ptSubscribe, ptSubscribed, ptUnsubscribe and ptUnsubscribed: the types a subscription
// request may have.
bool isSubscriptionType(TXMPPPresenceType type);
// The `show` text. Reading: "away", "chat", "dnd", "xa"; anything else is psOffline. Writing:
// the same, "none" for psOffline and psSite.
TXMPPPresence presenceFromShow(QStringView text);
TXMPPPresence presenceFromShow(const TWireText& text);
QString showText(TXMPPPresence presence);
// A message's `type`: "none", "normal", "chat", "groupchat", "headline", "error"; reading,
// any other text (an absent type too) is mtError.
TXMPPMessageType messageTypeFromText(QStringView text);
QString messageTypeText(TXMPPMessageType type);

// `text` lower-cased exactly as QString::toLower does it. Text without upper-case ASCII and
// without anything beyond ASCII (nearly every JID) comes back as it is, and ASCII text is
// lowered in place; only other text takes Qt's per-character case tables.
QString lowerCased(QString text);
// Whether the texts are equal as QString::compare(a, b, Qt::CaseInsensitive) judges them,
// with the same shortcut for ASCII text.
bool equalIgnoringCase(QStringView a, QStringView b);

// QStringView::trimmed, computed here where both ends are ASCII (nearly every JID); Qt's own
// only when an end holds anything beyond ASCII.
QStringView trimmedAsQt(QStringView text);
// text.indexOf(unit): the first position of that UTF-16 unit, -1 when none. Eight units a step
// (four in a plain word below eight units): the texts searched (JIDs) are short, and Qt's
// vectorised search costs more to set up than that.
qsizetype indexOfUnit(QStringView text, char16_t unit);

// The parts of a JID as the roster keeps them: the text is trimmed and lower-cased; the
// resource is what follows the first "/", the host what follows the first "@" before it, and
// the local part what precedes that "@"; each trimmed.
struct TJidParts {
  QString local, host, resource;
  bool hasResource = false;
};
TJidParts splitRosterJid(QStringView jid);
// The same parts as views into the JID or into `storage`, which holds the lower-cased text
// when lowering changed it. `localIsKey`: the local part is the JID's rosterKey as well.
struct TJidViews {
  QStringView local, host, resource;
  bool hasResource = false;
  bool localIsKey = false;
};
TJidViews splitJidViews(QStringView jid, QString& storage);
// The key the roster list finds entries by: the text before the first "@" (the whole text
// without one), trimmed and lower-cased.
QString rosterKey(const QString& jid);
// The same key as a view: into `jid` when that is lower-case already, else into `storage`.
QStringView rosterKeyView(QStringView jid, QString& storage);
// The key FindRoster looks an entry up by: rosterKey cut before its first "/" and trimmed.
QString rosterLookupKey(const QString& jid);
QStringView rosterLookupKeyView(QStringView jid, QString& storage);

class TRosterList;

// The texts many entries hold alike (their group, the service's host, the program's resource,
// a status), each kept once per kind as last seen: an entry that takes in the same text shares
// the list's copy instead of a conversion and an allocation of its own. Network thread only.
class TSharedTexts {
public:
  enum class TKind { Group, Host, Resource, Status, Count };
  // The kept text of that kind, replaced by `text` first when it differs.
  const QString& share(TKind kind, QStringView text);
  const QString& share(TKind kind, const TWireText& text);

private:
  QString fTexts[size_t(TKind::Count)];
};

// What a roster entry is at one moment: the snapshot the network thread hands to the main
// thread with every roster event.
struct TRosterEntry {
  quint64 Key = 0; // the entry's identity for its whole life, never reused
  QString Group, Name, JID, Host, Resource, Status;
  TXMPPPresence Presence = TXMPPPresence::psOffline;
  TXMPPSubscribe Subscribe = TXMPPSubscribe::csNone;
  qint64 Data = 0;
  bool Invisible = false;
  bool Blocked = false;
};

// One contact. Network thread only while it belongs to the client's list; a mirror entry
// belongs to the main thread. Only mirror entries (made from a snapshot) reach scripts: an
// entry made for the client's list stays out of the live-object table, so the network thread
// takes no lock that the main thread's objects contend for.
class TRoster : public TObject {
public:
  TRoster(TRosterList* owner, const QString& group, const QString& name, const QString& jid, const QString& subscribe);
  TRoster(TRosterList* owner, const QString& group, const QString& name, QStringView jid, TXMPPSubscribe subscribe);
  // The same with the JID split already.
  TRoster(
      TRosterList* owner, const QString& group, const QString& name, const TJidViews& jid, TXMPPSubscribe subscribe);
  // A main-thread copy made from a snapshot.
  explicit TRoster(const TRosterEntry& entry);

  const QString& Name() const { return f.Name; }
  void SetName(const QString& value) { f.Name = value; }
  const QString& JID() const { return f.JID; }
  const QString& Status() const { return f.Status; }
  void SetStatus(const QString& value) { f.Status = value; }
  TXMPPPresence Presence() const { return f.Presence; }
  // Stores the presence and stamps the time of the update.
  void SetPresence(TXMPPPresence value);
  // Stores the presence without the stamp (incoming presences).
  void setPresenceValue(TXMPPPresence value) { f.Presence = value; }
  const QString& Group() const { return f.Group; }
  const QString& Host() const { return f.Host; }
  const QString& Resource() const { return f.Resource; }
  void SetResource(const QString& value) { f.Resource = value; }
  bool Blocked() const { return f.Blocked; }
  void setBlocked(bool value) { f.Blocked = value; }
  TXMPPSubscribe Subscribe() const { return f.Subscribe; }
  void SetSubscribe(TXMPPSubscribe value) { f.Subscribe = value; }
  bool Invisible() const { return f.Invisible; }
  void SetInvisible(bool value) { f.Invisible = value; }
  qint64 Data() const { return f.Data; }
  void SetData(qint64 value) { f.Data = value; }
  TDateTime LastPresenceUpdate() const { return fLastPresenceUpdate; }
  quint64 Key() const { return f.Key; }

  // Takes in a new JID: local part, host and, when it names one or `keepResource` is false,
  // the resource.
  void setJid(QStringView jid, bool keepResource);
  void setJid(const TJidViews& parts, bool keepResource);
  // Releases the entry's row (OnRosterDelete when Data is not 0) and marks it offline.
  void Logout();
  const TRosterEntry& snapshot() const { return f; }
  // Takes every field of a snapshot but the key; a text it shares already is left alone.
  void assign(const TRosterEntry& entry);

private:
  // The fields every new entry of the client's list starts with, but its JID.
  void start(const QString& group, const QString& name, TXMPPSubscribe subscribe);

  TRosterList* fOwner = nullptr;
  TRosterEntry f;
  TDateTime fLastPresenceUpdate = 0;
};

// The client's roster. Network thread only.
class TRosterList {
public:
  // The roster events, raised with the entry concerned.
  std::function<void(TRoster&)> OnInsert, OnDelete;
  // An entry leaves the list (after its Logout), row or not.
  std::function<void(TRoster&)> OnRemoved;
  std::function<void(TRoster&, TXMPPRosterChangeType)> OnChange;

  TRosterList() = default;
  ~TRosterList();
  TRosterList(const TRosterList&) = delete;
  TRosterList& operator=(const TRosterList&) = delete;

  // Updates the entry of the key of `jid` or appends a new one. `blocked` below 0 blocks,
  // above 0 unblocks, 0 keeps the flag (a new entry is then not blocked).
  TRoster& Add(const QString& group, const QString& name, const QString& jid, const QString& subscribe, int blocked);
  // The same for the texts of a stanza, converted only where the entry takes them in.
  TRoster& Add(const TWireText& group, const TWireText& name, QStringView jid, const TWireText& subscribe, int blocked);
  // The same with the JID split already (splitJidViews(jid)).
  TRoster& Add(const TWireText& group,
               const TWireText& name,
               QStringView jid,
               const TJidViews& parts,
               const TWireText& subscribe,
               int blocked);
  // Logs out and frees the entry of the key of `jid`, when there is one.
  void Delete(const QString& jid);
  void Clear();
  // The first entry whose JID equals `key` exactly; nullptr when none.
  TRoster* find(QStringView key) const;
  // Appends a new entry and raises OnInsert.
  TRoster& append(std::unique_ptr<TRoster> entry);
  TRoster* pgetRoster(qsizetype index) const;
  qsizetype Count() const { return qsizetype(fRosters.size()); }
  TSharedTexts& sharedTexts() { return fShared; }

private:
  using TEntry = TEntryPool<TRoster>::TPtr;

  void reindex();

  TRoster& append(TEntry entry, size_t hash);

  TSharedTexts fShared;
  // The entries Add makes; before the list, which ends them.
  TEntryPool<TRoster> fPool;
  std::vector<TEntry> fRosters;
  // The first entry of each JID. Add hashes the key of an item once, for the look-up and,
  // when the item is new, for its entry's place in the index.
  TRosterIndex fFirst;
};
