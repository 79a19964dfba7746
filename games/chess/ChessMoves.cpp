// Chess move rules: generation, castling, making a move, check and legality tests.
//
// The check test asks from the king's cell outwards whether an enemy piece reaches it, which
// is exactly what generating the enemy's moves and looking for a king among their targets
// tells, without building the list. The legal list tests only the moves that can expose the
// king: king moves (castling included), every move while in check, en passant captures and
// moves of pieces standing on a line with the king; other moves cannot uncover an attack.
#include "games/chess/ChessMoves.h"

#include <algorithm>

namespace {

// Direction tables (cell offsets), in the order the generator takes them.
constexpr int kRookLines[] = {-15, +1, +15, -1};
constexpr int kBishopLines[] = {-16, -14, +16, +14};
constexpr int kKnightJumps[] = {-17, -31, -29, -13, +17, +31, +29, +13};
constexpr int kKingSteps[] = {-15, +1, +15, -1, -16, -14, +16, +14};

// What a cell holds, as bits, by character.
enum : uint8_t { kWhite = 1, kBlack = 2, kEmptyCell = 4 };

// What a piece letter attacks, as bits: one table per colour, zero for the other colour's
// letters, so one lookup tests colour and kind together.
enum : uint8_t { kAttPawn = 1, kAttKnight = 2, kAttRook = 4, kAttBishop = 8, kAttKing = 16 };

struct TTables {
  uint8_t cellClass[256]{};
  uint8_t type[256]{};
  uint8_t attack[2][256]{};        // [0] White letters, [1] Black letters
  bool aligned[2 * kChessCells]{}; // by cell difference + kChessCells: same rank, file or diagonal

