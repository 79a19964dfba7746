// The scripts' random generator: see ScriptRandom.h.
#include "scripter/lib/ScriptRandom.h"

#include <mutex>
#include <random>

namespace {

struct TGenerator {
  std::mutex Lock;
  std::mt19937 Engine{std::random_device{}()};
};

TGenerator& generator()
{
  static TGenerator instance;
  return instance;
}

} // namespace

void TScriptRandom::Seed(quint32 seed)
{
  TGenerator& g = generator();
  const std::lock_guard lock(g.Lock);
  g.Engine.seed(seed);
}

void TScriptRandom::Randomize()
{
  Seed(std::random_device{}());
}

qint32 TScriptRandom::Next(qint32 range)
{
  if (range == 0)
    return 0;
  // Bounds as 64-bit numbers: range + 1 of the most negative range stays representable.
  const qint64 low = range > 0 ? 0 : qint64(range) + 1;
  const qint64 high = range > 0 ? qint64(range) - 1 : 0;
  std::uniform_int_distribution<qint64> draw(low, high);
  TGenerator& g = generator();
  const std::lock_guard lock(g.Lock);
  return qint32(draw(g.Engine));
}
