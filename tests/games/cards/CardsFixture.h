// Card data on real game room screens of the rooms' headless harness (GameScreenFixture.h): the
// managing development instance serves the room, a member's instance is a client; the local
// user plays seat 0 and kOtherId seat 1. The card data "deck" gets a hand with private data in
// every player's public section ("p__<seat>.hand"), and two items without private data in the
// section "tst" ("deck" and "table"). A recording card panel stands in for the card panels.
#pragma once

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/cards/Card.h"
#include "games/cards/CardLinks.h"
#include "games/cards/CardsExData.h"
#include "games/cards/CardsExDataItem.h"
#include "tests/games/GameScreenFixture.h"

#include <gtest/gtest.h>

namespace cards_test {

using namespace Qt::StringLiterals;
using game_screen_test::TGameScreen;

// The card panel of an item: records the controls asked for and the focus, on one screen.
class TRecordingCardPanel : public TObject, public ICardPanel {
public:
  explicit TRecordingCardPanel(TObject* aScreen) : fScreen(aScreen) {}
  void addCard(TCard& aCard, bool) override { Added << aCard.GlobalIndex(); }
  void removeCard(TCard& aCard) override { Removed << aCard.GlobalIndex(); }
  int ViewMode() const override { return 0; }
  TObject* Screen() const override { return fScreen.object(); }
  void SetScreen(TObject* aScreen) { fScreen.reset(aScreen); }
  void setFocus() override { ++Focused; }

  QList<qint32> Added;
  QList<qint32> Removed;
  qint32 Focused = 0;

private:
  TLiveRef<TObject> fScreen;
};

// Runs aWrite as the serving side writes when a game starts (apply mode 2), as cards are added.
template <class F> void asServing(TGameScreen& aRoom, F&& aWrite)
{
  TCustomRoomConfig& config = *aRoom.Room();
  const quint8 mode = config.ApplyMode();
  config.setApplyMode(2);
  aWrite();
  config.setApplyMode(mode);
}

class CardsFixture : public game_screen_test::GameScreenFixture {
protected:
  void SetUp() override
  {
    GameScreenFixture::SetUp();
    static const bool registered = [] {
      RegisterCardsExDataScripts(GetScriptGlobal());
      return true;
    }();
    (void)registered;
    TCardsExDataItem::ArrayCounters() = {};
  }

  // The card data on aRoom with its items and the players seated; aStep: its parameters are
  // step-synchronised.
  TCardsExData& cardsOn(TGameScreen& aRoom, bool aStep = false)
  {
    auto made = std::make_unique<TCardsExData>(&aRoom, u"deck"_s);
    made->SetOnPrepareParams([&aRoom](ICustomExData& prepared) { aRoom.prepareParamsExData(prepared); });
    auto& data = static_cast<TCardsExData&>(aRoom.AddExData(std::move(made)));
    if (aStep)
      data.stepSynch();
    data.registerParams();
    script(aRoom,
           u"procedure AddPublic(Sender: TObject);\n"
           u"begin\n  TConfigSection(Sender).addGlobalParam('hand', cpExData, deck, true);\nend;\n"
           u"begin\n  room.OnPreparePlayerPublicParams := @AddPublic;\nend"_s,
           &data);
    for (const QString& name : {u"deck"_s, u"table"_s})
      aRoom.Room()->get(u"tst"_s)->addGlobalParam(
          name, TConfigParamType::cpExData, static_cast<TObject*>(&data), false);
    seat(aRoom);
    return data;
  }
  // Done, and the screen's first update (another player's hand on a client loses its private
  // data there).
  static void arm(TGameScreen& aRoom, TCardsExData& aData)
  {
    aData.Done();
    aRoom.updateExData(true);
  }

  static TCardsExDataItem& hand(TGameScreen& aRoom, qint32 aSeat) { return itemAt(aRoom, u"p__%1.hand"_s.arg(aSeat)); }
  static TCardsExDataItem& item(TGameScreen& aRoom, const QString& aName) { return itemAt(aRoom, u"tst."_s + aName); }
  static TCardsExDataItem& itemAt(TGameScreen& aRoom, const QString& aPath)
  {
    auto* found = dynamic_cast<TCardsExDataItem*>(param(aRoom, aPath)->Obj());
    if (!found)
      throw Exception(aPath + u": no card item"_s);
    return *found;
  }

  // A card of aData standing at the end of aItem with these words (aPrivate: the private word,
  // when the item keeps one here); cards up to its global index are made as blank cards.
  static TCard& place(TCardsExData& aData, TCardsExDataItem& aItem, qint64 aPublic, std::optional<qint64> aPrivate = {})
  {
    const qint32 index = aData.Layout().IndexOf(aPublic);
    if (index >= aData.CardCount())
      aData.addBlankCards(index - aData.CardCount() + 1, nullptr);
    QList<qint64> pub = aItem.PublicWords();
    pub.append(aPublic);
    aItem.WritePublic(pub, false);
    if (aPrivate) {
      QList<qint64> priv = aItem.PrivateWords(true);
      priv.append(*aPrivate);
      aItem.WritePrivate(priv, false);
    }
    TCard* card = aData.CardAt(index);
    aData.attachCard(&aItem, card, qint32(pub.size() - 1));
    return *card;
  }

  // The indexes of an array's words, in order.
  static QList<qint32> indexes(const TCardsExData& aData, const QList<qint64>& aWords)
  {
    QList<qint32> found;
    for (const qint64 word : aWords)
      found << aData.Layout().IndexOf(word);
    return found;
  }
  static quint32 step(const TCardsExDataItem& aItem) { return aItem.Param()->stepCounter(); }
  static quint32 privateStep(const TCardsExDataItem& aItem) { return aItem.PrivateParam()->stepCounter(); }
};

} // namespace cards_test