  constexpr TTables()
  {
    cellClass[uint8_t(kChessEmpty)] = kEmptyCell;
    constexpr const char* letters = "pnbracqk";
    constexpr uint8_t attacks[] = {kAttPawn,
                                   kAttKnight,
                                   kAttBishop,
                                   kAttRook,
                                   kAttBishop | kAttKnight,
                                   kAttRook | kAttKnight,
                                   kAttRook | kAttBishop,
                                   kAttKing};
    for (int i = 0; i < 8; ++i) {
      const char lower = letters[i];
      const char upper = char(lower - 'a' + 'A');
      cellClass[uint8_t(upper)] = kWhite;
      cellClass[uint8_t(lower)] = kBlack;
      type[uint8_t(upper)] = type[uint8_t(lower)] = uint8_t(i + 1);
      attack[0][uint8_t(upper)] = attacks[i];
      attack[1][uint8_t(lower)] = attacks[i];
    }
    for (int delta = -kChessCells + 1; delta < kChessCells; ++delta) {
      // Between two playing cells the difference is 15 × files + ranks with |ranks| <= 7.
      const int rank = ((delta % kChessFileStep) + kChessFileStep + 7) % kChessFileStep - 7;
      const int file = (delta - rank) / kChessFileStep;
      aligned[delta + kChessCells] = delta != 0 && (file == 0 || rank == 0 || file == rank || file == -rank);
    }
  }
};
constexpr TTables kTables;

inline int typeOf(char c)
{
  return kTables.type[uint8_t(c)];
}
inline bool isWhitePiece(char c)
{
  return kTables.cellClass[uint8_t(c)] == kWhite;
}

template <bool Black> inline bool isOwn(char c)
{
  return kTables.cellClass[uint8_t(c)] == (Black ? kBlack : kWhite);
}
template <bool Black> inline bool isEnemy(char c)
{
  return kTables.cellClass[uint8_t(c)] == (Black ? kWhite : kBlack);
}

// The en passant target cell, or -1.
int enpassantCell(const TChessPosition& position)
{
  if (position.enpassant.isNone())
    return -1;
  const int cell = squareCell(position.enpassant.view());
  return cell < 0 ? -1 : cell + kChessA1;
}

// King-side castling targets: king on g and rook on f on 8 files, i and h on 10.
int kingSideKingFile(const TChessPosition& position)
{
  return position.tenFiles() ? 8 : 6;
}
constexpr int kQueenSideKingFile = 2;
constexpr int kQueenSideRookFile = 3;

template <bool Black> struct TGenerator {
  const TChessPosition& p;
  const TChessBoardData& b;
  TChessMoveList& list;
  TChessGenOptions options;
  int kings = 0;     // own kings seen
  int kingCell = -1; // the last one

  void steps(int from, const int* dirs, int n)
  {
    for (int i = 0; i < n; ++i) {
      const int to = from + dirs[i];
      const char c = b[to];
      if (c != kChessBorder && !isOwn<Black>(c))
        list.add(packMove(from, to, 0));
    }
  }

  void slides(int from, const int* dirs, int n)
  {
    for (int i = 0; i < n; ++i) {
      for (int to = from + dirs[i];; to += dirs[i]) {
        const char c = b[to];
        if (c == kChessBorder || isOwn<Black>(c))
          break;
        list.add(packMove(from, to, 0));
        if (c != kChessEmpty)
          break;
      }
    }
  }

  // A pawn move; onto the last rank it is the promotion series and then the plain step.
  void pawnMove(int from, int to)
  {
    if (chessRank(to) == (Black ? 0 : kChessRanks - 1)) {
      using enum TChessPieceType;
      for (TChessPieceType t : {cptQueen, cptKnight, cptBishop, cptRook})
        list.add(packMove(from, to, int(t)));
      if (p.extendedPieces) {
        list.add(packMove(from, to, int(cptArchbishop)));
        list.add(packMove(from, to, int(cptChancelor)));
      }
    }
    list.add(packMove(from, to, 0));
  }

  void pawn(int from, int epCell)
  {
    constexpr int forward = Black ? -1 : +1;
    constexpr int captures[2] = {Black ? +14 : -14, Black ? -16 : +16};
    const bool attackMap = options & kChessGenAttackMap;
    if (!attackMap && b[from + forward] == kChessEmpty) {
      pawnMove(from, from + forward);
      if (chessRank(from) == (Black ? kChessRanks - 2 : 1) && b[from + 2 * forward] == kChessEmpty)
        list.add(packMove(from, from + 2 * forward, 0));
    }
    for (int d : captures) {
      const int to = from + d;
      const char c = b[to];
      if (isEnemy<Black>(c) || (c == kChessEmpty && (to == epCell || attackMap)))
        pawnMove(from, to);
    }
  }

  // Castling on one side: the rook of the entry must stand on the king's rank; the cells
  // the king and the rook cross or reach must be free but for those two; the king may not
  // stand on or cross an attacked cell before it arrives (its arrival is the legality test).
  // A king already on its target file castles only when it is not in check.
  void castle(int king, int rookFile, int kingTarget, int rookTarget)
  {
    const int kf = chessFile(king);
    const int kr = chessRank(king);
    const int rook = chessCell(rookFile, kr);
    if (b[rook] != (Black ? 'r' : 'R'))
      return;
    const int lo = std::min({kf, rookFile, kingTarget, rookTarget});
    const int hi = std::max({kf, rookFile, kingTarget, rookTarget});
    for (int f = lo; f <= hi; ++f) {
      const int cell = chessCell(f, kr);
      if (cell != king && cell != rook && b[cell] != kChessEmpty)
        return;
    }
    if (kf == kingTarget) {
      if (cellAttacked(b, king, !Black))
        return;
    } else {
      const int step = kingTarget > kf ? 1 : -1;
      for (int f = kf; f != kingTarget; f += step)
        if (cellAttacked(b, chessCell(f, kr), !Black))
          return;
    }
    list.add(packMove(king, rook, 0));
  }

  void castling(int king)
  {
    if (chessRank(king) != (Black ? kChessRanks - 1 : 0))
      return;
    const int kingSide = p.castling[Black ? 2 : 0];
    const int queenSide = p.castling[Black ? 3 : 1];
    if (kingSide >= 0 && kingSide < p.files()) {
      const int kt = kingSideKingFile(p);
      castle(king, kingSide, kt, kt - 1);
    }
    if (queenSide >= 0 && queenSide < p.files())
      castle(king, queenSide, kQueenSideKingFile, kQueenSideRookFile);
  }

  void run()
  {
    const int epCell = enpassantCell(p);
    const int width = p.files();
    for (int f = 0; f < width; ++f) {
      for (int r = 0; r < kChessRanks; ++r) {
        const int from = chessCell(f, r);
        const char c = b[from];
        if (!isOwn<Black>(c))
          continue;
        switch (TChessPieceType(typeOf(c))) {
        case TChessPieceType::cptPawn: pawn(from, epCell); break;
        case TChessPieceType::cptKnight: steps(from, kKnightJumps, 8); break;
        case TChessPieceType::cptBishop: slides(from, kBishopLines, 4); break;
        case TChessPieceType::cptRook: slides(from, kRookLines, 4); break;
        case TChessPieceType::cptArchbishop:
          steps(from, kKnightJumps, 8);
          slides(from, kBishopLines, 4);
          break;
        case TChessPieceType::cptChancelor:
          slides(from, kRookLines, 4);
          steps(from, kKnightJumps, 8);
          break;
        case TChessPieceType::cptQueen:
          slides(from, kRookLines, 4);
          slides(from, kBishopLines, 4);
          break;
        case TChessPieceType::cptKing:
          ++kings;
          kingCell = from;
          steps(from, kKingSteps, 8);
          if (options & kChessGenCastling)
            castling(from);
          break;
        case TChessPieceType::cptNil: break;
        }
      }
    }
  }
};

// Whether any king of the given side is attacked; the slow path for boards that do not hold
// exactly one king of that side (scripts may set up anything).
bool anyKingAttacked(const TChessBoardData& board, bool black, int width)
{
  const char king = black ? 'k' : 'K';
  for (int f = 0; f < width; ++f)
    for (int r = 0; r < kChessRanks; ++r)
      if (board[chessCell(f, r)] == king && cellAttacked(board, chessCell(f, r), !black))
        return true;
  return false;
}

template <bool Black> void legalMovesOf(const TChessPosition& p, TChessMoveList& out, bool plainLastRankSteps)
{
  TChessMoveList pseudo;
  TGenerator<Black> gen{p, p.board, pseudo, kChessGenCastling};
  gen.run();
  const int king = gen.kings == 1 ? gen.kingCell : -1;
  const bool singleKing = gen.kings == 1;
  const bool checked = singleKing && cellAttacked(p.board, king, !Black);
  const int width = p.files();
  const char ownRook = Black ? 'r' : 'R';

  for (TChessMove m : pseudo) {
    const int from = moveFrom(m);
    const int to = moveTo(m);
    const char piece = p.board[from];
    if (!plainLastRankSteps && movePromotion(m) == 0 && typeOf(piece) == int(TChessPieceType::cptPawn)
        && chessRank(to) == (Black ? 0 : kChessRanks - 1))
      continue;
    if (singleKing) {
      const bool enPassant = typeOf(piece) == int(TChessPieceType::cptPawn) && p.board[to] == kChessEmpty
                             && chessFile(to) != chessFile(from);
      const bool risky = from == king || checked || enPassant || kTables.aligned[from - king + kChessCells];
      if (!risky) {
        out.add(m);
        continue;
      }
      TChessPosition after = p;
      makeMoveFast(after, m);
      int kingAfter = king;
      if (from == king) {
        kingAfter = to;
        if (p.board[to] == ownRook)
          kingAfter = chessCell(to > from ? kingSideKingFile(p) : kQueenSideKingFile, chessRank(from));
      }
      if (!cellAttacked(after.board, kingAfter, !Black))
        out.add(m);
    } else {
      TChessPosition after = p;
      makeMoveFast(after, m);
      if (!anyKingAttacked(after.board, Black, width))
        out.add(m);
    }
  }
}

} // namespace

