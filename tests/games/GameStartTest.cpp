// The start of a game on the game room screen, on nim21: the seats the lobby's checked rows
// become, a refused start, the room mode, a start after game over, the "gamestart" push online
// (with and without the player's private text) and offline, leaving the lobby, and the
// development room end to end: the managing instance and one client in one process, started
// through the development menu and the control's local flush.
#include "tests/games/GameStartFixture.h"

#include "config/SettingsFile.h"
#include "core/VariantConvert.h"
#include "cross_controls/leaves/Button.h"
#include "screens/dialogs/RoomDev.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace game_start_test {
namespace {

class GameStart : public GameStartFixture {
protected:
  // Both screens run the game and left the lobby, with nim21's view built; the take buttons
  // are enabled only where the active player is local (nim21's first seat moves: the managing
  // instance's user).
  static void expectBothInTheGame(TStartRoom& aManaging, TStartRoom& aClient)
  {
    for (TStartRoom* screen : {&aManaging, &aClient}) {
      SCOPED_TRACE(screen == &aManaging ? "managing" : "client");
      EXPECT_TRUE(screen->GameRoom()->isStart());
      EXPECT_TRUE(screen->GameRoom()->IsRealStart());
      EXPECT_EQ(screen->PlayerList(), nullptr);
      TControl* take = screen->Find(u"take_1"_s);
      ASSERT_NE(take, nullptr);
      EXPECT_EQ(take->Enabled(), screen == &aManaging);
    }
  }
};

// --- Starting from the lobby ---

TEST_F(GameStart, CheckedRowsBecomeTheSeatsInListOrder)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  TUser* skipped = stranger(701, u"Skip"_s, 0);
  TUser* third = stranger(702, u"Vera"_s, 1);
  room->putRows({{room->User(), true}, {skipped, false}, {third, true}});
  room->startGame();
  TGameRoomConfig& game = *room->GameRoom();
  ASSERT_TRUE(game.isStart());
  EXPECT_EQ(varToInteger(value(*room, u"p__0.index"_s)), 0);
  EXPECT_EQ(varToInteger(value(*room, u"p__0.id"_s)), qint32(room->User()->ID()));
  EXPECT_EQ(varToStr(value(*room, u"p__0.name"_s)), room->User()->Name());
  EXPECT_EQ(varToInteger(value(*room, u"p__1.index"_s)), 1);
  EXPECT_EQ(varToInteger(value(*room, u"p__1.id"_s)), 702);
  EXPECT_EQ(varToStr(value(*room, u"p__1.name"_s)), u"Vera"_s);
  EXPECT_EQ(varToInteger(value(*room, u"p__1.gender"_s)), 1);
  EXPECT_EQ(game.PlayerCount(), 2);
  EXPECT_EQ(room->GameRoom()->GetMode(), TRoomMode::rmPlaying);
}

// A bot row (no user) takes id 0 and the name and gender of the bot user the lobby makes.
TEST_F(GameStart, ABotRowGivesIdZeroWithTheBotsNameAndGender)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  room->putRows({{room->User(), true}, {nullptr, true}});
  room->startGame();
  ASSERT_TRUE(room->GameRoom()->isStart());
  EXPECT_EQ(varToInteger(value(*room, u"p__1.id"_s)), 0);
  const QString name = varToStr(value(*room, u"p__1.name"_s));
  const qint32 gender = varToInteger(value(*room, u"p__1.gender"_s));
  const QStringList keys{u"nicknames_male"_s, u"nicknames_female"_s, u"nicknames_neuter"_s};
  ASSERT_TRUE(gender >= 0 && gender < keys.size()) << gender;
  QStringList names;
  for (const QString& nick : room->LangGet(keys[gender]).split(u'/'))
    names << nick.trimmed();
  EXPECT_TRUE(names.contains(name)) << name.toStdString() << " of " << keys[gender].toStdString();
}

TEST_F(GameStart, AHiddenRoomKeepsItsMode)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  setTrusted(*room, u"i__.mode"_s, TVariant(qint32(TRoomMode::rmHidden)));
  room->putRows({{room->User(), true}, {stranger(701, u"Bob"_s, 0), true}});
  room->startGame();
  ASSERT_TRUE(room->GameRoom()->isStart());
  EXPECT_EQ(room->GameRoom()->GetMode(), TRoomMode::rmHidden);
}

// One checked row is no allowed count of nim21 (2 to 4): the start rule refuses, the change is
// cancelled with the error sound and the refusal followed by the count sentence.
TEST_F(GameStart, ARefusedStartIsCancelledWithTheCountSentence)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  room->putRows({{room->User(), true}, {stranger(701, u"Bob"_s, 0), false}});
  screen_fakes::trace().clear();
  room->startGame();
  drain();
  EXPECT_FALSE(room->GameRoom()->isStart());
  EXPECT_NE(room->GameRoom()->GetMode(), TRoomMode::rmPlaying);
  EXPECT_EQ(sounds(), QStringList{u"sound error.ogg"_s});
  EXPECT_EQ(room->GetstatusBar(), room->LangGet(u"unacceptable_count_players"_s) + u' ' + room->countPlayersText());
  EXPECT_FALSE(room->GetstatusBar().isEmpty());
}

