// What the screens need of a room screen (the room library's TCustomRoomInterf and the game
// rooms derived from it implement it beside the screen base): a screen that implements it is a
// room screen. Later operations join as the screens come to call them.
//
// Main thread only.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class ICustomExData;
class TUser;

// How a room's requests travel: answered by the room's own control here, by the control of the
// development instance that manages the room, or by the service. ORDER MATTERS (scripts see
// the ordinals).
enum class TControlRequestMode : quint8 { crmOffline, crmDevel, crmInternet };

// A room screen's preparation state. ORDER MATTERS (scripts see the ordinals).
enum class TRoomState : quint8 { rsNone, rsPrepare, rsDone };

class IRoomScreen {
public:
  virtual ~IRoomScreen() = default;
  // The room's identifier on the service (0: an offline room).
  virtual quint32 ServerRoomId() const = 0;
  // A game data object's prepare-parameters event on a room screen: adds the data's
  // parameters to the room's configuration.
  virtual void prepareParamsExData(ICustomExData& aData) = 0;
  // The room's own user; nullptr when it has none.
  virtual TUser* RoomUser() = 0;
  // The user of that ID in the room's control; nullptr when there is none.
  virtual TUser* findUserByID(quint32 aId) = 0;

  // --- Opening and closing rooms, development links ---
  virtual TRoomState RoomState() const = 0;
  // The room was reopened from the service's list after a reconnection.
  virtual bool Restored() const = 0;
  virtual TControlRequestMode RequestMode() const = 0;
  // The room was opened from a development folder (its name began with "@").
  virtual bool IsDevelopment() const = 0;
  // The room's name without "@" (the screen's Name).
  virtual QString RoomName() const = 0;
  // The room's id in its configuration (TCustomRoomConfig.ID).
  virtual quint32 RoomConfigID() const = 0;
  // A Boolean value of the room's configuration by its full name ("i__.done", "i__.offline",
  // "i__.started"); nullopt when the configuration has no such value.
  virtual std::optional<bool> RoomFlag(const QString& aName) const = 0;
  // Game rooms: starts the game (TGameRoomInterf.startGame); nothing on other rooms.
  virtual void startGame() {}
};
