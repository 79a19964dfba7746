// nim21 played on the serving instance of a development room: the local user on the first seat
// moves with game.myPlayer.take(n, true) as the game view's buttons do, a bot on the second
// seat moves by its script as the serving side runs it (the bot function, then a step without
// a member), the turn passes, and whoever takes the last stick loses and ends the game; a
// client of the room sees the same heap and the same end.
#include "tests/games/GameRoomInterfFixture.h"

#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace game_interf_test {
namespace {

using C = TControlRequestMode;

// What a game script does for a move of the local player.
constexpr QStringView kMoves = u"procedure Take(n: integer); begin game.myPlayer.take(n, true); end;\n"
                               u"begin\nend";

// The control hands its notifications to the members every 100 ms.
constexpr qint64 kNotificationFlushMs = 100;

constexpr qint32 kMe = 0;
constexpr qint32 kBot = 1;

class Nim21Play : public GameRoomInterfFixture {
protected:
  void TearDown() override
  {
    for (const std::unique_ptr<TScriptEngine>& engine : fEngines)
      engine->Close();
    fEngines.clear();
    GameRoomInterfFixture::TearDown();
  }

  // The managing instance with a game of the local user against a bot resumed by Done, which
  // runs the control's start: the whole heap, the first seat to move.
  TGameRoomInterf* serving()
  {
    TGameRoomInterf* room = openRoom(u"@nim21"_s, C::crmDevel, 0);
    game_room_test::TGameRoom::afford(*room->User());
    startGame(*room, {room->User()->ID(), 0});
    giveTheFirstSeatTheTurn(*room);
    // As the serving side's start leaves it: the confirm's own synchronisation is then no new
    // start of the game on the control.
    room->GameRoom()->SetIsRealStart(true);
    confirmSettings(*room);
    fMoves = &script(*room);
    return room;
  }
  TScriptEngine& script(TGameRoomInterf& aRoom)
  {
    auto& made = fEngines.emplace_back(std::make_unique<TScriptEngine>(kMoves.toString()));
    made->Publish(u"game"_s, aRoom.GameRoom(), u"TGameRoomConfig"_s);
    made->Run();
    return *made;
  }

  // The local player's move.
  void take(qint32 aSticks)
  {
    fMoves->Call(u"Take"_s, TVariantDynArray{TVariant(aSticks)});
    settle();
  }
  // The bot's move as the serving side makes it: its script chooses the take, then a member's
  // step (the local user's, whose turn check is asked with nil) applies it. Returns the sticks
  // it took.
  qint32 botMoves(TGameRoomInterf& aRoom)
  {
    TGameRoomConfig& game = *aRoom.GameRoom();
    TPlayer* bot = game.PlayerByRealIndex(kBot);
    const quint8 mode = game.ApplyMode();
    game.setApplyMode(2);
    aRoom.Scripter()->Engine().RunFunction(u"___nim21_bot_control"_s, {VarFromObject(bot), TVariant(false)});
    game.setApplyMode(mode);
    const qint32 taken = qint32(varToInteger(value(aRoom, u"p__1.take"_s)));
    aRoom.GameCtrl()->userSynchDone(QString::number(aRoom.User()->ID()));
    settle();
    return taken;
  }

  // The queue runs and the control's notifications reach the members.
  void settle()
  {
    drain();
    loop().advance(kNotificationFlushMs);
    drain();
  }

  static TVariant value(TGameRoomInterf& aRoom, const QString& aPath)
  {
    return game_room_test::paramAt(*aRoom.GameRoom(), aPath)->GetValue();
  }
  static qint32 heap(TGameRoomInterf& aRoom) { return qint32(varToInteger(value(aRoom, u"c__.heap"_s))); }
  // The active seat (realIndex), -1 for none.
  static qint32 active(TGameRoomInterf& aRoom) { return qint32(varToInteger(value(aRoom, u"c__.activeplayer"_s))) - 1; }
  static bool lost(TGameRoomInterf& aRoom, qint32 aSeat)
  {
    return aRoom.GameRoom()->PlayerByRealIndex(aSeat)->isLoser();
  }
  static bool won(TGameRoomInterf& aRoom, qint32 aSeat)
  {
    return aRoom.GameRoom()->PlayerByRealIndex(aSeat)->isWinner();
  }
  // The heap as the serving side sets it.
  static void setHeap(TGameRoomInterf& aRoom, qint32 aSticks)
  {
    game_room_test::setAsServer(*aRoom.GameRoom(), u"c__.heap"_s, TVariant(aSticks));
  }

