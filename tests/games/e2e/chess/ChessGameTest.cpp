// The sample chess game end to end on the headless backend, in one process and with no network:
// the development room "@chess" served in-process as the offline screen opens it, the scripts'
// generator seeded and the virtual clock. The local player is White against the bot: he walks
// the board by arrow keys, hearing each square's name as the screen reader reads the focused
// square ("white knight G1"), picks a piece with Enter and plays it with Enter on its target; the
// bot answers on the room's bot timer through the engine's search. The moves the local player
// makes are fairy-stockfish's at a fixed depth, so the game ends in the bot's mate; what was
// spoken is compared with a golden transcript for the seed.
#include "tests/GoldenFile.h"
#include "tests/games/boards/chess/ChessOracle.h"
#include "tests/games/e2e/SampleGameFixture.h"

#include "core/ObjectValue.h"
#include "cross_controls/forms/ControlTimer.h"
#include "cross_controls/leaves/Button.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/BoardExPanel.h"
#include "games/boards/ChessGameEngine.h"
#include "games/boards/Square.h"
#include "games/chess/testkit/ChessFen.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptEngine.h"

#include <gtest/gtest.h>

namespace chess_game_test {
namespace {

using namespace Qt::StringLiterals;
using chess_oracle::TOracle;
using game_start_test::TStartRoom;

constexpr quint32 kSeed = 82;
// The bot's move waits for the next tick of the room's bot timer.
constexpr qint64 kBotTickMs = 3000;
// The bot moves on the first tick after the room's pause of three seconds.
constexpr int kBotTicks = 2;
// The depth of the oracle's own moves for the local player.
constexpr int kOracleDepth = 8;
// A game that has not ended by then has gone wrong.
constexpr int kMaxRounds = 150;
// The oracle's depth in the Capablanca game, which plays only its opening.
constexpr int kCapablancaDepth = 4;
// The kinds as the room's settings number them.
constexpr qint32 kTraditional = 0;
constexpr qint32 kCapablanca = 3;

class ChessGame : public sample_game_test::SampleGameFixture {
protected:
  void SetUp() override
  {
    SampleGameFixture::SetUp();
    static const bool registered = [] {
      RegisterBoardExDataScripts(GetScriptGlobal());
      RegisterBoardExPanelScripts(GetScriptGlobal());
      RegisterChessEngineScripts(GetScriptGlobal());
      TBoardExPanel::RegisterControlClass();
      return true;
    }();
    (void)registered;
    // The real board data and chess engine in place of the harness's fakes, for this test.
    RegisterBoardExDataMaker();
    RegisterChessEngineMaker();
    openSample(u"chess"_s, kSeed);
  }

  static TBoardExDataItem* boardOf(TGameRoomInterf& aRoom)
  {
    return dynamic_cast<TBoardExDataItem*>(game_room_test::paramAt(*aRoom.Room(), u"c__.board"_s)->Obj());
  }
  static TChessGameEngine* engineOf(TGameRoomInterf& aRoom)
  {
    TBoardExDataItem* board = boardOf(aRoom);
    return board ? dynamic_cast<TChessGameEngine*>(board->Engine()) : nullptr;
  }

  // The room with its own lobby (the local user and a bot), the kind chosen, and Start: the
  // engine's board of aFiles files and eight ranks, the local player White.
  TStartRoom* startGame(qint32 aKind, qint32 aFiles)
  {
    TStartRoom::OwnLobby = true;
    auto* room = managing(u"chess"_s);
    EXPECT_NE(room, nullptr);
    if (!room)
      return nullptr;
    game_room_test::paramAt(*room->Room(), u"c__.kind"_s)->SetValue(TVariant(aKind));
    auto* start = dynamic_cast<TButton*>(room->StartButton());
    EXPECT_NE(start, nullptr);
    if (!start)
      return nullptr;
    fSpeech->Clear();
    start->Click();
    drain();
    flush();
    heard(u"start"_s);
    EXPECT_TRUE(room->GameRoom()->isStart());
    TBoardExDataItem* board = boardOf(*room);
    const bool ready = board && engineOf(*room) && room->myPlayer() && room->myPlayer()->realIndex() == 0;
    EXPECT_TRUE(ready) << "no board, no engine, or the local player is not White";
    if (!ready)
      return nullptr;
    EXPECT_EQ(board->numCols(), aFiles);
    EXPECT_EQ(board->numRows(), 8);
    return room;
  }

