// TChatPanel's history: the adders with their notifications, the entries the panel owns, and
// the removal of entries.
//
// An adder refuses (-1) an entry about a user hidden to the panel: one the room's local user
// blocked, or an invisible user other than the local user. Its notification (a sound from the
// main screen's sound store and the caption announced for kAnnounceMs without interrupting)
// comes with the notify flag while the chat is active; see each adder for its own condition.
#include "rooms/ChatPanel.h"

#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/lists/ListView.h"
#include "net/User.h"
#include "rooms/ChatRoomInterf.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// --- Entries ---

bool TChatPanel::hidden(const TUser* u) const
{
  if (!u)
    return false;
  const TUser* local = LocalUser();
  return (local && local->isBlockedUser(*u)) || (u->Invisible() && !IsLocal(u));
}

std::unique_ptr<THistoryItem>
TChatPanel::makeEntry(THistoryKind aKind, const TUser* u, quint32 aToID, const QString& aText, bool aLast)
{
  return std::make_unique<THistoryItem>(this, Interf(), aKind, u ? u->ID() : 0, aToID, aText, aLast);
}

qint32 TChatPanel::addEntry(std::unique_ptr<THistoryItem> aEntry)
{
  if (!fHistory)
    return -1;
  const qint32 row = fHistory->Add(TVariant(aEntry->getCaption()), aEntry.get());
  fEntries.push_back(std::move(aEntry));
  return row;
}

THistoryItem* TChatPanel::Entry(qint32 aRow) const
{
  if (!fHistory || aRow < 0 || aRow >= fHistory->Count())
    return nullptr;
  return dynamic_cast<THistoryItem*>(fHistory->GetObject(aRow));
}

void TChatPanel::FreeEntry(THistoryItem* aEntry)
{
  const auto it = std::find_if(
      fEntries.begin(), fEntries.end(), [aEntry](const std::unique_ptr<THistoryItem>& e) { return e.get() == aEntry; });
  if (it != fEntries.end())
    fEntries.erase(it);
}

void TChatPanel::FreeEntries()
{
  if (fHistory) {
    const IControlScreen* screen = Interf();
    const bool update = screen && !screen->Destroyed();
    if (update)
      fHistory->BeginUpdate();
    while (fHistory->Count() > 0) {
      THistoryItem* entry = Entry(0);
      fHistory->Delete(0);
      if (entry)
        FreeEntry(entry);
    }
    if (update)
      fHistory->EndUpdate();
  }
  fEntries.clear();
}

void TChatPanel::removeItems(THistoryKind aKind, quint32 aUserID)
{
  if (!fHistory)
    return;
  fHistory->BeginUpdate();
  // From the last row, so that a deletion moves no row still to be seen.
  for (qint32 row = fHistory->Count() - 1; row >= 0; --row) {
    THistoryItem* entry = Entry(row);
    if (entry && entry->Kind() == aKind && entry->UserID() == aUserID) {
      fHistory->Delete(row);
      FreeEntry(entry);
    }
  }
  fHistory->EndUpdate();
}

void TChatPanel::notifyEntry(const QString& aText, const QString& aSound)
{
  if (!aSound.isEmpty())
    PlaySound(aSound);
  Announce(aText, kAnnounceMs, false);
}

// --- The adders ---

qint32 TChatPanel::addUserConnected(TUser* u, bool notify)
{
  if (hidden(u))
    return -1;
  auto entry = makeEntry(THistoryKind::hkJoined, u, 0, QString(), false);
  const QString caption = entry->getCaption();
  const qint32 row = addEntry(std::move(entry));
  if (row >= 0 && notify && chatActive())
    notifyEntry(caption, u"user_connected.ogg"_s);
  return row;
}

qint32 TChatPanel::addUserDisconnected(TUser* u, bool notify)
{
  if (hidden(u))
    return -1;
  auto entry = makeEntry(THistoryKind::hkLeft, u, 0, QString(), false);
  if (!entry->User())
    return -1;
  const QString caption = entry->getCaption();
  const qint32 row = addEntry(std::move(entry));
  if (row >= 0 && notify && chatActive())
    notifyEntry(caption, u"user_disconnected.ogg"_s);
  return row;
}

