// Speed of the term text of a room state beside RapidJSON on the same content as JSON, in the
// same run. The state: 50 sections of 40 parameters (integers, texts, Booleans, doubles,
// enumerations) and one game data array of numbers that fills it up to 1 MB of term text;
// the JSON holds the same sections, names and values (the array as a JSON array).
//   parse: ours applies the text to a registered set (values alternate between two states,
//          so every value changes); RapidJSON parses into a fresh document.
//   write: ours writes the whole set; RapidJSON writes the document.
// The scaling runs (parse_scaling, write_scaling, and RapidJSON's parse beside them) grow the
// state from 10 KB to 10 MB, sections and array together, and report the fitted complexity.
#include "bench/PairedBench.h"
#include "bench/RapidJsonAnchor.h"
#include "config/ConfigManager.h"

#include <malloc.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using enum TConfigParamType;

constexpr qsizetype kPairBytes = 1 << 20;
constexpr int kSectionsPerMb = 50;
constexpr int kParamsPerSection = 40;
// Bytes of term text one array number takes: about 6 digits and "|", times 4/3 for Base64.
constexpr double kBytesPerArrayItem = 9.0;
// Allocations the allocator keeps rather than returning them to the system: above the largest
// state's texts and arrays together.
constexpr int kKeptAllocation = 256 << 20;

// One room state at a size: the set, two term texts of different values, and the JSON.
struct TState {
  std::unique_ptr<TConfigManager> set;
  QString texts[2];
  std::string json;
};

QString paramName(int i)
{
  return QStringLiteral("p%1").arg(i);
}

// The set with every parameter registered; values from the variant (0 or 1).
std::unique_ptr<TConfigManager> makeSet(int sections, qsizetype items, int variant)
{
  auto set = std::make_unique<TConfigManager>(QStringLiteral("room"));
  for (int s = 0; s < sections; ++s) {
    TConfigSection* section = set->get(QStringLiteral("s%1").arg(s));
    for (int p = 0; p < kParamsPerSection; ++p) {
      const QString name = paramName(p);
      const int seed = s * 1000 + p * 7 + variant;
      switch (p % 5) {
      case 0: section->addGlobalParam(name, cpInt, seed, false); break;
      case 1: section->addGlobalParam(name, cpStr, QStringLiteral("player %1 text").arg(seed), false); break;
      case 2: section->addGlobalParam(name, cpBool, (seed & 1) != 0, false); break;
      case 3: section->addGlobalParam(name, cpFloat, seed / 8.0, false); break;
      default: section->addGlobalParam(name, cpEnum, seed % 4, false); break;
      }
    }
  }
  TVariantDynArray data;
  data.reserve(items);
  for (qsizetype i = 0; i < items; ++i)
    data.append(TVariant(qint32((i * 7919 + variant) % 1000000)));
  set->get(QStringLiteral("game"))->addGlobalParam(QStringLiteral("data"), cpDynArr, data, false);
  return set;
}

std::string jsonOf(TConfigManager& set)
{
  rapidjson::Document doc;
  doc.SetObject();
  auto& alloc = doc.GetAllocator();
  rapidjson::Value room(rapidjson::kObjectType);
  for (qsizetype s = 0; s < set.sectionCount(); ++s) {
    TConfigSection* section = set.sectionAt(s);
    room.AddMember(rapidjson::Value(section->Name().toStdString().c_str(), alloc), sectionJson(section, alloc), alloc);
  }
  doc.AddMember("room", room, alloc);
  return jsonText(doc);
}

// The state of about `bytes` of term text.
const TState& stateOf(qsizetype bytes)
{
  static std::map<qsizetype, TState> states;
  auto found = states.find(bytes);
  if (found != states.end())
    return found->second;
  const double mb = double(bytes) / double(1 << 20);
  const int sections = std::max(1, int(kSectionsPerMb * mb + 0.5));
  const qsizetype scalarBytes = makeSet(sections, 0, 0)->Serialize(false, true, false, false, false).size();
  const qsizetype items = std::max<qsizetype>(1, qsizetype(double(bytes - scalarBytes) / kBytesPerArrayItem));
  TState state;
  for (int variant : {1, 0}) {
    std::unique_ptr<TConfigManager> set = makeSet(sections, items, variant);
    state.texts[variant] = set->Serialize(false, true, false, false, false);
    if (variant == 0) {
      state.json = jsonOf(*set);
      state.set = std::move(set);
    }
  }
  return states.emplace(bytes, std::move(state)).first->second;
}