  // The square whose control has the focus, or nullptr.
  TSquare* focusedSquare(TGameRoomInterf& aRoom)
  {
    TBoardExDataItem* board = boardOf(aRoom);
    for (qint32 x = 0; x < board->numCols(); ++x)
      for (qint32 y = 0; y < board->numRows(); ++y)
        if (auto* control = dynamic_cast<TBoardExItem*>(board->get(x, y)->item());
            control && fPlatform->focusedControl() == control->Obj())
          return board->get(x, y);
    return nullptr;
  }
  // What the screen reader reads of the focused square.
  QString focusedName() const
  {
    const auto* focused = fPlatform->focusedControl();
    return focused ? focused->accRecord().Name : QString();
  }
  // The arrows from the focused square to square (x, y), each square's name heard on the way,
  // then Enter.
  void walkAndEnter(TGameRoomInterf& aRoom, qint32 aX, qint32 aY)
  {
    TSquare* square = focusedSquare(aRoom);
    ASSERT_NE(square, nullptr) << "no square has the focus";
    while (square->X() != aX || square->Y() != aY) {
      const quint16 arrow = square->X() < aX   ? kVkRight
                            : square->X() > aX ? kVkLeft
                            : square->Y() < aY ? kVkDown
                                               : kVkUp;
      key(arrow);
      TSquare* next = focusedSquare(aRoom);
      ASSERT_NE(next, nullptr);
      ASSERT_NE(next, square) << "the arrow did not move";
      square = next;
      fTranscript << u"> "_s + focusedName();
    }
    key(kVkReturn);
  }
  // The local player's move by keys: to its piece, Enter, to its target, Enter.
  void moveByKeys(TGameRoomInterf& aRoom, const QString& aMove)
  {
    TBoardExDataItem* board = boardOf(aRoom);
    const qint32 rows = board->numRows();
    const auto file = [](QChar c) { return qint32(c.unicode() - u'a'); };
    // "e2e4", "b10b9" (ranks of two digits on no board here), "e7e8q".
    const qint32 fromX = file(aMove[0]);
    const qint32 fromY = rows - aMove.mid(1, 1).toInt();
    const qint32 toX = file(aMove[2]);
    const qint32 toY = rows - aMove.mid(3, 1).toInt();
    walkAndEnter(aRoom, fromX, fromY);
    heard(u"pick "_s + aMove.left(2));
    walkAndEnter(aRoom, toX, toY);
    heard(u"play "_s + aMove.left(4));
  }
  // The bot's move on the ticks of the bot timer: the room pauses after the local move, the
  // bot's search runs meanwhile, and the bot's step plays its move.
  void botMoves(TGameRoomInterf& aRoom)
  {
    TChessGameEngine* engine = engineOf(aRoom);
    ASSERT_NE(engine, nullptr);
    const bool white = engine->isWhite();
    for (int tick = 0; tick < kBotTicks && engine->isWhite() == white && !aRoom.GameRoom()->isOver(); ++tick) {
      ASSERT_NE(aRoom.BotTimer(), nullptr);
      EXPECT_TRUE(aRoom.BotTimer()->Running());
      loop().advance(kBotTickMs);
      drain();
      flush();
    }
    heard(u"bot"_s);
    EXPECT_NE(engine->isWhite(), white) << "the bot did not move\n" << fTranscript.join(u'\n').toStdString();
  }
  // One round: the oracle's move for White at aDepth by keys, then the bot's answer unless the
  // game has ended.
  void playRound(TGameRoomInterf& aRoom, TOracle& aOracle, int aDepth)
  {
    TChessGameEngine* engine = engineOf(aRoom);
    ASSERT_TRUE(engine->isWhite());
    const QString move = aOracle.bestMove(fenOf(aRoom), aDepth);
    ASSERT_FALSE(move.isEmpty()) << fenOf(aRoom);
    ASSERT_TRUE(engine->checkMove(move.left(4))) << move.toStdString() << " " << fenOf(aRoom);
    moveByKeys(aRoom, move);
    ASSERT_FALSE(engine->isWhite()) << "the local move was not played: " << move.toStdString();
    if (!aRoom.GameRoom()->isOver())
      botMoves(aRoom);
  }
  static std::string fenOf(TGameRoomInterf& aRoom) { return writeFen(engineOf(aRoom)->Position(), false); }

