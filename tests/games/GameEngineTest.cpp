// Game engines and their worker threads: a result reaches only a living engine and only
// through the main loop; threads let go of are reclaimed by the reaper; shut-down stops and
// joins what still runs. Runs under the asan and tsan presets (label unit).
#include "appcore/CoreGlobals.h"
#include "games/CustomGameEngine.h"
#include "games/CustomGameEngineThread.h"
#include "platform/headless/VirtualMainLoop.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A gate the test opens; workers wait at it (and, when they honour it, stop at a stop request).
class TGate {
public:
  void Open()
  {
    {
      std::lock_guard lock(fMutex);
      fOpen = true;
    }
    fChanged.notify_all();
  }
  // False when the stop request came first.
  bool Wait(std::stop_token stop)
  {
    std::unique_lock lock(fMutex);
    return fChanged.wait(lock, stop, [this] { return fOpen; });
  }
  void Wait()
  {
    std::unique_lock lock(fMutex);
    fChanged.wait(lock, [this] { return fOpen; });
  }

private:
  std::mutex fMutex;
  std::condition_variable_any fChanged;
  bool fOpen = false;
};

// What a worker does at the gate.
enum class TAtGate : quint8 {
  IgnoreStop, // waits until the gate opens, whatever the engine asks
  HonourStop, // leaves at a stop request
};

// What the test sees of its workers, from any thread.
struct TWorkerHooks {
  TGate Gate;
  std::optional<std::latch> Started;
  std::atomic<int> Exited{0};
  std::atomic<bool> CallMainLoop{false}; // a synchronous call of the main loop before leaving
  std::atomic<int> SyncCallsRun{0};
};

// Works until the gate opens (or the stop), then leaves "<tag> done" as its result. Its own
// text is read on the worker after the wait: freed too early, the sanitizer sees it.
class TGateThread : public TCustomGameEngineThread {
public:
  TGateThread(TCustomGameEngine* owner, TWorkerHooks& hooks, TAtGate atGate, QString tag, MainLoop* loop = nullptr)
      : TCustomGameEngineThread(owner), fHooks(hooks), fAtGate(atGate), fTag(std::move(tag)), fLoop(loop)
  {}

protected:
  void Execute() override
  {
    if (fHooks.Started)
      fHooks.Started->count_down();
    const bool opened = fAtGate == TAtGate::IgnoreStop ? (fHooks.Gate.Wait(), true) : fHooks.Gate.Wait(StopToken());
    if (fLoop && fHooks.CallMainLoop.load())
      fLoop->callSync([this] { fHooks.SyncCallsRun.fetch_add(1); });
    SetResult(fTag + (opened ? QStringLiteral(" done") : QStringLiteral(" stopped")));
    fHooks.Exited.fetch_add(1);
  }

private:
  TWorkerHooks& fHooks;
  const TAtGate fAtGate;
  const QString fTag;
  MainLoop* const fLoop;
};

class TThrowingThread : public TCustomGameEngineThread {
public:
  using TCustomGameEngineThread::TCustomGameEngineThread;

protected:
  void Execute() override
  {
    SetResult(QStringLiteral("partial"));
    throw std::runtime_error("search failed");
  }
};

// Records every result that reaches it.
struct TDelivered {
  std::vector<QString> Results;
};

class TTestEngine : public TCustomGameEngine {
public:
  explicit TTestEngine(TDelivered& delivered) : TCustomGameEngine(nullptr), fDelivered(delivered) {}
  using TCustomGameEngine::DropThread;
  using TCustomGameEngine::SetThread;

protected:
  void ThreadDone() override { fDelivered.Results.push_back(Thread()->Result()); }

private:
  TDelivered& fDelivered;
};

// The virtual loop and a reaper on it, published as the program's, as the core does.
class GameEngineFixture : public testing::Test {
protected:
  GameEngineFixture() : fBaseline(TObject::liveObjectCount())
  {
    fReaper.emplace(fLoop);
    GameThreadReaper = &*fReaper;
  }
  ~GameEngineFixture() override
  {
    ShutDown();
    fLoop.drain();
  }

  // The core's shut-down of the reaper.
  void ShutDown()
  {
    GameThreadReaper = nullptr;
    fReaper.reset();
  }
  TGameThreadReaper& Reaper() { return *fReaper; }

