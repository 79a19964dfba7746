// TNotificationIntercept, a room program's hook for one named server push of its room: the
// room screen files it under the push's name (TCustomRoomInterf::notificationIntercept), the
// push dispatcher hands it the push's values after the room's server id (setParams) and fires
// its onRequest with the intercept as sender; the routine reads the values with countParams
// and params and reaches the room through Interface.
//
// An intercept a room files is owned by the room's intercept list, which the room's end frees.
// One a script makes itself ("Create()") belongs to no room, so no push reaches it; the
// script's engine owns it.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/Object.h"
#include "scripter/EventAdapters.h"

#include <QStringList>

class TCustomRoomInterf;
struct TClassInfo;

class TNotificationIntercept : public TObject {
public:
  // aInterface: the room screen that files it; nullptr for one a script makes.
  explicit TNotificationIntercept(TCustomRoomInterf* aInterface);
  TNotificationIntercept(const TNotificationIntercept&) = delete;
  TNotificationIntercept& operator=(const TNotificationIntercept&) = delete;

  // The room screen while it lives; nullptr for an intercept of no room.
  TCustomRoomInterf* Interface() const { return fInterface.get(); }
  // The value at aIndex (from 0) of the last push; "List index out of bounds (<aIndex>)" for
  // an index outside 0 .. countParams - 1.
  QString params(qint32 aIndex) const;
  // The number of values of the last push; 0 before the first.
  qint32 countParams() const { return qint32(fParams.size()); }
  // The values of a push replace those of the one before.
  void setParams(const QStringList& aParams) { fParams = aParams; }

  TNotifyEvent onRequest;

  static const TClassInfo& ScriptClassInfo();

private:
  TLiveRef<TCustomRoomInterf> fInterface;
  QStringList fParams;
};
