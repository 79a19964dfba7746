// Chess move rules of the five kinds: pseudo-legal generation in a fixed order, castling in the
// king-takes-own-rook form, en passant, promotion, making a move, the check test and the legal
// move list. Every operation is a plain function over a TChessPosition value.
//
// Order of the generated list (scripts see it in the engine's move list, and the search breaks
// ties by it): files a to j, ranks 1 to 8 within a file; per piece its directions in table
// order; a promotion gives queen, knight, bishop, rook, then archbishop and chancellor when the
// kind has them, then the plain step onto the last rank (the pawn stays a pawn; scripts check
// a from-to pair before they ask for the promotion piece).
#pragma once

#include "games/chess/ChessPosition.h"

#include <string_view>

// A move list lives on the stack. Its capacity is far above what any position of the five kinds
// can produce, promotion series included; a full list takes no more moves.
inline constexpr int kChessMaxMoves = 1024;

struct TChessMoveList {
  int count = 0;
  TChessMove moves[kChessMaxMoves]; // only the first `count` are set

  void add(TChessMove move)
  {
    if (count < kChessMaxMoves)
      moves[count++] = move;
  }
  const TChessMove* begin() const { return moves; }
  const TChessMove* end() const { return moves + count; }
};

// Generation options, a set of flags.
using TChessGenOptions = unsigned;
inline constexpr TChessGenOptions kChessGenCastling = 1; // add the king's castling moves
// Pawns list their diagonal targets even when empty, and no forward steps: what the side attacks.
inline constexpr TChessGenOptions kChessGenAttackMap = 2;

// Appends the pseudo-legal moves of the side to move.
void generateMoves(const TChessPosition& position, TChessMoveList& list, TChessGenOptions options);

// Plays a move from the generator or the legal list; checks nothing. Castling clears the
// en passant square like every other move; a promotion code outside knight..queen is no
// promotion. Sets isCheck for the side now to move.
void makeMove(TChessPosition& position, TChessMove move);
// makeMove without the isCheck update, for the search and the move counters, which ask for
// checks only where they need them.
void makeMoveFast(TChessPosition& position, TChessMove move);

// True when the side that is not to move attacks a king of the side to move. Right after
// makeMove this is whether the side now to move stands in check; with the side switched back
// to the mover it is the legality test (the move left the mover's own king capturable).
bool inCheck(const TChessPosition& position);

// True when a piece of the given side attacks the cell (captures onto it if it held an enemy
// piece): the test behind inCheck and the castling path.
bool cellAttacked(const TChessBoardData& board, int cell, bool byBlack);

// The legal moves of the side to move (castling included), in generation order; without the
// plain steps onto the last rank when plainLastRankSteps is false (search and move counters).
void legalMoves(const TChessPosition& position, TChessMoveList& list, bool plainLastRankSteps = true);

// Whether the move is the plain step of a pawn onto the last rank: in the move list for the
// scripts, never played by the search and not counted by the move counters.
bool isPlainLastRankStep(const TChessPosition& position, TChessMove move);

// Plays a move given as text. Castling may be given as the king's two-file step in the
// traditional and Capablanca start files ("e1g1", "e1c1", "f1i1", "f1c1" and Black's
// "e8g8" ... "f8c8"): when the text's target is not the king's own rook and the rook stands on
// the matching corner file, the text becomes the king-takes-rook form ("e1h1"). A text that is
// not a move on this board (not four or five characters, squares off the board or beyond its
// width, no piece on the from-square) leaves the position unchanged and gives false.
bool applyTextMove(TChessPosition& position, std::string_view text);