  // Runs the loop until `done` holds. The workers end on their own; a deadline keeps a fault
  // from hanging the run.
  template <class F> bool RunLoopUntil(F done)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (true) {
      fLoop.drain();
      if (done())
        return true;
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::this_thread::yield();
    }
  }
  bool RunLoopUntilReclaimed()
  {
    return RunLoopUntil([this] { return Reaper().RunningCount() == 0 && Reaper().AdoptedCount() == 0; });
  }

  std::unique_ptr<TTestEngine> StartedEngine(TAtGate atGate, const QString& tag = QStringLiteral("first"))
  {
    auto engine = std::make_unique<TTestEngine>(fDelivered);
    engine->SetThread(std::make_unique<TGateThread>(engine.get(), fHooks, atGate, tag, &fLoop));
    return engine;
  }

  TVirtualMainLoop fLoop;
  TWorkerHooks fHooks;
  TDelivered fDelivered;
  const qsizetype fBaseline;

private:
  std::optional<TGameThreadReaper> fReaper;
};

// --- Results reach a living engine through the main loop ---

TEST_F(GameEngineFixture, ResultReachesTheLivingEngineOnlyThroughTheLoop)
{
  fHooks.Started.emplace(1);
  auto engine = StartedEngine(TAtGate::IgnoreStop);
  fHooks.Started->wait();
  EXPECT_FALSE(engine->Thread()->Finished());
  EXPECT_TRUE(engine->Thread()->Result().isEmpty());

  fHooks.Gate.Open();
  while (fHooks.Exited.load() == 0)
    std::this_thread::yield();
  EXPECT_TRUE(fDelivered.Results.empty()); // nothing without the loop

  ASSERT_TRUE(RunLoopUntil([&] { return !fDelivered.Results.empty(); }));
  EXPECT_EQ(fDelivered.Results, std::vector<QString>{QStringLiteral("first done")});
  EXPECT_EQ(engine->Thread()->Result(), QStringLiteral("first done"));

  // The engine keeps its ended thread; letting go of it frees it without the reaper's help.
  engine->DropThread();
  EXPECT_EQ(engine->Thread(), nullptr);
  ASSERT_TRUE(RunLoopUntilReclaimed());
  engine.reset();
  EXPECT_EQ(TObject::liveObjectCount(), fBaseline);
}

// A replaced thread is stopped and let go of: its late result never reaches the engine.
TEST_F(GameEngineFixture, ReplacedThreadsResultIsDropped)
{
  auto engine = StartedEngine(TAtGate::IgnoreStop, QStringLiteral("old"));
  TCustomGameEngineThread* old = engine->Thread();
  engine->SetThread(std::make_unique<TGateThread>(engine.get(), fHooks, TAtGate::IgnoreStop, QStringLiteral("new")));
  EXPECT_NE(engine->Thread(), old);
  EXPECT_EQ(Reaper().AdoptedCount(), 1);

  fHooks.Gate.Open();
  ASSERT_TRUE(RunLoopUntil([&] { return !fDelivered.Results.empty() && Reaper().AdoptedCount() == 0; }));
  EXPECT_EQ(fDelivered.Results, std::vector<QString>{QStringLiteral("new done")});
  engine.reset();
  ASSERT_TRUE(RunLoopUntilReclaimed());
  EXPECT_EQ(fDelivered.Results.size(), 1U);
  EXPECT_EQ(TObject::liveObjectCount(), fBaseline);
}

TEST_F(GameEngineFixture, StartNeedsTheReaperAndHappensOnce)
{
  auto engine = std::make_unique<TTestEngine>(fDelivered);
  ShutDown();
  EXPECT_THROW(engine->SetThread(std::make_unique<TThrowingThread>(engine.get())), EGameThreadError);
  EXPECT_EQ(engine->Thread(), nullptr);

  TGameThreadReaper reaper(fLoop);
  GameThreadReaper = &reaper;
  TThrowingThread thread(nullptr);
  thread.Start();
  EXPECT_THROW(thread.Start(), EGameThreadError);
  thread.WaitFor();
  // An exception of the computation ends the thread; what it left stays its result.
  EXPECT_TRUE(thread.Finished());
  EXPECT_EQ(thread.Result(), QStringLiteral("partial"));
  GameThreadReaper = nullptr;
}

// --- An engine destroyed while its thread works ---

struct DestroyedRow {
  const char* name;
  TAtGate atGate;
  const char* result; // what the worker leaves, never delivered
};

void PrintTo(const DestroyedRow& row, std::ostream* out)
{
  *out << row.name;
}

const DestroyedRow kDestroyedRows[] = {
    {"WorkerStopsOnRequest", TAtGate::HonourStop, "first stopped"},
    {"WorkerIgnoresTheRequest", TAtGate::IgnoreStop, "first done"},
};

class EngineDestroyedWhileWorking : public GameEngineFixture, public testing::WithParamInterface<DestroyedRow> {};

