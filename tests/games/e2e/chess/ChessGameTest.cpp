// The sample chess game end to end on the headless backend, in one process and with no network:
// the development room "@chess" served in-process as the offline screen opens it, the scripts'
// generator seeded and the virtual clock. The local player is White against the bot: he walks
// the board by arrow keys, hearing each square's name as the screen reader reads the focused
// square ("white knight G1"), picks a piece with Enter and plays it with Enter on its target; the
// bot answers on the room's bot timer through the engine's search. The moves the local player
// makes are fairy-stockfish's at a fixed depth, so the game ends in the bot's mate; what was
// spoken is compared with a golden transcript for the seed.
#include "tests/games/boards/chess/ChessOracle.h"
#include "tests/games/e2e/SampleGameFixture.h"

#include "core/Log.h"
#include "core/ObjectValue.h"
#include "cross_controls/forms/ControlTimer.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/BoardExItem.h"
#include "games/boards/BoardExPanel.h"
#include "games/boards/ChessGameEngine.h"
#include "games/boards/Square.h"
#include "games/chess/ChessSearch.h"
#include "games/chess/testkit/ChessFen.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptEngine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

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
// A bound for a hang: a search whose move has not been taken by then never will be.
constexpr qint64 kSearchHangMs = 60000;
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
    TStartRoom* room = startAgainstBot(u"chess"_s, [aKind](TStartRoom& aRoom) {
      game_room_test::paramAt(*aRoom.Room(), u"c__.ch_kind"_s)->SetValue(TVariant(aKind));
    });
    if (!room)
      return nullptr;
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
      // A search still under way at the bot's step: the step did nothing, its reply stopped
      // the timer and the window went on; the search's end brings the step that plays the
      // move, at the tick's time.
      if (engine->isWhite() == white && !aRoom.BotTimer()->Running())
        awaitSearchEnd(*engine);
      drain();
      flush();
    }
    heard(u"bot"_s);
    EXPECT_NE(engine->isWhite(), white) << "the bot did not move\n" << fTranscript.join(u'\n').toStdString();
  }
  // Runs the main loop's calls as they come, the clock standing, until the engine's search has
  // been taken: its end asks for the bot's step, which takes its move.
  void awaitSearchEnd(TChessGameEngine& aEngine)
  {
    const QDeadlineTimer bound(kSearchHangMs);
    while (aEngine.SearchRunning() && !bound.hasExpired()) {
      loop().waitServing([&] { return loop().hasImmediateWork() || bound.hasExpired(); });
      drain();
    }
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
  EXPECT_TRUE(transcriptMatches(u"tests/games/e2e/chess/chess-seed82.txt"_s));
}

