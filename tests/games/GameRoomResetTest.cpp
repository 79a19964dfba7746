// The game room configuration between games and around its steps: the reset before a new game
// (what it keeps, what it resets, and the state it restores when a step fails), the step guard
// inside nested reactions, the settings file of a running game and the display text of "team".
#include "tests/games/GameRoomFixture.h"

#include "config/ConfigError.h"
#include "config/SettingsFile.h"
#include "core/VariantConvert.h"
#include "games/ConfigStepGuard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace game_room_test {
namespace {

using GameRoomReset = TGameRoomFixture;

// A game in progress: two players with names and seats, a team count, the game's state in
// "c__" and "s__", the script's own player parameter, and a game over.
void playAndEnd(TGameRoom& room)
{
  TConfigSection* server = room.config->get(u"s__");
  server->addGlobalParam(u"deck"_s, TConfigParamType::cpInt, qint32(0), false);
  room.seat({kMyId, 5});
  room.config->get(u"p__1")->addGlobalParam(u"score"_s, TConfigParamType::cpInt, qint32(0), false);
  room.set(u"p__0.name"_s, TVariant(u"Me"_s));
  room.set(u"p__1.name"_s, TVariant(u"Ann"_s));
  room.set(u"p__1.gender"_s, TVariant(qint32(1)));
  room.set(u"i__.countteams"_s, TVariant(qint32(2)));
  room.set(u"i__.started"_s, TVariant(true));
  room.set(u"c__.countplayers"_s, TVariant(qint32(1)));
  room.set(u"p__1.index"_s, TVariant(qint32(0)));
  room.set(u"p__0.index"_s, TVariant(qint32(1)));
  room.set(u"c__.status"_s, TVariant(qint64(7)));
  room.set(u"c__.activeplayer"_s, TVariant(quint32(2)));
  room.set(u"s__.deck"_s, TVariant(qint32(4)));
  room.set(u"p__1.winn"_s, TVariant(true));
  room.set(u"p__1.hurry"_s, TVariant(quint32(0x32)));
  room.set(u"p__1.team"_s, TVariant(qint32(2)));
  room.set(u"p__1.score"_s, TVariant(qint32(9)));
  room.set(u"i__.started"_s, TVariant(false));
}

TEST_F(GameRoomReset, KeepsThePlayersAndResetsTheGame)
{
  TGameRoom room;
  playAndEnd(room);
  ASSERT_TRUE(room.config->isOver());
  room.config->resetToDefaultValues();
  // Kept: the players, their identities and seats, the seat count and i__.started.
  EXPECT_EQ(room.config->PlayerCount(), 2);
  EXPECT_EQ(varToStr(room.value(u"p__1.name"_s)), u"Ann"_s);
  EXPECT_EQ(varToInteger(room.value(u"p__1.gender"_s)), 1);
  EXPECT_EQ(varToInteger(room.value(u"p__1.index"_s)), 0);
  EXPECT_EQ(varToInteger(room.value(u"p__0.index"_s)), 1);
  EXPECT_EQ(varToUInt64(room.value(u"p__1.id"_s)), 5u);
  EXPECT_EQ(varToInteger(room.value(u"c__.countplayers"_s)), 1);
  EXPECT_EQ(varToInteger(room.value(u"i__.countplayers"_s)), 2);
  // Reset: the teams, the game's state, the server's part and the players' results.
  EXPECT_EQ(varToInteger(room.value(u"i__.countteams"_s)), 0);
  EXPECT_EQ(varToInt64(room.value(u"c__.status"_s)), 0);
  EXPECT_EQ(varToUInt64(room.value(u"c__.activeplayer"_s)), 0u);
  EXPECT_EQ(varToInteger(room.value(u"s__.deck"_s)), 0);
  EXPECT_FALSE(varToBoolean(room.value(u"p__1.winn"_s)));
  EXPECT_EQ(varToUInt64(room.value(u"p__1.hurry"_s)), 5u);
  EXPECT_EQ(varToInteger(room.value(u"p__1.team"_s)), 0);
  EXPECT_EQ(varToInteger(room.value(u"p__1.score"_s)), 0);
  // The changed flags are cleared, the game is no longer over, the room's state is as before.
  EXPECT_FALSE(room.param(u"c__.status"_s)->Changed());
  EXPECT_FALSE(room.param(u"p__1.winn"_s)->Changed());
  EXPECT_FALSE(room.config->isOver());
  EXPECT_FALSE(room.config->Locked());
  EXPECT_EQ(room.config->ApplyMode(), 0);
  EXPECT_TRUE(room.config->eventsEnabled());
  EXPECT_TRUE(room.config->NotResetting());
  EXPECT_TRUE(room.host.Trace.contains(u"exDataClearItems"_s));
}

// A game data object whose Clear raises: the failure goes on, the state is restored.
TEST_F(GameRoomReset, RestoresTheStateWhenAStepFails)
{
  TGameRoom room;
  playAndEnd(room);
  room.host.ClearRaises = true;
  for (const quint8 mode : {quint8(0), quint8(1)}) {
    SCOPED_TRACE(int(mode));
    room.config->setApplyMode(mode);
    room.config->setSender(room.host.Me.get());
    EXPECT_THROW(room.config->resetToDefaultValues(), Exception);
    EXPECT_FALSE(room.config->Locked());
    EXPECT_EQ(room.config->ApplyMode(), mode);
    EXPECT_EQ(room.config->Sender(), room.host.Me.get());
    EXPECT_TRUE(room.config->eventsEnabled());
    EXPECT_TRUE(room.config->NotResetting());
    EXPECT_FALSE(room.config->isOver());
  }
  // Inside a locked step the reset leaves the lock to that step.
  room.config->setApplyMode(0);
  room.config->SetLocked(true);
  EXPECT_THROW(room.config->resetToDefaultValues(), Exception);
  EXPECT_TRUE(room.config->Locked());
  room.config->SetLocked(false);
}

// A reaction that runs its own step (lock, apply mode 2) inside the unlock of an outer step in
// apply mode 2 leaves that mode to the change handlers that run after it in the same unlock.
TEST_F(GameRoomReset, NestedStepLeavesTheOuterApplyMode)
{
  TGameRoom room;
  TConfigSection* custom = room.config->get(u"c__");
  TConfigParam* first = custom->addGlobalParam(u"first"_s, TConfigParamType::cpInt, qint32(0), false);
  TConfigParam* second = custom->addGlobalParam(u"second"_s, TConfigParamType::cpInt, qint32(0), false);
  QList<int> seen;
  const auto nested = [&](TObject*) {
    TConfigStepGuard guard(*room.config);
    guard.lock();
    guard.setApplyMode(2);
    guard.restore();
    seen << room.config->ApplyMode();
  };
  first->OnChanged = TConfigNotifyEvent(nested);
  second->OnChanged = TConfigNotifyEvent(nested);
  room.config->setApplyMode(2);
  room.config->SetLocked(true);
  first->SetValue(TVariant(qint32(1)));
  second->SetValue(TVariant(qint32(2)));
  room.config->SetLocked(false);
  EXPECT_EQ(seen, (QList<int>{2, 2}));
  EXPECT_EQ(room.config->ApplyMode(), 2);
  // Outermost, the step ends as it began: unlocked, apply mode 0.
  room.config->setApplyMode(0);
  {
    TConfigStepGuard guard(*room.config);
    guard.lock();
    guard.setApplyMode(2);
  }
  EXPECT_FALSE(room.config->Locked());
  EXPECT_EQ(room.config->ApplyMode(), 0);
}

// A running game writes its local parameters and the non-general "i__" ones, and reads none.
TEST_F(GameRoomReset, RunningGameWritesItsSettingsAndReadsNone)
{
  QTemporaryDir folder;
  TGameRoom room;
  TConfigSection* info = room.config->get(u"i__");
  info->addGlobalParam(u"speed"_s, TConfigParamType::cpInt, qint32(1), false)->setGeneral(false);
  room.config->get(u"c__")->addLocalParam(u"sound"_s, TConfigParamType::cpBool, true, true);
  room.seat({kMyId, 5});
  room.set(u"i__.speed"_s, TVariant(qint32(3)));
  room.config->get(u"c__")->pSetParamValue(u"sound", TVariant(false));
  room.set(u"i__.started"_s, TVariant(true));
  TSettingsFile::Save(*room.config, folder.path());
  QFile file(folder.filePath(u"rgam_room.ini"_s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("[i__]\r\nspeed=3\r\n")) << text.constData();
  EXPECT_TRUE(text.contains("[c__]\r\nsound=0\r\n")) << text.constData();
  EXPECT_FALSE(text.contains("countplayers")) << text.constData();
  room.set(u"i__.speed"_s, TVariant(qint32(8)));
  TSettingsFile::Load(*room.config, true, folder.path());
  EXPECT_EQ(varToInteger(room.value(u"i__.speed"_s)), 8);
}

TEST_F(GameRoomReset, TeamTextListsTheTeamsPlayers)
{
  TGameRoom room;
  room.seat({5, 6, 7});
  const char* names[] = {"Ann", "Bob", "Cid"};
  const qint32 teams[] = {1, 2, 1};
  for (qint32 n = 0; n < 3; ++n) {
    room.set(u"p__%1.name"_s.arg(n), TVariant(QString::fromLatin1(names[n])));
    room.set(u"p__%1.team"_s.arg(n), TVariant(teams[n]));
  }
  EXPECT_EQ(room.param(u"p__0.team"_s)->formattedValue(), u"Ann, Cid."_s);
  EXPECT_EQ(room.param(u"p__1.team"_s)->formattedValue(), u"Bob"_s);
  EXPECT_EQ(room.config->playerDisplayName(2), u"Cid"_s);
  EXPECT_EQ(varToInteger(room.config->playerTeam(1)), 2);
  EXPECT_TRUE(room.config->playerTeam(3).isEmpty());
  EXPECT_EQ(room.config->playerAt(1), room.config->PlayerByRealIndex(1));
  EXPECT_TRUE(room.config->isGameRoom());
}

} // namespace
} // namespace game_room_test
