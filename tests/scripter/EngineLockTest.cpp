// The engine's lock and halt flag under scripts that never block, on the virtual main loop:
// a worker that spins, in the engine's script or in an engine of its own made inside it, hands
// the lock to the main thread when it needs it, and an engine made inside stops with the one
// it runs inside; loops and recursion on the main thread stop when another thread halts the
// engine, when a quit signal arrives, or when the call has used up its budget (on the virtual
// clock), while waits with the lock let go do not count. The scripts tell the test where they stand through hooks, never the clock.
#include "core/Log.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "platform/QuitSignals.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/EngineUnlock.h"
#include "scripter/EvalBreaker.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptBudget.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"
#include "tests/TestRowName.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// How often the scripts said they are about to spin.
std::atomic<qint32> gSpinning{0};
TVirtualMainLoop* gLoop = nullptr;

// Spinning(): the calling script is about to spin.
void spinning()
{
  ++gSpinning;
  gSpinning.notify_all();
}

// AwaitSpinning: the engine's lock is let go until some script said it spins.
void magicAwaitSpinning(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant&)
{
  const TEngineUnlock unlocked(engine);
  gSpinning.wait(0);
}

// Tick(): a second of the script's running passes on the virtual clock, and the budget is
// looked at as the program's watchdog would.
void tick()
{
  gLoop->advance(1000);
  CheckScriptBudgets();
}

// WaitTick: a second passes while the script waits with the engine's lock let go.
void magicWaitTick(THtScriptParser* engine, TScriptStack&, qint32, qint32, TVariant&)
{
  const TEngineUnlock unlocked(engine);
  tick();
}

// What happens beside the main thread's call of Go once Spinners scripts said they spin.
enum class TBeside {
  Nothing,
  Halt,       // another thread sets the engine's halt flag
  QuitSignal, // the process receives SIGTERM, watched as the program watches it
};

struct TLockCase {
  const char* Name;
  const char16_t* Script; // declares Go, run on the main thread
  TBeside Beside;
  qint32 Spinners;         // Spinning() calls before the thread beside acts
  qint32 Calls;            // how often the main thread calls Go
  const char16_t* Log;     // the script's variable log once the calls ended
  const char16_t* Error;   // how the last call's error starts; empty: none
  const char16_t* LogLine; // a line the log file has; empty: none looked for
  bool WorkersEnd;         // the workers end before the engine is closed
};

// A row prints as its name, not as the bytes of its fields.
void PrintTo(const TLockCase& row, std::ostream* out)
{
  test_rows::printRow(out, row.Name);
}

// A worker spins holding the lock; the main thread then needs it.
constexpr char16_t kWorkerWhile[] = uR"(
procedure W; begin Spinning(); while true do ; end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); log := 'main ran'; end;
)";
constexpr char16_t kWorkerRepeat[] = uR"(
procedure W; begin Spinning(); repeat log := log; until false; end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); log := 'main ran'; end;
)";
constexpr char16_t kWorkerFor[] = uR"(
procedure W; var i: integer; begin Spinning(); for i := 1 to MaxInt do ; end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); log := 'main ran'; end;
)";
constexpr char16_t kWorkerRecursion[] = uR"(
procedure R(n: integer); begin if n < 60 then begin R(n + 1); R(n + 1); end; end;
procedure W; begin Spinning(); R(0); end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); log := 'main ran'; end;
)";
// A worker's routine makes an engine of its own whose main block spins, running inside the
// engine the worker holds: the main thread needs that engine, or the worker's engine stops
// once the engine it runs inside is halted.
constexpr char16_t kWorkersOwnEngine[] = uR"(
procedure W; begin Spinning(); THtScriptParser.Create('while true do ;'); end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); log := 'main ran'; end;
)";
constexpr char16_t kWorkersOwnEngineHalted[] = uR"(
procedure W; begin Spinning(); THtScriptParser.Create('while true do ;'); end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); end;
)";
constexpr char16_t kBothSpinWorkersOwnEngine[] = uR"(
procedure W; begin Spinning(); THtScriptParser.Create('while true do ;'); end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); Spinning(); while true do ; end;
)";
// The main thread spins.
constexpr char16_t kMainWhile[] = u"procedure Go; begin Spinning(); while true do ; end;";
constexpr char16_t kMainRepeat[] = u"procedure Go; begin Spinning(); repeat log := log; until false; end;";
constexpr char16_t kMainFor[] = u"procedure Go; var i: integer; begin Spinning(); for i := 1 to MaxInt do ; end;";
constexpr char16_t kMainRecursion[] = uR"(
procedure R(n: integer); begin if n < 60 then begin R(n + 1); R(n + 1); end; end;
procedure Go; begin Spinning(); R(0); end;
)";
// Both spin, the main thread after it took the lock back from the worker.
constexpr char16_t kBothSpin[] = uR"(
procedure W; begin Spinning(); while true do ; end;
procedure Go; begin Async(@W, nil, []); AwaitSpinning(); Spinning(); while true do ; end;
)";
// The main thread's call runs (on the virtual clock) past its budget, or waits.
constexpr char16_t kOverBudgetLoop[] = u"procedure Go; begin while true do Tick(); end;";
constexpr char16_t kOverBudgetRecursion[] = uR"(
procedure R(n: integer); begin Tick(); if n < 60 then begin R(n + 1); R(n + 1); end; end;
procedure Go; begin R(0); end;
)";
constexpr char16_t kOverBudgetCaught[] = uR"(
procedure Go;
begin
  while true do
    try
      while true do Tick();
    except
      log := log + 'caught;';
    end;