TEST_P(EngineDestroyedWhileWorking, ResultIsDroppedAndThreadReclaimed)
{
  const DestroyedRow& row = GetParam();
  fHooks.Started.emplace(1);
  auto engine = StartedEngine(row.atGate);
  fHooks.Started->wait();
  TCustomGameEngineThread* thread = engine->Thread();

  engine.reset(); // does not wait: the gate is still closed
  EXPECT_TRUE(thread->Terminated());
  EXPECT_FALSE(thread->HasOwner());
  EXPECT_EQ(Reaper().AdoptedCount(), 1);
  EXPECT_EQ(Reaper().RunningCount(), 1);

  fHooks.Gate.Open();
  ASSERT_TRUE(RunLoopUntilReclaimed());
  EXPECT_EQ(fHooks.Exited.load(), 1);
  EXPECT_TRUE(fDelivered.Results.empty()) << row.result;
  EXPECT_EQ(TObject::liveObjectCount(), fBaseline);
}

INSTANTIATE_TEST_SUITE_P(Workers,
                         EngineDestroyedWhileWorking,
                         testing::ValuesIn(kDestroyedRows),
                         test_rows::TNameFrom<&DestroyedRow::name>());

// Destroyed after the thread ended and its end was delivered: the reaper frees it on the next
// pass of the loop.
TEST_F(GameEngineFixture, EngineDestroyedAfterDeliveryFreesTheThread)
{
  fHooks.Gate.Open();
  auto engine = StartedEngine(TAtGate::IgnoreStop);
  ASSERT_TRUE(RunLoopUntil([&] { return !fDelivered.Results.empty(); }));
  engine.reset();
  ASSERT_TRUE(RunLoopUntilReclaimed());
  EXPECT_EQ(TObject::liveObjectCount(), fBaseline);
}

// --- Many engines ---

TEST_F(GameEngineFixture, ThousandEnginesLeaveNoThread)
{
  constexpr int kEngines = 1000;
  fHooks.Started.emplace(kEngines);
  std::vector<std::unique_ptr<TTestEngine>> engines;
  engines.reserve(kEngines);
  for (int i = 0; i < kEngines; ++i)
    engines.push_back(StartedEngine(i % 2 == 0 ? TAtGate::HonourStop : TAtGate::IgnoreStop));
  fHooks.Started->wait(); // every worker runs
  EXPECT_EQ(Reaper().RunningCount(), kEngines);

  engines.clear();
  EXPECT_EQ(Reaper().AdoptedCount(), kEngines);
  fHooks.Gate.Open();
  ASSERT_TRUE(RunLoopUntilReclaimed());
  EXPECT_EQ(fHooks.Exited.load(), kEngines);
  EXPECT_TRUE(fDelivered.Results.empty());
  EXPECT_EQ(TObject::liveObjectCount(), fBaseline);
}

// --- Shut-down ---

struct ShutDownRow {
  const char* name;
  bool engineAlive;   // the engine still holds its thread at shut-down
  bool callsMainLoop; // the worker makes a synchronous call of the main loop after the stop
};

void PrintTo(const ShutDownRow& row, std::ostream* out)
{
  *out << row.name;
}

const ShutDownRow kShutDownRows[] = {
    {"EngineHoldsItsWorker", true, false},
    {"EngineGoneWorkerAdopted", false, false},
    {"WorkerInASynchronousCall", true, true},
};

class ShutDownWithRunningWorker : public GameEngineFixture, public testing::WithParamInterface<ShutDownRow> {};

TEST_P(ShutDownWithRunningWorker, JoinsIt)
{
  const ShutDownRow& row = GetParam();
  fHooks.CallMainLoop = row.callsMainLoop;
  fHooks.Started.emplace(1);
  auto engine = StartedEngine(TAtGate::HonourStop);
  fHooks.Started->wait();
  TCustomGameEngineThread* thread = engine->Thread();
  if (!row.engineAlive)
    engine.reset();
  else
    EXPECT_FALSE(thread->Terminated());

  ShutDown(); // the gate stays closed: only the stop request ends the worker
  EXPECT_EQ(fHooks.Exited.load(), 1);
  EXPECT_EQ(fHooks.SyncCallsRun.load(), row.callsMainLoop ? 1 : 0);
  if (row.engineAlive) {
    EXPECT_TRUE(thread->Terminated());
    EXPECT_TRUE(thread->Finished());
    EXPECT_EQ(thread->Result(), QStringLiteral("first stopped"));
    engine.reset(); // after the reaper: the joined thread is freed with its engine
  }
  fLoop.drain(); // the end the worker posted finds neither engine nor reaper
  EXPECT_TRUE(fDelivered.Results.empty());
  EXPECT_EQ(TObject::liveObjectCount(), fBaseline);
}

INSTANTIATE_TEST_SUITE_P(Workers,
                         ShutDownWithRunningWorker,
                         testing::ValuesIn(kShutDownRows),
                         test_rows::TNameFrom<&ShutDownRow::name>());

} // namespace
