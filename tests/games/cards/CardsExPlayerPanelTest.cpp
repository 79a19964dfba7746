// Player panels and the combined view on a real room screen of the rooms' headless harness: a
// player panel shows the player's name as a label and his shown values as focusable boxes,
// runs each value's visualisation once, lets go of its card collection, shows a formatted
// value as stars until its picture exists, and lines up the name labels of all player panels;
// combine turns it into a combined view whose text items stay in front of its cards; a card
// collection's onChangeBounds moves a card where the script says.
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "games/Player.h"
#include "games/cards/CardsExItem.h"
#include "games/cards/CardsExPanel.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "tests/games/cards/CardsFixture.h"

namespace cards_test {
namespace {

class PlayerPanels : public CardsFixture {
protected:
  void SetUp() override
  {
    CardsFixture::SetUp();
    room = manager();
    ASSERT_NE(room, nullptr);
    data = &cardsOn(*room);
  }

  TCardsExPanel& panelFor(TCardsExDataItem& aItem, TCardsExPanelViewMode aMode)
  {
    auto made = std::make_unique<TCardsExPanel>(room, QString(), &aItem, aMode);
    if (aMode == TCardsExPanelViewMode::vmDeck || aMode == TCardsExPanelViewMode::vmPlayer)
      made->addCard(nullptr, true);
    return static_cast<TCardsExPanel&>(*room->AddControl(std::move(made)));
  }
  static TCardsExItem* itemAt(const TCardsExPanel& aPanel, int aIndex)
  {
    return dynamic_cast<TCardsExItem*>(aPanel.Children(aIndex));
  }
  // A value shown with seat aSeat (an integer, visible).
  TConfigParam& addValue(qint32 aSeat, const QString& aName, qint32 aValue)
  {
    TConfigParam* made =
        room->Room()->get(u"p__%1"_s.arg(aSeat))->addGlobalParam(aName, TConfigParamType::cpInt, aValue, false);
    made->setVisible(true);
    return *made;
  }

  TGameScreen* room = nullptr;
  TCardsExData* data = nullptr;
};

// The opponent's panel: the name item first, a label ending with ":" that cannot take the focus;
// the first other shown value is the focused item; the panel no longer points at the hand.
TEST_F(PlayerPanels, AnOpponentsPanelIsHisNameAndHisShownValues)
{
  setTrusted(*room, u"p__1.name"_s, TVariant(u"Bo"_s));
  addValue(1, u"score"_s, 12);
  TCardsExPanel& panel = panelFor(hand(*room, 1), TCardsExPanelViewMode::vmPlayer);
  panel.Update(false);

  TPlayer* player = panel.Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(panel.Caption(), player->Name());
  TCardsExItem* name = itemAt(panel, 0);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(name->BoundParam(), nullptr);
  EXPECT_EQ(name->BoundParam()->Name(), u"name"_s);
  EXPECT_EQ(name->Caption(), player->Name() + u':');
  EXPECT_FALSE(name->GetFocusable());
  EXPECT_EQ(name->Obj()->accRecord().Name, name->Caption());

  auto* focused = dynamic_cast<TCardsExItem*>(panel.focusedItem());
  ASSERT_NE(focused, nullptr);
  EXPECT_NE(focused, name);
  EXPECT_TRUE(focused->GetFocusable());
  // The focused item is the first parameter item after the label.
  for (int i = 1; i < panel.IndexOf(focused); ++i)
    EXPECT_FALSE(itemAt(panel, i) && itemAt(panel, i)->GetFocusable()) << i;
  TCardsExItem* score = nullptr;
  for (int i = 0; i < panel.Count(); ++i)
    if (TCardsExItem* it = itemAt(panel, i); it && it->BoundParam() && it->BoundParam()->Name() == u"score"_s)
      score = it;
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->Caption(), u"12"_s);