  // The transcript with its step lines marked so that the golden file does not take them for
  // comments.
  QStringList goldenLines() const
  {
    QStringList lines;
    for (const QString& line : fTranscript)
      lines << (line.startsWith(u"# "_s) ? u"== "_s + line.mid(2) : line);
    return lines;
  }

  // The first square focused: White's king's knight, as the player finds it first.
  void focusSquare(TGameRoomInterf& aRoom, qint32 aX, qint32 aY)
  {
    auto* control = dynamic_cast<TBoardExItem*>(boardOf(aRoom)->get(aX, aY)->item());
    ASSERT_NE(control, nullptr) << "the board has no panel";
    control->setFocus();
    drain();
    fTranscript << u"> "_s + focusedName();
    heard(u"focus"_s);
  }
};

// A whole game: the oracle's moves by keys for White, the bot's replies, to the bot's mate; the
// mate, the winner and the game-over sound announced.
TEST_F(ChessGame, AWholeGameByKeysToTheBotsMate)
{
  if (!chess_oracle::installed(chess_oracle::kFairyStockfish))
    GTEST_SKIP() << "no fairy-stockfish (tools/deps.sh installs it)";
  TOracle oracle(chess_oracle::kFairyStockfish, u"chess"_s, false);
  TStartRoom* room = startGame(kTraditional, 8);
  ASSERT_NE(room, nullptr);
  TChessGameEngine* engine = engineOf(*room);
  EXPECT_EQ(engine->Hash(), u"w_2A1826FAA88DC4029A4D218E4BECE290"_s);

  // The first square: the knight on G1 reads its content and name.
  focusSquare(*room, 6, 7);
  EXPECT_EQ(focusedName().trimmed(), u"white knight G1"_s);
  for (int round = 0; round < kMaxRounds && !room->GameRoom()->isOver(); ++round) {
    playRound(*room, oracle, kOracleDepth);
    if (HasFatalFailure())
      return;
  }
  ASSERT_TRUE(room->GameRoom()->isOver()) << fTranscript.join(u'\n').toStdString();
  heard(u"over"_s);

  // White mated the bot: the engine says so, the local player won, and it was said with the
  // game-over sound.
  EXPECT_TRUE(engine->isMat());
  EXPECT_TRUE(room->myPlayer()->isWinner());
  const QString said = fTranscript.join(u'\n');
  EXPECT_TRUE(said.contains(room->LangGet(u"ch_mate_mine"_s))) << said.toStdString();
  EXPECT_TRUE(sounds().contains(u"sound games/win.ogg"_s)) << sounds().join(u' ').toStdString();
  EXPECT_TRUE(matchesGoldenFile(goldenLines(), u"tests/games/e2e/chess/chess-seed82.txt"_s, u"chess-seed82.txt"_s));
}

// A Capablanca game: a board of ten files and eight ranks, the archbishop and the chancellor in
// White's back rank, and ten plies, the local player's by keys, the bot's on its timer.
TEST_F(ChessGame, ACapablancaGameStartsOnTenFilesAndPlaysTenPlies)
{
  if (!chess_oracle::installed(chess_oracle::kFairyStockfish))
    GTEST_SKIP() << "no fairy-stockfish (tools/deps.sh installs it)";
  TOracle oracle(chess_oracle::kFairyStockfish, u"capablanca"_s, false);
  TStartRoom* room = startGame(kCapablanca, 10);
  ASSERT_NE(room, nullptr);
  focusSquare(*room, 2, 7);
  EXPECT_EQ(focusedName().trimmed(), u"white archbishop C1"_s);
  focusSquare(*room, 7, 7);
  EXPECT_EQ(focusedName().trimmed(), u"white chancellor H1"_s);
  for (int round = 0; round < 5; ++round) {
    playRound(*room, oracle, kCapablancaDepth);
    if (HasFatalFailure())
      return;
  }
  EXPECT_EQ(engineOf(*room)->Position().fullmove, 6);
  EXPECT_FALSE(room->GameRoom()->isOver());
}

} // namespace
} // namespace chess_game_test