  TScriptEngine* fMoves = nullptr;

private:
  std::vector<std::unique_ptr<TScriptEngine>> fEngines;
};

TEST_F(Nim21Play, TheStartGivesTheWholeHeapToTheFirstSeat)
{
  TGameRoomInterf* room = serving();
  EXPECT_EQ(heap(*room), 21);
  EXPECT_EQ(active(*room), kMe);
  EXPECT_EQ(room->GameRoom()->Status(), 21 + 1 * 256);
}

TEST_F(Nim21Play, AMoveTakesOffTheHeapAndPassesTheTurn)
{
  TGameRoomInterf* room = serving();
  take(3);
  EXPECT_EQ(heap(*room), 18);
  EXPECT_EQ(active(*room), kBot);
  EXPECT_EQ(varToInteger(value(*room, u"p__0.taken"_s)), 3);
  EXPECT_EQ(varToInteger(value(*room, u"p__0.take"_s)), 0);
  EXPECT_EQ(room->GameRoom()->Status(), 18 + 2 * 256);
  // Not his turn: nothing changes.
  take(1);
  EXPECT_EQ(heap(*room), 18);
  EXPECT_EQ(active(*room), kBot);
  // The bot's turn.
  const qint32 bot = botMoves(*room);
  EXPECT_TRUE(bot >= 1 && bot <= 3) << bot;
  EXPECT_EQ(heap(*room), 18 - bot);
  EXPECT_EQ(active(*room), kMe);
}

TEST_F(Nim21Play, ATakeOfMoreThanThreeOrMoreThanTheHeapIsNoMove)
{
  TGameRoomInterf* room = serving();
  take(4);
  EXPECT_EQ(heap(*room), 21);
  EXPECT_EQ(active(*room), kMe);
  setHeap(*room, 2);
  take(3);
  EXPECT_EQ(heap(*room), 2);
  EXPECT_EQ(active(*room), kMe);
}

// The end of a game: the heap left before the local player's move, his take, and who loses.
struct TEndRow {
  const char* Name;
  qint32 Heap;
  qint32 Take;
  bool BotMoves; // the bot takes the rest
  qint32 Loser;
};

class Nim21End : public Nim21Play, public testing::WithParamInterface<TEndRow> {};

TEST_P(Nim21End, WhoeverTakesTheLastStickLosesAndTheGameIsOver)
{
  const TEndRow& row = GetParam();
  TGameRoomInterf* room = serving();
  setHeap(*room, row.Heap);
  take(row.Take);
  if (row.BotMoves) {
    ASSERT_EQ(active(*room), kBot);
    EXPECT_EQ(botMoves(*room), row.Heap - row.Take);
  }
  EXPECT_EQ(heap(*room), 0);
  EXPECT_FALSE(room->GameRoom()->isStart());
  EXPECT_EQ(active(*room), -1);
  const qint32 winner = row.Loser == kMe ? kBot : kMe;
  EXPECT_TRUE(lost(*room, row.Loser));
  EXPECT_FALSE(won(*room, row.Loser));
  EXPECT_TRUE(won(*room, winner));
  EXPECT_FALSE(lost(*room, winner));
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         Nim21End,
                         testing::Values(TEndRow{"ITakeTheLastStick", 1, 1, false, kMe},
                                         TEndRow{"ITakeTheLastThree", 3, 3, false, kMe},
                                         TEndRow{"TheBotTakesTheLastStick", 2, 1, true, kBot}),
                         test_rows::TNameFrom<&TEndRow::Name>());

// A whole game: the local player plays the bot's own rule; every move is checked against the
// heap and the turn, the bot's against its rule on a small heap, until somebody takes the
// last stick.
TEST_F(Nim21Play, AWholeGameEndsWithTheLastTakerLosing)
{
  TGameRoomInterf* room = serving();
  qint32 lastMover = -1;
  for (qint32 move = 0; move < 21 && room->GameRoom()->isStart(); ++move) {
    const qint32 before = heap(*room);
    if (active(*room) == kMe) {
      const qint32 n = std::min(before, std::max(1, (before - 1) % 4));
      take(n);
      ASSERT_EQ(heap(*room), before - n) << "move " << move;
      lastMover = kMe;
    } else {
      ASSERT_EQ(active(*room), kBot) << "move " << move;
      const qint32 n = botMoves(*room);
      ASSERT_EQ(heap(*room), before - n) << "move " << move;
      if (before <= 8) {
        EXPECT_EQ(n, std::max(1, (before - 1) % 4)) << "heap " << before;
      } else {
        EXPECT_TRUE(n >= 1 && n <= 3) << "heap " << before;
      }
      lastMover = kBot;
    }
    if (heap(*room) > 0) {
      EXPECT_EQ(active(*room), lastMover == kMe ? kBot : kMe) << "move " << move;
    }
  }
  EXPECT_EQ(heap(*room), 0);
  EXPECT_FALSE(room->GameRoom()->isStart());
  ASSERT_NE(lastMover, -1);
  EXPECT_TRUE(lost(*room, lastMover));
  EXPECT_TRUE(won(*room, lastMover == kMe ? kBot : kMe));
}

TEST_F(Nim21Play, AClientSeesTheSameHeapTurnAndEnd)
{
  TGameRoomInterf* room = serving();
  TGameRoomInterf* member = openRoom(u"@nim21"_s, C::crmInternet, room->ServerID());
  room->RoomDev()->addClient(member->RoomDev());
  drain();
  ASSERT_EQ(member->roomState(), TRoomState::rsDone);
  ASSERT_FALSE(member->GameRoom()->isServer());
  EXPECT_EQ(heap(*member), 21);
  EXPECT_EQ(active(*member), kMe);
  take(2);
  EXPECT_EQ(heap(*member), 19);
  EXPECT_EQ(active(*member), kBot);
  EXPECT_EQ(member->GameRoom()->Status(), room->GameRoom()->Status());
  const qint32 bot = botMoves(*room);
  ASSERT_EQ(active(*room), kMe);
  setHeap(*room, 1);
  take(1);
  ASSERT_EQ(heap(*room), 0);
  EXPECT_EQ(heap(*member), 0) << "the bot took " << bot;
  EXPECT_FALSE(member->GameRoom()->isStart());
  EXPECT_TRUE(lost(*member, kMe));
  EXPECT_TRUE(won(*member, kBot));
}

} // namespace
} // namespace game_interf_test
