// TDiceExDataMover, one die change of an incoming change of a row of dice, handed to the dice
// data's onMoveQuery: which die, and whether it asks for a roll, changes its face or changes its
// selection. The move query itself is the row's changeQuery (DiceExDataItemUpdate.cpp).
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "games/CustomExDataMover.h"

class TDice;
class TDiceExDataItem;
class THtScriptParser;
struct TClassInfo;

// What a change does to its die; the value names become script constants.
// ORDER MATTERS: scripts hold the numbers.
enum class TDiceExDataMoverMode : quint8 {
  dmRoll,   // the face turns to 7: a roll is asked for
  dmChange, // the face (or its parity) changes otherwise
  dmSelect, // the selection changes
};

class TDiceExDataMover : public TCustomExDataMover {
public:
  // A mover of aOwner's change query (aChanger: none for a script's own mover), for no die.
  TDiceExDataMover(TDiceExDataItem* aOwner, TCustomRoomChanger* aChanger);
  // What a script's "Create()" makes: no row, no changer.
  TDiceExDataMover() : TDiceExDataMover(nullptr, nullptr) {}

  static const TClassInfo& ScriptClassInfo();

  // Sets the mode for the next query and refuses without a message, so that the query handler
  // allows each question itself (Allow true, or an empty Error).
  void Ask(TDiceExDataMoverMode aMode);
  void SetDice(TDice* aDice);

  // The die while it lives; nullptr otherwise.
  TDice* Dice() const;
  TDiceExDataMoverMode Mode() const noexcept { return fMode; }

private:
  TDiceExDataMoverMode fMode = TDiceExDataMoverMode::dmRoll;
  TLiveRef<TDice> fDice;
};
