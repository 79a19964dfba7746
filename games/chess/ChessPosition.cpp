// Chess position record, piece letters, move values and move texts.
#include "games/chess/ChessPosition.h"

namespace {

// The dots pad indices 0 and 1, so moveText() can index by type code directly: 2 gives 'n', 7
// gives 'q'. The order must match pieceLetter().
constexpr char kPromotionLetters[] = "..nbracq"; // index: promotion type 2..7

// The piece type of a promotion letter of a move text; 0 for any other character.
int promotionType(char c)
{
  switch (c) {
  case 'a':
  case 'A': return int(TChessPieceType::cptArchbishop);
  case 'b':
  case 'B': return int(TChessPieceType::cptBishop);
  case 'c':
  case 'C': return int(TChessPieceType::cptChancelor);
  case 'n':
  case 'N': return int(TChessPieceType::cptKnight);
  case 'q':
  case 'Q': return int(TChessPieceType::cptQueen);
  case 'r':
  case 'R': return int(TChessPieceType::cptRook);
  default: return 0;
  }
}

bool isPlayingCell(int cell)
{
  if (cell < kChessA1 || cell >= kChessA1 + kChessMaxFiles * kChessFileStep)
    return false;
  // A file spans kChessFileStep cells but has fewer ranks; the cells past its last rank are border
  // and fail here.
  return chessRank(cell) < kChessRanks;
}

// One side's castling entries: [king side, queen side] from the field's letters.
void readSideCastling(std::string_view field, const TChessPosition& position, bool black, int& kingSide, int& queenSide)
{
  const char fileA = black ? 'a' : 'A';
  const char kingLetter = black ? 'k' : 'K';
  const char queenLetter = black ? 'q' : 'Q';
  const char rook = black ? 'r' : 'R';
  const int rank = black ? kChessRanks - 1 : 0;

  bool present = false;
  for (char c : field)
    present = present || (c >= fileA && c < fileA + kChessMaxFiles) || c == kingLetter || c == queenLetter;
  // Tested before the king is looked up, so a side without castling letters needs no king on its
  // first rank and keeps the caller's -1 entries.
  if (!present)
    return;

  int king = -1;
  for (int f = 0; f < kChessMaxFiles && king < 0; ++f)
    if (position.board[chessCell(f, rank)] == kingLetter)
      king = f;
  if (king < 0)
    throw EAssertionFailed();

  // The first file letter of the field on the given side of the king, or -1.
  auto namedFile = [&](bool right) {
    // Letters of the other case fall outside the range and are skipped. With White's king on file
    // 4, "HA" gives 7 on the right and 0 on the left.
    for (char c : field) {
      const int f = c - fileA;
      if (f >= 0 && f < kChessMaxFiles && (right ? f > king : f < king))
        return f;
    }
    return -1;
  };
  // The rook nearest the king on one side, among all files (letter K or Q) or one named file.
  auto nearestRook = [&](bool right, bool anyFile) {
    const int named = anyFile ? -1 : namedFile(right);
    if (!anyFile && named < 0)
      return -1;
    const int step = right ? 1 : -1;
    // The walk does not stop at other pieces, so a rook behind them still counts; a named file
    // without a rook gives -1.
    for (int f = king + step; f >= 0 && f < kChessMaxFiles; f += step)
      if (position.board[chessCell(f, rank)] == rook && (anyFile || f == named))
        return f;
    return -1;
  };
  // A king or queen letter outranks file letters on its own side: the nearest rook is then taken,
  // whatever file is named.
  kingSide = nearestRook(true, field.find(kingLetter) != std::string_view::npos);
  queenSide = nearestRook(false, field.find(queenLetter) != std::string_view::npos);
}

} // namespace

