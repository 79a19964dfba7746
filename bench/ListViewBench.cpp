// Filling a list: 1,000 rows added by the list view's add inside beginUpdate and endUpdate,
// on Qt's offscreen platform, beside 1,000 items inserted into a bare QTreeWidget with its
// updates suspended, in the same run. Goal: within 2x. The one focus event of each batch is
// the tests' to check (on the headless backend and over AT-SPI): Qt's offscreen platform
// delivers no accessibility events.
#include "bench/PairedBench.h"
#include "bench/QtListBench.h"

namespace {

using namespace qtlistbench;

// Rows per measured batch.
constexpr int kRows = 1'000;

TOffscreenApplication gApp("vynd_bench_list_view");

TVariant rowCells(int k)
{
  return TVariant::array(varVariant, {TVariant(u"Player %1"_s.arg(k)), TVariant(u"online"_s)});
}

void oursAdd(benchmark::State& state)
{
  TQtControlsPlatform platform;
  TBenchListView view(platform);
  TListView& list = *view.list;
  std::vector<TVariant> cells;
  for (int k = 0; k < kRows; ++k)
    cells.push_back(rowCells(k));
  for (auto _ : state) {
    list.BeginUpdate();
    for (const TVariant& row : cells)
      list.Add(row);
    list.EndUpdate();
    state.PauseTiming();
    list.Clear();
    state.ResumeTiming();
  }
}

void bareTreeWidget(benchmark::State& state)
{
  std::vector<QStringList> cells;
  for (int k = 0; k < kRows; ++k)
    cells.push_back({u"Player %1"_s.arg(k), u"online"_s});
  fillBareTree(state, cells);
}

constexpr TPair kPairs[] = {
    {"add_1000_rows", oursAdd, bareTreeWidget, "qtreewidget"},
};

} // namespace

int main(int argc, char** argv)
{
  const int result = runPairedBenchmarks(
      argc, argv, kPairs, benchmark::kMillisecond, "Time per 1,000 rows, ours / Qt's:", [] { gApp.start(); });
  gApp.stop();
  return result;
}
