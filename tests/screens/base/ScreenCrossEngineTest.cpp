// Screens whose scripts call each other from two threads. A thread that calls into another
// screen's script first lets go of the engine it runs in, so that a worker of that engine can
// go on meanwhile; and two threads calling into each other's screens 1,000 times both finish.
// Run under the thread sanitizer, the suite also checks that no two threads touch one engine's
// state at once.
#include "scripter/AsyncIdle.h"
#include "scripter/EngineUnlock.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

#include <QSet>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace screen_test;

// How long waitFor waits before it gives up: a wait that would never end fails the test
// instead of hanging it. Long enough for the slowest sanitizer build to get there.
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

// Named signals between the scripts' threads.
struct TSignals {
  std::mutex Lock;
  std::condition_variable Changed;
  QSet<QString> Given;
};
TSignals& signalsOf()
{
  static TSignals all;
  return all;
}

bool given(const QString& name)
{
  TSignals& all = signalsOf();
  const std::lock_guard lock(all.Lock);
  return all.Given.contains(name);
}

// signal(name): gives the signal.
void magicSignal(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  TSignals& all = signalsOf();
  {
    const std::lock_guard lock(all.Lock);
    all.Given.insert(varToStr(args.Value(0)));
  }
  all.Changed.notify_all();
  TGuiPlatform::installed()->mainLoop().wakeWaiters();
}

// waitFor(name): waits, with the calling engine's lock let go, until the signal is given (the
// main thread serving the workers' calls meanwhile); "gave up waiting" after kGiveUpAfter.
void magicWaitFor(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  const QString name = varToStr(args.Value(0));
  const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
  {
    const TEngineUnlock unlock(engine);
    MainLoop& loop = TGuiPlatform::installed()->mainLoop();
    if (loop.isMainThread()) {
      loop.waitServing([&] { return given(name) || std::chrono::steady_clock::now() > deadline; });
    } else {
      TSignals& all = signalsOf();
      std::unique_lock lock(all.Lock);
      all.Changed.wait_until(lock, deadline, [&] { return all.Given.contains(name); });
    }
  }
  if (!given(name))
    args.Fail(u"gave up waiting for "_s + name);
}

class ScreenCrossEngineTest : public TScreenFixture {
protected:
  void SetUp() override
  {
    TScreenFixture::SetUp();
    signalsOf().Given.clear();
    screen_fakes::engineSetup() = [](TScriptEngine& engine) {
      addTestRoutines(engine);
      engine.Engine().RegisterMagicFunc(u"signal"_s, magicSignal, 1, u"procedure signal(name: string)"_s);
      engine.Engine().RegisterMagicFunc(u"waitfor"_s, magicWaitFor, 1, u"procedure waitFor(name: string)"_s);
    };
  }
  // Two screens running aSource and bSource, each holding the other in its variable `other`.
  std::pair<TTestScreen*, TTestScreen*> pair(const QString& aSource, const QString& bSource)
  {
    TTestScreen* a = screen(u"dlgs_a"_s);
    TTestScreen* b = screen(u"dlgs_b"_s);
    a->Start(aSource, TVariantDynArray());
    b->Start(bSource, TVariantDynArray());
    drain();
    a->Scripter()->Publish(u"other"_s, b, u"TCustomInterf"_s);
    b->Scripter()->Publish(u"other"_s, a, u"TCustomInterf"_s);
    trace().clear();
    return {a, b};
  }
};

TEST_F(ScreenCrossEngineTest, ACallIntoAnotherScreenLetsTheCallersWorkersRunMeanwhile)
{
  const auto [a, b] = pair(u"cross_wait_a"_s, u"cross_wait_b"_s);
  EXPECT_EQ(varToInteger(b->Call(u"callA"_s, TVariantDynArray())), 1);
  RunUntilScriptsIdle(loop());
  EXPECT_EQ(trace(), QStringList());
  EXPECT_TRUE(given(u"b worker ran"_s));
}

TEST_F(ScreenCrossEngineTest, TwoThreadsCallingIntoEachOthersScreensBothFinish)
{
  const auto [a, b] = pair(u"cross_a"_s, u"cross_b"_s);
  a->Call(u"startHammer"_s, TVariantDynArray());
  EXPECT_EQ(varToInteger(b->Call(u"loop"_s, TVariantDynArray())), 1000);
  RunUntilScriptsIdle(loop());
  EXPECT_EQ(trace(), (QStringList{u"b called a 1000 times"_s, u"a called b 1000 times"_s}));
}

} // namespace
