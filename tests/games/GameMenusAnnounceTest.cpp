// The game room's announce menu with nim21 on the virtual clock: the fixed items of each room
// kind and account, their announcements, the player-parameter items (nim21's sticks taken, and
// a card count and a score added to every seat) stepped through player by player, the menu
// without a screen reader, and the draw and close items kept in step with the game.
#include "config/SettingsFile.h"
#include "games/Player.h"
#include "tests/TestRowName.h"
#include "tests/games/GameMenusFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <optional>
#include <vector>

namespace game_menus_test {
namespace {

using game_room_test::paramAt;
using game_room_test::setAsServer;

// The announce menu as lines: "name shortcut", "(hidden)" after a hidden item, and the items
// of a sub-list after its name, indented.
void dumpList(TMenuItemList& aList, const QString& aIndent, QStringList& aLines)
{
  for (int i = 0; i < aList.Count(); ++i) {
    TCustomMenuItem* item = aList.Item(i);
    if (auto* list = dynamic_cast<TMenuItemList*>(item)) {
      aLines << aIndent + item->Name();
      dumpList(*list, aIndent + u"  "_s, aLines);
      continue;
    }
    auto* menuItem = dynamic_cast<TMenuItem*>(item);
    QString line = aIndent + item->Name() + u' ' + (menuItem ? menuItem->ShortCut() : QString());
    if (!item->Visible())
      line += u" (hidden)"_s;
    aLines << line;
  }
}

QStringList announceItems(TGameRoomInterf& aRoom)
{
  QStringList lines;
  if (TMenuItemList* menu = aRoom.AnnounceMenu())
    dumpList(*menu, QString(), lines);
  return lines;
}

// The room framework's own items, first in every announce menu.
const QStringList kRoomItems{u"announce_statusbar f2"_s, u"announce_prev_statusbar alt+f2 (hidden)"_s};

class AnnounceMenu : public GameMenusFixture {
protected:
  void TearDown() override
  {
    setAdministrator(std::nullopt);
    MainScreenValues.betAllowed = fSavedBetAllowed;
    GameMenusFixture::TearDown();
  }

  // The user's settings name aId as the service's administrator (nullopt: no settings file).
  static void setAdministrator(std::optional<quint32> aId)
  {
    const QString path = TSettingsFile::defaultFolder() + u"/app.ini"_s;
    if (!aId) {
      QFile::remove(path);
      return;
    }
    ASSERT_TRUE(QDir().mkpath(TSettingsFile::defaultFolder()));
    QFile ini(path);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[service]\r\nadmin_user_id=" + QByteArray::number(*aId) + "\r\n");
  }
  // Bets are allowed by the service and the user's settings.
  void allowBets()
  {
    MainScreenValues.betAllowed = true;
    setGamesSetting(u"bet_allowed", true);
  }
  // The fixture's four seats, with the announce menu rebuilt for them.
  TMenusRoom* fourSeats()
  {
    TMenusRoom* room = GameMenusFixture::fourSeats();
    if (room)
      room->updateGameMenus();
    return room;
  }
  // Instead of the sticks taken, two announceable parameters on every seat: "cards" (10 + the
  // seat) first and "score" (100 + the seat) second; the menu rebuilt.
  static void cardsAndScore(TMenusRoom& aRoom)
  {
    TGameRoomConfig& game = *aRoom.GameRoom();
    for (qint32 n = 0; n < 4; ++n) {
      TPlayer* player = game.pGetPlayer(n);
      ASSERT_NE(player, nullptr);
      TConfigSection* section = player->PublicSection();
      section->find(u"taken")->setVisible(false);
      section->addGlobalParam(u"cards"_s, TConfigParamType::cpInt, qint32(10 + n), true);
      section->addGlobalParam(u"score"_s, TConfigParamType::cpInt, qint32(100 + n), true);
    }
    aRoom.updateGameMenus();
  }
  // Each key pressed in turn; what the room said meanwhile.
  QStringList pressAll(TMenusRoom& aRoom, const QStringList& aKeys)
  {
    aRoom.Said.clear();
    for (const QString& key : aKeys)
      EXPECT_TRUE(press(aRoom, key)) << key.toStdString();
    return aRoom.Said;
  }

