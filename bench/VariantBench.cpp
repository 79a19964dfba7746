// The floor of the interpreter's speed: the generic value operations beside plain C++ on the
// same work, in the same run. 10^7 integer additions (TVariant Integer + Integer against
// int64_t), 10^6 concatenations of two short texts (TVariant against QString a + b), and 10^6
// appends to one growing text (in place against QString +=).
#include "bench/PairedBench.h"
#include "core/VariantOps.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>

namespace {

// Loop counts, read once (the smoke run under CTest does a thousandth).
const int64_t kAdditions = benchSmokeRun() ? 10000 : 10000000;
const int64_t kConcatenations = benchSmokeRun() ? 1000 : 1000000;

void oursIntAdd(benchmark::State& state)
{
  const TVariant one(qint32(1));
  for (auto _ : state) {
    TVariant sum(qint32(0));
    for (int64_t i = 0; i < kAdditions; ++i) {
      sum = varOp(sum, one, TVarOp::Add);
      benchmark::DoNotOptimize(sum);
    }
  }
}

void plainIntAdd(benchmark::State& state)
{
  int64_t one = 1;
  benchmark::DoNotOptimize(one);
  for (auto _ : state) {
    int64_t sum = 0;
    for (int64_t i = 0; i < kAdditions; ++i) {
      sum = sum + one;
      benchmark::DoNotOptimize(sum);
    }
  }
}

void oursConcat(benchmark::State& state)
{
  const TVariant a(QStringLiteral("player "));
  const TVariant b(QStringLiteral("joined"));
  for (auto _ : state)
    for (int64_t i = 0; i < kConcatenations; ++i) {
      TVariant joined = varOp(a, b, TVarOp::Add);
      benchmark::DoNotOptimize(joined);
    }
}

void plainConcat(benchmark::State& state)
{
  const QString a(QStringLiteral("player "));
  const QString b(QStringLiteral("joined"));
  for (auto _ : state)
    for (int64_t i = 0; i < kConcatenations; ++i) {
      QString joined = a + b;
      benchmark::DoNotOptimize(joined);
    }
}

void oursAppend(benchmark::State& state)
{
  const TVariant x(QStringLiteral("x"));
  for (auto _ : state) {
    TVariant text{QString()};
    for (int64_t i = 0; i < kConcatenations; ++i)
      varOpInPlace(text, x, TVarOp::Add);
    benchmark::DoNotOptimize(text);
  }
}

void plainAppend(benchmark::State& state)
{
  const QString x(QStringLiteral("x"));
  for (auto _ : state) {
    QString text;
    for (int64_t i = 0; i < kConcatenations; ++i)
      text += x;
    benchmark::DoNotOptimize(text);
  }
}

const TPair kPairs[] = {
    {"int_add_1e7", oursIntAdd, plainIntAdd, "int64_t"},
    {"concat_1e6", oursConcat, plainConcat, "QString"},
    {"append_1e6", oursAppend, plainAppend, "QString"},
};

} // namespace

int main(int argc, char** argv)
{
  return runPairedBenchmarks(argc, argv, kPairs, benchmark::kMillisecond, "ours/plain C++ (time per iteration)");
}
