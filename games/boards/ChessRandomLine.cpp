// The back rank of the random chess kinds: see ChessRandomLine.h.
#include "games/boards/ChessRandomLine.h"

#include "games/chess/ChessPosition.h"
#include "scripter/lib/ScriptRandom.h"

namespace ChessRandomLine {

QList<int> Draw(int files, const TDraw& draw)
{
  const TDraw random = draw ? draw : TDraw([](int n) { return int(TScriptRandom::Next(n)); });
  constexpr int kFree = 0;
  QList<int> line(files, kFree);
  // A free column drawn until `fits` accepts it.
  const auto place = [&](int type, const std::function<bool(int)>& fits) {
    int column = random(files);
    while (line[column] != kFree || !fits(column))
      column = random(files);
    line[column] = type;
    return column;
  };
  const auto any = [](int) { return true; };
  // 1.-2. The bishops on columns of different parity.
  const int bishop = place(int(TChessPieceType::cptBishop), any);
  place(int(TChessPieceType::cptBishop), [&](int c) { return c != bishop && c % 2 != bishop % 2; });
  // 3.
  const int queen = place(int(TChessPieceType::cptQueen), any);
  // 4. Capablanca random: the archbishop on the other parity than the queen, then the chancellor.
  if (files == kChessMaxFiles) {
    place(int(TChessPieceType::cptArchbishop), [&](int c) { return c != queen && c % 2 != queen % 2; });
    place(int(TChessPieceType::cptChancelor), any);
  }
  // 5.
  place(int(TChessPieceType::cptKnight), any);
  place(int(TChessPieceType::cptKnight), any);
  // 6. Rook, king, rook on the three columns left, from the left.
  const int rest[] = {int(TChessPieceType::cptRook), int(TChessPieceType::cptKing), int(TChessPieceType::cptRook)};
  int next = 0;
  for (int& square : line)
    if (square == kFree && next < 3)
      square = rest[next++];
  return line;
}

} // namespace ChessRandomLine
