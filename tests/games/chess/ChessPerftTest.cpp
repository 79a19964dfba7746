// Move counts of the chess rules against published counts and against fairy-stockfish, the
// independent generator for the 10-file kinds and the random starts.
#include "games/chess/testkit/ChessPerft.h"
#include "ChessTestPosition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TPerftCase {
  const char* name;
  const char* fen;
  int depth;
  uint64_t nodes;
};

// Published counts of the standard perft suite; the Chess960 count is that of the first
// position of the published Chess960 suite. The castling-out-of-check count comes from
// stockfish (`go perft 4`).
TEST(ChessPerft, PublishedCounts)
{
  const TPerftCase cases[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
      {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
      {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
      {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
      {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
      {"position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
      {"218 moves", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1, 218},
      {"chess960", "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", 3, 12189},
      {"castling out of check", "r3k2r/8/8/8/4r3/8/8/R3K2R w KQkq - 0 1", 4, 118391},
  };
  for (const TPerftCase& c : cases)
    EXPECT_EQ(perft(fen(c.fen), c.depth), c.nodes) << c.name;
}

struct TVariantRow {
  std::string variant; // fairy-stockfish's name of the kind
  std::string fen;
  int depth = 0;
  uint64_t nodes = 0;
};

// The rows of the committed table of fairy-stockfish counts.
std::vector<TVariantRow> variantRows()
{
  std::vector<TVariantRow> rows;
  std::ifstream in(VYND_TEST_DATA "/chess_variant_perft.txt");
  std::string line;
  auto trim = [](std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::vector<std::string> cells;
    std::stringstream cellStream(line);
    for (std::string cell; std::getline(cellStream, cell, '|');)
      cells.push_back(trim(cell));
    EXPECT_EQ(cells.size(), 4u) << line;
    if (cells.size() == 4)
      rows.push_back({cells[0], cells[1], std::stoi(cells[2]), std::stoull(cells[3])});
  }
  return rows;
}

// The 10-file kinds and Chess960 against the counts fairy-stockfish gave when the table was
// made (tools/chessperft/variant_counts.sh).
TEST(ChessPerft, VariantCountsOfTheTable)
{
  const std::vector<TVariantRow> rows = variantRows();
  ASSERT_GE(rows.size(), 10u);
  for (const TVariantRow& row : rows)
    EXPECT_EQ(perft(fen(row.fen), row.depth), row.nodes) << row.variant << " " << row.fen;
}

// The same positions against the installed fairy-stockfish itself, in one run of the engine.
TEST(ChessPerft, VariantCountsAgreeWithFairyStockfish)
{
  const char* engine = "/usr/games/fairy-stockfish";
  if (access(engine, X_OK) != 0)
    GTEST_SKIP() << "fairy-stockfish is not installed (tools/deps.sh installs it)";
  const std::vector<TVariantRow> rows = variantRows();
  char script[] = "/tmp/vynd_fairy_XXXXXX";
  const int fd = mkstemp(script);
  ASSERT_GE(fd, 0);
  close(fd);
  {
    std::ofstream commands(script);
    commands << "uci\n";
    for (const TVariantRow& row : rows)
      commands << "setoption name UCI_Variant value " << row.variant << "\nposition fen " << row.fen << "\ngo perft "
               << row.depth << "\n";
    commands << "quit\n";
  }
  FILE* out = popen((std::string(engine) + " < " + script).c_str(), "r");
  ASSERT_TRUE(out);
  std::vector<uint64_t> counts;
  char line[4096];
  const std::string prefix = "Nodes searched: ";
  while (std::fgets(line, sizeof line, out))
    if (std::string(line).rfind(prefix, 0) == 0)
      counts.push_back(std::stoull(line + prefix.size()));
  pclose(out);
  unlink(script);
  ASSERT_EQ(counts.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(perft(fen(rows[i].fen), rows[i].depth), counts[i]) << rows[i].variant << " " << rows[i].fen;
}

} // namespace
