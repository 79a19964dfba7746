// The computer player's move choice.
//
// Deviations from a plain three-ply material min-max: a root move after which the opponent
// has no legal reply scores as mate only when the opponent is in check, and 0 (a draw) when
// not; a position without legal moves gives no move at all.
#include "games/chess/ChessSearch.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

namespace {

bool isKing(char c)
{
  return c == 'K' || c == 'k';
}

// Pseudo-legal moves without options and without the plain last-rank steps.
void searchMoves(const TChessPosition& position, TChessMoveList& list, TChessGenOptions options)
{
  TChessMoveList all;
  generateMoves(position, all, options);
  for (TChessMove m : all)
    if (!isPlainLastRankStep(position, m))
      list.add(m);
}

// Sorts moves by score, highest first, keeping the order of equal scores.
void sortByScore(TChessMove* moves, int* scores, int count)
{
  std::vector<std::pair<int, TChessMove>> ranked;
  ranked.reserve(size_t(count));
  for (int i = 0; i < count; ++i)
    ranked.emplace_back(scores[i], moves[i]);
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 0; i < count; ++i) {
    scores[i] = ranked[size_t(i)].first;
    moves[i] = ranked[size_t(i)].second;
  }
}

} // namespace

int materialBalance(const TChessPosition& position)
{
  int sum = 0;
  for (int f = 0; f < kChessMaxFiles; ++f) {
    for (int r = 0; r < kChessRanks; ++r) {
      const char c = position.board[chessCell(f, r)];
      const int value = kChessMaterial[int(pieceType(c))];
      sum += c >= 'a' && c <= 'z' ? -value : value;
    }
  }
  return position.color ? -sum : sum;
}

int pawnScore(const TChessPosition& position, bool black)
{
  const auto& b = position.board;
  const char pawn = black ? 'p' : 'P';
  const char king = black ? 'k' : 'K';
  // The cells diagonally behind a pawn: one rank lower for White, one higher for Black.
  const int behind[2] = {black ? -14 : -16, black ? +16 : +14};
  int score = 0;
  for (int f = 0; f < kChessMaxFiles; ++f) {
    for (int r = 0; r < kChessRanks; ++r) {
      const int cell = chessCell(f, r);
      if (b[cell] != pawn)
        continue;
      if ((f + r) % 2 == (black ? 1 : 0))
        ++score;
      for (int d : behind) {
        if (b[cell + d] == pawn || b[cell + d] == king) {
          ++score;
          break;
        }
      }
    }
  }
  return score;
}

int replyScore(const TChessPosition& position, TChessMove move, std::stop_token stop)
{
  const bool rootBlack = position.color;
  TChessPosition p1 = position;
  makeMoveFast(p1, move);
  TChessMoveList replies;
  searchMoves(p1, replies, 0);

  int min = INT_MAX;
  for (TChessMove reply : replies) {
    if (stop.stop_requested())
      return INT_MIN;
    if (isKing(p1.board[moveTo(reply)]))
      return INT_MIN; // the root move left the mover's king capturable
    TChessPosition p2 = p1;
    makeMoveFast(p2, reply);
    TChessMoveList answers;
    searchMoves(p2, answers, 0);
    int max = INT_MIN;
    for (TChessMove answer : answers) {
      if (stop.stop_requested())
        return INT_MIN;
      if (isKing(p2.board[moveTo(answer)])) {
        max = INT_MAX; // the reply left the opponent's king capturable
        break;
      }
      TChessPosition p3 = p2;
      makeMoveFast(p3, answer);
      p3.color = rootBlack;
      max = std::max(max, materialBalance(p3));
    }
    min = std::min(min, max);
  }
  // Every reply was illegal, or there was none: mate when in check, else stalemate.
  if (min == INT_MAX && !inCheck(p1))
    return 0;
  return min;
}

int tieBreakScore(const TChessPosition& position, TChessMove move, const std::vector<std::string>& history)
{
  const TChessMoveParts m = unpackMove(move);
  const char piece = position.board[m.from];
  const char target = position.board[m.to];
  const TChessPieceType type = pieceType(piece);
  const bool white = piece >= 'A' && piece <= 'Z';
  int score = 0;
  if (type == TChessPieceType::cptKing && target == (white ? 'R' : 'r'))
    ++score; // castling
  if (type == TChessPieceType::cptPawn && target == kChessEmpty && chessFile(m.to) != chessFile(m.from))
    ++score; // en passant
  TChessPosition after = position;
  makeMoveFast(after, move);
  if (inCheck(after))
    ++score;
  score += pawnScore(after, !white);
  score -= int(type);
  score -= std::abs(chessFile(m.to) - 4);
  const std::string text = moveText(move);
  const size_t n = history.size();
  if (n >= 4 && text == history[n - 3])
    --score;
  if (n >= 2 && history[n - 1].size() >= 4 && text == history[n - 1].substr(2, 2) + history[n - 1].substr(0, 2))
    --score;
  return score;
}

std::string searchMove(const TChessPosition& position, const std::vector<std::string>& history, std::stop_token stop)
{
  TChessMoveList legal;
  legalMoves(position, legal, false);
  if (legal.count == 0)
    return {};

  // 1. Root moves, pseudo-legal with castling, in generation order.
  TChessMoveList root;
  searchMoves(position, root, kChessGenCastling);
  std::vector<int> scores(size_t(root.count));

  // 2. Each scored by the replies.
  for (int i = 0; i < root.count; ++i) {
    if (stop.stop_requested())
      return {};
    scores[size_t(i)] = replyScore(position, root.moves[i], stop);
  }
  if (stop.stop_requested())
    return {};

  // 3.-5. Best first; the moves tied with the best ranked again by the tie-break.
  sortByScore(root.moves, scores.data(), root.count);
  int tied = 1;
  while (tied < root.count && scores[size_t(tied)] == scores[0])
    ++tied;
  for (int i = 0; i < tied; ++i)
    scores[size_t(i)] = tieBreakScore(position, root.moves[i], history);
  sortByScore(root.moves, scores.data(), tied);

  // 6. The first move, in coordinate form.
  if (stop.stop_requested())
    return {};
  return moveText(root.moves[0], true);
}