end;
)";
constexpr char16_t kWaitsDoNotCount[] = uR"(
procedure Go; var i: integer; begin for i := 1 to 30 do WaitTick(); log := 'done'; end;
)";
constexpr char16_t kSixSecondsEach[] = uR"(
procedure Go; var i: integer; begin for i := 1 to 6 do Tick(); log := log + 'x'; end;
)";

constexpr char16_t kOverBudgetError[] = u"Script ran longer than 10 seconds at line";
constexpr char16_t kOverBudgetLogLine[] = u"Script lock-test halted: it ran longer than 10 seconds on the main thread";

const TLockCase kCases[] = {
    {"WorkerSpinsInWhileMainThreadTakesTheLock", kWorkerWhile, TBeside::Nothing, 0, 1, u"main ran", u"", u"", false},
    {"WorkerSpinsInRepeatMainThreadTakesTheLock", kWorkerRepeat, TBeside::Nothing, 0, 1, u"main ran", u"", u"", false},
    {"WorkerSpinsInForMainThreadTakesTheLock", kWorkerFor, TBeside::Nothing, 0, 1, u"main ran", u"", u"", false},
    {"WorkerRecursesMainThreadTakesTheLock", kWorkerRecursion, TBeside::Nothing, 0, 1, u"main ran", u"", u"", false},
    {"WorkersOwnEngineSpinsMainThreadTakesTheLock",
     kWorkersOwnEngine,
     TBeside::Nothing,
     0,
     1,
     u"main ran",
     u"",
     u"",
     false},
    {"WorkersOwnEngineStopsWhenItsEngineIsHalted", kWorkersOwnEngineHalted, TBeside::Halt, 1, 1, u"", u"", u"", true},
    {"MainThreadWhileHaltedFromAnotherThread", kMainWhile, TBeside::Halt, 1, 1, u"", u"", u"", true},
    {"MainThreadRepeatHaltedFromAnotherThread", kMainRepeat, TBeside::Halt, 1, 1, u"", u"", u"", true},
    {"MainThreadForHaltedFromAnotherThread", kMainFor, TBeside::Halt, 1, 1, u"", u"", u"", true},
    {"MainThreadRecursionHaltedFromAnotherThread", kMainRecursion, TBeside::Halt, 1, 1, u"", u"", u"", true},
    {"QuitSignalHaltsTheMainThreadAndTheWorker", kBothSpin, TBeside::QuitSignal, 2, 1, u"", u"", u"", true},
    {"QuitSignalHaltsTheMainThreadAndTheWorkersOwnEngine",
     kBothSpinWorkersOwnEngine,
     TBeside::QuitSignal,
     2,
     1,
     u"",
     u"",
     u"",
     true},
    {"MainThreadLoopPastItsBudget",
     kOverBudgetLoop,
     TBeside::Nothing,
     0,
     1,
     u"",
     kOverBudgetError,
     kOverBudgetLogLine,
     true},
    {"MainThreadRecursionPastItsBudget",
     kOverBudgetRecursion,
     TBeside::Nothing,
     0,
     1,
     u"",
     kOverBudgetError,
     kOverBudgetLogLine,
     true},
    {"BudgetErrorCaughtByTheScriptStillEndsTheCall",
     kOverBudgetCaught,
     TBeside::Nothing,
     0,
     1,
     u"caught;",
     kOverBudgetError,
     kOverBudgetLogLine,
     true},
    {"WaitsWithTheLockLetGoDoNotCount", kWaitsDoNotCount, TBeside::Nothing, 0, 1, u"done", u"", u"", true},
    {"EachCallHasABudgetOfItsOwn", kSixSecondsEach, TBeside::Nothing, 0, 2, u"xx", u"", u"", true},
};

