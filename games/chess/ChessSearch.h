// The computer player's move choice: three half-moves of material min-max over pseudo-legal
// moves, the best moves then ranked by a small positional score. Runs on the search thread
// (ChessGameEngineThread.h) over its own copies; every function here is pure and re-entrant.
#pragma once

#include "games/chess/ChessMoves.h"

#include <stop_token>
#include <string>
#include <vector>

// Material values by piece type (pawn 100 ... queen 900; the king counts 0).
inline constexpr int kChessMaterial[] = {0, 100, 300, 325, 500, 700, 850, 900, 0};

// The sum of the material values on the board, White positive, negated when Black is to move.
int materialBalance(const TChessPosition& position);

// One side's pawn score: per pawn, +1 on a square whose file + rank is even (White) or odd
// (Black), +1 when a pawn or king of its side stands diagonally behind it.
int pawnScore(const TChessPosition& position, bool black);

// The value of a root move: the worst material outcome, for the mover, of the opponent's
// replies, each met by the mover's best answer. Smallest integer when the move leaves the
// mover's king capturable (or the search is told to stop); largest when the opponent has no
// legal reply and stands in check (mate); 0 when it has none and is not in check (stalemate
// is a draw).
int replyScore(const TChessPosition& position, TChessMove move, std::stop_token stop);

// The tie-break of moves of equal replyScore: castling, en passant and check +1 each, the
// mover's pawn score after the move, minus the moving piece's type and the target's distance
// from the e-file, and -1 each for a move that repeats a recent entry of the history (the
// move texts of the game so far, oldest first).
int tieBreakScore(const TChessPosition& position, TChessMove move, const std::vector<std::string>& history);

// The chosen move in coordinate form ("4/1/4/3/e2e4"); empty when told to stop, and when the
// side to move has no legal move (the game is over). The search never plays the plain step of
// a pawn onto the last rank.
std::string searchMove(const TChessPosition& position, const std::vector<std::string>& history, std::stop_token stop);
