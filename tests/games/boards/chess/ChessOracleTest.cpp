// The chess engine against independent move generators: for each kind, seeded games played
// through the engine's members (random legal moves, captures preferred half of the time so
// that games reach endings, and the computer's "bestmove" for one side in half of them). After
// every ply the engine's Moves, without the plain pawn steps onto the last rank, must equal the
// legal moves fairy-stockfish gives (stockfish in Chess960 mode for Fischer random) for the
// Shredder FEN of the squares and the status word, and "ismat" and
// "isstealmate" must agree with them, apart from the kept 50-half-move draw. Both programs run
// in Chess960 mode, so castling reads king-takes-rook ("e1h1") on both sides.
#include "tests/games/boards/chess/ChessOracle.h"
#include "games/boards/ChessBoardMirror.h"
#include "games/boards/ChessGameEngine.h"
#include "games/boards/ChessStatusWord.h"
#include "games/chess/ChessMoves.h"
#include "games/chess/testkit/ChessFen.h"
#include "scripter/lib/ScriptRandom.h"
#include "scripter/lib/ScriptStringList.h"
#include "tests/TestRowName.h"
#include "tests/games/boards/BoardFixture.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <thread>

namespace chess_oracle_test {
namespace {

using namespace Qt::StringLiterals;
using boards_test::words;

constexpr int kGamesPerKind = 20;
constexpr int kMaxPlies = 200;
using chess_oracle::kAnswerDeadlineMs;
using chess_oracle::TOracle;

struct TKindRow {
  const char* name;
  qint32 kind;
  const char16_t* program;
  const char16_t* variant;
};

// What the games of one kind held.
struct TTally {
  int mates = 0;
  int stalemates = 0;
};

class ChessOracle : public testing::TestWithParam<TKindRow> {
protected:
  void SetUp() override
  {
    if (!QFileInfo::exists(QString::fromUtf16(GetParam().program)))
      GTEST_SKIP() << "no oracle program (tools/deps.sh installs it)";
  }
  static TTally& tally()
  {
    static TTally all;
    return all;
  }
  // After the kinds: the games, all kinds together, held at least one mate and one stalemate.
  static void TearDownTestSuite()
  {
    if (tally().mates + tally().stalemates == 0)
      return; // no games ran (no oracle, or a filter)
    std::printf("chess oracle games: %d mates, %d stalemates\n", tally().mates, tally().stalemates);
    EXPECT_GE(tally().mates, 1);
    EXPECT_GE(tally().stalemates, 1);
  }

  // The position as the board and the status word hold it, as a Shredder FEN.
  static std::string fenOf(TBoardExDataItem& board, const TConfigParam& status)
  {
    TChessPosition p;
    p.extendedPieces = board.numCols() == 10;
    QList<int> values;
    for (const qint64 word : words(board.Param()))
      values << int(word);
    ChessBoardMirror::LoadBoard(values, board.numCols(), p);
    ChessStatusWord::decode(varToUInt64(status.GetValue()), p);
    return writeFen(p, true);
  }
  // The engine's Moves without the plain steps onto the last rank, sorted.
  static QStringList movesOf(const TChessGameEngine& engine)
  {
    QStringList moves;
    for (qint32 i = 0; i < engine.Moves()->Count(); ++i) {
      const QString text = engine.Moves()->Get(i);
      const std::optional<TChessMove> move = parseMoveText(text.toStdString());
      if (move && !isPlainLastRankStep(engine.Position(), *move))
        moves << text;
    }
    moves.sort();
    return moves;
  }
  // A random legal move; captures are preferred half of the time, so that the games thin out
  // into endings, where stalemates happen.
  static QString randomMove(const TChessPosition& position, const QStringList& moves, std::mt19937& random)
  {
    QStringList captures;
    for (const QString& text : moves) {
      const std::optional<TChessMove> move = parseMoveText(text.toStdString());
      const char target = move ? position.board[size_t(moveTo(*move))] : kChessEmpty;
      const char mover = move ? position.board[size_t(moveFrom(*move))] : kChessEmpty;
      if (target != kChessEmpty && bool(std::islower(target)) != bool(std::islower(mover)))
        captures << text;
    }
    const QStringList& from = !captures.isEmpty() && random() % 2 == 0 ? captures : moves;
    return from[qsizetype(random() % quint32(from.size()))];
  }
  // The computer's move through the polling protocol.
  static QString botMove(TChessGameEngine& engine)
  {
    TObject* from = nullptr;
    TObject* to = nullptr;
    qint32 promotion = 0;
    const QDeadlineTimer deadline(kAnswerDeadlineMs);
    while (!deadline.hasExpired()) {
      if (engine.bestMove(from, to, promotion))
        return engine.encodeMove(from, to, promotion);
      std::this_thread::yield();
    }
    return QString();
  }

