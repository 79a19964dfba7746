// Speed of the flexbox engine on a 10,101-node tree: a column root of 100 rows, each of 100
// leaves sized by their minimum and maximum (as controls are). Three measures:
//   cold      a freshly built tree laid out in full;
//   warm      the same tree laid out in full again after every leaf was marked dirty;
//   one leaf  the tree laid out again after one leaf's grow factor changed (the dirty chain
//             is that leaf, its row and the root; everything else must come from the caches).
// Each prints microseconds per node (per-layout milliseconds for the one-leaf case), by wall
// time and by the thread's processor time, and the node layouts computed per pass, beside
// Yoga's figures for the same tree on this machine, which are fixed reference values (Yoga is
// not run here): 0.83 us per node cold, 0.54 warm, 1.43 ms for the one-leaf relayout. Goals:
// under 0.5 us per node cold, under 1.4 ms for one leaf.
//
// The cold figure varies threefold and more from run to run on a loaded machine while the
// instructions stay the same (about 4,500 a node; bench/layout_codecs_instructions.sh counts
// them), for two reasons. The wall time also counts the time the thread waits for a core when
// more threads are runnable than there are cores (at a load of 20 to 25 on 8 cores it was 1.5
// to 4 times the processor time). And the processor time itself varies about twofold with the
// load (0.30 to 0.74 us a node at loads of 14 to 31, the same binary run by turns), as much for
// the smoke run's tree of 111 nodes, which stays in the nearest caches: what varies is how fast
// the core runs the instructions (a busy sibling hyper-thread, its clock), not the memory. So
// compare figures taken in one run, by processor time or by instructions.
#include "cross_controls/flex/FlexAxis_p.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr double kYogaColdUsPerNode = 0.83;
constexpr double kYogaWarmUsPerNode = 0.54;
constexpr double kYogaOneLeafMs = 1.43;

// Rows and leaves per row: 100 x 100, or 10 x 10 for the smoke run under CTest.
int Side()
{
  const char* smoke = std::getenv("VYND_BENCH_SMOKE");
  return smoke && std::strcmp(smoke, "1") == 0 ? 10 : 100;
}

struct TTree {
  std::unique_ptr<TFlexBox> root;
  std::vector<TFlexBox*> leaves;
  int nodes = 0;
};

TTree BuildTree()
{
  const int side = Side();
  TTree tree;
  tree.root = std::make_unique<TFlexBox>();
  TFlexBox* root = tree.root.get();
  root->SetFlexDirection(TFlexDirection::Column);
  root->SetMinWidth(12.0f * side);
  root->SetMaxWidth(12.0f * side);
  root->SetMinHeight(10.0f * side);
  root->SetMaxHeight(10.0f * side);
  tree.nodes = 1;
  for (int r = 0; r < side; ++r) {
    auto* row = new TFlexBox;
    root->Add(row);
    ++tree.nodes;
    for (int c = 0; c < side; ++c) {
      auto* leaf = new TFlexBox;
      leaf->SetMinWidth(5);
      leaf->SetMaxWidth(12);
      leaf->SetMinHeight(8);
      leaf->SetMaxHeight(10);
      row->Add(leaf);
      tree.leaves.push_back(leaf);
      ++tree.nodes;
    }
  }
  return tree;
}

// The time one layout took: wall time, which the benchmark reports, and the thread's processor
// time beside it. On a machine with more runnable threads than cores the wall time also counts
// the time the thread waited to run, which the processor time leaves out.
struct TPassTime {
  double wall = 0;
  double cpu = 0;
  TPassTime& operator+=(const TPassTime& other)
  {
    wall += other.wall;
    cpu += other.cpu;
    return *this;
  }
};

double ThreadCpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Times one layout (manual timing: building and dirtying the tree stay outside).
template <typename TFunc> TPassTime Timed(benchmark::State& AState, TFunc&& AFunc)
{
  const double cpuStart = ThreadCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  AFunc();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ThreadCpuSeconds() - cpuStart;
  AState.SetIterationTime(seconds);
  return {seconds, cpu};
}

// Per-pass figures beside the reference: microseconds per node (or milliseconds per pass), by
// wall time and by the thread's processor time, and the node layouts computed per pass.
void Report(benchmark::State& AState, int ANodes, TPassTime ATime, uint64_t ALayouts, bool APerNode, double AYoga)
{
  const double passes = double(AState.iterations());
  AState.counters["nodes"] = ANodes;
  AState.counters["node_layouts"] = double(ALayouts) / passes;
  if (APerNode) {
    AState.counters["us_per_node"] = ATime.wall * 1e6 / passes / ANodes;
    AState.counters["cpu_us_per_node"] = ATime.cpu * 1e6 / passes / ANodes;
    AState.counters["yoga_us_per_node"] = AYoga;
  } else {
    AState.counters["ms"] = ATime.wall * 1e3 / passes;
    AState.counters["cpu_ms"] = ATime.cpu * 1e3 / passes;
    AState.counters["yoga_ms"] = AYoga;
  }
}

void BM_FlexCold(benchmark::State& AState)
{
  TPassTime passTime;
  uint64_t layouts = 0;
  int nodes = 0;
  for (auto _ : AState) {
    TTree tree = BuildTree();
    nodes = tree.nodes;
    const uint64_t before = TFlexAlgorithm::NodeLayoutCount;
    passTime += Timed(AState, [&] { tree.root->CalculateLayout(); });
    layouts += TFlexAlgorithm::NodeLayoutCount - before;
  }
  Report(AState, nodes, passTime, layouts, true, kYogaColdUsPerNode);
}
BENCHMARK(BM_FlexCold)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FlexWarm(benchmark::State& AState)
{
  TTree tree = BuildTree();
  tree.root->CalculateLayout();
  TPassTime passTime;
  uint64_t layouts = 0;
  float shrink = 1;
  for (auto _ : AState) {
    shrink = shrink == 1 ? 2.0f : 1.0f; // no overflow: the layout stays the same
    for (TFlexBox* leaf : tree.leaves)
      leaf->SetFlexShrink(shrink);
    const uint64_t before = TFlexAlgorithm::NodeLayoutCount;
    passTime += Timed(AState, [&] { tree.root->CalculateLayout(); });
    layouts += TFlexAlgorithm::NodeLayoutCount - before;
  }
  Report(AState, tree.nodes, passTime, layouts, true, kYogaWarmUsPerNode);
}
BENCHMARK(BM_FlexWarm)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FlexOneLeaf(benchmark::State& AState)
{
  TTree tree = BuildTree();
  tree.root->CalculateLayout();
  TFlexBox* leaf = tree.leaves[tree.leaves.size() / 2 + 7];
  TPassTime passTime;
  uint64_t layouts = 0;
  float grow = 0;
  for (auto _ : AState) {
    grow = grow == 0 ? 1.0f : 0.0f;
    const uint64_t before = TFlexAlgorithm::NodeLayoutCount;
    passTime += Timed(AState, [&] {
      leaf->SetFlexGrow(grow);
      tree.root->CalculateLayout();
    });
    layouts += TFlexAlgorithm::NodeLayoutCount - before;
  }
  if (leaf->LayoutWidth() != (grow == 0 ? 5 : 12))
    AState.SkipWithError("the changed leaf was not laid out again");
  Report(AState, tree.nodes, passTime, layouts, false, kYogaOneLeafMs);
}
BENCHMARK(BM_FlexOneLeaf)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