bool cellAttacked(const TChessBoardData& board, int cell, bool byBlack)
{
  const uint8_t* att = kTables.attack[byBlack ? 1 : 0];
  // A White pawn takes towards -14 and +16, a Black one towards +14 and -16.
  if (byBlack ? (att[uint8_t(board[cell - 14])] | att[uint8_t(board[cell + 16])]) & kAttPawn
              : (att[uint8_t(board[cell + 14])] | att[uint8_t(board[cell - 16])]) & kAttPawn)
    return true;
  for (int d : kKnightJumps)
    if (att[uint8_t(board[cell + d])] & kAttKnight)
      return true;
  for (int d : kKingSteps)
    if (att[uint8_t(board[cell + d])] & kAttKing)
      return true;
  // The king's steps are the rook lines, then the bishop lines.
  for (int i = 0; i < 8; ++i) {
    const int d = kKingSteps[i];
    int c = cell + d;
    while (board[c] == kChessEmpty)
      c += d;
    if (att[uint8_t(board[c])] & (i < 4 ? kAttRook : kAttBishop))
      return true;
  }
  return false;
}

void generateMoves(const TChessPosition& position, TChessMoveList& list, TChessGenOptions options)
{
  if (position.color) {
    TGenerator<true> gen{position, position.board, list, options};
    gen.run();
  } else {
    TGenerator<false> gen{position, position.board, list, options};
    gen.run();
  }
}

