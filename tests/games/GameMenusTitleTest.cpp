// The game room's window title, subtitle and description with nim21: the settings panel's title
// before the room is done, the package's title on the serving instance, " (beta)" once for a beta
// package, and one table of subtitles (game over, invisible, the manager's room state and mode,
// another member's role, with the bet in units of its rank).
#include "tests/TestRowName.h"
#include "tests/games/GameMenusFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace game_menus_test {
namespace {

using game_room_test::setAsServer;

// The room package holds ".beta".
void makeBeta(TGameRoomInterf& aRoom)
{
  aRoom.Text().setResourceMode(false);
  aRoom.Text().GetItems(u".beta"_s);
  aRoom.Text().setResourceMode(true);
}

// --- The title ----------------------------------------------------------------------------------

class Title : public GameMenusFixture {
protected:
  static constexpr QStringView kDescription = u"A heap of 21 sticks; in turn each player takes one, two or three, and "
                                              u"whoever takes the last stick loses";
};

TEST_F(Title, BeforeTheRoomIsDoneTheSettingsPanelsTitleAndDescription)
{
  auto* room = dynamic_cast<TMenusRoom*>(Main->startGameRoom(u"@nim21"_s, 0));
  drain();
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->roomState(), TRoomState::rsPrepare);
  EXPECT_EQ(room->GetCaption(), u"Nim 21"_s);
  EXPECT_EQ(room->GetDescription(), kDescription.toString());
}

TEST_F(Title, TheServingInstanceTakesThePackagesTitleAndABetaOneIsMarkedOnce)
{
  TMenusRoom* room = developmentRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->GameRoom()->isServer());
  EXPECT_EQ(room->GetCaption(), u"Nim 21"_s);
  makeBeta(*room);
  EXPECT_EQ(room->GetCaption(), u"Nim 21 (beta)"_s);
  EXPECT_EQ(room->GetCaption(), u"Nim 21 (beta)"_s);
}

TEST_F(Title, ATitleThatSaysBetaIsLeftAsItIs)
{
  TMenusRoom* room = onlineRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_FALSE(room->GameRoom()->isServer());
  makeBeta(*room);
  room->SetTitle(u"Nim 21 (beta)"_s);
  EXPECT_EQ(room->GetCaption(), u"Nim 21 (beta)"_s);
  room->SetTitle(u"Nim 21"_s);
  EXPECT_EQ(room->GetCaption(), u"Nim 21 (beta)"_s);
}

// --- The subtitle -------------------------------------------------------------------------------

struct TSubtitleRow {
  const char* Name;
  bool Manager;
  std::function<void(TMenusRoom&)> Setup;
  QString Expected;
};

void PrintTo(const TSubtitleRow& row, std::ostream* out)
{
  *out << row.Name;
}

// The room waits for players with a bet of 50 in the rank group 1 (thousands).
void waitingWithBet(TMenusRoom& aRoom)
{
  TGameRoomConfig& game = *aRoom.GameRoom();
  const quint8 mode = game.ApplyMode();
  game.setApplyMode(2);
  game.SetMode(TRoomMode::rmWaiting);
  game.setApplyMode(mode);
  setAsServer(game, u"i__.rank"_s, TVariant(quint32(1)));
  setAsServer(game, u"i__.bet"_s, TVariant(quint32(50)));
}

class Subtitle : public GameMenusFixture, public testing::WithParamInterface<TSubtitleRow> {};

TEST_P(Subtitle, SaysTheLocalUsersStateInTheRoom)
{
  const TSubtitleRow& row = GetParam();
  TMenusRoom* room = onlineRoom(row.Manager);
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->isManager(), row.Manager);
  waitingWithBet(*room);
  if (row.Setup)
    row.Setup(*room);
  EXPECT_EQ(room->GetSubtitle(), row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    Subtitle,
    testing::Values(
        TSubtitleRow{"GameOver",
                     true,
                     [](TMenusRoom& r) {
                       setAsServer(*r.GameRoom(), u"i__.started"_s, TVariant(true));
                       setAsServer(*r.GameRoom(), u"i__.started"_s, TVariant(false));
                     },
                     u"Game over"_s},
        TSubtitleRow{"Invisible", true, [](TMenusRoom& r) { r.User()->SetInvisible(true); }, u"invisible"_s},
        TSubtitleRow{"ManagerNotConnected", true, [](TMenusRoom& r) { r.setOffline(); }, u"offline"_s},
        TSubtitleRow{
            "ManagerBeforeDone", true, [](TMenusRoom& r) { r.SetRoomState(TRoomState::rsPrepare); }, u"setting up"_s},
        TSubtitleRow{"ManagerSaysTheModeWithTheBet", true, nullptr, u"waiting for players (50 thousand runits)"_s},
        TSubtitleRow{"ManagerWithoutABet",
                     true,
                     [](TMenusRoom& r) { setAsServer(*r.GameRoom(), u"i__.bet"_s, TVariant(quint32(0))); },
                     u"waiting for players"_s},
        TSubtitleRow{"MemberSaysHisRoleWithTheBet", false, nullptr, u"Viewer only (50 thousand runits)"_s},
        TSubtitleRow{"MemberNotConnected", false, [](TMenusRoom& r) { r.setOffline(); }, u"offline"_s}),
    test_rows::TNameFrom<&TSubtitleRow::Name>());

// In Russian the offline room and the user without a connection read apart.
TEST_F(Title, AnOfflineRoomsManagerReadsTheOfflineRoom)
{
  screen_test::TShippedLanguage language;
  ASSERT_TRUE(language.Use(u"ru"_s));
  TMenusRoom* room = offlineRoom();
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->isManager());
  EXPECT_EQ(room->GetSubtitle(), u"без сети"_s);
}

} // namespace
} // namespace game_menus_test
