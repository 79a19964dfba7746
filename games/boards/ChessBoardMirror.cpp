// The chess position mirrored to and from a board: see ChessBoardMirror.h.
#include "games/boards/ChessBoardMirror.h"

#include "core/Hashes.h"

namespace ChessBoardMirror {

char Letter(int code)
{
  if (code < 1 || code > kMaxCode)
    return kChessEmpty;
  // Black codes drop the offset and keep the lower-case letter, White's is raised to upper case: 9
  // gives 'p', 1 gives 'P'.
  const char letter = pieceLetter(code > kBlackOffset ? code - kBlackOffset : code);
  return code > kBlackOffset ? letter : char(letter - 'a' + 'A');
}

int Code(char letter)
{
  const int type = int(pieceType(letter));
  if (type == 0)
    return 0;
  // The letter's case carries the colour, so 'p' gives 1 + 8 = 9 and 'P' gives 1.
  return letter >= 'a' && letter <= 'z' ? type + kBlackOffset : type;
}

void LoadBoard(const QList<int>& values, int numCols, TChessPosition& position)
{
  clearBoard(position);
  // Only the files are clamped; the index below still steps by the full numCols, so wider boards
  // keep their row offsets.
  const int files = qBound(0, numCols, kChessMaxFiles);
  for (int y = 0; y < kChessRanks; ++y)
    for (int x = 0; x < files; ++x) {
      // With 8 columns, square (4, 7) is value 60 and goes to file 4, rank 0.
      const qsizetype at = qsizetype(x) + qsizetype(y) * numCols;
      position.board[size_t(chessCell(x, kChessRanks - 1 - y))] = Letter(at < values.size() ? values[at] : 0);
    }
}

QList<int> StoreBoard(const TChessPosition& position, int numCols)
{
  // Columns past kChessMaxFiles stay 0, and a negative numCols gives an empty list.
  QList<int> values(qsizetype(qMax(numCols, 0)) * kChessRanks, 0);
  const int files = qBound(0, numCols, kChessMaxFiles);
  for (int y = 0; y < kChessRanks; ++y)
    for (int x = 0; x < files; ++x)
      values[qsizetype(x) + qsizetype(y) * numCols] = Code(position.board[size_t(chessCell(x, kChessRanks - 1 - y))]);
  return values;
}

QString Hash(const TChessPosition& position, int numCols)
{
  QString text;
  const int files = qBound(0, numCols, kChessMaxFiles);
  for (int rank = kChessRanks - 1; rank >= 0; --rank)
    for (int file = 0; file < files; ++file)
      text += QChar(position.board[size_t(chessCell(file, rank))]);
  // Entry 0 adds 'b'. The order of the parts is part of the hash, so changing it breaks comparison
  // between windows.
  for (const int entry : position.castling)
    text += QChar(char16_t(98 + entry));
  text += QString::fromLatin1(position.enpassant.view());
  return (position.color ? QStringLiteral("b_") : QStringLiteral("w_")) + md5(text);
}

std::optional<TChessMove> FindMove(const TChessPosition& from, const TChessBoardData& to)
{
  TChessMoveList list;
  legalMoves(from, list, false);
  for (const TChessMove move : list) {
    TChessPosition after = from;
    makeMove(after, move);
    // Only cells are compared, not castling rights or side to move; the first match in list order
    // wins.
    if (after.board == to)
      return move;
  }
  return std::nullopt;
}

} // namespace ChessBoardMirror