void makeMoveFast(TChessPosition& p, TChessMove move)
{
  const TChessMoveParts m = unpackMove(move);
  auto& b = p.board;
  const char piece = b[m.from];
  const char target = b[m.to];
  const bool white = isWhitePiece(piece);
  const int type = typeOf(piece);
  const int side = white ? 0 : 2; // first castling entry of the mover's side

  // 1. What the last move was is forgotten.
  p.lastCapture = 0;
  p.afterShortCastling = p.afterLongCastling = p.afterEnpassant = p.afterTrans = p.isCheck = false;

  // 2. Castling rights: a king that moves loses both; a rook leaving its first rank, or taken
  // there, loses the right of its file.
  if (type == int(TChessPieceType::cptKing)) {
    p.castling[side] = p.castling[side + 1] = -1;
  } else if (piece == (white ? 'R' : 'r') && chessRank(m.from) == (white ? 0 : kChessRanks - 1)) {
    for (int i = side; i < side + 2; ++i)
      if (p.castling[i] == chessFile(m.from))
        p.castling[i] = -1;
  }
  if ((target == 'R' && chessRank(m.to) == 0) || (target == 'r' && chessRank(m.to) == kChessRanks - 1)) {
    const int owner = target == 'R' ? 0 : 2;
    for (int i = owner; i < owner + 2; ++i)
      if (p.castling[i] == chessFile(m.to))
        p.castling[i] = -1;
  }

  // 3. Castling: the king takes its own rook.
  if (type == int(TChessPieceType::cptKing) && target == (white ? 'R' : 'r')) {
    const int rank = chessRank(m.from);
    b[m.from] = b[m.to] = kChessEmpty;
    if (m.to > m.from) {
      const int kt = kingSideKingFile(p);
      b[chessCell(kt, rank)] = piece;
      b[chessCell(kt - 1, rank)] = target;
      p.afterShortCastling = true;
    } else {
      b[chessCell(kQueenSideKingFile, rank)] = piece;
      b[chessCell(kQueenSideRookFile, rank)] = target;
      p.afterLongCastling = true;
    }
    p.enpassant = TChessSquareText{};
    ++p.halfmove;
    if (p.color)
      ++p.fullmove;
    p.color = !p.color;
    return;
  }

  // 4. Any other move.
  if (target != kChessEmpty)
    p.lastCapture = uint8_t(typeOf(target) + (isWhitePiece(target) ? 0 : 8));
  p.enpassant = TChessSquareText{};
  if (type == int(TChessPieceType::cptPawn)) {
    if (target == kChessEmpty && chessFile(m.to) != chessFile(m.from)) {
      const int taken = chessCell(chessFile(m.to), chessRank(m.from));
      p.afterEnpassant = true;
      if (b[taken] != kChessEmpty)
        p.lastCapture = uint8_t(typeOf(b[taken]) + (isWhitePiece(b[taken]) ? 0 : 8));
      b[taken] = kChessEmpty;
    } else if (white ? m.to == m.from + 2 : m.from - m.to == 2) {
      const int passed = white ? m.to - 1 : m.to + 1;
      p.enpassant.chars = {char('a' + chessFile(passed)), char('1' + chessRank(passed)), '\0'};
    }
  }
  if (type == int(TChessPieceType::cptPawn) || target != kChessEmpty)
    p.halfmove = 0;
  else
    ++p.halfmove;
  if (p.color)
    ++p.fullmove;
  if (m.promotion >= int(TChessPieceType::cptKnight) && m.promotion <= int(TChessPieceType::cptQueen)) {
    p.afterTrans = true;
    const char letter = pieceLetter(m.promotion);
    b[m.to] = white ? char(letter - 'a' + 'A') : letter;
  } else {
    b[m.to] = piece;
  }
  b[m.from] = kChessEmpty;
  p.color = !p.color;
}

