// TCardsExData::attachCard and detachCard: registering a card in an item and letting it go, with
// what follows from it: the item's panel adds or removes the card's control, a panel-less
// player's item animates the card from the deck or towards the player's seat, the item's onGet
// runs, and the card sounds play when no animation plays them.
#include "cross_controls/base/CustomControl.h"
#include "games/Player.h"
#include "games/cards/Card.h"
#include "games/cards/CardAnimations_p.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"

using namespace Qt::StringLiterals;

namespace {

// The item names that choose the card sound of an arrival.
constexpr QStringView kCenterItemName = u"center";

bool named(const QString& aName, QStringView aWanted)
{
  return aName.compare(aWanted, Qt::CaseInsensitive) == 0;
}

ICardPanel* cardPanel(const TCardsExDataItem& aItem)
{
  return dynamic_cast<ICardPanel*>(aItem.Panel());
}

} // namespace

void TCardsExData::attachCard(TCardsExDataItem* aItem, TCard* aCard, qint32 aIndex)
{
  if (!aItem || !aCard)
    return;
  // 1.
  if (aCard->Item() == aItem && aCard->fAttached && aCard->fIndex == aIndex)
    return;
  // 2. Its words stay where they are: the caller moves them.
  if (TCardsExDataItem* other = aCard->Item(); other && other != aItem)
    detachCard(other, aCard, false);
  // 3.
  aCard->fIndex = aIndex;
  aCard->setItem(aItem);
  aCard->fAttached = true;
  // 4.
  const bool animated = animationEnabled();
  if (ICardPanel* panel = cardPanel(*aItem)) {
    if (!aCard->fControl.object())
      panel->addCard(*aCard, true);
  } else if (animated && card_animations::seatAnimated(*this, *aItem)) {
    TAnimationManager* manager = card_animations::screenManager(*this, true);
    if (manager && !manager->senderExists(aCard, TAnimationManager::kSenderHasDestination)) {
      // A card not yet on its way comes from the deck, face down.
      if (!manager->senderExists(aCard, TAnimationManager::kSenderHasSource))
        manager->setSource(aCard, nullptr, aCard->getBackImage())->setFromDeck();
      manager->setDestination(aCard, nullptr)->setDestinationPlayer(aItem->Player());
    }
  }
  // 5. With animations the animation plays the sounds.
  if (!GetInitialized() || !soundEffects || animated)
    return;
  const TCardsExDataItem* previous = aCard->PrevItem();
  const QString from = previous ? previous->name() : QString();
  const QString to = aItem->name();
  if (named(to, card_animations::kCardsItemName))
    SoundCardPickPlay();
  else if (named(to, kCenterItemName) || named(from, card_animations::kCardsItemName))
    SoundCardThrewPlay();
  else
    SoundCardMovePlay();
}

void TCardsExData::detachCard(TCardsExDataItem* aItem, TCard* aCard, bool aRemove)
{
  // 1.
  if (!aItem || !aCard || aCard->Item() != aItem || !aCard->fAttached)
    return;
  // 2. At once: the script sees the card still in the item.
  if (GetInitialized() && aItem->onGet.Assigned())
    aItem->onGet(aCard);
  // A script that moved the card away meanwhile has detached it already.
  if (aCard->Item() != aItem || !aCard->fAttached)
    return;
  // 3.
  if (aRemove && aCard->fIndex >= 0)
    aItem->Delete(aCard, false);
  // 4.
  aCard->fAttached = false;
  // 5.
  if (ICardPanel* panel = cardPanel(*aItem)) {
    if (aCard->fControl.object())
      panel->removeCard(*aCard);
  } else if (aItem->isDone() && card_animations::seatAnimated(*this, *aItem) && animationEnabled()) {
    if (TAnimationManager* manager = card_animations::screenManager(*this, true))
      manager->setSource(aCard, nullptr, nullptr)->setSourcePlayer(aItem->Player());
  }
  // 6.
  aCard->fIndex = -1;
  aCard->setItem(nullptr);
}
