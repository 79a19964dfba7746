// Game over on the game room screen (nim21 on a development room's client and managing
// instance): the sound for the local user, the manager's offer to play again, a viewer's return
// to the lobby on the virtual clock, IsRealStart and OnOver; then the reply lines "t", the
// refresh, the status reset of the game data and the game status text.
#include "tests/games/GameSynchFixture.h"

#include "config/ConfigSection.h"
#include "games/Player.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "rooms/RoomForms.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace game_synch_test {
namespace {

// The serving side's synchronisation that ends the game.
const QString kGameOver = u"{rgam_nim21,[{i__,[{started,false}]}]}."_s;

class GameOver : public GameSynchFixture {
protected:
  // The fixture's playing client with OnOver counted.
  TSynchRoom* countedClient()
  {
    TSynchRoom* member = playingClient();
    if (member)
      countOver(*member);
    return member;
  }
  void countOver(TGameRoomInterf& aRoom)
  {
    aRoom.OnOver.Clear();
    aRoom.OnOver.Program = [this](TObject*) { ++fOvers; };
  }
  static void endGame(TGameRoomInterf& aRoom)
  {
    aRoom.roomSynchronize(counter(aRoom), u"*"_s, kGameOver, QString(), QString(), false);
  }
  static QStringList overSounds()
  {
    QStringList found;
    for (const QString& sound : sounds())
      if (sound.endsWith(u"/win.ogg") || sound.endsWith(u"/loss.ogg") || sound.endsWith(u"/over.ogg"))
        found << sound;
    return found;
  }
  int fOvers = 0;
};

// --- The sound ---

enum class TResult : quint8 { None, Winner, OtherLoses, Eliminated };

struct TOverRow {
  const char* Name;
  bool Player;
  bool AllDraw;
  TResult Result;
  QString Sound;
};

class GameOverSound : public GameOver, public ::testing::WithParamInterface<TOverRow> {};

TEST_P(GameOverSound, TellsTheLocalUserHowItEnded)
{
  const TOverRow& row = GetParam();
  TSynchRoom* member = countedClient();
  ASSERT_NE(member, nullptr);
  if (row.AllDraw) {
    set(*member, u"p__0.draw"_s, TVariant(true));
    set(*member, u"p__1.draw"_s, TVariant(true));
    ASSERT_TRUE(member->GameRoom()->isAllDraw());
  }
  if (!row.Player)
    set(*member, u"p__1.id"_s, TVariant(quint32(777)));
  TGameRoomCtrl& control = *member->GameCtrl();
  switch (row.Result) {
  case TResult::None: break;
  case TResult::Winner: control.addWinningPlayer(2); break;
  case TResult::OtherLoses: control.addLosingPlayer(1); break;
  case TResult::Eliminated: control.addEliminatedPlayer(2); break;
  }
  forget(*member);
  endGame(*member);
  EXPECT_EQ(overSounds(), QStringList{u"sound "_s + row.Sound});
  EXPECT_FALSE(member->GameRoom()->IsRealStart());
  EXPECT_EQ(fOvers, 1);
  // A second synchronisation after the end runs no second game over.
  endGame(*member);
  EXPECT_EQ(fOvers, 1);
  EXPECT_EQ(overSounds().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows,
    GameOverSound,
    ::testing::Values(TOverRow{"AllAgreedToADrawEvenForAWinner", true, true, TResult::Winner, u"games/over.ogg"_s},
                      TOverRow{"TheLocalPlayerWon", true, false, TResult::Winner, u"games/win.ogg"_s},
                      TOverRow{"AnotherPlayerLost", true, false, TResult::OtherLoses, u"games/win.ogg"_s},
                      TOverRow{"NeitherWinnerNorEliminatedLoses", true, false, TResult::None, u"games/loss.ogg"_s},
                      TOverRow{"TheLocalPlayerWasEliminated", true, false, TResult::Eliminated, u"games/over.ogg"_s},
                      TOverRow{"NoPlayerHearsTheEnd", false, false, TResult::Winner, u"games/over.ogg"_s}),
    test_rows::TNameFrom<&TOverRow::Name>());

// --- After the end ---

// The manager who played is offered "play_again" on the status button, which takes the focus;
// the update and draw items are off and the close item reads "close".
TEST_F(GameOver, TheManagerWhoPlayedIsOfferedToPlayAgain)
{
  TSynchRoom* room = serving({0});
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->myPlayer(), nullptr);
  countOver(*room);
  endGame(*room);
  EXPECT_EQ(fOvers, 1);
  EXPECT_EQ(room->statusButtonText(), room->LangGet(u"play_again"_s));
  auto* form = dynamic_cast<TGameRoomForm*>(room->ScreenForm());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->StatusButton().hasFocus());
}

// A viewer without a player goes back to the lobby 3000 ms after the end (the configuration
// back to its defaults: the heap full again); a screen closed meanwhile never does.
TEST_F(GameOver, AViewerReturnsToTheLobbyAfterThreeSeconds)
{
  TSynchRoom* room = serving({0});
  ASSERT_NE(room, nullptr);
  TSynchRoom* member = client(*room);
  ASSERT_NE(member, nullptr);
  ASSERT_EQ(member->myPlayer(), nullptr);
  set(*member, u"u__"_s + QString::number(member->User()->ID()) + u".player"_s, TVariant(qint32(1)));
  set(*member, u"c__.heap"_s, TVariant(qint32(7)));
  endGame(*member);
  EXPECT_TRUE(member->statusButtonText().isEmpty());
  loop().advance(TGameRoomInterf::kBackToLobbyMs - 1);
  EXPECT_EQ(number(*member, u"c__.heap"_s), 7);
  loop().advance(1);
  EXPECT_EQ(number(*member, u"c__.heap"_s), 21);
}

