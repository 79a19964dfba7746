// The request queue of the network thread: requests of the screens, rooms and the sign-in
// queued on the main thread, sent one at a time by the network thread, their replies matched
// and handed back to their requesters on the main thread.
#pragma once

#include "core/Variant.h"
#include "net/NetThreadLinks.h"

#include <QString>

#include <functional>

class TObject;

enum class TRequestStatus : quint8 { rsWait = 0, rsSuccess = 1, rsFail = 2 };
// (rs, id = path + "/" + method, reply). Main thread.
using TRequestEvent = std::function<void(TRequestStatus, const QString&, const QString&)>;
// The decoded body of a "get" reply; the handler may replace it. Main thread.
using TGetInterfaceEvent = std::function<void(QString&)>;

class TRequestQueue : public INetRequestQueue {
public:
  // Main thread. False (nothing queued) while init.offline is set.
  bool QueueRequest(TObject* aOwner,
                    quint32 aOwnerKey,
                    TRequestEvent aEvent,
                    const QString& aPath,
                    const QString& aMethod,
                    const QString& aHash,
                    const TVariantDynArray& aParams,
                    TGetInterfaceEvent aGetInterface);
  // Main thread.
  void CancelRequests(quint32 aOwnerKey);
};