  // One seeded game; false when it stopped at a disagreement.
  bool playGame(TOracle& oracle, quint32 seed)
  {
    boards_test::TBoardSet set;
    TConfigParam* status = set.section()->addGlobalParam(u"status"_s, TConfigParamType::cpUInt64, quint64(0), false);
    set.Data.InitConfig(nullptr, status);
    TConfigParam* history = set.addArray(u"hist"_s);
    TBoardExDataItem& board = set.addBoard(u"b"_s);
    TScriptRandom::Seed(seed);
    auto* engine = dynamic_cast<TChessGameEngine*>(board.chessGameEngine(GetParam().kind, history));
    if (!engine)
      return false;
    engine->Update();
    std::mt19937 random(seed);
    const bool withBot = seed % 2 == 0;
    const bool botIsBlack = seed % 4 == 0;
    for (int ply = 0; ply < kMaxPlies; ++ply) {
      const std::string fen = fenOf(board, *status);
      const QStringList expected = oracle.legalMoves(fen);
      const QStringList actual = movesOf(*engine);
      if (actual != expected) {
        ADD_FAILURE() << fen << " seed " << seed << " ply " << ply << "\n ours:   " << actual.join(u' ').toStdString()
                      << "\n oracle: " << expected.join(u' ').toStdString();
        return false;
      }
      const bool check = engine->isCheck();
      EXPECT_EQ(engine->isMat(), expected.isEmpty() && check) << fen;
      const bool drawnByCount = engine->Position().halfmove >= TChessGameEngine::kDrawHalfmoves;
      EXPECT_EQ(engine->isStealmate(), !check && (expected.isEmpty() || drawnByCount)) << fen;
      if (expected.isEmpty()) {
        ++(check ? tally().mates : tally().stalemates);
        return true;
      }
      const bool botMoves = withBot && engine->Position().color == botIsBlack;
      const QString move = botMoves ? botMove(*engine) : randomMove(engine->Position(), actual, random);
      if (!engine->doMove(move)) {
        ADD_FAILURE() << "the engine did not play " << move.toStdString() << " in " << fen;
        return false;
      }
      engine->Update();
    }
    return true;
  }

  TChessEngineClassScope fMaker{[](TBoardExDataItem& aBoard, qint32 aKind, TConfigParam* aHistory) {
    return std::unique_ptr<TObject>(std::make_unique<TChessGameEngine>(&aBoard, aKind, aHistory));
  }};
};

TEST_P(ChessOracle, MovesAndGameEndsAgreeOverSeededGames)
{
  TOracle oracle(QString::fromUtf16(GetParam().program), QString::fromUtf16(GetParam().variant));
  for (quint32 seed = 1; seed <= kGamesPerKind; ++seed)
    if (!playGame(oracle, seed))
      break;
}

const TKindRow kKinds[] = {
    {"traditional", 0, u"/usr/games/fairy-stockfish", u"chess"},
    {"fischer_random", 1, u"/usr/games/stockfish", u""},
    {"gothic", 2, u"/usr/games/fairy-stockfish", u"gothic"},
    {"capablanca", 3, u"/usr/games/fairy-stockfish", u"capablanca"},
    {"capablanca_random", 4, u"/usr/games/fairy-stockfish", u"caparandom"},
};
INSTANTIATE_TEST_SUITE_P(Kinds, ChessOracle, testing::ValuesIn(kKinds), test_rows::TNameFrom<&TKindRow::name>());

} // namespace
} // namespace chess_oracle_test
