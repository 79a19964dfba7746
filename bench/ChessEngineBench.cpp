// Cost of the chess engine on a board per ply: kPlies plies of seeded random games played
// through "domove" and the engine's Update (squares and status word written, read back, legal
// moves listed as texts), beside the same plies played by the rules alone on a bare position
// (applyTextMove and the legal move list), in the same run. A game restarts from the
// traditional start when it ends or reaches kMaxGamePlies.
//   domove_update: the engine beside the bare rules.
#include "bench/PairedBench.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/ChessGameEngine.h"
#include "games/chess/ChessMoves.h"
#include "games/chess/testkit/ChessFen.h"
#include "scripter/lib/ScriptStringList.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kPlies = 1000;
constexpr int kMaxGamePlies = 120;
constexpr unsigned kSeed = 82;
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The games as move texts, drawn once outside the timings.
const std::vector<std::vector<std::string>>& games()
{
  static const std::vector<std::vector<std::string>> made = [] {
    std::vector<std::vector<std::string>> all;
    std::mt19937 random(kSeed);
    int plies = 0;
    while (plies < kPlies) {
      TChessPosition p = *readFen(kStart);
      std::vector<std::string> game;
      for (int k = 0; k < kMaxGamePlies && plies < kPlies; ++k, ++plies) {
        TChessMoveList list;
        legalMoves(p, list, false);
        if (list.count == 0)
          break;
        const TChessMove move = list.moves[random() % unsigned(list.count)];
        game.push_back(moveText(move));
        makeMove(p, move);
      }
      all.push_back(std::move(game));
    }
    return all;
  }();
  return made;
}

struct TBenchBoard {
  TConfigManager Set{QStringLiteral("bench")};
  TBoardExData Data{nullptr, QStringLiteral("board")};
  TBoardExDataItem* Board = nullptr;
  TConfigParam* Status = nullptr;

  TBenchBoard()
  {
    TConfigSection* section = Set.get(QStringLiteral("tst"));
    Status = section->addGlobalParam(QStringLiteral("status"), TConfigParamType::cpUInt64, quint64(0), false);
    Data.InitConfig(nullptr, Status);
    TConfigParam* param =
        section->addGlobalParam(QStringLiteral("b"), TConfigParamType::cpExData, static_cast<TObject*>(&Data), false);
    Board = dynamic_cast<TBoardExDataItem*>(param->Obj());
  }
};

void oursEngine(benchmark::State& state)
{
  RegisterChessEngineMaker();
  TBenchBoard b;
  for (auto _ : state) {
    qint64 moves = 0;
    for (const std::vector<std::string>& game : games()) {
      auto* engine = static_cast<TChessGameEngine*>(b.Board->chessGameEngine(0, nullptr));
      engine->Update();
      for (const std::string& text : game) {
        if (!engine->doMove(QString::fromStdString(text))) {
          state.SkipWithError("a move was refused");
          return;
        }
        engine->Update();
        moves += engine->Moves()->Count();
      }
    }
    benchmark::DoNotOptimize(moves);
  }
}

void anchorRules(benchmark::State& state)
{
  const TChessPosition start = *readFen(kStart);
  for (auto _ : state) {
    qint64 moves = 0;
    for (const std::vector<std::string>& game : games()) {
      TChessPosition p = start;
      for (const std::string& text : game) {
        applyTextMove(p, text);
        TChessMoveList list;
        legalMoves(p, list);
        // The texts of the list, as the engine keeps them.
        for (const TChessMove move : list)
          benchmark::DoNotOptimize(moveText(move));
        moves += list.count;
      }
    }
    benchmark::DoNotOptimize(moves);
  }
}

const TPair kPairs[] = {
    {"domove_update", oursEngine, anchorRules, "bare_rules"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Chess engine per 1,000 plies (ours / rules):");
}
