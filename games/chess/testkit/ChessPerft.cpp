// Move counting over the legal move tree, counting the last level in bulk.
#include "games/chess/testkit/ChessPerft.h"

#include "games/chess/ChessMoves.h"

// Counts by recursion, playing moves on a fresh copy of the position so nothing needs undoing;
// divide takes the root step itself and leaves the rest to perft.
uint64_t perft(const TChessPosition& position, int depth)
{
  if (depth <= 0)
    return 1;
  TChessMoveList list;
  legalMoves(position, list, false);
  // These moves are already legal, so their number is the count without playing them.
  if (depth == 1)
    return uint64_t(list.count);
  uint64_t nodes = 0;
  for (TChessMove m : list) {
    TChessPosition next = position;
    makeMoveFast(next, m);
    nodes += perft(next, depth - 1);
  }
  return nodes;
}

std::vector<std::pair<std::string, uint64_t>> divide(const TChessPosition& position, int depth)
{
  std::vector<std::pair<std::string, uint64_t>> result;
  if (depth <= 0)
    return result;
  TChessMoveList list;
  legalMoves(position, list, false);
  for (TChessMove m : list) {
    TChessPosition next = position;
    makeMoveFast(next, m);
    // At depth 1 perft gets 0, so each move counts 1.
    result.emplace_back(moveText(m), perft(next, depth - 1));
  }
  return result;
}
