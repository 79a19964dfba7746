// What the script interface of parameters needs of rooms, players and game data, as small
// interfaces those layers implement beside their TObject. The script layer finds them with a
// dynamic_cast on the set, the bound object or the object a script hands in.
#pragma once

#include "core/Variant.h"

#include <QString>
#include <QtGlobal>

class TObject;

// A room configuration (a TConfigManager of a room or game room).
class IParamRoom {
public:
  virtual ~IParamRoom() = default;
  // A game room's configuration (players, teams, started or not).
  virtual bool isGameRoom() const = 0;
  // The game has started (isStart): synchronised sets of a game room wait for it.
  virtual bool isGameStarted() const = 0;
  // The configuration belongs to a room screen, which synchronises script changes; false for
  // one that a room control owns.
  virtual bool hasRoomScreen() const = 0;
  // The room screen's synchronisation: a snapshot is kept and the Changed flags cleared
  // (false: nothing may be set now); the changed parameters are sent ("synchd" when aSynched,
  // else "nosynchd"); the snapshot is restored.
  virtual bool synchPrepare(bool aSaveSnapshot) = 0;
  virtual void synchDone(bool aSynched) = 0;
  virtual void synchCancel(bool aRestore) = 0;
  // The game room's players in list order.
  virtual qint32 playerCount() const = 0;
  virtual TObject* playerAt(qint32 index) const = 0;
  // A player's name as shown (transliterated by the room screen's language) and its team.
  virtual QString playerDisplayName(qint32 index) const = 0;
  virtual TVariant playerTeam(qint32 index) const = 0;
};

// A player of a game room.
class IParamPlayer {
public:
  virtual ~IParamPlayer() = default;
  // Its position in the room's player list (realIndex).
  virtual qint32 realIndex() const = 0;
};

// A card, die or square: its index over all of its data.
class IParamGameObject {
public:
  virtual ~IParamGameObject() = default;
  virtual qint32 globalIndex() const = 0;
};

// Card, dice or board data bound to cpCard, cpDice or cpSquare parameters.
class IParamGameData {
public:
  virtual ~IParamGameData() = default;
  virtual qint32 objectCount() const = 0;
  // The card, die or square at that global index (0 <= index < objectCount()).
  virtual TObject* objectAt(qint32 index) const = 0;
};

// A game data item bound to a cpExData parameter: a hand of cards, a set of dice, a board.
class IParamGameDataItem {
public:
  enum class TKind : quint8 { Cards, Dice, Board, Other };
  virtual ~IParamGameDataItem() = default;
  virtual TKind itemKind() const = 0;
  // The item's card or die at index, its square at (x, y); nullptr outside the item.
  virtual TObject* itemAt(qint32 index) const = 0;
  virtual TObject* squareAt(qint32 x, qint32 y) const = 0;
  // The number of all cards of the item (every filter off).
  virtual qint32 cardCount() const = 0;
};
