// What the screens need of a room screen (the room library's TCustomRoomInterf and the game
// rooms derived from it implement it beside the screen base): a screen that implements it is a
// room screen. Later operations join as the screens come to call them.
//
// Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>

class ICustomExData;
class TUser;

// The kinds of rooms, by the prefix of their screen identifiers; each kind's class derives
// from the one before it (a game room is a chat room, a chat room a user room). ORDER MATTERS
// (kRoomKindPrefix, isRoomOfKind).
enum class TRoomKind : quint8 { Custom, User, Chat, Game };
inline constexpr QStringView kRoomKindPrefix[] = {u"rcus", u"ruse", u"rcha", u"rgam"};
// Whether a room of aKind is of the class of aRequired.
constexpr bool isRoomOfKind(TRoomKind aKind, TRoomKind aRequired)
{
  return quint8(aKind) >= quint8(aRequired);
}

// A room's mode (the configuration's "i__.mode"). ORDER MATTERS (the numbers are the service's).
enum class TRoomMode : quint8 { rmNew, rmWaiting, rmPlaying, rmHidden, rmSuspended, rmReplacing, rmFrozen, rmClosed };

// How a room's requests travel: answered by the room's own control here, by the control of the
// development instance that manages the room, or by the service. ORDER MATTERS (scripts see
// the ordinals).
enum class TControlRequestMode : quint8 { crmOffline, crmDevel, crmInternet };

// A room screen's preparation state. ORDER MATTERS (scripts see the ordinals).
enum class TRoomState : quint8 { rsNone, rsPrepare, rsDone };

// The room-control entry: takes the notification lines that a room control serving its room
// here flushes, in one text (the main screen's, which runs them as the service's pushes).
class IRoomControlEntry {
public:
  virtual ~IRoomControlEntry() = default;
  virtual void ProcessRoomNotifications(const QString& aText) = 0;
};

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
  // Whether the room is the open room of the opening's lookup identifier
  // (TMainInterf::RoomLookupId); a room screen answers with roomAnswersLookupId.
  virtual bool AnswersLookupId(const QString& id) const = 0;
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

  // --- Pushes (the main screen's dispatcher) ---
  // The room's class.
  virtual TRoomKind RoomKind() const = 0;
  virtual void managerChanged(quint32 aID) = 0;
  // A synchronisation: counter, sender id or "*", common term or "*", the member's private
  // term and player-private text (null texts when absent), and whether it came from this
  // instance's own control.
  virtual void roomSynchronize(const QString& aID,
                               const QString& aSender,
                               const QString& aConf,
                               const QString& aUserPrivate,
                               const QString& aPlayerPrivate,
                               bool aInternal) = 0;
  // The service closed the room.
  virtual void Downtime(const QString& aParam) = 0;
  // Game rooms: the game started with the configuration and private texts (a null text when
  // absent); nothing on other rooms.
  virtual void gameStarted(const QString& /*aConfig*/, const QString& /*aPrivate*/) {}
  // The room control's members: a member joins or is refreshed under aKey (the control takes
  // aUser; null texts when absent; aControl: the join came from the service or the managing
  // control); returns the member now in the list. A member leaves by key. The member of a
  // key ("*" gives none).
  virtual TUser* userConnect(const QString& aKey,
                             std::unique_ptr<TUser> aUser,
                             const QString& aPrivate,
                             const QString& aPublic,
                             bool aControl) = 0;
  virtual void userDisconnect(const QString& aKey) = 0;
  virtual TUser* findUserByName(const QString& aKey) = 0;
  // Chat rooms: whether the room has a chat panel, and the panel's messages (a null sender or
  // addressee: none); nothing on other rooms.
  virtual bool HasChatPanel() const { return false; }
  virtual void addTextMessage(TUser* /*aSender*/, TUser* /*aAddressee*/, const QString& /*aText*/, bool /*aNotify*/) {}
  virtual void addVoiceMessage(TUser* /*aSender*/,
                               TUser* /*aAddressee*/,
                               const QString& /*aData*/,
                               bool /*aNew*/,
                               bool /*aLast*/,
                               bool /*aNotify*/)
  {}
  // The room's notification intercept named aName (names in any case) gets aParams and, when
  // its onRequest is set, fires it; false when the room has no intercept of that name.
  virtual bool RunNotificationIntercept(const QString& aName, const QStringList& aParams) = 0;

  // --- Presence ---
  virtual TRoomMode RoomMode() const = 0;
  // The local user manages the room.
  virtual bool isManager() const = 0;
  // Game rooms: the local user plays in the game (its myPlayer exists), and that player lost.
  virtual bool HasMyPlayer() const { return false; }
  virtual bool MyPlayerIsLoser() const { return false; }
};

// --- The opening lookup and local room numbers (RoomScreen.cpp) ---

// The name a room of the kind keeps of the name it was opened with, as its parseRoomName takes
// it: without the first "^" and, for chat rooms and the game rooms made from them, without the
// first "%". A leading "@" is not touched (a development room drops it before).
QString roomNameOfKind(TRoomKind kind, const QString& name);

// The matching rule of the opening lookup, for every room screen: the identifier id (the kind's
// prefix, "_", the name as opened with "@" and "^" kept, "_", the server id) with its name
// taken as the room takes it (roomNameOfKind) equals the room's uniqueID; an offline game room
// also answers its screen id followed by "_0", the identifier an offline game is opened by
// while the running game holds its local number. "@" stays in id while no room's uniqueID
// holds one, so each opening of "@name" makes a new development instance.
bool roomAnswersLookupId(
    const QString& id, TRoomKind kind, TControlRequestMode mode, const QString& screenId, const QString& uniqueID);

// Draws the local room number of an offline room or a development instance as it starts: raises
// counter by one until no open room screen holds the number as its server id (0, the number of
// none, is passed over when the counter wraps), and returns it. The room keeps the number and
// takes it as its server id at activation, so that rooms started before either activates never
// share one and none takes the id of an online room that is open. Main thread only.
quint32 drawLocalRoomNumber(quint32& counter);
