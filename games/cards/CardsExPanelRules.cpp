// The card panels' plain decisions (CardsExPanelRules.h).
#include "games/cards/CardsExPanelRules.h"

using namespace Qt::StringLiterals;

// Tries the next card, then the previous one, so the focus stays near the leaving card: index 1 of
// 4 gives 2, index 3 of 4 gives 2.
qint32 TCardsExPanelRules::SuccessorIndex(qint32 aIndex, qint32 aCount)
{
  // Negative counts end here too; the last return would turn -3 into -4 instead of kNone.
  if (aCount <= 0)
    return kNone;
  if (aIndex >= 0 && aIndex < aCount - 1)
    return aIndex + 1;
  if (aIndex > 0 && aIndex < aCount)
    return aIndex - 1;
  // Reached by an index outside the holder, such as -1, and by a sole card: index 0 of 1 gives 0.
  return aCount - 1;
}

bool TCardsExPanelRules::Focusable(const TFocusFacts& aFacts)
{
  switch (aFacts.Mode) {
  case TFocusableMode::fmDisableForAll: return false;
  case TFocusableMode::fmDisableForPlayer:
    return !(aFacts.LimitFocusedAreas && aFacts.GameStarted && aFacts.LocalPlays && !aFacts.Loser);
  case TFocusableMode::fmEnableForOwner:
  case TFocusableMode::fmEnableForAll: return true;
  }
  // Covers a mode value that matches no enumerator.
  return true;
}

QString TCardsExPanelRules::DeckCaption(qint32 aCount,
                                        bool aTopFaceUp,
                                        const QString& aTopCaption,
                                        const QString& aNoCards,
                                        const std::function<QString(qint32)>& aNumOfCards)
{
  if (aCount == 0)
    return aNoCards;
  if (!aTopFaceUp || aCount < 0)
    return aNumOfCards(aCount);
  if (aCount == 1)
    return aTopCaption;
  // The top card is named, so only the others are counted: 5 cards pass 4 to aNumOfCards.
  return aTopCaption + u" + "_s + aNumOfCards(aCount - 1);
}
