// The card game engine on the serving development instance: picture names, the table it makes
// of the screen (colour, back, card size), captions, the "card_deck" submenu and the set change,
// and the submenu's end with Over and with the engine.
#include "games/cards/CardsGameEngine.h"
#include "appcore/CoreGlobals.h"
#include "config/ConfigManager.h"
#include "core/Exception.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/ImageManager.h"
#include "screens/base/InterfaceStates.h"
#include "tests/games/cards/CardsEngineFixture.h"

namespace cards_test {
namespace {

struct TPictureRow {
  qint32 Value, Suit;
  QString Name;
};

TEST(CardPictureNames, FollowValueAndSuit)
{
  const TPictureRow rows[] = {{1, 3, u"cards/port/02h.png"_s},
                              {9, 1, u"cards/port/10c.png"_s},
                              {12, 0, u"cards/port/13s.png"_s},
                              {0, 2, u"cards/port/01d.png"_s},
                              {13, 3, u"cards/port/02joker.png"_s},
                              {13, 0, u"cards/port/01joker.png"_s},
                              {4, 7, u"cards/port/05.png"_s}};
  for (const TPictureRow& row : rows)
    EXPECT_EQ(TCardsGameEngine::PictureName(u"port"_s, row.Value, row.Suit), row.Name) << row.Value << "/" << row.Suit;
}

class CardsGameEngineTest : public CardsEngineFixture {
protected:
  TMenuItemList& topMenu() { return *dynamic_cast<TMenuItemList*>(room->Menu()); }
  bool hasDeckMenu()
  {
    for (int i = 0; i < topMenu().Count(); ++i)
      if (topMenu().Item(i)->Name() == u"card_deck"_s)
        return true;
    return false;
  }
};

TEST_F(CardsGameEngineTest, MakesTheScreenACardTable)
{
  TCardsGameEngine& engine = made();
  EXPECT_EQ(room->GetbackgroundColor(), TCardsGameEngine::kTableColor);
  EXPECT_EQ(data->cardBackName, u"cards/port/back1.png"_s);
  EXPECT_EQ(data->CardWidthPx, 72);
  EXPECT_EQ(data->CardHeightPx, 100);
  EXPECT_EQ(data->Media(), &engine);
  // Every item of the data shares the engine.
  EXPECT_EQ(item(*room, u"table"_s).Engine(), &engine);
  ASSERT_NE(engine.SetMenu(), nullptr);
  QStringList names;
  QStringList checked;
  for (int i = 0; i < engine.SetMenu()->Count(); ++i) {
    auto* entry = dynamic_cast<TMenuItem*>(engine.SetMenu()->Item(i));
    ASSERT_NE(entry, nullptr);
    names << entry->Name();
    if (entry->Checked())
      checked << entry->Name();
  }
  EXPECT_EQ(names,
            (QStringList{u"bonded"_s, u"fortune"_s, u"french"_s, u"luck"_s, u"nox"_s, u"port"_s, u"standard"_s}));
  EXPECT_EQ(checked, QStringList{u"port"_s});
}

TEST_F(CardsGameEngineTest, PicturesAndCaptions)
{
  TCardsGameEngine& engine = made();
  TCard& ace = *data->CardAt(0);
  TCard& joker = *data->CardAt(1);
  // Face down: the back and "hidden card".
  EXPECT_NE(engine.elementImage(&ace), nullptr);
  EXPECT_TRUE(room->Image().Exists(u"cards/port/back1.png"_s));
  EXPECT_EQ(engine.cardCaption(ace, 0, false), u"hidden card"_s);
  // The faces' names, whatever side the card lies.
  EXPECT_EQ(engine.cardCaption(ace, 0), u"ace of spades"_s);
  EXPECT_EQ(engine.cardCaption(joker, 0), u"joker"_s);
  asServing(*room, [&] {
    ace.SetDefined(true);
    joker.SetDefined(true);
  });
  ASSERT_TRUE(ace.GetDefined());
  EXPECT_EQ(engine.cardCaption(ace, 0, false), u"ace of spades"_s);
  EXPECT_NE(engine.elementImage(&joker), nullptr);
  EXPECT_TRUE(room->Image().Exists(u"cards/port/02joker.png"_s));
  // A missing picture answers nil.
  EXPECT_EQ(room->Image().Find(u"cards/port/99x.png"_s), nullptr);
}

TEST_F(CardsGameEngineTest, ChoosingASet)
{
  TCardsGameEngine& engine = made();
  TConfigParam* setting = Conf->findSection(u"games")->find(u"set_of_cards_in_deck");
  // An unknown name changes nothing.
  QString error;
  try {
    engine.setSetOfCards(u"x"_s);
  } catch (const Exception& e) {
    error = e.message();
  }
  EXPECT_EQ(error, u"TCardsGameEngine.SetOfCardInDecks: Invalid value \"x\"!"_s);
  EXPECT_EQ(engine.SetName(), u"port"_s);
  // The current set does nothing.
  const qint32 pictures = qint32(room->Image().Count());
  ASSERT_GT(pictures, 0);
  engine.setSetOfCards(u"port"_s);
  EXPECT_EQ(room->Image().Count(), pictures);
  EXPECT_NE(room->ICS(), TInterfaceCreationState::icsRestart);
  // Another set: saved, the store emptied, the screen restarted.
  engine.setSetOfCards(u"standard"_s);
  EXPECT_EQ(varToInteger(setting->GetValue()), 6);
  EXPECT_EQ(room->Image().Count(), 0);
  EXPECT_EQ(data->cardBackName, u"cards/standard/back1.png"_s);
  EXPECT_EQ(room->ICS(), TInterfaceCreationState::icsRestart);
  setting->SetValue(TVariant(qint32(5)));
}

TEST_F(CardsGameEngineTest, SubmenuEndsWithOverAndWithTheEngine)
{
  TCardsGameEngine& engine = made();
  ASSERT_TRUE(hasDeckMenu());
  engine.Over();
  EXPECT_EQ(engine.SetMenu(), nullptr);
  EXPECT_FALSE(hasDeckMenu());

  // A new engine replaces the old one, which takes its submenu with it; freeing it too.
  asServing(*room, [&] { deck().cardsGameEngine({{0, {0}}}, 0, 0); });
  asServing(*room, [&] { deck().cardsGameEngine({{0, {0}}}, 0, 0); });
  qint32 menus = 0;
  for (int i = 0; i < topMenu().Count(); ++i)
    menus += topMenu().Item(i)->Name() == u"card_deck"_s;
  EXPECT_EQ(menus, 1);
  deck().SetEngine(nullptr);
  EXPECT_FALSE(hasDeckMenu());
}

} // namespace
} // namespace cards_test
