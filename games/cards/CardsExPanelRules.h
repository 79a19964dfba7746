// The decisions of the card panels that depend on plain facts only, kept apart from the
// controls so that each is one table: which card takes over the focus when the focused card
// leaves a hand, whether a panel may take the focus, and how a deck names itself.
//
// Any thread (no state).
#pragma once

#include "games/CustomExData.h"

#include <QString>

#include <functional>

class TCardsExPanelRules {
public:
  // No successor.
  static constexpr qint32 kNone = -1;

  // The position of the card that becomes the focused one when the focused card at aIndex
  // leaves a holder of aCount cards (both as the holder reports them at that moment): the next
  // card, else the previous one, else the last; kNone when the holder is empty.
  static qint32 SuccessorIndex(qint32 aIndex, qint32 aCount);

  // The facts a card panel's focusability reads.
  struct TFocusFacts {
    TFocusableMode Mode = TFocusableMode::fmEnableForAll;
    // The setting "games.limit_focused_areas".
    bool LimitFocusedAreas = true;
    // The panel is on a game room screen whose game is started.
    bool GameStarted = false;
    // The local user has a player there, and that player has not lost.
    bool LocalPlays = false;
    bool Loser = false;
  };
  // fmDisableForAll: never; fmDisableForPlayer: not while the limit is on and the local user
  // plays a started game and has not lost; the other modes: always.
  static bool Focusable(const TFocusFacts& aFacts);

  // The caption of a deck item holding aCount cards. aTopFaceUp and aTopCaption describe the
  // top card; aNoCards is the text of an empty deck and aNumOfCards the number form of
  // "num_of_cards" for a count.
  static QString DeckCaption(qint32 aCount,
                             bool aTopFaceUp,
                             const QString& aTopCaption,
                             const QString& aNoCards,
                             const std::function<QString(qint32)>& aNumOfCards);
};
