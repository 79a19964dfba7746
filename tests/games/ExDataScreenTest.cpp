// Game data on real room screens of a running game: whose private data an item holds on which
// instance (the state UpdateData and the arming give it), and game data that a room's own
// script makes with addCustomExData, bound to the room's parameters from start to Done.
#include "games/CustomExData.h"
#include "games/Player.h"
#include "tests/TestRowName.h"
#include "tests/games/GameScreenFixture.h"

namespace game_screen_test {
namespace {

// The game script: every player's public section gets "hand", an item of the published deck
// that asks for private data (its private twin lands in the player's private section).
constexpr QStringView kHands = u"procedure AddPublic(Sender: TObject);\n"
                               u"begin\n  TConfigSection(Sender).addGlobalParam('hand', cpExData, deck, true);\nend;\n"
                               u"begin\n  room.OnPreparePlayerPublicParams := @AddPublic;\nend";

class ExDataScreen : public GameScreenFixture {
protected:
  // The deck on aRoom, its parameters registered as the room registers them, and the
  // players' hands made as the game seats them.
  TCustomExData& dealtOn(TGameScreen& aRoom)
  {
    auto made = std::make_unique<TCustomExData>(&aRoom, u"deck"_s);
    made->SetOnPrepareParams([&aRoom](ICustomExData& prepared) { aRoom.prepareParamsExData(prepared); });
    auto& data = static_cast<TCustomExData&>(aRoom.AddExData(std::move(made)));
    data.registerParams();
    script(aRoom, kHands.toString(), &data);
    seat(aRoom);
    return data;
  }
  static TCustomExDataItem& handOf(TGameScreen& aRoom, qint32 aSeat)
  {
    auto* item = dynamic_cast<TCustomExDataItem*>(param(aRoom, u"p__%1.hand"_s.arg(aSeat))->Obj());
    if (!item || !item->PrivateParam())
      throw Exception(u"seat %1 has no hand with private data"_s.arg(aSeat));
    return *item;
  }
};

// --- Private data: this instance's, or another player's ---

struct PrivateRow {
  const char* name;
  // A member's instance (the room is served elsewhere), or the serving one.
  bool member;
  // The data armed before the screen updates it.
  bool armed;
  // Whose hand is looked at: the local user plays seat 0.
  qint32 seat;
  quint8 state;
};
void PrintTo(const PrivateRow& row, std::ostream* out)
{
  test_rows::printRow(out, row.member, row.armed, row.seat, row.state);
}

class ExDataPrivateState : public ExDataScreen, public testing::WithParamInterface<PrivateRow> {};

TEST_P(ExDataPrivateState, AfterTheScreensUpdate)
{
  const PrivateRow& row = GetParam();
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  TGameScreen* room = row.member ? client(*serving) : serving;
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->Room()->isServer(), !row.member);
  TCustomExData& data = dealtOn(*room);
  ASSERT_EQ(handOf(*room, row.seat).PrivateDataState(), TCustomExDataItem::kOwnPrivateData);
  if (row.armed)
    data.Done();
  room->updateExData(true);
  EXPECT_EQ(handOf(*room, row.seat).PrivateDataState(), row.state);
}

const PrivateRow kPrivateRows[] = {
    {"AnotherPlayersOnAMember", true, true, 1, TCustomExDataItem::kOthersPrivateData},
    {"OwnOnAMember", true, true, 0, TCustomExDataItem::kOwnPrivateData},
    {"AnotherPlayersWhereServed", false, true, 1, TCustomExDataItem::kOwnPrivateData},
    {"AnotherPlayersBeforeArming", true, false, 1, TCustomExDataItem::kOwnPrivateData},
};
INSTANTIATE_TEST_SUITE_P(Instances,
                         ExDataPrivateState,
                         testing::ValuesIn(kPrivateRows),
                         test_rows::TNameFrom<&PrivateRow::name>());

// The seats change hands between two games: the arming of the next game gives the local user's
// new hand back its private data, and the next update takes the old one's away.
TEST_F(ExDataScreen, TheNextArmingGivesTheLocalPlayersPrivateDataBack)
{
  TGameScreen* serving = manager();
  ASSERT_NE(serving, nullptr);
  TGameScreen* room = client(*serving);
  ASSERT_NE(room, nullptr);
  TCustomExData& data = dealtOn(*room);
  data.Done();
  room->updateExData(true);
  ASSERT_EQ(handOf(*room, 1).PrivateDataState(), TCustomExDataItem::kOthersPrivateData);

  setTrusted(*room, u"p__0.id"_s, TVariant(kOtherId));
  setTrusted(*room, u"p__1.id"_s, TVariant(room->User()->ID()));
  ASSERT_EQ(room->Game().myPlayer(), room->Game().PlayerByRealIndex(1));
  data.Clear();
  data.Done();
  EXPECT_EQ(handOf(*room, 1).PrivateDataState(), TCustomExDataItem::kOwnPrivateData);
  EXPECT_EQ(handOf(*room, 0).PrivateDataState(), TCustomExDataItem::kOwnPrivateData);
  room->updateExData(true);
  EXPECT_EQ(handOf(*room, 1).PrivateDataState(), TCustomExDataItem::kOwnPrivateData);
  EXPECT_EQ(handOf(*room, 0).PrivateDataState(), TCustomExDataItem::kOthersPrivateData);
}

// --- Made by the room's own script ---

// The room "deck" (data/dev): its interface makes the deck with addCustomExData and makes it
// half-synchronised; its configuration adds the item "c__.hand" with the deck as default. The
// program registers the maker at start-up, as RegisterExDataMakers does here.
TEST_F(ExDataScreen, ARoomsScriptMakesItsDeckBoundToTheRoom)
{
  RegisterExDataMakers();
  auto* room = open(u"@deck"_s, TControlRequestMode::crmInternet, 0);
  drain();
  confirmSettings(*room);
  ASSERT_EQ(room->roomState(), TRoomState::rsDone);

  // The script's object is the screen's, under the trimmed name.
  auto* data = dynamic_cast<TCustomExData*>(room->findExData(u"deck"_s));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Name(), u"deck"_s);
  EXPECT_EQ(data->OwnerScreen(), room);
  EXPECT_EQ(room->Scripter()->Engine().GetObj(u"Deck"_s), data);
  // Its status parameter is the room's, and its item the parameter the script added.
  TConfigSection* custom = room->Room()->findSection(u"c__"_s);
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(data->StatusParam(), custom->find(u"e__deck"));
  ASSERT_EQ(data->Count(), 1);
  TCustomExDataItem* item = data->Items().front().get();
  TConfigParam* hand = custom->find(u"hand");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(item->Param(), hand);
  EXPECT_EQ(hand->Obj(), item);
  // Half-synchronised before its item existed: on the development server, the developer's.
  EXPECT_EQ(hand->paramSynchModes(), hsDeveloper);
  // The room's Done armed it: a change of the hand marks the deck for the screen's update.
  EXPECT_TRUE(data->GetInitialized());
  data->UpdateData();
  EXPECT_FALSE(data->Changed());
  room->Room()->setApplyMode(2);
  hand->SetValue(TVariant::array(varVariant, {TVariant(qint64(3))}));
  room->Room()->setApplyMode(0);
  EXPECT_TRUE(data->Changed());
  EXPECT_TRUE(room->updateExData(false));
}

} // namespace
} // namespace game_screen_test