  bool fSavedBetAllowed = MainScreenValues.betAllowed;
};

// --- Fixed items ------------------------------------------------------------------------------

struct TFixedRow {
  const char* Name;
  bool Online;
  bool Administrator;
  bool Bets;
  QStringList Items;
};

void PrintTo(const TFixedRow& row, std::ostream* out)
{
  *out << row.Name;
}

class FixedItems : public AnnounceMenu, public testing::WithParamInterface<TFixedRow> {};

TEST_P(FixedItems, ByRoomKindAndAccount)
{
  const TFixedRow& row = GetParam();
  if (row.Bets)
    allowBets();
  TMenusRoom* room = row.Online ? onlineRoom() : offlineRoom();
  ASSERT_NE(room, nullptr);
  // Another account is named administrator, or the local user.
  setAdministrator(room->User()->ID() + (row.Administrator ? 0 : 1));
  room->updateGameMenus();
  const QStringList items = announceItems(*room);
  EXPECT_EQ(items.mid(0, kRoomItems.size()), kRoomItems);
  const QStringList fixed =
      items.mid(kRoomItems.size())
          .filter(QRegularExpression(u"^(announce_timeout|close|announce_description|announce_bet) "_s));
  EXPECT_EQ(fixed, row.Items);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    FixedItems,
    testing::Values(
        TFixedRow{"OnlineAdministrator",
                  true,
                  true,
                  true,
                  {u"announce_timeout ctrl+t"_s,
                   u"close ctrl+shift+q"_s,
                   u"announce_description shift+f2"_s,
                   u"announce_bet ctrl+f2"_s}},
        TFixedRow{
            "OnlineOtherAccount", true, false, true, {u"announce_description shift+f2"_s, u"announce_bet ctrl+f2"_s}},
        TFixedRow{"OnlineWithoutBets", true, false, false, {u"announce_description shift+f2"_s}},
        TFixedRow{"OfflineHasNoBet", false, false, true, {u"announce_description shift+f2"_s}},
        TFixedRow{"OfflineAdministrator",
                  false,
                  true,
                  true,
                  {u"announce_timeout ctrl+t"_s, u"close ctrl+shift+q"_s, u"announce_description shift+f2"_s}}),
    test_rows::TNameFrom<&TFixedRow::Name>());

// As shipped nobody is the administrator.
TEST_F(AnnounceMenu, AsShippedNobodyIsTheAdministrator)
{
  TMenusRoom* room = offlineRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(announceItems(*room).filter(u"announce_timeout"_s).isEmpty());
  EXPECT_FALSE(press(*room, u"ctrl+t"_s));
}

TEST_F(AnnounceMenu, FixedActionsAnnounce)
{
  allowBets();
  TMenusRoom* room = onlineRoom();
  ASSERT_NE(room, nullptr);
  setAdministrator(room->User()->ID());
  room->updateGameMenus();
  TGameRoomConfig& game = *room->GameRoom();
  setAsServer(game, u"i__.bet"_s, TVariant(quint32(0)));
  const QString timeout = paramAt(game, u"c__.timeout"_s)->formattedValue(-1);
  EXPECT_EQ(pressAll(*room, {u"ctrl+f2"_s, u"ctrl+t"_s, u"shift+f2"_s}),
            (QStringList{u"no 1000 !"_s, timeout + u"/15 3000"_s, room->GetDescription() + u" 3000 !"_s}));
  // A bet in the rank group 1: the points with their unit.
  setAsServer(game, u"i__.rank"_s, TVariant(quint32(1)));
  setAsServer(game, u"i__.bet"_s, TVariant(quint32(50)));
  EXPECT_EQ(pressAll(*room, {u"ctrl+f2"_s}), QStringList{room->PointsText(1, 50) + u" 1000 !"_s});
}

// The administrator's close sends the request "close" on the control's route; the local control
// of an offline room answers it like any request it does not know, and the room stays.
TEST_F(AnnounceMenu, AdministratorCloseSendsTheRequest)
{
  TMenusRoom* room = offlineRoom();
  ASSERT_NE(room, nullptr);
  setAdministrator(room->User()->ID());
  room->updateGameMenus();
  const TLiveRef<TMenusRoom> alive(room);
  room->Said.clear();
  EXPECT_TRUE(press(*room, u"ctrl+shift+q"_s));
  ASSERT_NE(alive.get(), nullptr);
  EXPECT_EQ(room->roomState(), TRoomState::rsDone);
  EXPECT_TRUE(room->Said.isEmpty());
}

// --- Player parameters ------------------------------------------------------------------------

TEST_F(AnnounceMenu, Nim21AnnouncesTheSticksTaken)
{
  TMenusRoom* room = fourSeats();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(announceItems(*room).mid(kRoomItems.size() + 1),
            (QStringList{u"announce_info_about_players"_s,
                         u"  announce_taken ctrl+1"_s,
                         u"  announce_taken shift+ctrl+1 (hidden)"_s,
                         u"announce_basic_params f3"_s,
                         u"announce_basic_params shift+f3 (hidden)"_s}));
  // The basic information reads the seat the cursor is on, then steps on from it.
  EXPECT_EQ(pressAll(*room, {u"ctrl+1"_s, u"ctrl+1"_s, u"shift+ctrl+1"_s, u"f3"_s, u"f3"_s, u"shift+f3"_s}),
            (QStringList{u"You took 1 1000 !"_s,
                         u"Bob took 2 1000 !"_s,
                         u"You took 1 1000 !"_s,
                         u"You: took 1. 1000 !"_s,
                         u"Bob: took 2. 1000 !"_s,
                         u"You: took 1. 1000 !"_s}));
}

TEST_F(AnnounceMenu, TwoParametersOfOnePlayerThenTheNext)
{
  TMenusRoom* room = fourSeats();
  ASSERT_NE(room, nullptr);
  cardsAndScore(*room);
  const QStringList items = announceItems(*room);
  EXPECT_EQ(items.filter(u"ctrl+"_s),
            (QStringList{u"  announce_cards ctrl+1"_s,
                         u"  announce_cards shift+ctrl+1 (hidden)"_s,
                         u"  announce_score ctrl+2"_s,
                         u"  announce_score shift+ctrl+2 (hidden)"_s}));
  // ctrl+2 right after ctrl+1 stays with the player; again it moves on; back from there.
  EXPECT_EQ(
      pressAll(*room, {u"ctrl+1"_s, u"ctrl+2"_s, u"ctrl+2"_s, u"shift+ctrl+2"_s, u"shift+ctrl+1"_s}),
      (QStringList{
          u"You 10 1000 !"_s, u"You 100 1000 !"_s, u"Bob 101 1000 !"_s, u"You 100 1000 !"_s, u"You 10 1000 !"_s}));
  // Backward from the first seat: the last.
  EXPECT_EQ(pressAll(*room, {u"shift+ctrl+1"_s}), QStringList{u"Dan 13 1000 !"_s});
}

TEST_F(AnnounceMenu, ARebuildResetsTheCursor)
{
  TMenusRoom* room = fourSeats();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(pressAll(*room, {u"ctrl+1"_s, u"ctrl+1"_s}), (QStringList{u"You took 1 1000 !"_s, u"Bob took 2 1000 !"_s}));
  room->updateGameMenus();
  EXPECT_EQ(pressAll(*room, {u"ctrl+1"_s}), QStringList{u"You took 1 1000 !"_s});
}

TEST_F(AnnounceMenu, WithoutAnnounceableParametersNoSubListNorF3)
{
  TMenusRoom* room = fourSeats();
  ASSERT_NE(room, nullptr);
  for (qint32 n = 0; n < 4; ++n)
    paramAt(*room->GameRoom(), u"p__%1.taken"_s.arg(n))->setVisible(false);
  room->updateGameMenus();
  EXPECT_TRUE(announceItems(*room).filter(u"announce_info_about_players"_s).isEmpty());
  EXPECT_TRUE(announceItems(*room).filter(u"announce_basic_params"_s).isEmpty());
  EXPECT_FALSE(press(*room, u"f3"_s));
  EXPECT_FALSE(press(*room, u"shift+f3"_s));
  EXPECT_FALSE(press(*room, u"ctrl+1"_s));
}

// You play in team 1 behind Eve; the first players of both teams, Eve and Cid, left play: the
// walk tries each team once and stays on the first it reached.
TEST_F(AnnounceMenu, SharedTeamsWithEveryFirstPlayerSuspendedTheWalkEnds)
{
  TMenusRoom* room = fourSeats();
  ASSERT_NE(room, nullptr);
  TGameRoomConfig& game = *room->GameRoom();
  setAsServer(game, u"p__0.id"_s, TVariant(quint32(0)));
  setAsServer(game, u"p__0.name"_s, TVariant(u"Eve"_s));
  setAsServer(game, u"p__1.id"_s, TVariant(room->User()->ID()));
  teams(*room, {1, 1, 2, 2});
  started(*room);
  suspended(*room, 0);
  suspended(*room, 2);
  room->updateGameMenus();
  EXPECT_EQ(pressAll(*room, {u"ctrl+1"_s}), QStringList{u"Team 1 took 1 1000 !"_s});
}

// --- Without a screen reader ------------------------------------------------------------------

TEST_F(AnnounceMenu, WithoutAScreenReaderThereIsNoAnnounceMenu)
{
  Conf->get(u"accessibility"_s)->find(u"blind_mode"_s)->SetValue(TVariant(false));
  allowBets();
  TMenusRoom* room = onlineRoom();
  ASSERT_NE(room, nullptr);
  setAdministrator(room->User()->ID());
  TGameRoomConfig& game = *room->GameRoom();
  game_room_test::seatIds(game, {room->User()->ID(), 0});
  started(*room);
  room->updateGameMenus();
  EXPECT_EQ(room->AnnounceMenu(), nullptr);
  // The draw and close items follow the game all the same.
  EXPECT_TRUE(item(*room, u"draw")->Visible());
  EXPECT_EQ(item(*room, u"close")->GetCaption(), room->LangGet(u"giveup"_s));
  room->Said.clear();
  for (const QString& key : {u"ctrl+t"_s, u"ctrl+shift+q"_s, u"shift+f2"_s, u"ctrl+f2"_s, u"ctrl+1"_s, u"f3"_s})
    EXPECT_FALSE(press(*room, key)) << key.toStdString();
  EXPECT_TRUE(room->Said.isEmpty());
}

// --- updateGameMenus --------------------------------------------------------------------------

struct TGameMenusRow {
  const char* Name;
  bool Online;
  // Changes the room with the local player at seat 0 and a bot at seat 1.
  std::function<void(TMenusRoom&)> Setup;
  bool Draw;
  QString CloseKey;
};

void PrintTo(const TGameMenusRow& row, std::ostream* out)
{
  *out << row.Name;
}

class GameMenus : public AnnounceMenu, public testing::WithParamInterface<TGameMenusRow> {};

TEST_P(GameMenus, DrawAndCloseFollowTheGame)
{
  const TGameMenusRow& row = GetParam();
  TMenusRoom* room = row.Online ? onlineRoom() : offlineRoom();
  ASSERT_NE(room, nullptr);
  game_room_test::seatIds(*room->GameRoom(), {room->User()->ID(), 0});
  if (row.Setup)
    row.Setup(*room);
  room->updateGameMenus();
  TCustomMenuItem* draw = item(*room, u"draw");
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->Enabled(), row.Draw);
  EXPECT_EQ(draw->Visible(), row.Draw);
  EXPECT_EQ(item(*room, u"close")->GetCaption(), room->LangGet(row.CloseKey));
}

void over(TMenusRoom& aRoom, QStringView aState)
{
  started(aRoom);
  setAsServer(*aRoom.GameRoom(), u"p__0."_s + aState, TVariant(true));
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    GameMenus,
    testing::Values(TGameMenusRow{"OnlineOutsideAGame", true, nullptr, false, u"close"_s},
                    TGameMenusRow{"OnlineDuringAGame", true, [](TMenusRoom& r) { started(r); }, true, u"giveup"_s},
                    TGameMenusRow{"OfflineDuringAGame", false, [](TMenusRoom& r) { started(r); }, true, u"close"_s},
                    TGameMenusRow{"AfterTheOwnDrawOffer",
                                  true,
                                  [](TMenusRoom& r) {
                                    started(r);
                                    setAsServer(*r.GameRoom(), u"p__0.draw"_s, TVariant(true));
                                  },
                                  false,
                                  u"giveup"_s},
                    TGameMenusRow{"ALoser", true, [](TMenusRoom& r) { over(r, u"loss"); }, false, u"close"_s},
                    TGameMenusRow{"AWinner", true, [](TMenusRoom& r) { over(r, u"winn"); }, false, u"close"_s}),
    test_rows::TNameFrom<&TGameMenusRow::Name>());

} // namespace
} // namespace game_menus_test
