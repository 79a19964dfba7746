// Forsyth-Edwards texts of chess positions.
#include "games/chess/testkit/ChessFen.h"

#include <charconv>
#include <vector>

namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos)
      return parts;
    start = end + 1;
  }
}

std::vector<std::string_view> fields(std::string_view text)
{
  std::vector<std::string_view> parts;
  for (std::string_view part : split(text, ' '))
    if (!part.empty())
      parts.push_back(part);
  return parts;
}

bool readNumber(std::string_view text, int& value)
{
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

// One rank of the placement field into the board; false when it is malformed or its width
// is not `width` (or, for the first rank read, sets `width`).
bool readRank(std::string_view text, int rank, int& width, TChessPosition& p)
{
  int file = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      int run = c - '0';
      if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9')
        run = run * 10 + (text[++i] - '0');
      if (run == 0)
        return false;
      for (int k = 0; k < run; ++k, ++file)
        if (file < kChessMaxFiles)
          p.board[chessCell(file, rank)] = kChessEmpty;
    } else if (pieceType(c) != TChessPieceType::cptNil) {
      if (file < kChessMaxFiles)
        p.board[chessCell(file, rank)] = c;
      ++file;
    } else {
      return false;
    }
    if (file > kChessMaxFiles)
      return false;
  }
  if (width == 0)
    width = file;
  return file == width && (width == 8 || width == 10);
}

// The castling field in file letters (Shredder form): K and Q (k and q) name the outermost rook
// of their side on the king's rank, as FEN means them, not the rook nearest the king; a letter
// with no king on its rank or no rook on that side is kept, and the rules' reader then fails
// or gives no right as it does for any other letter.
std::string shredderCastling(std::string_view field, const TChessPosition& p, int width)
{
  std::string out;
  for (const char c : field) {
    const bool black = c == 'k' || c == 'q';
    if (c != 'K' && c != 'Q' && !black) {
      out += c;
      continue;
    }
    const int rank = black ? kChessRanks - 1 : 0;
    const char king = black ? 'k' : 'K';
    const char rook = black ? 'r' : 'R';
    int kingFile = -1;
    for (int file = 0; file < width && kingFile < 0; ++file)
      if (p.board[chessCell(file, rank)] == king)
        kingFile = file;
    int rookFile = -1;
    if (kingFile >= 0) {
      const bool kingSide = c == 'K' || c == 'k';
      for (int file = kingSide ? width - 1 : 0; kingSide ? file > kingFile : file < kingFile; file += kingSide ? -1 : 1)
        if (p.board[chessCell(file, rank)] == rook) {
          rookFile = file;
          break;
        }
    }
    out += rookFile < 0 ? c : char((black ? 'a' : 'A') + rookFile);
  }
  return out;
}

// Whether a pawn's double step can have passed over the en passant square: the side that just
// moved has a pawn right beyond it, and the square and the pawn's start square are empty.
bool enPassantPossible(const TChessPosition& p, int cell)
{
  const int file = chessFile(cell);
  const int rank = chessRank(cell);
  // White to move: Black stepped from rank 7 over rank 6 to rank 5; else White from 2 over 3 to 4.
  const int passed = p.color ? 2 : 5;
  const int direction = p.color ? 1 : -1;
  const char pawn = p.color ? 'P' : 'p';
  return rank == passed && p.board[chessCell(file, rank)] == kChessEmpty
         && p.board[chessCell(file, rank - direction)] == kChessEmpty
         && p.board[chessCell(file, rank + direction)] == pawn;
}

} // namespace

std::optional<TChessPosition> readFen(std::string_view fen, std::string* error)
{
  auto fail = [&](const char* why) -> std::optional<TChessPosition> {
    if (error)
      *error = why;
    return std::nullopt;
  };
  const std::vector<std::string_view> f = fields(fen);
  if (f.size() < 4 || f.size() > 6)
    return fail("expected 4 to 6 fields");

  TChessPosition p;
  clearBoard(p);
  const std::vector<std::string_view> ranks = split(f[0], '/');
  if (ranks.size() != kChessRanks)
    return fail("expected 8 ranks");
  int width = 0;
  for (int i = 0; i < kChessRanks; ++i)
    if (!readRank(ranks[i], kChessRanks - 1 - i, width, p))
      return fail("bad rank in the placement field");
  p.extendedPieces = width == 10;

  if (f[1] != "w" && f[1] != "b")
    return fail("side to move is not w or b");
  p.color = f[1] == "b";

  if (f[2] != "-") {
    for (char c : f[2]) {
      const bool letter = (c >= 'A' && c < 'A' + width) || (c >= 'a' && c < 'a' + width);
      if (!letter && c != 'K' && c != 'Q' && c != 'k' && c != 'q')
        return fail("bad castling field");
    }
    try {
      p.castling = readCastling(shredderCastling(f[2], p, width), p);
    } catch (const EAssertionFailed&) {
      return fail("castling field without a king on its first rank");
    }
  }

  if (f[3] != "-") {
    const int cell = squareCell(f[3]);
    if (cell < 0 || chessFile(cell + kChessA1) >= width)
      return fail("bad en passant square");
    if (!enPassantPossible(p, cell + kChessA1))
      return fail("en passant square no double step can have made");
    p.enpassant.chars = {f[3][0], f[3][1], '\0'};
  }
  if (f.size() > 4 && !readNumber(f[4], p.halfmove))
    return fail("bad half-move count");
  if (f.size() > 5 && (!readNumber(f[5], p.fullmove) || p.fullmove < 1))
    return fail("bad move number");
  return p;
}

std::string writeFen(const TChessPosition& p, bool shredder)
{
  const int width = p.files();
  std::string fen;
  for (int rank = kChessRanks - 1; rank >= 0; --rank) {
    int run = 0;
    for (int file = 0; file < width; ++file) {
      const char c = p.board[chessCell(file, rank)];
      if (c == kChessEmpty) {
        ++run;
        continue;
      }
      if (run > 0)
        fen += std::to_string(run);
      run = 0;
      fen += c;
    }
    if (run > 0)
      fen += std::to_string(run);
    if (rank > 0)
      fen += '/';
  }
  fen += p.color ? " b " : " w ";
  std::string castling;
  const char standard[] = {'K', 'Q', 'k', 'q'};
  for (int i = 0; i < 4; ++i) {
    if (p.castling[i] < 0)
      continue;
    if (shredder)
      castling += char((i < 2 ? 'A' : 'a') + p.castling[i]);
    else
      castling += standard[i];
  }
  fen += castling.empty() ? "-" : castling;
  fen += ' ';
  fen += p.enpassant.view();
  fen += ' ' + std::to_string(p.halfmove) + ' ' + std::to_string(p.fullmove);
  return fen;
}
