// Chess move rules: texts, generation order, promotion, the extended pieces, castling in both
// widths, making moves, en passant, castling rights, text moves and their validation.
#include "ChessTestPosition.h"
#include "games/chess/ChessMoves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::vector<std::string> texts(const TChessMoveList& list)
{
  std::vector<std::string> result;
  for (TChessMove m : list)
    result.push_back(moveText(m));
  return result;
}

std::vector<std::string> legal(const TChessPosition& p)
{
  TChessMoveList list;
  legalMoves(p, list);
  return texts(list);
}

bool contains(const std::vector<std::string>& list, const std::string& text)
{
  return std::find(list.begin(), list.end(), text) != list.end();
}

// The moves starting on one square, in list order.
std::vector<std::string> movesFrom(const std::vector<std::string>& list, const std::string& square)
{
  std::vector<std::string> result;
  for (const std::string& m : list)
    if (m.compare(0, 2, square) == 0)
      result.push_back(m);
  return result;
}

TEST(ChessRules, SquareAndMoveTexts)
{
  EXPECT_EQ(cellName(35), "a1");
  EXPECT_EQ(cellName(140), "h1");
  EXPECT_EQ(cellName(42), "a8");
  EXPECT_EQ(cellName(177), "j8");
  const struct {
    const char* name;
    int cell;
  } squares[] = {{"a1", 0}, {"j8", 142}, {"e3", 62}, {"k1", -1}, {"a9", -1}, {"a0", -1}, {"e", -1}, {"e33", -1}};
  for (const auto& s : squares)
    EXPECT_EQ(squareCell(s.name), s.cell) << s.name;

  EXPECT_EQ(moveText(packMove(96, 98, 0), true), "4/1/4/3/e2e4");
  EXPECT_EQ(moveText(packMove(101, 102, 7)), "e7e8q");
  EXPECT_EQ(moveText(packMove(101, 102, 8)), "e7e8"); // a king is no promotion
  EXPECT_EQ(moveText(packMove(161, 162, 6)), "i7i8c");

  const struct {
    const char* text;
    std::optional<TChessMove> move;
  } parses[] = {
      {"e2e4", packMove(96, 98, 0)},
      {"e7e8Q", packMove(101, 102, 7)},
      {"b7a8a", packMove(56, 42, 5)},
      {"e7e8k", packMove(101, 102, 0)}, // any other fifth letter: no promotion
      {"j1j8", packMove(170, 177, 0)},
      {"", std::nullopt},
      {"*", std::nullopt},
      {"e2", std::nullopt},
      {"e2e", std::nullopt},
      {"e2e9", std::nullopt},
      {"k2k4", std::nullopt},
      {"E2E4", std::nullopt},
      {"e2e4qq", std::nullopt},
  };
  for (const auto& c : parses)
    EXPECT_EQ(parseMoveText(c.text), c.move) << c.text;
}

TEST(ChessRules, StartPositionInGenerationOrder)
{
  const std::vector<std::string> moves = legal(fen(kStart));
  ASSERT_EQ(moves.size(), 20u);
  // Files a to j, ranks 1 to 8 within a file; knight jumps in table order.
  const std::vector<std::string> first(moves.begin(), moves.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::string>{"a2a3", "a2a4", "b1a3", "b1c3", "b2b3", "b2b4"}));
  EXPECT_TRUE(contains(moves, "e2e4"));
  EXPECT_TRUE(contains(moves, "g1f3"));
  EXPECT_FALSE(contains(moves, "e1h1"));
}

TEST(ChessRules, MakeMoveKeepsTheCounters)
{
  TChessPosition p = fen(kStart);
  ASSERT_TRUE(applyTextMove(p, "e2e4"));
  EXPECT_EQ(p.enpassant.view(), "e3");
  EXPECT_EQ(p.halfmove, 0);
  EXPECT_EQ(p.fullmove, 1);
  EXPECT_TRUE(p.color);
  ASSERT_TRUE(applyTextMove(p, "g8f6"));
  EXPECT_EQ(p.enpassant.view(), "-");
  EXPECT_EQ(p.halfmove, 1);
  EXPECT_EQ(p.fullmove, 2);
  EXPECT_FALSE(p.color);
  EXPECT_TRUE(p.CheckInvariants());
  EXPECT_EQ(writeFen(p), "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2");
}

