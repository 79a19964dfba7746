// The chess position mirrored to and from a board: square values (the squares' "val" field)
// to the position's cells and back, the position's hash that every window of a room compares,
// and the search for the move that turned one position's cells into another's.
//
// A board of numCols columns and 8 rows holds square (x, y) at position x + y × numCols; file f
// and rank r (0-based, from White's side) are square (f, 7 − r), so Black's back rank is row 0.
// Square values: 0 empty, 1-8 White pawn ... king (the rules' piece types), 9-16 the same for
// Black. Pure functions; any thread.
#pragma once

#include "games/chess/ChessMoves.h"

#include <QList>
#include <QString>

#include <optional>

namespace ChessBoardMirror {

inline constexpr int kBlackOffset = 8;
inline constexpr int kMaxCode = 16;

// The cell letter of a square value: "." for 0 and for values that name no piece.
char Letter(int code);
// The square value of a cell letter: 0 for "." and anything that is no piece letter.
int Code(char letter);

// The position's cells from the square values (row order, numCols × 8): every cell border
// first, then the playing cells of the files below numCols. Missing values read as empty.
void LoadBoard(const QList<int>& values, int numCols, TChessPosition& position);
// The square values of the position's cells, row order, numCols × 8.
QList<int> StoreBoard(const TChessPosition& position, int numCols);

// "w_" or "b_" (side to move) and the MD5 of the cells from rank 8 down to rank 1 and file a
// up to numCols, the castling entries as characters 98 + entry, and the en passant text, as
// 32 upper-case hexadecimal digits.
QString Hash(const TChessPosition& position, int numCols);

// The legal move of `from` whose play leaves exactly the cells of `to`; the plain pawn step onto
// the last rank is never taken (its promotion to a queen stands for it). Nothing when no legal
// move does.
std::optional<TChessMove> FindMove(const TChessPosition& from, const TChessBoardData& to);

} // namespace ChessBoardMirror