// After game over the configuration returns to its defaults before the seats are written: the
// heap of the last game is full again, and the new seats are there.
TEST_F(GameStart, AStartAfterGameOverResetsTheConfigurationFirst)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  TUser* bob = stranger(701, u"Bob"_s, 0);
  room->putRows({{room->User(), true}, {bob, true}});
  room->startGame();
  drain();
  flush();
  setTrusted(*room, u"c__.heap"_s, TVariant(qint32(5)));
  setTrusted(*room, u"i__.started"_s, TVariant(false));
  ASSERT_TRUE(room->GameRoom()->isOver());
  room->putRows({{bob, true}, {room->User(), true}});
  room->startGame();
  ASSERT_TRUE(room->GameRoom()->isStart());
  EXPECT_EQ(varToInteger(value(*room, u"p__0.id"_s)), 701);
  EXPECT_EQ(varToInteger(value(*room, u"p__1.id"_s)), qint32(room->User()->ID()));
  EXPECT_EQ(varToInteger(value(*room, u"c__.heap"_s)), 21);
}

// --- Leaving the lobby and the start push ---

TEST_F(GameStart, TheStartFlagLeavesTheLobbyAtOnceAndShowsTheGameView)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  room->putRows({{room->User(), true}, {stranger(701, u"Bob"_s, 0), true}});
  room->ScreenForm()->Container()->setVisible(false);
  room->startGame();
  ASSERT_NE(room->PlayerList(), nullptr);
  drain();
  EXPECT_EQ(room->PlayerList(), nullptr);
  EXPECT_TRUE(room->ScreenForm()->Container()->isVisible());
  EXPECT_EQ(room->FlexDirection(), TFlexDirection::Row);
  EXPECT_EQ(room->JustifyContent(), TJustify::Center);
  EXPECT_EQ(room->AlignContent(), TAlign::Center);
  // The game view says its name for its time, then the status bar shows the game's status.
  EXPECT_EQ(room->GetstatusBar(), room->LangGet(u"game"_s));
  loop().advance(TGameRoomInterf::kViewAnnounceMs);
  EXPECT_EQ(room->GetstatusBar(), room->getGameStatusStr(-1));
  EXPECT_FALSE(room->GetstatusBar().isEmpty());
}

// A client's start push: the configuration applied, and the private text kept pending or
// applied to the local player's private section at once in the offline variant; without a
// private text nothing is pending.
TEST_F(GameStart, AnOnlineStartWithoutPrivateTextLeavesNothingPending)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  TStartRoom* client = connectClient(*room);
  ASSERT_NE(client, nullptr);
  client->SetPlayerPrivate(u"{t__0,[{secret,3}]}"_s);
  const QString config = room->GameRoom()->Serialize(false, false, false, false, false);
  client->gameStarted(config, QString());
  EXPECT_TRUE(client->PlayerPrivate().isEmpty());
  EXPECT_TRUE(client->GameRoom()->IsRealStart());
  EXPECT_EQ(sounds().filter(u"games/start.ogg"_s).size(), 1);
}

class SecretStart : public GameStartFixture {
protected:
  void SetUp() override
  {
    GameStartFixture::SetUp();
    screen_test::copyTree(QStringLiteral(VYND_SOURCE_DIR "/tests/games/data/packages/secret"),
                          Dirs.Dev + u"/rgam/secret"_s);
  }
};

// The secret package gives every player a private "secret": the client's start push with its
// player's private term fills that player's section; the managing instance's log begins with
// one "sc" entry and one "sp" entry per player.
TEST_F(SecretStart, ThePrivateTermFillsTheLocalPlayersSectionAndTheLogHasOneStart)
{
  TStartRoom* room = managing(u"secret"_s);
  ASSERT_NE(room, nullptr);
  TStartRoom* client = connectClient(*room);
  ASSERT_NE(client, nullptr);
  room->putRows({{room->User(), true}, {client->User(), true}});
  room->startGame();
  drain();
  flush();
  ASSERT_TRUE(client->GameRoom()->isStart());
  ASSERT_NE(client->myPlayer(), nullptr);
  const QString config = room->GameRoom()->Serialize(false, false, false, false, false);
  client->gameStarted(config, u"{t__1,[{secret,9}]}"_s);
  EXPECT_TRUE(client->PlayerPrivate().isEmpty());
  EXPECT_EQ(varToInteger(value(*client, u"t__1.secret"_s)), 9);
  const QStringList entries = logEntries();
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_TRUE(entries[0].startsWith(u"sc 2 "_s)) << entries[0].toStdString();
  EXPECT_EQ(entries.filter(QRegularExpression(u"^sc "_s)).size(), 1);
  EXPECT_EQ(entries.filter(QRegularExpression(u"^sp "_s)).size(), 2);
}