TChessPieceType pieceType(char letter)
{
  switch (letter) {
  case 'p':
  case 'P': return TChessPieceType::cptPawn;
  case 'n':
  case 'N': return TChessPieceType::cptKnight;
  case 'b':
  case 'B': return TChessPieceType::cptBishop;
  case 'r':
  case 'R': return TChessPieceType::cptRook;
  case 'a':
  case 'A': return TChessPieceType::cptArchbishop;
  case 'c':
  case 'C': return TChessPieceType::cptChancelor;
  case 'q':
  case 'Q': return TChessPieceType::cptQueen;
  case 'k':
  case 'K': return TChessPieceType::cptKing;
  default: return TChessPieceType::cptNil;
  }
}

char pieceLetter(int type)
{
  constexpr char letters[] = ".pnbracqk";
  return type >= 0 && type <= int(TChessPieceType::cptKing) ? letters[type] : '.';
}

std::string cellName(int cell)
{
  return {char('a' + chessFile(cell)), char('1' + chessRank(cell))};
}

int squareCell(std::string_view name)
{
  if (name.size() != 2 || name[0] < 'a' || name[0] >= 'a' + kChessMaxFiles || name[1] < '1'
      || name[1] >= '1' + kChessRanks)
    return -1;
  // The result counts from a1 as 0, not from the start of the board array, so callers add kChessA1
  // before indexing. With 15 cells to a file, "e2" gives 15 * 4 + 1 = 61.
  return kChessFileStep * (name[0] - 'a') + (name[1] - '1');
}

std::string moveText(TChessMove move, bool coordinates)
{
  const TChessMoveParts m = unpackMove(move);
  std::string text;
  if (coordinates) {
    // Files and ranks are written counted from 0. parseMoveText() does not read this longer form,
    // only the four or five characters after the last slash.
    for (int n : {chessFile(m.from), chessRank(m.from), chessFile(m.to), chessRank(m.to)}) {
      text += std::to_string(n);
      text += '/';
    }
  }
  text += cellName(m.from);
  text += cellName(m.to);
  if (m.promotion >= int(TChessPieceType::cptKnight) && m.promotion <= int(TChessPieceType::cptQueen))
    text += kPromotionLetters[m.promotion];
  return text;
}

std::optional<TChessMove> parseMoveText(std::string_view text)
{
  if (text.size() != 4 && text.size() != 5)
    return std::nullopt;
  const int from = squareCell(text.substr(0, 2));
  const int to = squareCell(text.substr(2, 2));
  if (from < 0 || to < 0)
    return std::nullopt;
  // An unknown fifth character is no error: "e7e8x" reads like "e7e8", with promotion 0.
  const int promotion = text.size() == 5 ? promotionType(text[4]) : 0;
  return packMove(from + kChessA1, to + kChessA1, promotion);
}

void clearBoard(TChessPosition& position)
{
  // Playing cells become border too, so they must be filled, if only with kChessEmpty, before
  // CheckInvariants() can hold.
  position.board.fill(kChessBorder);
}

TChessCastling readCastling(std::string_view field, const TChessPosition& position)
{
  TChessCastling castling{-1, -1, -1, -1};
  readSideCastling(field, position, false, castling[0], castling[1]);
  readSideCastling(field, position, true, castling[2], castling[3]);
  return castling;
}

bool TChessPosition::CheckInvariants() const
{
  const int width = files();
  for (int cell = 0; cell < kChessCells; ++cell) {
    const char c = board[cell];
    const bool playing = isPlayingCell(cell) && chessFile(cell) < width;
    // This works both ways: border inside the board fails, and so does anything else outside it,
    // files beyond the width included. Slides and attack scans rely on that border to stop.
    if (playing != (c != kChessBorder))
      return false;
    if (playing && c != kChessEmpty && pieceType(c) == TChessPieceType::cptNil)
      return false;
  }
  for (int f : castling)
    if (f < -1 || f >= width)
      return false;
  if (!enpassant.isNone()) {
    const int cell = squareCell(enpassant.view());
    // squareCell() accepts files up to j whatever the width, so "i3" on an 8-file board is caught
    // only by the file test.
    if (cell < 0 || chessFile(cell + kChessA1) >= width)
      return false;
  }
  return halfmove >= 0 && fullmove >= 1;
}