void makeMove(TChessPosition& position, TChessMove move)
{
  makeMoveFast(position, move);
  position.isCheck = inCheck(position);
}

bool inCheck(const TChessPosition& position)
{
  return anyKingAttacked(position.board, position.color, position.files());
}

void legalMoves(const TChessPosition& position, TChessMoveList& list, bool plainLastRankSteps)
{
  if (position.color)
    legalMovesOf<true>(position, list, plainLastRankSteps);
  else
    legalMovesOf<false>(position, list, plainLastRankSteps);
}

bool isPlainLastRankStep(const TChessPosition& position, TChessMove move)
{
  const char piece = position.board[moveFrom(move)];
  return movePromotion(move) == 0 && typeOf(piece) == int(TChessPieceType::cptPawn)
         && chessRank(moveTo(move)) == (isWhitePiece(piece) ? kChessRanks - 1 : 0);
}

bool applyTextMove(TChessPosition& position, std::string_view text)
{
  std::optional<TChessMove> move = parseMoveText(text);
  if (!move)
    return false;
  const int width = position.files();
  const int from = moveFrom(*move);
  const int to = moveTo(*move);
  if (chessFile(from) >= width || chessFile(to) >= width || typeOf(position.board[from]) == 0)
    return false;

  // The king's two-file step of the traditional and Capablanca start files means castling
  // when the text does not already take an own rook and the corner rook is there.
  const char piece = position.board[from];
  if (piece == 'K' || piece == 'k') {
    const char rook = piece == 'K' ? 'R' : 'r';
    const int rank = chessRank(from);
    const int kf = chessFile(from);
    const int tf = chessFile(to);
    int rookFile = -1;
    if (chessRank(to) == rank && rank == (piece == 'K' ? 0 : kChessRanks - 1)) {
      if (kf == 4 && tf == 6)
        rookFile = 7;
      else if (kf == 4 && tf == 2)
        rookFile = 0;
      else if (kf == 5 && tf == 8)
        rookFile = 9;
      else if (kf == 5 && tf == 2)
        rookFile = 0;
    }
    if (rookFile >= 0 && rookFile < width && position.board[to] != rook
        && position.board[chessCell(rookFile, rank)] == rook)
      move = packMove(from, chessCell(rookFile, rank), movePromotion(*move));
  }
  makeMove(position, *move);
  return true;
}