// The offline manager's own control changed the configuration already: the push only
// refreshes, updates and shows; the view the start flag built stays, the start sound plays and
// the configuration is saved to its settings file.
TEST_F(GameStart, TheOfflineManagerOnlyRefreshesAndShows)
{
  auto* room = dynamic_cast<TStartRoom*>(offlineNim());
  ASSERT_NE(room, nullptr);
  ASSERT_TRUE(room->GameRoom()->Offline());
  room->putRows({{room->User(), true}, {stranger(701, u"Bob"_s, 0), true}});
  // A local parameter, which the settings file of a started game keeps.
  room->Room()->get(u"c__")->addLocalParam(u"volume"_s, TConfigParamType::cpInt, qint32(7), true);
  setTrusted(*room, u"c__.volume"_s, TVariant(qint32(9)));
  room->startGame();
  drain();
  TControl* take = room->Find(u"take_1"_s);
  ASSERT_NE(take, nullptr);
  screen_fakes::trace().clear();
  flush();
  EXPECT_EQ(room->Find(u"take_1"_s), take);
  EXPECT_EQ(sounds(), QStringList{u"sound games/start.ogg"_s});
  EXPECT_TRUE(room->GameRoom()->IsRealStart());
  const std::optional<QString> file = TSettingsFile::filePath(TSettingsFile::defaultFolder(), room->GameRoom()->Name());
  ASSERT_TRUE(file.has_value());
  QFile saved(*file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file->toStdString();
  EXPECT_TRUE(saved.readAll().contains("volume=9"));
}

// --- The development room end to end ---

// The managing instance of "@nim21" and one client connected through the development menu's
// "developmentconnect_client"; the development menu's "start" starts the game, both screens
// get "gamestart" through the local flush, leave the lobby, build nim21's game view with the
// take buttons enabled only on the active player's screen, and the game log has one start.
TEST_F(GameStart, TheDevelopmentMenusStartTurnsBothScreensToTheGame)
{
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  TStartRoom* client = connectClient(*room);
  ASSERT_NE(client, nullptr);
  room->putRows({{room->User(), true}, {client->User(), true}});
  auto* dev = dynamic_cast<TGameRoomDev*>(client->RoomDev());
  ASSERT_NE(dev, nullptr);
  dev->StartClick(nullptr);
  drain();
  flush();
  expectBothInTheGame(*room, *client);
  const QStringList entries = logEntries();
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_TRUE(entries[0].startsWith(u"sc 2 "_s)) << entries[0].toStdString();
  EXPECT_EQ(entries.filter(QRegularExpression(u"^sc "_s)).size(), 1);
  // The game runs: the menu's start starts nothing more.
  dev->StartClick(nullptr);
  drain();
  flush();
  EXPECT_EQ(logEntries().filter(QRegularExpression(u"^sc "_s)).size(), 1);
}

// The same room started from the manager's own lobby: the local user and the client, both
// playing and checked, and the start button "Start [2]".
TEST_F(GameStart, StartTwoInTheLobbyTurnsBothScreensToTheGame)
{
  TStartRoom::OwnLobby = true;
  TStartRoom* room = managing();
  ASSERT_NE(room, nullptr);
  TStartRoom* client = connectClient(*room);
  ASSERT_NE(client, nullptr);
  // In a development room both users play from the start: the client joins as a player, and
  // the lobby built again lists the two of them, checked.
  TUser* member = room->Control()->findUserByID(client->User()->ID());
  ASSERT_NE(member, nullptr);
  for (TUser* u : {room->User(), member})
    EXPECT_EQ(varToInteger(value(*room, u"u__"_s + QString::number(u->ID()) + u".player"_s)),
              TGameRoomInterf::kRolePlayer)
        << u->ID();
  ASSERT_NE(room->PlayerList(), nullptr);
  EXPECT_GE(room->PlayerList()->IndexOfObject(member), 0);
  room->resetToLobby();
  room->buildLobby();
  ASSERT_NE(room->PlayerList(), nullptr);
  ASSERT_EQ(room->PlayerList()->Count(), 2);
  EXPECT_TRUE(room->PlayerList()->GetSelected(1));
  auto* start = dynamic_cast<TButton*>(room->StartButton());
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->Caption(), u"Start [2]"_s);
  start->Click();
  drain();
  flush();
  expectBothInTheGame(*room, *client);
  EXPECT_EQ(varToInteger(value(*room, u"p__1.id"_s)), qint32(client->User()->ID()));
  EXPECT_EQ(logEntries().filter(QRegularExpression(u"^sc "_s)).size(), 1);
}

} // namespace
} // namespace game_start_test
