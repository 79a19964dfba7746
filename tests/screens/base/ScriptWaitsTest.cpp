// The waits of screens' scripts: sleep lets the engine go while it sleeps and ends at once
// when its screen is freed; checkSynchronize serves a worker's synchronous call on the main
// thread and refuses any other thread. sleep and Sleep are one routine.
#include "screens/base/ScriptWaits.h"
#include "scripter/AsyncIdle.h"
#include "tests/screens/base/ScreenFixture.h"

#include <gtest/gtest.h>

#include <QSet>

#include <chrono>
#include <mutex>

namespace {

using namespace screen_test;

// How long waitMarked waits before it gives up, so that a fault fails instead of hanging.
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

std::mutex gMarksLock;
QSet<QString> gMarks;

bool marked(const QString& name)
{
  const std::lock_guard lock(gMarksLock);
  return gMarks.contains(name);
}

// mark(name): any thread; the main thread's waitServing looks again.
void magicMark(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  {
    const std::lock_guard lock(gMarksLock);
    gMarks.insert(varToStr(args.Value(0)));
  }
  TGuiPlatform::installed()->mainLoop().wakeWaiters();
}

class ScriptWaitsTest : public TScreenFixture {
protected:
  void SetUp() override
  {
    TScreenFixture::SetUp();
    {
      const std::lock_guard lock(gMarksLock);
      gMarks.clear();
    }
    screen_fakes::engineSetup() = [](TScriptEngine& engine) {
      addTestRoutines(engine);
      engine.Engine().RegisterMagicFunc(u"mark"_s, magicMark, 1, u"procedure mark(name: string)"_s);
    };
    fScreen = screen();
    fScreen->Start(u"waits"_s, TVariantDynArray());
    drain();
    trace().clear();
  }
  bool waitMarked(const QString& name)
  {
    const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
    loop().waitServing([&] { return marked(name) || std::chrono::steady_clock::now() > deadline; });
    return marked(name);
  }

  TTestScreen* fScreen = nullptr;
};

TEST_F(ScriptWaitsTest, SleepLetsTheMainThreadRunTheScreensScriptAndEndsWhenTheScreenIsFreed)
{
  fScreen->Call(u"startNap"_s, TVariantDynArray());
  ASSERT_TRUE(waitMarked(u"napping"_s));
  EXPECT_EQ(varToInteger(fScreen->Call(u"bump"_s, TVariantDynArray())), 1);
  fScreen->Free();
  THtAsync::WaitForWorkers();
  RunUntilScriptsIdle(loop());
  EXPECT_EQ(trace().filter(u"woke"_s), QStringList());
}

TEST_F(ScriptWaitsTest, CheckSynchronizeRunsAWorkersCallOnTheMainThread)
{
  const quint64 before = loop().syncCallsServed();
  fScreen->Call(u"serveWorker"_s, TVariantDynArray());
  EXPECT_GT(loop().syncCallsServed(), before);
  RunUntilScriptsIdle(loop());
  EXPECT_EQ(trace(), QStringList{u"served"_s});
  EXPECT_EQ(varToStr(fScreen->Scripter()->Engine().GetVar(u"asked"_s)), u"dlgs_test");
}

TEST_F(ScriptWaitsTest, CheckSynchronizeOnAWorkerRaises)
{
  fScreen->Call(u"checkFromWorker"_s, TVariantDynArray());
  RunUntilScriptsIdle(loop());
  ASSERT_EQ(trace().size(), 1);
  EXPECT_EQ(trace()[0].section(u" at line"_s, 0, 0), u"error "_s + kCheckSynchronizeThreadError.toString());
}

TEST_F(ScriptWaitsTest, SleepIsOneRoutineUnderEveryCaseOfItsName)
{
  THtScriptParser* global = GetScriptGlobal();
  const TScriptFunc* sleep = global->ProcList.Find(u"Sleep"_s);
  ASSERT_NE(sleep, nullptr);
  EXPECT_EQ(global->ProcList.Bucket(u"sleep"_s)->size(), 1);
  EXPECT_EQ(sleep->Declaration, u"procedure sleep(s: cardinal)");
}

} // namespace