qsizetype pairBytes()
{
  return benchSmokeRun() ? 64 * 1024 : kPairBytes;
}

void oursParse(benchmark::State& run, qsizetype bytes)
{
  const TState& state = stateOf(bytes);
  int variant = 0;
  state.set->Unserialize(state.texts[1], false); // warm-up: the allocator's memory is in place
  for (auto _ : run) {
    variant ^= 1;
    const bool ok = state.set->Unserialize(state.texts[variant], false);
    benchmark::DoNotOptimize(ok);
  }
  run.SetBytesProcessed(int64_t(run.iterations()) * state.texts[0].size());
  run.SetComplexityN(bytes);
}

void oursWrite(benchmark::State& run, qsizetype bytes)
{
  const TState& state = stateOf(bytes);
  state.set->Serialize(false, true, false, false, false); // warm-up
  for (auto _ : run) {
    QString text = state.set->Serialize(false, true, false, false, false);
    benchmark::DoNotOptimize(text.data());
  }
  run.SetBytesProcessed(int64_t(run.iterations()) * state.texts[0].size());
  run.SetComplexityN(bytes);
}

void oursParsePair(benchmark::State& run)
{
  oursParse(run, pairBytes());
}

void oursWritePair(benchmark::State& run)
{
  oursWrite(run, pairBytes());
}

void rapidParseAt(benchmark::State& run, qsizetype bytes)
{
  rapidjsonParseLoop(run, stateOf(bytes).json);
  run.SetComplexityN(bytes);
}

void rapidParse(benchmark::State& run)
{
  rapidParseAt(run, pairBytes());
}

void rapidWrite(benchmark::State& run)
{
  rapidjsonWriteLoop(run, stateOf(pairBytes()).json);
}

const TPair kPairs[] = {
    {"parse_1MB", oursParsePair, rapidParse, "rapidjson"},
    {"write_1MB", oursWritePair, rapidWrite, "rapidjson"},
};

} // namespace

int main(int argc, char** argv)
{
  // The allocator keeps the memory it frees (no trimming, no separate mappings for the large
  // texts), for both sides alike: otherwise every iteration of a large state hands megabytes
  // back to the system and faults them in again, and the timings measure that instead of the
  // code (above 1 MB, by a factor of 2 to 4 on a virtual machine).
  mallopt(M_MMAP_THRESHOLD, kKeptAllocation);
  mallopt(M_TRIM_THRESHOLD, kKeptAllocation);
  // Sizes 10 KB, 100 KB, 1 MB, 10 MB (the smoke run stops at 100 KB).
  const std::vector<int64_t> sizes = benchSmokeRun() ? std::vector<int64_t>{10 << 10, 100 << 10}
                                                     : std::vector<int64_t>{10 << 10, 100 << 10, 1 << 20, 10 << 20};
  for (const auto& [name, body] : {std::pair{"parse_scaling", &oursParse},
                                   std::pair{"write_scaling", &oursWrite},
                                   std::pair{"rapidjson_parse_scaling", &rapidParseAt}}) {
    auto* bench = benchmark::RegisterBenchmark(name, [body = body](benchmark::State& run) { body(run, run.range(0)); });
    for (int64_t size : sizes)
      bench->Arg(size);
    bench->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
    // Two seconds a size for steady figures; the smoke run keeps the command line's minimum.
    if (!benchSmokeRun())
      bench->MinTime(2.0);
  }
  return runPairedBenchmarks(argc, argv, kPairs, benchmark::kMillisecond, "Term text / RapidJSON (time ratio):");
}