qint32 TChatPanel::addBlockedChanged(TUser* u, bool added)
{
  if (u && u->Invisible() && !IsLocal(u))
    return -1;
  auto entry = makeEntry(added ? THistoryKind::hkLeft : THistoryKind::hkJoined, u, 0, QString(), false);
  if (added && !entry->User())
    return -1;
  const QString caption = entry->getCaption();
  const qint32 row = addEntry(std::move(entry));
  // Whatever the notify flag of the other adders: the user asked for it.
  if (row >= 0 && chatActive())
    notifyEntry(caption, added ? u"user_disconnected.ogg"_s : u"user_connected.ogg"_s);
  return row;
}

qint32 TChatPanel::addViewerOnlyChanged(TUser* u, bool notify)
{
  if (hidden(u))
    return -1;
  auto entry = makeEntry(THistoryKind::hkViewerOnly, u, 0, QString(), false);
  const QString caption = entry->getCaption();
  const qint32 row = addEntry(std::move(entry));
  if (row >= 0 && notify && chatActive())
    notifyEntry(caption, u && THistoryItem::ViewerOnly(*u) ? u"viewer_only_on.ogg"_s : u"viewer_only_off.ogg"_s);
  return row;
}

qint32 TChatPanel::addChatChanged(TUser* u, bool notify)
{
  qint32 row = -1;
  if (!hidden(u)) {
    auto entry = makeEntry(THistoryKind::hkChat, u, 0, QString(), false);
    const QString caption = entry->getCaption();
    row = addEntry(std::move(entry));
    // The local user hears its own switch even with the chat off.
    if (row >= 0 && notify && (chatActive() || IsLocal(u)))
      notifyEntry(caption, !u || THistoryItem::ChatOn(*u) ? u"chat_on.ogg"_s : u"chat_off.ogg"_s);
  }
  if (auto* room = dynamic_cast<TChatRoomInterf*>(Interf()); room && IsLocal(u))
    room->updateChatMenu(true);
  return row;
}

qint32 TChatPanel::addInvisibleChanged(TUser* u, bool notify)
{
  // Only the latest of these entries stays.
  if (u)
    removeItems(THistoryKind::hkInvisible, u->ID());
  if (!IsLocal(u))
    return -1;
  auto entry = makeEntry(THistoryKind::hkInvisible, u, 0, QString(), false);
  const QString caption = entry->getCaption();
  const qint32 row = addEntry(std::move(entry));
  if (row >= 0 && notify && chatActive())
    notifyEntry(caption, QString());
  return row;
}

qint32 TChatPanel::addTextMessage(TUser* from, TUser* to, const QString& text, bool notify)
{
  if (hidden(from))
    return -1;
  auto entry = makeEntry(THistoryKind::hkText, from, to ? to->ID() : 0, text, false);
  const QString caption = entry->getCaption();
  const qint32 row = addEntry(std::move(entry));
  if (row >= 0 && notify && chatActive())
    notifyEntry(caption, IsLocal(from) ? u"message_out.ogg"_s : u"message_in.ogg"_s);
  return row;
}

qint32 TChatPanel::addVoiceMessage(TUser* from, TUser* to, const QString& data, bool isNew, bool last, bool notify)
{
  if (hidden(from))
    return -1;
  if (!isNew) {
    // A further chunk joins the sender's latest voice entry to that addressee, or is dropped.
    const quint32 fromID = from ? from->ID() : 0;
    for (qint32 row = fHistory ? fHistory->Count() - 1 : -1; row >= 0; --row) {
      THistoryItem* entry = Entry(row);
      if (entry && entry->Kind() == THistoryKind::hkVoice && entry->UserID() == fromID
          && (!to || entry->ToID() == to->ID())) {
        entry->setData(data, last);
        return row;
      }
    }
    return -1;
  }
  auto entry = makeEntry(THistoryKind::hkVoice, from, to ? to->ID() : 0, data, last);
  const QString caption = entry->getCaption();
  const qint32 row = addEntry(std::move(entry));
  if (row >= 0 && notify && chatActive() && !IsLocal(from))
    notifyEntry(caption, u"voice_message.ogg"_s);
  return row;
}