// The bot's step that finds the search under way does nothing and leaves the window to the user:
// its timer stops, and the main loop runs other calls. The search's end, without a tick or a
// key, asks for the bot's step, which plays the search's move; the bot timer runs again. The
// engine is made anew after the local move, as a saved game's engine is on its resumption, so
// that the bot's own step starts the search and finds it running.
TEST_F(ChessGame, TheBotsStepDoesNotWaitForTheSearchAndItsEndPlaysTheMove)
{
  TStartRoom* room = startGame(kTraditional, 8);
  ASSERT_NE(room, nullptr);
  focusSquare(*room, 4, 6);
  moveByKeys(*room, u"e2e4"_s);
  ASSERT_FALSE(engineOf(*room)->isWhite()) << "the local move was not played";
  boardOf(*room)->SetEngine(nullptr);
  room->Scripter()->Call(u"chEnsureEngine"_s, {});
  TChessGameEngine* engine = engineOf(*room);
  ASSERT_NE(engine, nullptr);
  engine->Update(); // the game read from the squares, as the data's next change has it
  ASSERT_FALSE(engine->SearchRunning());
  // The move the search will choose, from the same position and history.
  std::vector<std::string> history;
  for (const TVariant& item : game_room_test::paramAt(*room->Room(), u"c__.history"_s)->GetValue().items())
    history.push_back(varToStr(item).toStdString());
  const std::string expected = searchMove(engine->Position(), history, {});
  ASSERT_FALSE(expected.empty());

  // 1. The room's pause after the local move passes; then the bot timer's tick, run here alone
  //    so that no call the search's end posts runs before the checks: the bot's step starts
  //    the search and returns without a move, and its reply stops the timer.
  ASSERT_TRUE(room->BotTimer()->Running());
  room->BotTimer()->Stop();
  loop().advance(kBotTicks * kBotTickMs);
  room->botTimerTick();
  EXPECT_FALSE(engine->isWhite()) << "the bot moved without its search";
  EXPECT_TRUE(engine->SearchRunning());
  EXPECT_FALSE(room->BotTimer()->Running());
  // 2. The main loop serves meanwhile.
  bool served = false;
  loop().post(nullptr, [&served] { served = true; });
  drain();
  EXPECT_TRUE(served);
  // 3. The search's end, with no tick and no key, plays its move.
  if (!engine->isWhite())
    awaitSearchEnd(*engine);
  flush();
  ASSERT_TRUE(engine->isWhite()) << "the bot did not move when its search ended";
  const QList<TVariant> played = game_room_test::paramAt(*room->Room(), u"c__.history"_s)->GetValue().items();
  ASSERT_FALSE(played.isEmpty());
  EXPECT_EQ(varToStr(played.last()).toStdString(), expected.substr(expected.rfind('/') + 1));
  EXPECT_FALSE(engine->SearchRunning());
  EXPECT_TRUE(room->BotTimer()->Running());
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

// The status line's sentence of each outcome, from the status value the serving instance
// writes (the last move's squares, check, capture, outcome, the side that moved), read on the
// start position; and what Enter says when it cannot pick or play.
TEST_F(ChessGame, TheStatusSentencesAndTheRefusals)
{
  TStartRoom* room = startGame(kTraditional, 8);
  ASSERT_NE(room, nullptr);
  // The status fields, as the game packs them; squares by their index + 1 (row by row from a8).
  constexpr qint64 kTo = 128, kCheck = 16384, kOutcome = 65536, kMover = 262144, kStarted = 1048576;
  constexpr qint64 kF3 = 5 * 8 + 5 + 1, kG1 = 7 * 8 + 6 + 1, kE7 = 1 * 8 + 4 + 1, kD8 = 0 * 8 + 3 + 1;
  const struct {
    const char* Name;
    qint64 Status;
    const char16_t* Said;
  } rows[] = {
      {"start", kStarted, u"Your move"},
      {"check", kStarted + kF3 + kG1 * kTo + kCheck + kMover, u"white knight F3 G1, check. Boris to move"},
      {"black moved", kStarted + kE7 + kD8 * kTo + 2 * kMover, u"black queen E7 D8. Your move"},
      {"mate by me",
       kStarted + kF3 + kG1 * kTo + kCheck + kOutcome + kMover,
       u"white knight F3 G1. Checkmate, you win"},
      {"mate by the bot",
       kStarted + kE7 + kD8 * kTo + kCheck + kOutcome + 2 * kMover,
       u"black queen E7 D8. Checkmate, Black wins"},
      {"stalemate",
       kStarted + kE7 + kD8 * kTo + 2 * kOutcome + 2 * kMover,
       u"black queen E7 D8. Stalemate, the game is a draw"},
      {"fifty moves", kStarted + kF3 + kG1 * kTo + 3 * kOutcome + kMover, u"white knight F3 G1. The game is a draw"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(varToStr(room->Scripter()->Call(u"chFieldText"_s, {TVariant(row.Status), TVariant(true)})),
              QString::fromUtf16(row.Said))
        << row.Name;

  // Enter on an empty square picks nothing; a picked pawn cannot go three squares; Enter on
  // the picked pawn puts it back.
  focusSquare(*room, 4, 5);
  key(kVkReturn);
  heard(u"empty"_s);
  walkAndEnter(*room, 4, 6);
  heard(u"pick"_s);
  walkAndEnter(*room, 4, 3);
  heard(u"too far"_s);
  walkAndEnter(*room, 4, 6);
  heard(u"put back"_s);
  const QString said = fTranscript.join(u'\n');
  for (const char16_t* key : {u"ch_not_your_piece", u"ch_bad_move"})
    EXPECT_TRUE(said.contains(room->LangGet(QString::fromUtf16(key)))) << said.toStdString();
  EXPECT_TRUE(said.contains(u"Picked white pawn E2"_s)) << said.toStdString();
  EXPECT_TRUE(said.contains(u"Put back white pawn E2"_s)) << said.toStdString();
  EXPECT_TRUE(engineOf(*room)->isWhite()) << "a move was played";
}

// Two instances through the development harness: the client plays White, the managing instance
// serves the room and plays Black. Each move of the client arrives at the managing instance as
// squares alone (the status word travels only from the serving instance), which derives the
// move: the side to move, en passant, castling and a promotion; both windows then show the same
// Hash and Moves. Squares that no legal move produces are loaded as they stand, and logged.
TEST_F(ChessGame, TheServingInstanceDerivesTheClientsMoves)
{
  QTemporaryDir logs;
  ASSERT_TRUE(logs.isValid());
  const QString savedLog = logFolder();
  setLogFolder(logs.path());
  struct TRestoreLog {
    QString Folder;
    ~TRestoreLog() { setLogFolder(Folder); }
  } restoreLog{savedLog};

  // The client takes the first seat: White.
  TStartRoom* serving = nullptr;
  TStartRoom* client = nullptr;
  ASSERT_NO_FATAL_FAILURE(startTwoInstances(u"chess"_s, TFirstSeat::Client, serving, client));
  ASSERT_EQ(client->myPlayer()->realIndex(), 0) << "the client is not White";
  TChessGameEngine* home = engineOf(*serving);
  TChessGameEngine* away = engineOf(*client);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(away, nullptr);
  EXPECT_EQ(boardOf(*serving)->Rotation(), 180);

  // Both windows show the same game; the FEN of the serving instance's position.
  const auto sameGame = [&](const char* aStep) {
    EXPECT_EQ(home->Hash(), away->Hash()) << aStep;
    EXPECT_EQ(home->Moves()->Text(), away->Moves()->Text()) << aStep;
    return writeFen(home->Position(), false);
  };
  // The client's moves by keys, the focus first on its square of the piece; the serving
  // instance's own moves through the game's local move (its board is turned for Black).
  const auto play = [&](TStartRoom& aRoom, const QString& aMove) {
    TBoardExDataItem* board = boardOf(aRoom);
    const qint32 rows = board->numRows();
    const auto square = [&](qsizetype aAt) {
      return board->get(aMove[aAt].unicode() - u'a', rows - aMove.mid(aAt + 1, 1).toInt());
    };
    if (&aRoom == serving) {
      aRoom.Scripter()->Call(u"chPlay"_s, {VarFromObject(square(0)), VarFromObject(square(2))});
      drain();
      flush();
      return;
    }
    auto* control = dynamic_cast<TBoardExItem*>(square(0)->item());
    ASSERT_NE(control, nullptr);
    control->setFocus();
    drain();
    moveByKeys(aRoom, aMove);
  };

  // 1. e2e4 from the client: Black to move, en passant e3, on the serving instance.
  play(*client, u"e2e4"_s);
  EXPECT_FALSE(home->isWhite());
  EXPECT_EQ(sameGame("e2e4"), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(home->Hash(), u"b_715A77CA649CCAF77CDA5A729B3EC953"_s);

  // 2. On to a promotion with a capture (a7xb8, a queen) and a king-side castling of the client.
  const struct {
    const char16_t* White;
    const char16_t* Black;
  } rounds[] = {
      {nullptr, u"h7h6"},
      {u"b2b4", u"h6h5"},
      {u"b4b5", u"h5h4"},
      {u"b5b6", u"h4h3"},
      {u"b6a7", u"h8h4"},
      {u"a7b8", u"h4h5"},
      {u"g1f3", u"h5h4"},
      {u"f1c4", u"h4h5"},
      {u"e1g1", nullptr},
  };
  for (const auto& round : rounds) {
    if (round.White) {
      play(*client, QString::fromUtf16(round.White));
      ASSERT_FALSE(home->isWhite()) << "the serving instance did not derive "
                                    << QString::fromUtf16(round.White).toStdString();
      sameGame("White");
    }
    if (round.Black) {
      play(*serving, QString::fromUtf16(round.Black));
      ASSERT_TRUE(away->isWhite()) << "the client did not receive " << QString::fromUtf16(round.Black).toStdString();
      sameGame("Black");
    }
    if (HasFatalFailure())
      return;
  }
  // The promotion took the queen on b8, the castling put the king on g1 and the rook on f1, and
  // White may castle no more.
  EXPECT_EQ(sameGame("castling"), "rQbqkbn1/1pppppp1/8/7r/2B1P3/5N1p/P1PP1PPP/RNBQ1RK1 b q - 6 9");

  // 3. The client's move a2a3 with a field write of its script in the same change (the pawn on
  // h2 taken off): squares no legal move produces. The serving instance loads them as they
  // stand, keeps its status word, and logs it.
  play(*serving, u"h5h4"_s);
  ASSERT_TRUE(away->isWhite());
  const quint64 status = home->StatusWord();
  ASSERT_TRUE(client->synchPrepare(true));
  ASSERT_TRUE(away->doMove(u"a2a3"_s));
  boardOf(*client)->get(7, 6)->setDataValue(u"val"_s, TVariant(0));
  EXPECT_TRUE(client->synchDone(true));
  drain();
  flush();
  EXPECT_EQ(home->Position().board[size_t(chessCell(0, 2))], 'P') << "a3";
  EXPECT_EQ(home->Position().board[size_t(chessCell(7, 1))], '.') << "h2";
  EXPECT_EQ(home->StatusWord(), status);
  QFile log(logs.path() + u"/vynd.log"_s);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(u"squares no legal move produces, loaded as they stand"_s));
}

} // namespace
} // namespace chess_game_test
