// Forsyth-Edwards texts of chess positions, for the tests, the benchmark and the perft driver
// (the program itself keeps positions in board squares and a status word).
//
// Board widths of 8 and 10 files; ten files turn on the archbishop and the chancellor ("a",
// "c"). The castling field is "-", the letters KQkq (for each side the outermost rook on that
// side of its king, as FEN means them), or the files of the castling rooks (Shredder form,
// "HAha"), which the random kinds need when a side has two rooks on one side of its king.
// An en passant square is refused unless a double step of the side that just moved can have
// passed over it (its pawn right beyond it, the square and the pawn's start square empty).
#pragma once

#include "games/chess/ChessPosition.h"

#include <optional>
#include <string>
#include <string_view>

// The position of a FEN text; nothing for a text that is not one (the reason goes to error).
// The half-move and move-number fields may be missing (0 and 1).
std::optional<TChessPosition> readFen(std::string_view fen, std::string* error = nullptr);

// The FEN text of a position; castling as file letters when shredder is set, else as KQkq.
std::string writeFen(const TChessPosition& position, bool shredder = false);
