// The bet panel on the headless backend: the settings panel's row of i__.bet with its edit of
// three digits and the rank combo box of the rating groups the local user reaches.
#include "tests/cross_controls/settings/ConfigPanelFixture.h"
#include "tests/games/GameRoomFixture.h"

#include "core/VariantConvert.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/leaves/TextEdit.h"
#include "cross_controls/lists/ComboBox.h"
#include "platform/NativeEdits.h"

#include <gtest/gtest.h>

namespace game_room_test {
namespace {

using GameRoomBetPanel = TGameRoomFixture;

TEST_F(GameRoomBetPanel, EditsTheBetAndChoosesItsRank)
{
  panel_fixture::TPanelBench bench(*fPlatform);
  TGameRoom room;
  // A billion rating units: at least 1 in the groups of thousands, millions and billions.
  room.host.Me->SetRating(QList<quint16>{0, 0, 0, 1});
  room.config->setSender(room.host.Me.get());
  auto* edit = dynamic_cast<TTextEdit*>(room.param(u"i__.bet"_s)->Visualization(&bench.Root()));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->NativeEdit().maxLength(), 3);
  auto* row = dynamic_cast<TContainer*>(edit->Owner());
  ASSERT_NE(row, nullptr);
  auto* rank = dynamic_cast<TComboBox*>(row->Find(u"rank"_s));
  ASSERT_NE(rank, nullptr);
  QStringList items;
  for (qint32 i = 0; i < rank->Count(); ++i)
    items << rank->GetItem(i);
  EXPECT_EQ(items, (QStringList{u"runits"_s, u"rank1"_s, u"rank2"_s, u"rank3"_s}));
  EXPECT_EQ(rank->GetItemIndex(), 0);
  EXPECT_FALSE(rank->Enabled());
  // A text that is not a number changes nothing.
  edit->SetText(u"abc"_s);
  EXPECT_EQ(varToUInt64(room.value(u"i__.bet"_s)), 0u);
  EXPECT_FALSE(rank->Enabled());
  edit->SetText(u"5"_s);
  EXPECT_EQ(varToUInt64(room.value(u"i__.bet"_s)), 5u);
  EXPECT_TRUE(rank->Enabled());
  rank->SetItemIndex(1);
  EXPECT_EQ(varToUInt64(room.value(u"i__.rank"_s)), 1u);
  edit->SetText(u"0"_s);
  EXPECT_EQ(varToUInt64(room.value(u"i__.bet"_s)), 0u);
  EXPECT_FALSE(rank->Enabled());
  room.config->setSender(nullptr);
}

// Without a rating worth a thousand the rank offers plain rating units alone.
TEST_F(GameRoomBetPanel, SmallRatingOffersRatingUnitsOnly)
{
  panel_fixture::TPanelBench bench(*fPlatform);
  TGameRoom room;
  room.host.Me->SetRating(QList<quint16>{999});
  auto* edit = dynamic_cast<TTextEdit*>(room.param(u"i__.bet"_s)->Visualization(&bench.Root()));
  ASSERT_NE(edit, nullptr);
  auto* rank = dynamic_cast<TComboBox*>(dynamic_cast<TContainer*>(edit->Owner())->Find(u"rank"_s));
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(rank->Count(), 1);
}

} // namespace
} // namespace game_room_test
