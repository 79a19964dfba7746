// Chess position record, board geometry, piece letters, move values and move texts: the data
// layer under the move rules (ChessMoves.h) and the move search (ChessSearch.h).
//
// The rules serve five kinds: traditional, Fischer random, Gothic, Capablanca and Capablanca
// random. The three 10-file kinds add the archbishop (bishop + knight) and the chancellor
// (rook + knight). Castling is written as the king taking its own rook, which covers every
// start line of the random kinds.
#pragma once

#include "core/Exception.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Board geometry: 14 file columns of 15 cells each, two border columns on either side of the
// ten playing files and border cells above and below the eight ranks. File f (0..9 for a..j)
// and rank r (0..7 for 1..8) is cell 35 + 15 f + r, so one rank up adds 1 and one file right
// adds 15. The border is two cells deep so that a knight jump from any playing cell lands
// inside the array; a slide stops at the first border cell.
inline constexpr int kChessCells = 210;
inline constexpr int kChessFileStep = 15;
inline constexpr int kChessA1 = 35;
inline constexpr int kChessRanks = 8;
inline constexpr int kChessMaxFiles = 10;
// Cell i1: a board has ten files when this cell is not border.
inline constexpr int kChessI1 = kChessA1 + 8 * kChessFileStep;

inline constexpr char kChessBorder = '#';
inline constexpr char kChessEmpty = '.';

constexpr int chessCell(int file, int rank)
{
  return kChessA1 + kChessFileStep * file + rank;
}
constexpr int chessFile(int cell)
{
  return (cell - kChessA1) / kChessFileStep;
}
constexpr int chessRank(int cell)
{
  return (cell - kChessA1) % kChessFileStep;
}

// The cells: border "#", empty ".", or a piece letter (upper case White, lower case Black).
using TChessBoardData = std::array<char, kChessCells>;

// File index (0-based) of the rook that may still castle, -1 for no right:
// [0] White king side, [1] White queen side, [2] Black king side, [3] Black queen side.
using TChessCastling = std::array<int, 4>;

enum class TChessPieceType : uint8_t {
  cptNil = 0,
  cptPawn = 1,
  cptKnight = 2,
  cptBishop = 3,
  cptRook = 4,
  cptArchbishop = 5, // bishop plus knight
  cptChancelor = 6,  // rook plus knight
  cptQueen = 7,
  cptKing = 8,
};

// A square name held in place ("e3", or "-" for none): the en passant field is copied with
// every tried move, so it must not allocate.
struct TChessSquareText {
  std::array<char, 3> chars{'-', '\0', '\0'};

  std::string_view view() const
  {
    return chars[1] == '\0' ? std::string_view(chars.data(), 1) : std::string_view(chars.data(), 2);
  }
  bool isNone() const { return chars[0] == '-'; }
  bool operator==(std::string_view text) const { return view() == text; }
};

// One position. A plain value: the search copies it for every move it tries.
struct TChessPosition {
  TChessBoardData board{};
  bool color = false; // side to move: false White, true Black
  TChessCastling castling{-1, -1, -1, -1};
  TChessSquareText enpassant; // the square a pawn has just passed over by a double step, or "-"
  int halfmove = 0;           // half-moves since the last pawn move or capture
  int fullmove = 1;           // starts at 1, grows after each Black move
  // What the last move was; all cleared by the next move.
  bool afterShortCastling = false;
  bool afterLongCastling = false;
  bool afterEnpassant = false;
  bool afterTrans = false; // a promotion
  bool isCheck = false;    // the side to move is in check
  // The piece the last move took as a square value code (type, plus 8 for Black), 0 = none.
  uint8_t lastCapture = 0;
  // Archbishop and chancellor exist (10-file kinds): they are promotion choices too.
  bool extendedPieces = false;

  bool tenFiles() const { return board[kChessI1] != kChessBorder; }
  int files() const { return tenFiles() ? 10 : 8; }

  // Debug check of the record's shape: border cells where the geometry puts them, known
  // letters elsewhere, castling files and the en passant square inside the board.
  bool CheckInvariants() const;
};

// Move value: from × 2^24 + to × 2^16 + promotion × 2^8, from and to being cells and the
// promotion the piece type a pawn becomes (0 none). Castling is the king's cell to its own
// rook's cell.
using TChessMove = uint32_t;

struct TChessMoveParts {
  int from = 0;
  int to = 0;
  int promotion = 0;
};

constexpr TChessMove packMove(int from, int to, int promotion)
{
  return TChessMove(from) << 24 | TChessMove(to) << 16 | TChessMove(promotion) << 8;
}
constexpr TChessMoveParts unpackMove(TChessMove move)
{
  return {int(move >> 24 & 0xFF), int(move >> 16 & 0xFF), int(move >> 8 & 0xFF)};
}
constexpr int moveFrom(TChessMove move)
{
  return int(move >> 24 & 0xFF);
}
constexpr int moveTo(TChessMove move)
{
  return int(move >> 16 & 0xFF);
}
constexpr int movePromotion(TChessMove move)
{
  return int(move >> 8 & 0xFF);
}

// Letter to type, without regard to case; any other character gives cptNil.
TChessPieceType pieceType(char letter);
// Type to lower-case letter; "." for cptNil and for values above cptKing.
char pieceLetter(int type);

// The square name of a playing cell ("a1".."j8").
std::string cellName(int cell);
// For a square name "a1".."j8": the cell minus 35 (file × 15 + rank); -1 for anything else.
int squareCell(std::string_view name);

// The move text: from-square, to-square, then the promotion letter for types 2..7 ("e7e8q";
// castling "e1h1"). With coordinates the four 0-based numbers from file, from rank, to file and
// to rank come first, each followed by "/": "4/1/4/3/e2e4".
std::string moveText(TChessMove move, bool coordinates = false);

// Reads a move text of four or five characters: two square names on the a1-j8 grid, then an
// optional promotion letter (a, b, c, n, q, r in either case; any other fifth character means
// no promotion). Anything else, "*" included, gives nothing. Whether the squares lie on a
// given board is the caller's test (applyTextMove).
std::optional<TChessMove> parseMoveText(std::string_view text);

// Every cell becomes border; the caller then writes the playing cells.
void clearBoard(TChessPosition& position);

// Raised when a position breaks a precondition of the rules layer (a castling field given
// for a side whose king is not on its first rank); the message is "Assertion failure".
class EAssertionFailed : public Exception {
public:
  EAssertionFailed() : Exception(QStringLiteral("Assertion failure")) {}
};

// The four castling entries from a castling field: "KQkq" (for each side the rook nearest the
// king on that side), file letters (Shredder form, "HAha"; the rook on that file), "-". A side
// whose letters appear needs its king on its first rank (EAssertionFailed otherwise). A right
// needs a rook of its side on the named file; without one the entry stays -1.
TChessCastling readCastling(std::string_view field, const TChessPosition& position);
