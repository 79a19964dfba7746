// Speed of the chess move generator beside stockfish in the same run: perft 5 of the start
// position (4,865,609 leaves), ours through the test kit's perft, stockfish's through its UCI
// command "go perft 5", timed from the command to its "Nodes searched" line so that the
// engine's start-up is not counted. Both count the last level in bulk (the number of legal
// moves, without playing them). Prints the nodes per second of each and their ratio.
#include "games/chess/testkit/ChessFen.h"
#include "games/chess/testkit/ChessPerft.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Depth 5, or 3 for the smoke run under CTest (VYND_BENCH_SMOKE=1).
int depth()
{
  const char* smoke = std::getenv("VYND_BENCH_SMOKE");
  return smoke && std::strcmp(smoke, "1") == 0 ? 3 : 5;
}

// Nodes per second of the last run of each side, for the closing line.
double gOursRate = 0;
double gAnchorRate = 0;

// stockfish as a child process spoken to over pipes.
class TUciEngine {
public:
  TUciEngine()
  {
    const char* paths[] = {"/usr/games/stockfish", "/usr/bin/stockfish"};
    const char* path = nullptr;
    for (const char* p : paths)
      if (access(p, X_OK) == 0)
        path = p;
    int toChild[2];
    int fromChild[2];
    if (!path || pipe(toChild) != 0 || pipe(fromChild) != 0)
      return;
    fPid = fork();
    if (fPid == 0) {
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      close(toChild[1]);
      close(fromChild[0]);
      execl(path, path, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    fIn = fdopen(toChild[1], "w");
    fOut = fdopen(fromChild[0], "r");
    send("uci\nisready\n");
    if (!waitFor("readyok", nullptr))
      fPid = -1;
  }
  ~TUciEngine()
  {
    if (fIn) {
      send("quit\n");
      std::fclose(fIn);
    }
    if (fOut)
      std::fclose(fOut);
    if (fPid > 0)
      waitpid(fPid, nullptr, 0);
  }
  TUciEngine(const TUciEngine&) = delete;
  TUciEngine& operator=(const TUciEngine&) = delete;

  bool ok() const { return fPid > 0 && fIn && fOut; }

  void send(const std::string& text)
  {
    std::fputs(text.c_str(), fIn);
    std::fflush(fIn);
  }

  // Reads lines until one starts with `prefix`; its remainder goes to rest. False at the end
  // of the output.
  bool waitFor(const char* prefix, std::string* rest)
  {
    char line[4096];
    while (std::fgets(line, sizeof line, fOut)) {
      if (std::strncmp(line, prefix, std::strlen(prefix)) == 0) {
        if (rest)
          *rest = line + std::strlen(prefix);
        return true;
      }
    }
    return false;
  }

private:
  pid_t fPid = -1;
  FILE* fIn = nullptr;
  FILE* fOut = nullptr;
};

void oursPerft(benchmark::State& state)
{
  const TChessPosition start = *readFen(kStartFen);
  const int d = depth();
  uint64_t nodes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t n = perft(start, d);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    nodes += n;
    seconds += s;
  }
  state.counters["nps"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
  gOursRate = seconds > 0 ? double(nodes) / seconds : 0;
}

void stockfishPerft(benchmark::State& state)
{
  TUciEngine engine;
  if (!engine.ok()) {
    state.SkipWithError("stockfish is not installed (tools/deps.sh installs it)");
    return;
  }
  const std::string command = "position startpos\ngo perft " + std::to_string(depth()) + "\n";
  uint64_t nodes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.send(command);
    std::string count;
    if (!engine.waitFor("Nodes searched:", &count)) {
      state.SkipWithError("stockfish ended without a count");
      return;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    nodes += std::strtoull(count.c_str(), nullptr, 10);
    seconds += s;
  }
  state.counters["nps"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
  gAnchorRate = seconds > 0 ? double(nodes) / seconds : 0;
}

BENCHMARK(oursPerft)->Name("ChessPerftStart/ours")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(stockfishPerft)->Name("ChessPerftStart/stockfish")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
  std::signal(SIGPIPE, SIG_IGN); // a stockfish that dies must not take the benchmark with it
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gOursRate > 0 && gAnchorRate > 0)
    std::printf("perft %d: ours %.1f M nodes/s, stockfish %.1f M nodes/s; stockfish/ours = %.2f\n",
                depth(),
                gOursRate / 1e6,
                gAnchorRate / 1e6,
                gAnchorRate / gOursRate);
  return 0;
}
