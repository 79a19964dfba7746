// Move counting over the legal move tree (perft), the check of a move generator against
// published and independently computed counts. Plain steps of a pawn onto the last rank are
// not moves of the game here (the promotions stand for them), so the counts are those of the
// rules of chess.
#pragma once

#include "games/chess/ChessPosition.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The number of move sequences of the given length (depth 0 counts the position itself).
uint64_t perft(const TChessPosition& position, int depth);

// perft split by the first move: its text and the count below it, in generation order.
std::vector<std::pair<std::string, uint64_t>> divide(const TChessPosition& position, int depth);
