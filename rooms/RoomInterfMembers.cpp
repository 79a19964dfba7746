// TCustomRoomInterf: what the room program's script members do on the screen (the members
// themselves are in RoomInterfScripts.cpp): the notification intercepts and the pushes they
// take, the status bar's clearing, and a script's own opening and closing of a
// synchronisation. See RoomInterf.h.
//
// Deviation: a script's "synchdone" ends Syncing also when synchDone raises (a refused batch),
// since the batch is over either way; the script then puts the snapshot back with synchCancel.
#include "rooms/NotificationIntercept.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomInterf.h"
#include "scripter/lib/ScriptStringList.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// The name an intercept is filed under and a push is looked up by.
QString interceptKey(const QString& aName)
{
  return aName.trimmed().toLower();
}

} // namespace

// --- Notification intercepts ---

TNotificationIntercept* TCustomRoomInterf::notificationIntercept(const QString& aSet)
{
  if (!fNotificationList)
    return nullptr;
  auto* intercept = new TNotificationIntercept(this);
  fNotificationList->AddObject(interceptKey(aSet), intercept);
  return intercept;
}

bool TCustomRoomInterf::RunNotificationIntercept(const QString& aName, const QStringList& aParams)
{
  if (!fNotificationList)
    return false;
  // The first intercept of the name; one filed later under the same name is never reached.
  const qint32 index = fNotificationList->IndexOf(interceptKey(aName));
  auto* intercept = index >= 0 ? dynamic_cast<TNotificationIntercept*>(fNotificationList->GetObject(index)) : nullptr;
  if (!intercept)
    return false;
  intercept->setParams(aParams);
  intercept->onRequest(intercept);
  return true;
}

// --- Requests ---

bool TCustomRoomInterf::getServerStr(const TVariantDynArray& aParams,
                                     TRequestReply::TReplyCallback aProc,
                                     bool aReplyOnFail)
{
  return ControlSendRequest(u"getserverstr"_s, aParams, std::move(aProc), aReplyOnFail);
}

// --- Status bar ---

QString TCustomRoomInterf::clearStatusBar()
{
  setStatusBar(QString());
  return QString();
}

// --- A script's synchronisation ---

bool TCustomRoomInterf::scriptSynchPrepare(bool aReset, bool aLock)
{
  if (!synchPrepare(aReset))
    return false;
  if (fRoom)
    fRoom->SetLocked(aLock);
  fSyncing = true;
  return true;
}

bool TCustomRoomInterf::scriptSynchDone(bool aSynchd)
{
  const TLiveRef<TCustomRoomInterf> self(this);
  const auto ended = qScopeGuard([&self] {
    if (TCustomRoomInterf* room = self.get())
      room->fSyncing = false;
  });
  // 1. The changes parked under the lock apply, so that the term carries them.
  if (fRoom && fRoom->Locked())
    fRoom->SetLocked(false);
  // 2. Kept as specified: a development instance is no longer syncing while it sends.
  if (fDev)
    fSyncing = false;
  // 3.
  const bool sent = synchDone(aSynchd);
  // 4.
  if (self.get())
    startAnimation();
  return sent;
}
