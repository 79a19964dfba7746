// vynd_chessperft: counts the legal move tree of a chess position (perft), optionally split by
// the first move (divide), in the output form of the UCI engines' "go perft" so that the two
// can be compared line by line.
//
//   vynd_chessperft [--divide] <depth> [FEN]     (the traditional start without a FEN)
#include "games/chess/testkit/ChessFen.h"
#include "games/chess/testkit/ChessPerft.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr int kMaxDepth = 12; // beyond this a run takes days

int usage()
{
  std::fprintf(stderr, "usage: vynd_chessperft [--divide] <depth 1..%d> [FEN]\n", kMaxDepth);
  return 2;
}

} // namespace

int main(int argc, char** argv)
{
  int arg = 1;
  const bool split = arg < argc && std::strcmp(argv[arg], "--divide") == 0;
  if (split)
    ++arg;
  if (arg >= argc)
    return usage();
  char* end = nullptr;
  const long depth = std::strtol(argv[arg++], &end, 10);
  if (*end != '\0' || depth < 1 || depth > kMaxDepth)
    return usage();
  std::string fen;
  for (; arg < argc; ++arg)
    fen += std::string(fen.empty() ? "" : " ") + argv[arg];
  if (fen.empty())
    fen = kStartFen;

  std::string error;
  const std::optional<TChessPosition> position = readFen(fen, &error);
  if (!position) {
    std::fprintf(stderr, "vynd_chessperft: %s: %s\n", fen.c_str(), error.c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  uint64_t nodes = 0;
  if (split) {
    for (const auto& [move, count] : divide(*position, int(depth))) {
      std::printf("%s: %llu\n", move.c_str(), static_cast<unsigned long long>(count));
      nodes += count;
    }
    std::printf("\n");
  } else {
    nodes = perft(*position, int(depth));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("Nodes searched: %llu\n", static_cast<unsigned long long>(nodes));
  std::fprintf(stderr, "%.3f s, %.1f M nodes/s\n", seconds, seconds > 0 ? double(nodes) / seconds / 1e6 : 0.0);
  return 0;
}
