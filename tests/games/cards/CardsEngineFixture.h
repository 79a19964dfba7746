// Card data with the card engine on the serving development instance: the engine builds its
// deck in "deck" (face down: the ace of spades, a joker of suit 3, the ten of clubs).
#pragma once

#include "games/cards/CardsGameEngine.h"
#include "tests/games/cards/CardsFixture.h"

namespace cards_test {

class CardsEngineFixture : public CardsFixture {
protected:
  TCardsGameEngine& made()
  {
    room = manager();
    if (!room)
      throw Exception(u"no room"_s);
    data = &cardsOn(*room);
    TObject* engine = nullptr;
    asServing(*room, [&] { engine = deck().cardsGameEngine({{0, {0}}, {13, {3}}, {9, {1}}}, 1, 0); });
    return *dynamic_cast<TCardsGameEngine*>(engine);
  }
  TCardsExDataItem& deck() { return item(*room, u"deck"_s); }
  TCardsExDataItem& table() { return item(*room, u"table"_s); }

  TGameScreen* room = nullptr;
  TCardsExData* data = nullptr;
};

} // namespace cards_test
