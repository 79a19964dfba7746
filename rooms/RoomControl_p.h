// Helpers of the room control's files.
#pragma once

#include "rooms/RoomConfig.h"

#include <QString>

namespace room_control {

// A term handed in by a start reply, a push or a room-state line: "" and "*" stand for none.
inline bool isTerm(const QString& aText)
{
  return !aText.isEmpty() && aText != u"*";
}

// Sets the configuration's apply state and sender for a stretch of work when asked, and puts
// both back to 0 and none when the stretch ends, also when it raises.
class TApplyStateScope {
public:
  TApplyStateScope(TCustomRoomConfig& aRoom, bool aSet, quint8 aMode, TUser* aSender) : fRoom(aRoom), fSet(aSet)
  {
    if (fSet) {
      fRoom.setApplyMode(aMode);
      fRoom.setSender(aSender);
    }
  }
  TApplyStateScope(const TApplyStateScope&) = delete;
  TApplyStateScope& operator=(const TApplyStateScope&) = delete;
  ~TApplyStateScope()
  {
    if (fSet) {
      fRoom.setApplyMode(0);
      fRoom.setSender(nullptr);
    }
  }

private:
  TCustomRoomConfig& fRoom;
  bool fSet;
};

} // namespace room_control
