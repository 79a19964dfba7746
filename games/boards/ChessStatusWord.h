// The chess engine's status word: the part of a chess position that the board's squares do not
// hold (side to move, castling rights, en passant square, move counters, what the last move
// was), packed into the board data's 64-bit status so that it travels with the room's
// synchronised parameters. This is the one place that knows the bit layout.
//
// | bits   | content                                                        |
// | 0      | not the engine's: kept as it was                               |
// | 1      | 1 = Black to move                                              |
// | 2-17   | castling[0..3] + 1, four bits each (0 = no right)              |
// | 18-25  | en passant square: 0 = none, else file × 15 + rank + 1         |
// | 26-37  | half-moves since the last pawn move or capture                 |
// | 38-49  | move number                                                    |
// | 50-54  | the piece the last move took (square value code)               |
// | 55-59  | king-side castling, queen-side castling, en passant, check,    |
// |        | promotion (the last move's flags)                              |
// | 60-63  | 0                                                              |
//
// Counters wider than their field are cut to it (4,095 at most); no real game reaches that.
#pragma once

#include "games/chess/ChessPosition.h"

#include <QtGlobal>

namespace ChessStatusWord {

inline constexpr int kBlackToMove = 1;
inline constexpr int kCastling = 2; // four fields of kCastlingBits
inline constexpr int kCastlingBits = 4;
inline constexpr int kEnPassant = 18;
inline constexpr int kEnPassantBits = 8;
inline constexpr int kHalfmove = 26;
inline constexpr int kCounterBits = 12;
inline constexpr int kFullmove = 38;
inline constexpr int kLastCapture = 50;
inline constexpr int kLastCaptureBits = 5;
inline constexpr int kShortCastling = 55;
inline constexpr int kLongCastling = 56;
inline constexpr int kEnPassantMade = 57;
inline constexpr int kCheck = 58;
inline constexpr int kPromotion = 59;
// The largest value a move counter keeps.
inline constexpr quint64 kCounterMax = (quint64(1) << kCounterBits) - 1;

constexpr quint64 field(quint64 word, int shift, int bits)
{
  return word >> shift & ((quint64(1) << bits) - 1);
}
constexpr bool flag(quint64 word, int bit)
{
  return (word >> bit & 1) != 0;
}

// The status word of a position; bit 0 is taken from previous.
inline quint64 encode(const TChessPosition& p, quint64 previous)
{
  const auto put = [](quint64 value, int shift, int bits) { return (value & ((quint64(1) << bits) - 1)) << shift; };
  quint64 word = previous & 1;
  word |= put(p.color ? 1 : 0, kBlackToMove, 1);
  for (int i = 0; i < 4; ++i)
    word |= put(quint64(p.castling[size_t(i)] + 1), kCastling + i * kCastlingBits, kCastlingBits);
  if (!p.enpassant.isNone()) {
    const int cell = squareCell(p.enpassant.view());
    if (cell >= 0)
      word |= put(quint64(cell + 1), kEnPassant, kEnPassantBits);
  }
  word |= put(quint64(qMin<quint64>(quint64(qMax(p.halfmove, 0)), kCounterMax)), kHalfmove, kCounterBits);
  word |= put(quint64(qMin<quint64>(quint64(qMax(p.fullmove, 0)), kCounterMax)), kFullmove, kCounterBits);
  word |= put(p.lastCapture, kLastCapture, kLastCaptureBits);
  word |= put(p.afterShortCastling, kShortCastling, 1);
  word |= put(p.afterLongCastling, kLongCastling, 1);
  word |= put(p.afterEnpassant, kEnPassantMade, 1);
  word |= put(p.isCheck, kCheck, 1);
  word |= put(p.afterTrans, kPromotion, 1);
  return word;
}

// Every field of the position that the status word holds (the board and extendedPieces stay).
// A castling file or en passant square beyond the board's files is read as no right / none,
// so a damaged word cannot make the rules walk off the board.
inline void decode(quint64 word, TChessPosition& p)
{
  const int files = p.files();
  p.color = flag(word, kBlackToMove);
  for (int i = 0; i < 4; ++i) {
    const int file = int(field(word, kCastling + i * kCastlingBits, kCastlingBits)) - 1;
    p.castling[size_t(i)] = file < files ? file : -1;
  }
  p.enpassant = TChessSquareText();
  if (const int e = int(field(word, kEnPassant, kEnPassantBits)); e != 0) {
    const int cell = e + kChessA1 - 1;
    const int rank = chessRank(cell);
    if (chessFile(cell) < files && rank >= 0 && rank < kChessRanks) {
      const std::string name = cellName(cell);
      p.enpassant.chars = {name[0], name[1], '\0'};
    }
  }
  p.halfmove = int(field(word, kHalfmove, kCounterBits));
  p.fullmove = int(field(word, kFullmove, kCounterBits));
  p.lastCapture = uint8_t(field(word, kLastCapture, kLastCaptureBits));
  p.afterShortCastling = flag(word, kShortCastling);
  p.afterLongCastling = flag(word, kLongCastling);
  p.afterEnpassant = flag(word, kEnPassantMade);
  p.isCheck = flag(word, kCheck);
  p.afterTrans = flag(word, kPromotion);
}

} // namespace ChessStatusWord
