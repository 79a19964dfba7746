// TCardsExDataMover: see CardsExDataMover.h.
#include "games/cards/CardsExDataMover.h"

#include "games/cards/Card.h"
#include "games/cards/CardsExDataItem.h"

TCardsExDataMover::TCardsExDataMover(TCardsExDataItem* aOwner, TCustomRoomChanger* aChanger)
    : TCustomExDataMover(aOwner, aChanger)
{}

void TCardsExDataMover::Setup(TCard* aCard, TCardsExDataMoverMode aMode, qint64 aNewData)
{
  fCard.reset(aCard);
  fMode = aMode;
  fNewData = aMode == TCardsExDataMoverMode::cmData ? aNewData : kNoNewData;
  // An empty Error allows; the move starts refused all the same.
  SetError(QString());
  SetAllow(false);
}

TCard* TCardsExDataMover::Card() const
{
  return fCard.get();
}

// The registration table is with the cards unit's others (CardScripts.cpp).
