// The computer player's move search: material first, mate over stalemate, the tie-break, the
// stop request, and the worker thread's done flag.
#include "games/chess/ChessSearch.h"
#include "ChessTestPosition.h"
#include "games/chess/ChessGameEngineThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

namespace {

TChessMove move(const char* text)
{
  return parseMoveText(text).value_or(0);
}

const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(ChessSearch, ChosenMoves)
{
  const struct {
    const char* name;
    const char* fen;
    const char* result;
  } cases[] = {
      {"mate in one", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "0/0/0/7/a1a8"},
      {"a free queen is taken", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", "3/0/3/4/d1d5"},
      {"Black takes too", "3rk3/8/8/3Q4/8/8/8/4K3 b - - 0 1", "3/7/3/4/d8d5"},
      // Every move of the start scores 0; e2e3 has the best tie-break (7).
      {"start", kStart, "4/1/4/2/e2e3"},
      {"mate on 10 files", "9k/7ppp/10/10/10/10/10/C8K w - - 0 1", "0/0/0/7/a1a8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(searchMove(fen(c.fen), {}, {}), c.result) << c.name;
}

TEST(ChessSearch, NeverThePlainLastRankStep)
{
  // Every pawn move loses the new piece to the rook alike, and the plain step would win the
  // tie-break (it keeps a pawn); the search takes the first promotion instead.
  const TChessPosition p = fen("7r/1P6/8/8/8/1b6/2k5/K7 w - - 0 1");
  EXPECT_EQ(replyScore(p, move("b7b8"), {}), replyScore(p, move("b7b8q"), {}));
  EXPECT_GT(tieBreakScore(p, move("b7b8"), {}), tieBreakScore(p, move("b7b8q"), {}));
  EXPECT_EQ(searchMove(p, {}, {}), "1/6/1/7/b7b8q");
}

TEST(ChessSearch, MateIsPreferredToStalemate)
{
  // Qc7 and Qb8... would stalemate; the search must mate instead.
  const TChessPosition p = fen("k7/8/1K6/8/8/8/7Q/8 w - - 0 1");
  EXPECT_EQ(replyScore(p, move("h2c7"), {}), 0); // stalemate is a draw
  EXPECT_EQ(replyScore(p, move("h2h8"), {}), INT_MAX);
  const std::string result = searchMove(p, {}, {});
  ASSERT_GT(result.size(), 8u);
  TChessPosition after = p;
  ASSERT_TRUE(applyTextMove(after, result.substr(8)));
  TChessMoveList replies;
  legalMoves(after, replies);
  EXPECT_EQ(replies.count, 0) << result;
  EXPECT_TRUE(after.isCheck) << result << " stalemates";
}

TEST(ChessSearch, ScoresAndTieBreaks)
{
  // A move that bares the own king scores the smallest integer.
  const TChessPosition pinned = fen("4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1");
  EXPECT_EQ(replyScore(pinned, move("e2d3"), {}), INT_MIN);

  const TChessPosition start = fen(kStart);
  const struct {
    const char* move;
    int score;
  } ties[] = {{"e2e3", 7}, {"c2c3", 5}, {"e2e4", 5}, {"g2g3", 5}, {"g1f3", 3}};
  for (const auto& t : ties) {
    EXPECT_EQ(replyScore(start, move(t.move), {}), 0) << t.move;
    EXPECT_EQ(tieBreakScore(start, move(t.move), {}), t.score) << t.move;
  }
  // A recent move repeated, or the last move undone, costs one each.
  EXPECT_EQ(tieBreakScore(start, move("e2e3"), {"a2a3", "e2e3", "a7a6", "b7b6"}), 6);
  EXPECT_EQ(tieBreakScore(start, move("e2e3"), {"a2a3", "e3e2"}), 6);
  EXPECT_EQ(tieBreakScore(start, move("e2e3"), {"e3e2"}), 7); // needs two entries

  // Castling, en passant and check each add one.
  const TChessPosition castle = fen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  EXPECT_EQ(tieBreakScore(castle, move("e1h1"), {}), 1 - 8 - 3);
  EXPECT_EQ(tieBreakScore(castle, move("e1f1"), {}), -8 - 1);
  EXPECT_EQ(tieBreakScore(fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2"), move("e5d6"), {}), 1 + 1 - 1 - 1);
  EXPECT_EQ(tieBreakScore(fen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"), move("a1a8"), {}), 1 - 4 - 4);
}

TEST(ChessSearch, NoMoveGivesNoResult)
{
  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_EQ(searchMove(fen(kStart), {}, stopped.get_token()), "");
  EXPECT_EQ(replyScore(fen(kStart), move("e2e4"), stopped.get_token()), INT_MIN);
  // Mated, and stalemated: the side to move has no legal move.
  EXPECT_EQ(searchMove(fen("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"), {}, {}), "");
  EXPECT_EQ(searchMove(fen("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1"), {}, {}), "");
}

TEST(ChessSearch, ThreadReportsDone)
{
  TChessGameEngineThread thread(fen(kStart), {"a2a3"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!thread.Done() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(thread.Done());
  EXPECT_FALSE(thread.Terminated());
  EXPECT_EQ(thread.Result(), "4/1/4/2/e2e3");

  // Told to stop, a search ends and reports done; its result is empty or a whole move.
  TChessGameEngineThread stopped(fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), {});
  stopped.Terminate();
  stopped.WaitFor();
  EXPECT_TRUE(stopped.Terminated());
  EXPECT_TRUE(stopped.Done());
  EXPECT_TRUE(stopped.Result().empty() || stopped.Result().size() >= 12) << stopped.Result();
}

} // namespace
