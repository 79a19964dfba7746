// TDiceExDataMover: see DiceExDataMover.h.
#include "games/dice/DiceExDataMover.h"

#include "games/dice/Dice.h"
#include "games/dice/DiceExDataItem.h"

TDiceExDataMover::TDiceExDataMover(TDiceExDataItem* aOwner, TCustomRoomChanger* aChanger)
    : TCustomExDataMover(aOwner, aChanger)
{}

void TDiceExDataMover::Ask(TDiceExDataMoverMode aMode)
{
  fMode = aMode;
  // An empty Error allows; the question starts refused all the same.
  SetError(QString());
  SetAllow(false);
}

void TDiceExDataMover::SetDice(TDice* aDice)
{
  fDice.reset(aDice);
}

TDice* TDiceExDataMover::Dice() const
{
  return fDice.get();
}

// The registration table is with the dice unit's others (DiceScripts.cpp).
