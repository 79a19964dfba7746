// What the screens need of a room screen (the room library's TCustomRoomInterf and the game
// rooms derived from it implement it beside the screen base): a screen that implements it is a
// room screen. Later operations join as the screens come to call them.
//
// Main thread only.
#pragma once

#include <QtGlobal>

class ICustomExData;
class TUser;

class IRoomScreen {
public:
  virtual ~IRoomScreen() = default;
  // The room's identifier on the service.
  virtual quint32 ServerRoomId() const = 0;
  // A game data object's prepare-parameters event on a room screen: adds the data's
  // parameters to the room's configuration.
  virtual void prepareParamsExData(ICustomExData& aData) = 0;
  // The room's own user; nullptr when it has none.
  virtual TUser* RoomUser() = 0;
  // The user of that ID in the room's control; nullptr when there is none.
  virtual TUser* findUserByID(quint32 aId) = 0;
};
