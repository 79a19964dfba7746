// checkSynchronize and sleep: see ScriptWaits.h.
#include "screens/base/ScriptWaits.h"

#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "scripter/EngineUnlock.h"
#include "scripter/MagicArgs.h"
#include "scripter/ScriptMainLoop.h"

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

// checkSynchronize(s): the argument is evaluated; then the main thread serves the workers'
// synchronous calls until one ran or s ms passed, with the engine's lock let go meanwhile so
// that a worker waiting for the lock can get as far as its call. Without a main loop there is
// nothing to serve.
void magicCheckSynchronize(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  args.RequireAtLeast(1, u"checkSynchronize"_s);
  const qint64 ms = varToInt64(args.Value(0));
  MainLoop* loop = ScriptMainLoop();
  if (!loop)
    return;
  if (!loop->isMainThread())
    args.Fail(kCheckSynchronizeThreadError.toString());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(qMax<qint64>(ms, 0));
  const quint64 served = loop->syncCallsServed();
  const TEngineUnlock unlocked(engine);
  loop->waitServing([&] { return loop->syncCallsServed() != served || std::chrono::steady_clock::now() >= deadline; });
}

} // namespace

void RegisterScriptWaits(THtScriptParser* global)
{
  global->RegisterMagicFunc(
      u"checksynchronize"_s, magicCheckSynchronize, 1, u"procedure checkSynchronize(s: cardinal)"_s);
  TScriptFunc* sleep = global->ProcList.Find(u"sleep"_s);
  Q_ASSERT(sleep && sleep->MagicFunc);
  if (!sleep)
    return;
  sleep->SetName(u"sleep"_s);
  sleep->Declaration = u"procedure sleep(s: cardinal)"_s;
}