class EngineLockTest : public ::testing::TestWithParam<TLockCase> {
protected:
  void SetUp() override
  {
    SetScriptMainLoop(&fLoop);
    gLoop = &fLoop;
    gSpinning = 0;
    ASSERT_TRUE(fLogs.isValid());
    fSavedLogFolder = logFolder();
    setLogFolder(fLogs.path());
  }
  void TearDown() override
  {
    if (fEngine)
      fEngine->Close();
    THtAsync::WaitForWorkers();
    fLoop.drain();
    SetScriptMainLoop(nullptr);
    gLoop = nullptr;
    setLogFolder(fSavedLogFolder);
  }

  // An engine over text with the hooks, its main block run; closed by the fixture.
  THtScriptParser* engine(const QString& text)
  {
    fEngine = new THtScriptParser(u"var log: string;\n"_s + text + u"\nlog := '';"_s);
    fEngine->ScriptID = u"lock-test"_s;
    RegisterFunction<&spinning>(*fEngine, u"Spinning()"_s);
    RegisterFunction<&tick>(*fEngine, u"Tick()"_s);
    fEngine->RegisterMagicFunc(u"AwaitSpinning"_s, magicAwaitSpinning, 0, u"procedure AwaitSpinning"_s);
    fEngine->RegisterMagicFunc(u"WaitTick"_s, magicWaitTick, 0, u"procedure WaitTick"_s);
    fEngine->Run();
    return fEngine;
  }

  QString logFile() const
  {
    QFile file(fLogs.path() + u"/vynd.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  TVirtualMainLoop fLoop;
  THtScriptParser* fEngine = nullptr;
  QTemporaryDir fLogs;
  QString fSavedLogFolder;
};

// The thread beside the main thread's call: it acts once the scripts said they spin.
class TBesideThread {
public:
  TBesideThread(TBeside beside, qint32 spinners, THtScriptParser* engine) : fBeside(beside)
  {
    if (beside == TBeside::Nothing)
      return;
    if (beside == TBeside::QuitSignal) {
      installQuitSignalHandlers();
      fWatcher.emplace(&HaltAllEngines);
    }
    fThread = std::thread([=] {
      for (qint32 seen = gSpinning.load(); seen < spinners; seen = gSpinning.load())
        gSpinning.wait(seen);
      if (beside == TBeside::Halt)
        engine->Halt();
      else
        ::kill(::getpid(), SIGTERM);
    });
  }
  ~TBesideThread()
  {
    if (fThread.joinable())
      fThread.join();
    if (fBeside != TBeside::QuitSignal)
      return;
    fWatcher.reset();
    clearQuitSignals();
    restoreQuitSignalHandlers();
    // The global engine, halted with all the others, serves the later tests of the process.
    LetEnginesRunAgain();
    GetScriptGlobal()->Breaker().Clear(THtEvalBreaker::kHalt);
  }
  TBesideThread(const TBesideThread&) = delete;
  TBesideThread& operator=(const TBesideThread&) = delete;

private:
  TBeside fBeside;
  std::optional<TQuitSignalWatcher> fWatcher;
  std::thread fThread;
};

TEST_P(EngineLockTest, TheRunStopsOrSharesTheLock)
{
  const TLockCase& c = GetParam();
  THtScriptParser* e = engine(QString::fromUtf16(c.Script));
  QString error;
  {
    const TBesideThread beside(c.Beside, c.Spinners, e);
    for (qint32 call = 0; call < c.Calls; ++call) {
      try {
        e->RunFunction(u"Go"_s, {});
      } catch (const EHtScriptException& failure) {
        error = failure.message();
      }
    }
    if (c.WorkersEnd)
      THtAsync::WaitForWorkers();
  }
  QString log;
  {
    // A worker may still be running the engine's script: its variables are read under the
    // engine's lock, which the worker hands over at its next loop back-edge.
    const std::lock_guard hold(e->Lock());
    log = varToStr(e->GetVar(u"log"_s));
  }
  EXPECT_EQ(log, QString::fromUtf16(c.Log));
  const QString expected = QString::fromUtf16(c.Error);
  if (expected.isEmpty())
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  else
    EXPECT_TRUE(error.startsWith(expected)) << error.toStdString();
  EXPECT_TRUE(logFile().contains(QString::fromUtf16(c.LogLine))) << logFile().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table,
                         EngineLockTest,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TLockCase>& row) { return std::string(row.param.Name); });

} // namespace
