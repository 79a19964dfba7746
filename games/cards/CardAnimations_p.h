// The card data's way to the animation engine: the animation manager of the card data's screen,
// and whether an item's moves are animated towards or from its player's seat.
//
// Main thread only.
#pragma once

#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "media/AnimationManager.h"
#include "screens/base/CustomInterf.h"

namespace card_animations {

// The public parameter name of a player's hand that playerCardsVisible shows to everybody.
inline constexpr QStringView kCardsItemName = u"cards";

// The manager of the card data's screen; with aMake it is made when the screen has none.
// nullptr without a screen or an animation library.
inline TAnimationManager* screenManager(const TCardsExData& aData, bool aMake)
{
  TCustomInterf* screen = aData.OwnerScreen();
  if (!screen)
    return nullptr;
  return dynamic_cast<TAnimationManager*>(aMake ? screen->GetAnimationManager() : screen->AnimationManager());
}

// A panel-less item of a player animates its cards towards or from the player's seat, unless it
// is the player's "cards" while playerCardsVisible holds.
inline bool seatAnimated(const TCardsExData& aData, const TCardsExDataItem& aItem)
{
  return aItem.Player()
         && (!aData.playerCardsVisible || aItem.name().compare(kCardsItemName, Qt::CaseInsensitive) != 0);
}

} // namespace card_animations
