// Cost of the chess engine on a board per ply: kPlies plies of seeded random games played
// through "domove" and the engine's Update (squares and status word written, read back, legal
// moves listed as texts), beside the same plies played by the rules alone on a bare position
// (applyTextMove and the legal move list), in the same run. A game restarts from the
// traditional start when it ends or reaches kMaxGamePlies.
//   domove_update: the engine beside the bare rules.
// The bot's reply: over kReplies positions of those games (every kReplyStep-th ply), the time
// from "bestmove"'s first poll, which starts the search on its thread, through the polls on the
// main thread to the one that answers with the move; beside the search alone (searchMove) on
// the same positions and histories. The slowest single reply is printed after the ratios.
//   bot_reply: the engine's polled search beside searchMove.
#include "bench/PairedBench.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "games/boards/BoardExData.h"
#include "games/boards/BoardExDataItem.h"
#include "games/boards/ChessGameEngine.h"
#include "games/chess/ChessMoves.h"
#include "games/chess/ChessSearch.h"
#include "games/chess/testkit/ChessFen.h"
#include "scripter/lib/ScriptStringList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPlies = 1000;
constexpr int kMaxGamePlies = 120;
constexpr unsigned kSeed = 82;
constexpr int kReplies = 20;
constexpr int kReplyStep = kPlies / kReplies;
// How often the main thread polls "bestmove" while a search runs: far below a reply's time.
constexpr std::chrono::microseconds kPollInterval{100};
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

  TConfigParam* History = nullptr;

  TBenchBoard()
  {
    TConfigSection* section = Set.get(QStringLiteral("tst"));
    Status = section->addGlobalParam(QStringLiteral("status"), TConfigParamType::cpUInt64, quint64(0), false);
    History = section->addGlobalParam(QStringLiteral("history"), TConfigParamType::cpDynArr, TVariantDynArray(), false);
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

// The reply positions: an engine on a board of its own for each, its game played up to the
// position through "domove" (so its history parameter holds the moves), and the same history as
// texts for the search alone. Made once, outside the timings.
struct TReplyPosition {
  std::unique_ptr<TBenchBoard> Board;
  TChessGameEngine* Engine = nullptr;
  std::vector<std::string> History;
};

// Made on first use, and freed by main before it returns: the boards' script objects keep their
// bookkeeping in the main thread's thread-local storage, which is gone by the time objects of
// static storage are destroyed at exit.
std::unique_ptr<std::vector<TReplyPosition>> gReplyPositions;

std::vector<TReplyPosition>& replyPositions()
{
  if (gReplyPositions)
    return *gReplyPositions;
  gReplyPositions = std::make_unique<std::vector<TReplyPosition>>([] {
    RegisterChessEngineMaker();
    std::vector<TReplyPosition> all;
    int ply = 0;
    for (const std::vector<std::string>& game : games())
      for (size_t k = 0; k < game.size() && int(all.size()) < kReplies; ++k, ++ply) {
        if (ply % kReplyStep != kReplyStep - 1)
          continue;
        TReplyPosition position;
        position.Board = std::make_unique<TBenchBoard>();
        position.Engine =
            static_cast<TChessGameEngine*>(position.Board->Board->chessGameEngine(0, position.Board->History));
        position.Engine->Update();
        position.History.assign(game.begin(), game.begin() + std::ptrdiff_t(k) + 1);
        for (const std::string& text : position.History)
          position.Engine->doMove(QString::fromStdString(text));
        position.Engine->Update();
        // A position whose game is over has no reply: the next ply stands for it.
        if (position.Engine->Moves()->Count() == 0) {
          --ply;
          continue;
        }
        all.push_back(std::move(position));
      }
    return all;
  }());
  return *gReplyPositions;
}

// The slowest single reply of the engine seen in any iteration.
std::chrono::duration<double, std::milli> gSlowestReply{0};

void oursBotReply(benchmark::State& state)
{
  std::vector<TReplyPosition>& positions = replyPositions();
  for (auto _ : state) {
    for (TReplyPosition& position : positions) {
      TObject* from = nullptr;
      TObject* to = nullptr;
      qint32 promotion = 0;
      const auto start = std::chrono::steady_clock::now();
      // The first poll starts the search; the later ones, a poll interval apart (the main thread
      // stays free for the search's core), answer once it has ended.
      while (!position.Engine->bestMove(from, to, promotion))
        std::this_thread::sleep_for(kPollInterval);
      gSlowestReply =
          std::max<std::chrono::duration<double, std::milli>>(gSlowestReply, std::chrono::steady_clock::now() - start);
      benchmark::DoNotOptimize(to);
    }
  }
}

void anchorSearch(benchmark::State& state)
{
  std::vector<TReplyPosition>& positions = replyPositions();
  for (auto _ : state)
    for (const TReplyPosition& position : positions)
      benchmark::DoNotOptimize(searchMove(position.Engine->Position(), position.History, std::stop_token()));
}

const TPair kPairs[] = {
    {"domove_update", oursEngine, anchorRules, "bare_rules"},
    {"bot_reply", oursBotReply, anchorSearch, "search_move"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(argc,
                                         argv,
                                         kPairs,
                                         benchmark::kMillisecond,
                                         "Chess engine: 1,000 plies (ours / rules), 20 bot replies (ours / search):");
  std::printf("  slowest bot reply: %.1f ms\n", gSlowestReply.count());
  gReplyPositions.reset();
  return result;
}
