// The update pass of the card data (TCardsExData::UpdateData): after received or local changes
// of its parameters, every card is brought into line with the items' arrays. Each item claims
// the cards its public array lists (CardsExDataItemUpdate.cpp); a card no array lists any more
// leaves the item it was in.
#include "games/cards/Card.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"

void TCardsExData::UpdateData()
{
  if (!ParamsRegistered() || !Changed() || !TCustomExData::GetInitialized())
    return;
  // 1.
  for (const std::unique_ptr<TCard>& card : fCards)
    card->fSeen = 0;
  // 2. and 4.: every item's update in the data's item order, then the changed flags cleared
  // (a card that leaves another item's arrays during the pass marks the data changed again).
  TCustomExData::UpdateData();
  // 3. The list as long as it is now: onGet scripts may add nothing, but a card is never
  // looked at twice.
  const qint32 count = CardCount();
  for (qint32 i = 0; i < count && i < CardCount(); ++i) {
    TCard* card = fCards[size_t(i)].get();
    if (card->fSeen == 0)
      if (TCardsExDataItem* item = card->Item())
        detachCard(item, card, false);
  }
}
