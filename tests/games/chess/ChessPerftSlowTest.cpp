// The deeper published move counts (labelled slow: millions of positions each).
#include "games/chess/testkit/ChessFen.h"
#include "games/chess/testkit/ChessPerft.h"

#include <gtest/gtest.h>

namespace {

// Walks the legal move tree of the start and one castling-rich position with perft, each one ply
// deeper than the quick perft test does.
TEST(ChessPerftSlow, PublishedCounts)
{
  const struct {
    const char* fen;
    int depth;
    uint64_t nodes;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
  };
  for (const auto& c : cases) {
    const std::optional<TChessPosition> p = readFen(c.fen);
    // Stops the test before an empty optional is dereferenced; a wrong count below still lets the
    // next position run.
    ASSERT_TRUE(p) << c.fen;
    EXPECT_EQ(perft(*p, c.depth), c.nodes) << c.fen;
  }
}

} // namespace
