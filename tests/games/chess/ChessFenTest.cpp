// FEN texts of the test kit: round trips to the same bytes, and refusal of malformed texts.
#include "games/chess/testkit/ChessFen.h"
#include "games/chess/ChessMoves.h"

#include <gtest/gtest.h>

namespace {

TEST(ChessFen, RoundTrip)
{
  const struct {
    const char* fen;
    bool shredder;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", false},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false},
      {"rnabqkbcnr/pppp1ppppp/10/10/4pP4/10/PPPPP1PPPP/RNABQKBCNR b KQkq f3 0 3", false},
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", true},
      {"5r2kr/pppppppppp/10/10/5q4/10/PPPPPPP1PP/5R2KR w JFjf - 0 1", true},
      {"8/8/8/8/8/8/8/K6k w - - 99 120", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<TChessPosition> p = readFen(c.fen, &error);
    ASSERT_TRUE(p) << c.fen << ": " << error;
    EXPECT_TRUE(p->CheckInvariants()) << c.fen;
    EXPECT_EQ(writeFen(*p, c.shredder), c.fen);
  }
  const std::optional<TChessPosition> capablanca =
      readFen("rnabqkbcnr/pppppppppp/10/10/10/10/PPPPPPPPPP/RNABQKBCNR w KQkq - 0 1");
  ASSERT_TRUE(capablanca);
  EXPECT_TRUE(capablanca->tenFiles());
  EXPECT_TRUE(capablanca->extendedPieces);
  EXPECT_EQ(capablanca->castling, (TChessCastling{9, 0, 9, 0}));
}

TEST(ChessFen, MalformedTexts)
{
  for (const char* fen : {
           "",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",           // 7 ranks
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRR w KQkq - 0 1", // 9 files on one rank
           "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
           "rnbqkbnr/pppppppp/11/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
           "rnbqkbnx/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
           "9/9/9/9/9/9/9/9 w - - 0 1",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkz - 0 1",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w KQkq - 0 1", // castling without a king on rank 1
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i3 0 1",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 0",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra",
           "4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1",                         // d7 is taken: no double step passed d6
           "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1",                            // no Black pawn on d5
           "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e3 0 1", // e3 with White to move
       }) {
    std::string error;
    EXPECT_FALSE(readFen(fen, &error)) << fen;
    EXPECT_FALSE(error.empty()) << fen;
  }
}

// K and Q (k and q) name the outermost rook of their side, as FEN means them: with two rooks
// on the king side, K is the h-file rook, not the nearer g-file one, and the g-file rook then
// blocks the castling. The move counts are stockfish's `go perft 1` for the same texts.
TEST(ChessFen, CastlingLettersNameTheOutermostRook)
{
  const struct {
    const char* name;
    const char* fen;
    TChessCastling castling;
    int legalMoves;
  } rows[] = {
      {"two_rooks_king_side", "4k3/8/8/8/8/8/8/4K1RR w K - 0 1", {7, -1, -1, -1}, 20},
      {"two_rooks_queen_side", "4k3/8/8/8/8/8/8/RR2K3 w Q - 0 1", {-1, 0, -1, -1}, 21},
      {"black_both_sides", "rr2k1rr/8/8/8/8/8/8/4K3 w kq - 0 1", {-1, -1, 7, 0}, -1},
  };
  for (const auto& row : rows) {
    std::string error;
    const std::optional<TChessPosition> p = readFen(row.fen, &error);
    ASSERT_TRUE(p) << row.name << ": " << error;
    EXPECT_EQ(p->castling, row.castling) << row.name;
    if (row.legalMoves >= 0) {
      TChessMoveList list;
      legalMoves(*p, list, false);
      EXPECT_EQ(list.count, row.legalMoves) << row.name;
    }
  }
}

} // namespace