TEST_F(GameOver, AClosedViewerNeverReturnsToTheLobby)
{
  TSynchRoom* room = serving({0});
  ASSERT_NE(room, nullptr);
  TSynchRoom* member = client(*room);
  ASSERT_NE(member, nullptr);
  set(*member, u"u__"_s + QString::number(member->User()->ID()) + u".player"_s, TVariant(qint32(1)));
  endGame(*member);
  const TLiveRef<TSynchRoom> alive(member);
  member->Close(true);
  drain();
  ASSERT_EQ(alive.get(), nullptr);
  loop().advance(TGameRoomInterf::kBackToLobbyMs);
  SUCCEED();
}

// --- Reply lines, refresh and the status reset ---

using SecretReplies = SecretGameFixture;

// A "t" line fills the local player's private section when the reply is applied; otherwise,
// or without a player, it waits. The line leaves the list, the others stay.
TEST_F(SecretReplies, TheLocalPlayersLineFillsHisSectionOrWaits)
{
  TSynchRoom* member = secretClient();
  ASSERT_NE(member, nullptr);
  QStringList lines{u"t={t__1,[{secret,4}]}"_s, u"x=1"_s};
  EXPECT_TRUE(member->parseReplyLines(lines, true));
  EXPECT_EQ(lines, QStringList{u"x=1"_s});
  EXPECT_EQ(member->PlayerPrivate(), u"{t__1,[{secret,4}]}"_s);
  set(*member, u"p__1.id"_s, TVariant(member->User()->ID()));
  member->SetPlayerPrivate(QString());
  lines = QStringList{u"t={t__1,[{secret,5}]}"_s};
  EXPECT_TRUE(member->parseReplyLines(lines, false));
  EXPECT_EQ(member->PlayerPrivate(), u"{t__1,[{secret,5}]}"_s);
  member->SetPlayerPrivate(QString());
  lines = QStringList{u"t={t__1,[{secret,6}]}"_s};
  EXPECT_TRUE(member->parseReplyLines(lines, true));
  EXPECT_TRUE(lines.isEmpty());
  EXPECT_TRUE(member->PlayerPrivate().isEmpty());
  EXPECT_EQ(number(*member, u"t__1.secret"_s), 6);
  // An applied reply keeps its player text pending and applies it after the configuration.
  member->applyReply(QString(), u"*"_s, QString(), u"{t__1,[{secret,8}]}"_s);
  EXPECT_TRUE(member->PlayerPrivate().isEmpty());
  EXPECT_EQ(number(*member, u"t__1.secret"_s), 8);
  EXPECT_EQ(member->GameRoom()->ApplyMode(), 0);
  EXPECT_FALSE(member->GameRoom()->Locked());
}

TEST_F(GameOver, RefreshingOutsideAGameOnlyBeeps)
{
  TSynchRoom* room = lobby();
  ASSERT_NE(room, nullptr);
  TSynchRoom* member = client(*room);
  ASSERT_NE(member, nullptr);
  member->SetPlayerPrivate(u"{t__1,[{secret,1}]}"_s);
  const int beeps = dialogs().beeps();
  member->refreshRoom(true);
  EXPECT_EQ(dialogs().beeps(), beeps + 1);
  EXPECT_EQ(member->PlayerPrivate(), u"{t__1,[{secret,1}]}"_s);
  EXPECT_TRUE(sounds().isEmpty());
}

// A newly suspended player survives one status reset and is forgotten at the next.
TEST_F(GameOver, ANewlySuspendedPlayerSurvivesOneStatusReset)
{
  TSynchRoom* room = serving({0});
  ASSERT_NE(room, nullptr);
  TGameRoomConfig& game = *room->GameRoom();
  TPlayer* bot = game.PlayerByRealIndex(1);
  game.setLastSuspendedPlayer(bot);
  room->statusExDataReset();
  EXPECT_EQ(game.lastSuspendedPlayer(), bot);
  room->statusExDataReset();
  EXPECT_EQ(game.lastSuspendedPlayer(), nullptr);
}

// --- The game status text ---

class StatusText : public GameSynchFixture {
protected:
  void SetUp() override
  {
    GameSynchFixture::SetUp();
    overlayNim(u"nim21_status16"_s);
  }
  static QString calls(TGameRoomInterf& aRoom)
  {
    return varToStr(aRoom.Scripter()->Engine().RunFunction(u"probeText"_s, {}));
  }
};

// Four fields of 16 bits, lowest first with main true for it alone; the texts that are not empty
// from the highest field down.
TEST_F(StatusText, SixteenBitFieldsCallTheScriptFourTimes)
{
  TSynchRoom* room = serving({0});
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->GameRoom()->statusNumBits(), 16);
  const QString before = calls(*room);
  const qint64 status = (qint64(4) << 48) | (qint64(2) << 16) | 1;
  EXPECT_EQ(room->getGameStatusStr(status), u"f4 f2 f1"_s);
  EXPECT_EQ(calls(*room).mid(before.size()), u"1 main;2;0;4;"_s);
}

// A status script that raises is reported as a script error of the class text, and the text
// built so far is the result.
TEST_F(StatusText, ARaisingScriptIsReportedAndKeepsWhatWasBuilt)
{
  TSynchRoom* room = serving({0});
  ASSERT_NE(room, nullptr);
  const QString before = calls(*room);
  const qint64 status = (qint64(5) << 32) | (qint64(13) << 16) | 1;
  EXPECT_EQ(room->getGameStatusStr(status), u"f1"_s);
  EXPECT_EQ(calls(*room).mid(before.size()), u"1 main;13;"_s);
  EXPECT_EQ(logLines(u"TGameRoomInterf.getGameStatusStr"_s).size(), 1);
}

} // namespace
} // namespace game_synch_test
