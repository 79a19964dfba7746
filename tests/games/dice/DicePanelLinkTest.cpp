// What the dice data asks of the game panel that shows a row: writing the selection of the die
// whose control is the panel's focused item lets a panel silenced by a click speak again, and
// the row's Focused is that die. On the game panels' fixture (CustomExFixture.h), with the row on
// a plain parameter set.
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/dice/Dice.h"
#include "games/dice/DiceExData.h"
#include "games/dice/DiceExDataItem.h"
#include "tests/games/CustomExFixture.h"

namespace dice_test {
namespace {

using namespace Qt::StringLiterals;

class DicePanelLink : public custom_ex_fixture::CustomExFixture {
protected:
  DicePanelLink()
  {
    row = dynamic_cast<TDiceExDataItem*>(
        Set.get(u"tst"_s)
            ->addGlobalParam(u"row"_s, TConfigParamType::cpExData, static_cast<TObject*>(&Data), false)
            ->Obj());
    for (int i = 0; i < 3; ++i)
      row->add(0, TDiceVariety::dvPoints, TDice::kDefaultFaces);
    fill(3);
    row->setExPanel(panel);
    for (qint32 p = 0; p < 3; ++p)
      row->get(p)->setItem(items[size_t(p)]);
  }

  TConfigManager Set{u"s"_s};
  TDiceExData Data{nullptr, u"dice"_s};
  TDiceExDataItem* row = nullptr;
};

TEST_F(DicePanelLink, TheFocusedDiesSelectionLetsTheSilencedPanelSpeak)
{
  items[1]->setFocus();
  panel->SetAnnounceChanges(false);
  row->get(0)->setSelected(true);
  EXPECT_FALSE(panel->AnnounceChanges()) << "another die's selection";
  row->get(1)->setSelected(true);
  EXPECT_TRUE(panel->AnnounceChanges());
  EXPECT_EQ(row->Focused(), row->get(1));
}

// The fake screen gives every key as its own text: a caption reads the face's key.
TEST_F(DicePanelLink, ADieWithAControlReadsItsFacesKeyUnlessTheCaptionRoutineAnswers)
{
  TDice* die = row->get(0);
  die->Setup(TDiceVariety::dvCardSuits, TDice::kDefaultFaces);
  die->setFace(4);
  EXPECT_EQ(die->caption(), u"_app_card_suit_diamond"_s);
  die->setFace(7);
  EXPECT_EQ(die->caption(3), u"_app_rolls"_s);
  die->setItem(nullptr);
  EXPECT_EQ(die->caption(), QString());
}

} // namespace
} // namespace dice_test