TEST(ChessRules, PromotionSeries)
{
  // A step and a capture onto the last rank, on 8 and 10 files, for both colours.
  const struct {
    const char* fen;
    const char* from;
    std::vector<std::string> moves;
  } cases[] = {
      {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1",
       "a7",
       {"a7a8q", "a7a8n", "a7a8b", "a7a8r", "a7a8", "a7b8q", "a7b8n", "a7b8b", "a7b8r", "a7b8"}},
      {"4k5/10/10/10/10/10/p9/4K5 b - - 0 1", "a2", {"a2a1q", "a2a1n", "a2a1b", "a2a1r", "a2a1a", "a2a1c", "a2a1"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(movesFrom(legal(fen(c.fen)), c.from), c.moves) << c.fen;

  TChessPosition p = fen(cases[1].fen);
  ASSERT_TRUE(applyTextMove(p, "a2a1c"));
  EXPECT_EQ(p.board[chessCell(0, 0)], 'c');
  EXPECT_TRUE(p.afterTrans);
}

TEST(ChessRules, ExtendedPiecesMoveAsTheirParts)
{
  // An archbishop reaches what a knight and a bishop on its square reach; a chancellor what a
  // knight and a rook reach.
  auto targets = [](char piece) {
    std::string rank4 = "4" + std::string(1, piece) + "5/";
    TChessPosition p = fen("9k/10/10/10/" + rank4 + "10/10/K9 w - - 0 1");
    std::set<std::string> result;
    for (const std::string& m : movesFrom(legal(p), "e4"))
      result.insert(m);
    return result;
  };
  auto join = [](std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  EXPECT_EQ(targets('A'), join(targets('N'), targets('B')));
  EXPECT_EQ(targets('C'), join(targets('N'), targets('R')));
  EXPECT_EQ(targets('C').size(), 8u + 9u + 7u);
}

TEST(ChessRules, CastlingIsOffered)
{
  const struct {
    const char* fen;
    const char* move;
    bool offered;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1h1", true},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1a1", true},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8h8", true},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "e1h1", false},       // no right
      {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", "e1h1", false},    // f1 attacked
      {"r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", "e1h1", false},    // g1 attacked (the arrival)
      {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", "e1a1", true},     // b1 attacked: only crossed by the rook
      {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", "e1h1", false},    // in check
      {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", "e1h1", false},     // g1 occupied
      {"r4k3r/10/10/10/10/10/10/R4K3R w KQkq - 0 1", "f1j1", true}, // 10 files
      {"r4k3r/10/10/10/10/10/7r2/R4K3R w KQkq - 0 1", "f1j1", false},
      {"1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1h1", true},    // the king already on g
      {"1r4kr/8/8/2q5/8/8/8/1R4KR w HBhb - 0 1", "g1h1", false}, // ... but in check
      {"1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1b1", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(contains(legal(fen(c.fen)), c.move), c.offered) << c.fen << " " << c.move;
}

TEST(ChessRules, CastlingMovesKingAndRook)
{
  const struct {
    const char* fen;
    const char* text;
    const char* after; // the first rank afterwards
    bool shortCastling;
  } cases[] = {
      {"r3k2r/8/8/4p3/8/8/8/R3K2R w KQkq e6 0 1", "e1h1", "R4RK1", true},
      {"r3k2r/8/8/4p3/8/8/8/R3K2R w KQkq e6 0 1", "e1g1", "R4RK1", true}, // the king's step means castling
      {"r3k2r/8/8/4p3/8/8/8/R3K2R w KQkq e6 0 1", "e1c1", "2KR3R", false},
      {"r4k3r/10/10/4p5/10/10/10/R4K3R w KQkq e6 0 1", "f1i1", "R6RK1", true},
      {"r4k3r/10/10/4p5/10/10/10/R4K3R w KQkq e6 0 1", "f1a1", "2KR5R", false},
      // The king takes its rook on g1: a castling already; h1's knight stays.
      {"rnbqk1rn/8/8/4p3/8/8/8/RNBQK1RN w GAga e6 0 1", "e1g1", "RNBQ1RKN", true},
      // The rook stays where it arrives, the king already stands on its target.
      {"1r4kr/8/8/4p3/8/8/8/1R4KR w HBhb e6 0 1", "g1h1", "1R3RK1", true},
  };
  for (const auto& c : cases) {
    TChessPosition p = fen(c.fen);
    ASSERT_TRUE(applyTextMove(p, c.text)) << c.text;
    const std::string placement = writeFen(p).substr(0, writeFen(p).find(' '));
    const std::string firstRank = placement.substr(placement.rfind('/') + 1);
    EXPECT_EQ(firstRank, c.after) << c.fen << " " << c.text;
    EXPECT_EQ(p.afterShortCastling, c.shortCastling) << c.text;
    EXPECT_EQ(p.afterLongCastling, !c.shortCastling) << c.text;
    EXPECT_EQ(p.castling[0], -1);
    EXPECT_EQ(p.castling[1], -1);
    EXPECT_EQ(p.enpassant.view(), "-") << "castling clears the en passant square";
    EXPECT_EQ(p.halfmove, 1);
  }
}

TEST(ChessRules, CastlingRightsFollowKingsAndRooks)
{
  const struct {
    const char* text;
    TChessCastling rights;
  } cases[] = {
      {"a1a2", {7, -1, 7, 0}},  // the rook leaves
      {"e1e2", {-1, -1, 7, 0}}, // the king leaves
      {"h1h8", {-1, 0, -1, 0}}, // the rook leaves and takes the rook on its first square
  };
  for (const auto& c : cases) {
    TChessPosition p = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(applyTextMove(p, c.text));
    EXPECT_EQ(p.castling, c.rights) << c.text;
  }
  TChessPosition p = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  ASSERT_TRUE(applyTextMove(p, "h1h8"));
  EXPECT_EQ(p.lastCapture, 4 + 8);
}

TEST(ChessRules, EnPassant)
{
  // White takes on d6, Black takes on e3: the taken pawn is recorded and removed.
  const struct {
    const char* fen;
    const char* text;
    int takenCell;
    int code;
  } cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", chessCell(3, 4), 9},
      {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "d4e3", chessCell(4, 3), 1},
  };
  for (const auto& c : cases) {
    TChessPosition p = fen(c.fen);
    ASSERT_TRUE(contains(legal(p), c.text)) << c.fen;
    ASSERT_TRUE(applyTextMove(p, c.text));
    EXPECT_TRUE(p.afterEnpassant);
    EXPECT_EQ(p.lastCapture, c.code);
    EXPECT_EQ(p.board[c.takenCell], kChessEmpty);
  }
  // A pinned pawn may not take en passant when that bares its king along the rank.
  EXPECT_FALSE(contains(legal(fen("8/8/8/KPp4r/8/8/8/7k w - c6 0 2")), "b5c6"));
}

TEST(ChessRules, ChecksAndPins)
{
  TChessPosition p = fen("4k3/8/8/8/8/8/4R3/4K3 w - - 0 1");
  ASSERT_TRUE(applyTextMove(p, "e2d2"));
  EXPECT_FALSE(p.isCheck);
  ASSERT_TRUE(applyTextMove(p, "e8e7"));
  ASSERT_TRUE(applyTextMove(p, "d2d7"));
  EXPECT_TRUE(p.isCheck);
  EXPECT_TRUE(inCheck(p));

  // The bishop on e2 is pinned by the rook on e8: it has no legal move.
  EXPECT_TRUE(movesFrom(legal(fen("4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1")), "e2").empty());
  // Without a king nothing is illegal; with two, both must stay safe.
  EXPECT_EQ(legal(fen("4k3/8/8/8/8/8/8/R7 w - - 0 1")).size(), 14u);
  EXPECT_TRUE(movesFrom(legal(fen("4r1k1/8/8/8/8/8/4B3/4K2K w - - 0 1")), "e2").empty());
}

TEST(ChessRules, AttackMapListsPawnDiagonals)
{
  TChessPosition p = fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  TChessMoveList list;
  generateMoves(p, list, kChessGenAttackMap);
  const std::vector<std::string> moves = movesFrom(texts(list), "e2");
  EXPECT_EQ(moves, (std::vector<std::string>{"e2d3", "e2f3"}));
}

TEST(ChessRules, TextsThatAreNoMoveChangeNothing)
{
  const TChessPosition start = fen(kStart);
  for (const char* text : {"", "*", "e2", "e2e", "e2e9", "i2i4", "e2j4", "e3e4", "e2e4qq", "z1z2"}) {
    TChessPosition p = start;
    EXPECT_FALSE(applyTextMove(p, text)) << text;
    EXPECT_EQ(writeFen(p), kStart) << text;
  }
}

TEST(ChessRules, ReadCastling)
{
  const TChessPosition p = fen("r1r1k1rr/8/8/8/8/8/8/RR2K1RR w - - 0 1");
  const struct {
    const char* field;
    TChessCastling rights;
  } cases[] = {
      {"KQkq", {6, 1, 6, 2}},  // the rooks nearest the king
      {"HAhc", {7, 0, 7, 2}},  // the named files
      {"Gd", {6, -1, -1, -1}}, // d8 holds no rook
      {"-", {-1, -1, -1, -1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readCastling(c.field, p), c.rights) << c.field;
  // A side's letters need its king on its first rank.
  EXPECT_THROW(readCastling("KQ", fen("4k3/8/8/8/8/8/4K3/R6R w - - 0 1")), EAssertionFailed);
  EXPECT_NO_THROW(readCastling("kq", fen("r3k2r/8/8/8/8/8/4K3/R6R w - - 0 1")));
}

} // namespace