  EXPECT_EQ(panel.Data(), nullptr) << "the panel dropped its data link";
  EXPECT_NE(hand(*room, 1).Panel(), &panel);
  EXPECT_EQ(panel.CardOffset(), panel.Count());
  // A later addCard answers the first item and builds nothing more.
  const int built = panel.Count();
  EXPECT_EQ(panel.addCard(nullptr, true), panel.firstItem());
  EXPECT_EQ(panel.Count(), built);
}

TEST_F(PlayerPanels, EachShownValueRunsItsVisualisationOnce)
{
  addValue(1, u"score"_s, 3);
  addValue(1, u"bid"_s, 4);
  QMap<QString, int> runs;
  TConfigSection* section = room->Room()->get(u"p__1"_s);
  for (qsizetype i = 0; i < section->Count(); ++i) {
    TConfigParam* p = section->paramAt(i);
    p->OnVisualization = TConfigNotifyEvent([&runs, p](TObject* sender) {
      EXPECT_EQ(sender, p);
      ++runs[p->Name()];
    });
  }
  TCardsExPanel& panel = panelFor(hand(*room, 1), TCardsExPanelViewMode::vmPlayer);
  panel.addCard(nullptr, true);
  panel.Update(false);

  QMap<QString, int> shown;
  for (int i = 0; i < panel.Count(); ++i)
    if (TCardsExItem* it = itemAt(panel, i); it && it->BoundParam())
      shown[it->BoundParam()->Name()] = 1;
  EXPECT_EQ(runs, shown);
  EXPECT_TRUE(shown.contains(u"name"_s) && shown.contains(u"score"_s) && shown.contains(u"bid"_s));
}

// A value with a formatter shows "***" + a star per character + "***" until its picture exists,
// which fixes the picture's size; then the formatted value.
TEST_F(PlayerPanels, AFormattedValueShowsStarsUntilItsPictureExists)
{
  addValue(1, u"score"_s, 7);
  script(*room,
         u"function Fmt(sender: TConfigParam; mode: smallint; init: boolean): string;\n"
         u"begin result := 'pts ' + IntToStr(sender.Value); end;\n"
         u"begin room.p__1._score.onFormatValue := @Fmt; end"_s);
  TCardsExPanel& panel = panelFor(hand(*room, 1), TCardsExPanelViewMode::vmPlayer);
  TCardsExItem* score = nullptr;
  for (int i = 0; i < panel.Count(); ++i)
    if (TCardsExItem* it = itemAt(panel, i); it && it->BoundParam() && it->BoundParam()->Name() == u"score"_s)
      score = it;
  ASSERT_NE(score, nullptr);
  ASSERT_FALSE(score->HasPictureCopy());
  score->Update();
  EXPECT_EQ(score->Caption(), u"***"_s + QString(5, u'*') + u"***"_s) << "a star per character of 'pts 7'";
  EXPECT_TRUE(score->HasPictureCopy());
  const float width = score->SizeLimit(TSizeLimit::MaxWidth);
  score->Update();
  EXPECT_EQ(score->Caption(), u"pts 7"_s);
  EXPECT_EQ(score->SizeLimit(TSizeLimit::MaxWidth), width) << "the placeholder fixed the picture's size";
}

// The name labels of three player panels end as wide as the widest of them.
TEST_F(PlayerPanels, TheNameLabelsOfAllPlayerPanelsLineUp)
{
  setTrusted(*room, u"i__.countplayers"_s, TVariant(qint32(3)));
  setTrusted(*room, u"p__2.id"_s, TVariant(quint32(game_screen_test::kOtherId + 1)));
  setTrusted(*room, u"p__1.name"_s, TVariant(u"Bo"_s));
  setTrusted(*room, u"p__2.name"_s, TVariant(u"Alexandrina Maximiliana"_s));
  QList<TCardsExPanel*> panels;
  for (const qint32 seatNo : {0, 1, 2})
    panels << &panelFor(hand(*room, seatNo), TCardsExPanelViewMode::vmPlayer);
  for (TCardsExPanel* panel : panels)
    panel->Update(false);
  float widest = 0;
  for (TCardsExPanel* panel : panels)
    widest = std::max(widest, itemAt(*panel, 0)->SizeLimit(TSizeLimit::MinWidth));
  EXPECT_GT(widest, 0.f);
  for (TCardsExPanel* panel : panels) {
    SCOPED_TRACE(panel->Caption().toStdString());
    EXPECT_EQ(itemAt(*panel, 0)->SizeLimit(TSizeLimit::MinWidth), widest);
    EXPECT_EQ(itemAt(*panel, 0)->SizeLimit(TSizeLimit::MaxWidth), widest);
  }
}

// combine: the opponent's panel shows his cards after his values, text items in front.
TEST_F(PlayerPanels, CombineShowsTheCardsBehindTheTextItems)
{
  addValue(1, u"score"_s, 1);
  TCardsExPanel& panel = panelFor(hand(*room, 1), TCardsExPanelViewMode::vmPlayer);
  const int texts = panel.Count();
  ASSERT_GT(texts, 0);
  TCardsExDataItem& table = item(*room, u"table"_s);
  panel.combine(&table);
  EXPECT_EQ(panel.viewMode(), TCardsExPanelViewMode::vmCombinet);
  EXPECT_EQ(panel.Data(), &table);
  EXPECT_EQ(table.Panel(), &panel);
  asServing(*room, [&] {
    for (qint32 i = 0; i < 3; ++i)
      item(*room, u"deck"_s).Add(false, i, 3, 0);
  });
  arm(*room, *data);
  for (const qint32 g : {2, 0, 1})
    table.Put(data->CardAt(g), true, -1);
  panel.Update(false);
  ASSERT_EQ(panel.Count(), texts + 3);
  // The cards come first in card order, the text items after them (drawn in front).
  for (qint32 i = 0; i < 3; ++i) {
    auto* control = itemAt(panel, i);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Card(), table.Get(i)) << i;
  }
  for (int i = 3; i < panel.Count(); ++i)
    EXPECT_TRUE(itemAt(panel, i)->TextPicture()) << i;
  // A card joining a combined view does not take the focused item from the values.
  EXPECT_TRUE(panel.focusedItem() == nullptr || panel.focusedItem()->TextPicture());
}

// onChangeBounds changing its var array moves the card there.
TEST_F(PlayerPanels, OnChangeBoundsMovesTheCard)
{
  TCardsExDataItem& table = item(*room, u"table"_s);
  TCardsExPanel& panel = panelFor(table, TCardsExPanelViewMode::vmList);
  panel.SetAbsoluteBounds(0, 0, 400, 120);
  // The event's type is not one a script may bind yet: the handler is bound natively.
  TScriptEngine& engine = script(*room,
                                 u"procedure Moved(var aCard: TObject; var aLeft: integer; var aTop: integer; var "
                                 u"aWidth: integer; var aHeight: integer);\n"
                                 u"begin aTop := aTop + 7; aLeft := 300; end;\n"
                                 u"begin end"_s);
  TScriptFunc* moved = engine.Engine().FindProc(u"Moved"_s);
  ASSERT_NE(moved, nullptr);
  table.onChangeBounds.Bind(moved);
  asServing(*room, [&] { item(*room, u"deck"_s).Add(false, 0, 3, 0); });
  arm(*room, *data);
  table.Put(data->CardAt(0), true, -1);
  panel.Update(false);
  auto* control = dynamic_cast<TCardsExItem*>(data->CardAt(0)->control());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Obj()->bounds(), QRect(300, 7, data->CardWidthPx, 120));
}

} // namespace
} // namespace cards_test
