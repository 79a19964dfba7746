// Asynchronous routines and timers on the virtual main loop: restart timing, cancelling,
// the arguments of completions, the timer notification, closing engines, the pending-timer
// text, and many workers running one engine's scripts beside the main thread.
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "platform/headless/VirtualMainLoop.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptMainLoop.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Counts calls of the script routine Bump(), which outlives the engines it is called from.
std::atomic<qint32> gBumps{0};
void bump()
{
  ++gBumps;
}

// A case of a table: a text given and the text expected.
struct TTextCase {
  const char16_t* In;
  const char16_t* Out;
};

class AsyncTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    SetScriptMainLoop(&fLoop);
    gBumps = 0;
  }
  void TearDown() override
  {
    for (THtScriptParser* engine : fEngines)
      engine->Close();
    THtAsync::WaitForWorkers();
    fLoop.drain();
    SetScriptMainLoop(nullptr);
  }

  // An engine over text, with the rooms' timer start as SetTimeout and Bump(); run, and
  // closed by the fixture unless the test closes it.
  THtScriptParser* engine(const QString& text, bool closedByFixture = true)
  {
    auto* made = new THtScriptParser(text);
    made->RegisterMagicFunc(u"SetTimeout"_s,
                            MagicStartTimer,
                            -1,
                            u"function SetTimeout(AFunction: procedure; TimeOut: integer): THtAsync"_s)
        ->ResultType = varObject;
    RegisterFunction<&bump>(*made, u"Bump()"_s);
    made->ScriptID = u"test-screen"_s;
    made->OnScriptError = [this](THtScriptParser* sender, const QString& message) {
      fErrors.append(sender->ScriptID + u": "_s + message);
    };
    made->Run();
    if (closedByFixture)
      fEngines.push_back(made);
    return made;
  }

  // Waits for the worker threads (serving their completion steps), then runs what became
  // due now.
  void settle()
  {
    THtAsync::WaitForWorkers();
    fLoop.drain();
  }

  static QString text(THtScriptParser* engine, const QString& name) { return varToStr(engine->GetVar(name)); }
  static qint32 number(THtScriptParser* engine, const QString& name) { return varToInteger(engine->GetVar(name)); }

  TVirtualMainLoop fLoop;
  std::vector<THtScriptParser*> fEngines;
  QStringList fErrors;
};

const QString kTimerScript = uR"(
var calls: integer;
var t: THtAsync;
procedure Tick; begin calls := calls + 1; end;
procedure StartTick(ms: integer); begin t := SetTimeout(@Tick, ms); end;
procedure ClearT; begin ClearInterval(t); end;
)"_s;

TEST_F(AsyncTest, StartingTheSameCompletionAgainRestartsTheWait)
{
  THtScriptParser* e = engine(kTimerScript);
  e->RunFunction(u"StartTick"_s, {TVariant(qint32(1000))});
  fLoop.advance(500);
  e->RunFunction(u"StartTick"_s, {TVariant(qint32(1000))});
  fLoop.advance(999);
  EXPECT_EQ(number(e, u"calls"_s), 0);
  EXPECT_EQ(e->ThreadCount(), 1); // the first timer left the pending list when it woke
  fLoop.advance(1);
  EXPECT_EQ(number(e, u"calls"_s), 1);
  fLoop.advance(10000);
  EXPECT_EQ(number(e, u"calls"_s), 1); // one-shot
  EXPECT_EQ(e->ThreadCount(), 0);
}

TEST_F(AsyncTest, ClearIntervalCancelsOnlyPendingTimersOfItsEngine)
{
  THtScriptParser* e = engine(kTimerScript + uR"(
var other: THtAsync;
var empty: variant;
procedure ClearEmpty; begin ClearInterval(empty); end;
procedure ClearText; begin ClearInterval('timer'); end;
procedure ClearNothing; begin ClearInterval(); end;
procedure ClearOther; begin ClearInterval(other); end;
)"_s);
  THtScriptParser* second = engine(kTimerScript);

  // A pending timer never fires once cleared.
  e->RunFunction(u"StartTick"_s, {TVariant(qint32(100))});
  e->RunFunction(u"ClearT"_s, {});
  fLoop.advance(1000);
  EXPECT_EQ(number(e, u"calls"_s), 0);
  EXPECT_EQ(e->ThreadCount(), 0);

  // A timer that fired already, values that are no timer, another engine's timer: nothing.
  e->RunFunction(u"StartTick"_s, {TVariant(qint32(100))});
  fLoop.advance(100);
  ASSERT_EQ(number(e, u"calls"_s), 1);
  second->RunFunction(u"StartTick"_s, {TVariant(qint32(100))});
  e->SetVar(u"other"_s, second->GetVar(u"t"_s));
  for (const QString& clear : {u"ClearT"_s, u"ClearEmpty"_s, u"ClearText"_s, u"ClearOther"_s})
    EXPECT_NO_THROW(e->RunFunction(clear, {})) << clear.toStdString();
  fLoop.advance(100);
  EXPECT_EQ(number(second, u"calls"_s), 1);

  try {
    e->RunFunction(u"ClearNothing"_s, {});
    ADD_FAILURE() << "no error";
  } catch (const EHtScriptException& error) {
    EXPECT_TRUE(error.message().startsWith(u"Parameter count mismatch for function ClearInterval"_s));
  }
}

TEST_F(AsyncTest, CompletionsReceiveTheParametersThenTheResult)
{
  const QString routines = uR"(
var log: string;
function Five(a, b: integer): integer; begin result := 5; end;
procedure Nothing(a, b: integer); begin end;
function GiveNull(a, b: integer): variant; begin result := Null; end;
function Twice(x: integer): integer; begin result := x * 2; end;
procedure Done3(a, b, c: integer); begin log := Format('%d,%d,%d', [a, b, c]); end;
procedure Done2(a, b: integer); begin log := Format('%d,%d', [a, b]); end;
procedure Go; begin %1; end;
)"_s;
  const TTextCase cases[] = {
      {u"Async(@Five, @Done3, [1, 2])", u"1,2,5"},
      {u"Async(@Nothing, @Done3, [1, 2])", u""},
      {u"Async(@GiveNull, @Done3, [1, 2])", u""},
      {u"Async(@Twice, @Done2, 7)", u"7,14"},
      {u"Async(@Five, @Done3, [1, 2], 9)", u"1,2,5"}, // the third argument's elements
      {u"Async(nil, @Done2, [3, 4])", u"3,4"},        // no routine: a 0 ms timer
      {u"Async(@Five, nil, [1, 2])", u""},
  };
  for (const TTextCase& c : cases) {
    THtScriptParser* e = engine(routines.arg(QString::fromUtf16(c.In)));
    e->RunFunction(u"Go"_s, {});
    settle();
    EXPECT_EQ(text(e, u"log"_s), QString::fromUtf16(c.Out)) << QString::fromUtf16(c.In).toStdString();
    EXPECT_EQ(e->ThreadCount(), 0);
  }
  EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join(u'\n').toStdString();
}

TEST_F(AsyncTest, BadArgumentsRaiseBeforeAnythingStarts)
{
  const TTextCase cases[] = {
      {u"Async(@Work)", u"Parameter count mismatch for function Async"},
      {u"Async(@Work, console)", u"Invalid class typecast"},
      {u"Async(console, @Work)", u"Invalid class typecast"},
      {u"SetTimeout(@Work)", u"Parameter count mismatch for function SetTimeout"},
  };
  for (const TTextCase& c : cases) {
    THtScriptParser* e = engine(uR"(
procedure Work; begin Bump(); end;
procedure Go; begin %1; end;
)"_s.arg(QString::fromUtf16(c.In)));
    try {
      e->RunFunction(u"Go"_s, {});
      ADD_FAILURE() << "no error for " << QString::fromUtf16(c.In).toStdString();
    } catch (const EHtScriptException& error) {
      EXPECT_TRUE(error.message().startsWith(QString::fromUtf16(c.Out))) << error.message().toStdString();
    }
    EXPECT_EQ(e->ThreadCount(), 0);
  }
  settle();
  EXPECT_EQ(gBumps, 0);

  // Without a main loop nothing asynchronous can start.
  THtScriptParser* e = engine(u"procedure Work; begin end; procedure Go; begin Async(@Work, @Work); end;"_s);
  SetScriptMainLoop(nullptr);
  EXPECT_THROW(e->RunFunction(u"Go"_s, {}), EHtScriptException);
  SetScriptMainLoop(&fLoop);
}

TEST_F(AsyncTest, ANewerWorkerWithTheSameCompletionDropsThePendingOne)
{
  THtScriptParser* e = engine(uR"(
var log: string;
var ran: integer;
function Slow(n: integer): integer; begin Sleep(20); ran := ran + 1; result := n; end;
function Fast(n: integer): integer; begin ran := ran + 1; result := n; end;
procedure Done(n, r: integer); begin log := log + Format('%d;', [r]); end;
procedure Go; begin Async(@Slow, @Done, 1); Async(@Fast, @Done, 2); end;
)"_s);
  e->RunFunction(u"Go"_s, {});
  settle();
  EXPECT_EQ(number(e, u"ran"_s), 2); // the dropped routine still ran to its end
  EXPECT_EQ(text(e, u"log"_s), u"2;"_s);
}

TEST_F(AsyncTest, TheTimerNotificationSurroundsTheCompletion)
{
  THtScriptParser* e = engine(uR"(
var log: string;
procedure Fine; begin log := log + 'ran;'; end;
procedure Fails; begin log := log + 'fails;'; raise Exception.Create('boom'); end;
procedure Go; begin SetTimeout(@Fine, 10); SetTimeout(@Fails, 20); end;
)"_s);
  QStringList seen;
  e->onInterf = [&](THtScriptParser* sender) {
    seen.append(u"%1 %2"_s.arg(sender->beginTimeout ? u"begin"_s : u"end"_s, varToStr(sender->GetVar(u"log"_s))));
  };
  e->RunFunction(u"Go"_s, {});
  e->onInterf = nullptr; // the timers took their copy
  fLoop.advance(20);
  EXPECT_EQ(seen, (QStringList{u"begin "_s, u"end ran;"_s, u"begin ran;"_s, u"end ran;fails;"_s}));
  EXPECT_FALSE(e->beginTimeout);
  ASSERT_EQ(fErrors.size(), 1);
  EXPECT_TRUE(fErrors[0].startsWith(u"test-screen: boom"_s)) << fErrors[0].toStdString();
}

TEST_F(AsyncTest, ErrorsOfAsynchronousRoutinesAreReportedWithTheirLine)
{
  THtScriptParser* e = engine(uR"(
var log: string;
function Bad(x: integer): integer;
begin
  Sleep(10);
  result := x div 0;
end;
procedure Done(x, r: integer); begin log := 'completed'; end;
procedure Go; begin Async(@Bad, @Done, 1); end;
)"_s);
  e->RunFunction(u"Go"_s, {});
  settle();
  EXPECT_EQ(text(e, u"log"_s), QString());
  ASSERT_EQ(fErrors.size(), 1);
  EXPECT_TRUE(fErrors[0].startsWith(u"test-screen: "_s));
  EXPECT_TRUE(fErrors[0].contains(u"at line 6"_s)) << fErrors[0].toStdString();
}

// A host whose error report raises: the error of a routine and that of a completion are
// each reported once; the raise ends neither the program nor the engine's later work.
TEST_F(AsyncTest, AHostReportThatRaisesIsLoggedAndTheWorkersStillEnd)
{
  THtScriptParser* e = engine(uR"(
var log: string;
function Bad(x: integer): integer; begin result := x div 0; end;
function Good(x: integer): integer; begin result := x; end;
procedure BadDone(x, r: integer); begin log := log + 'b'; r := r div 0; end;
procedure Done(x, r: integer); begin log := log + 'd'; end;
procedure Go; begin Async(@Bad, @Done, 1); Async(@Good, @BadDone, 1); end;
procedure Again; begin Async(@Good, @Done, 1); end;
)"_s);
  qint32 reports = 0;
  e->OnScriptError = [&reports](THtScriptParser*, const QString& message) {
    ++reports;
    throw Exception(message);
  };
  e->RunFunction(u"Go"_s, {});
  settle();
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(text(e, u"log"_s), u"b"_s);
  EXPECT_EQ(e->ThreadCount(), 0);
  e->RunFunction(u"Again"_s, {});
  settle();
  EXPECT_EQ(text(e, u"log"_s), u"bd"_s);
}

// A worker runs while the main thread sleeps, and sleeps inside its own calls when the main
// thread goes on: each thread's error names only its own calls and line. The threads wait for
// each other's flags (polls of 1 ms; kPolls only bounds a failure), never for a time.
TEST_F(AsyncTest, EachThreadKeepsItsOwnCallStackAcrossSleeps)
{
  THtScriptParser* e = engine(uR"(
const kPolls = 60000;
var entered, released: boolean; i, j: integer;
procedure Inner; begin entered := true; j := 0; while not released and (j < kPolls) do begin Sleep(1); j := j + 1; end; end;
function W(n: integer): integer; begin Inner(); result := n; end;
procedure D(n, r: integer); begin end;
procedure Release; begin released := true; end;
procedure Outer;
begin
  Async(@W, @D, 1);
  i := 0;
  while not entered and (i < kPolls) do begin Sleep(1); i := i + 1; end;
  Sleep();
end;
)"_s);
  try {
    e->RunFunction(u"Outer"_s, {});
    ADD_FAILURE() << "no error";
  } catch (const EHtScriptException& error) {
    // Read from the error: the engine's fields belong to whichever thread runs it now.
    EXPECT_EQ(error.Line, 13);
    EXPECT_TRUE(error.ExceptionStack.contains(u"Outer"_s)) << error.ExceptionStack.toStdString();
    EXPECT_FALSE(error.ExceptionStack.contains(u"Inner"_s)) << error.ExceptionStack.toStdString();
  }
  e->RunFunction(u"Release"_s, {});
  settle();
  EXPECT_LT(number(e, u"i"_s), 60000) << "the worker was not inside Inner when the main thread went on";
  EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join(u'\n').toStdString();
}

TEST_F(AsyncTest, ClosingAnEngineDropsItsTimersAndOutlivesNoWorker)
{
  THtScriptParser* e = engine(uR"(
procedure Tick; begin Bump(); end;
function Slow(n: integer): integer; begin Sleep(60000); Bump(); result := n; end;
procedure Done(n, r: integer); begin Bump(); end;
procedure Go; begin SetTimeout(@Tick, 1000); Async(@Slow, @Done, 1); end;
)"_s,
                              false);
  const quintptr address = quintptr(e);
  const quint64 serial = e->objectSerial();
  e->RunFunction(u"Go"_s, {});
  e->Close(); // never waits for the worker; halts the worker's sleep (the minute bounds a failure)
  EXPECT_FALSE(fLoop.nextDueTime().has_value());      // the timer's wait ended at once
  EXPECT_EQ(TObject::liveObject(address, serial), e); // the worker holds the engine
  settle();
  fLoop.advance(5000);
  // The routine stopped at its halted engine; neither completion ran.
  EXPECT_EQ(gBumps, 0);
  EXPECT_EQ(TObject::liveObject(address, serial), nullptr); // the last reference freed it
}

TEST_F(AsyncTest, ThePendingTimerTextRoundTrips)
{
  const QString routines = uR"(
procedure a; begin end;
procedure b; begin end;
procedure c; begin end;
procedure d; begin end;
procedure WithArg(x: integer); begin end;
procedure Go; begin SetTimeout(@a, 1000); SetTimeout(@b, 250); end;
)"_s;
  THtScriptParser* source = engine(routines);
  EXPECT_EQ(source->getListTimeOutEvents(), u"*"_s);
  source->RunFunction(u"Go"_s, {});
  const QString saved = source->getListTimeOutEvents();
  EXPECT_EQ(saved, u"a/1000|b/250"_s);
  THtScriptParser* restored = engine(routines);
  restored->setListTimeOutEvents(saved);
  EXPECT_EQ(restored->getListTimeOutEvents(), saved);

  const TTextCase cases[] = {
      {u" * ", u"*"},
      {u"", u"*"},
      {u"c/x", u"c/1000"},
      {u" d / 20 |a/-5", u"d/20|a/0"},
      {u"a/99999999999", u"a/86400000"},
      {u"WithArg/10|unknown/10|noslash|/10", u"*"},
  };
  for (const TTextCase& c : cases) {
    THtScriptParser* e = engine(routines);
    e->setListTimeOutEvents(QString::fromUtf16(c.In));
    EXPECT_EQ(e->getListTimeOutEvents(), QString::fromUtf16(c.Out)) << QString::fromUtf16(c.In).toStdString();
  }

  // Restored timers fire like started ones; clearing them drops them.
  fLoop.advance(250);
  EXPECT_EQ(restored->getListTimeOutEvents(), u"a/1000"_s);
  restored->clearListTimeoutEvents();
  EXPECT_EQ(restored->getListTimeOutEvents(), u"*"_s);
}

TEST_F(AsyncTest, TwoWorkersInOneRoutineKeepTheirOwnLocals)
{
  THtScriptParser* e = engine(uR"(
var log: string;
var inside: integer;
function Keep(x: integer): integer;
var a, polls: integer;
begin
  a := x;
  // Both workers are inside before either reads its local back (polls of 1 ms; the minute
  // bounds a failure).
  inside := inside + 1;
  polls := 0;
  while (inside < 2) and (polls < 60000) do begin Sleep(1); polls := polls + 1; end;
  result := a * 10;
end;
procedure Done1(x, r: integer); begin log := log + Format('1:%d,%d;', [x, r]); end;
procedure Done2(x, r: integer); begin log := log + Format('2:%d,%d;', [x, r]); end;
procedure Go; begin Async(@Keep, @Done1, 1); Async(@Keep, @Done2, 2); end;
)"_s);
  e->RunFunction(u"Go"_s, {});
  settle();
  const QString log = text(e, u"log"_s);
  EXPECT_TRUE(log.contains(u"1:1,10;"_s)) << log.toStdString();
  EXPECT_TRUE(log.contains(u"2:2,20;"_s)) << log.toStdString();
}

// Many workers read and write the engine's globals around sleeps while the main thread
// keeps running handlers of the same engine: every read-modify-write statement is whole,
// and the thread sanitizer (the tsan preset) sees no race.
TEST_F(AsyncTest, ManyWorkersShareTheEngineWithTheMainThread)
{
  constexpr qint32 kBatches = 10;
  constexpr qint32 kPerBatch = 100;
  THtScriptParser* e = engine(uR"(
var hits, total, handled, done, seen: integer;
function Work(n: integer): integer;
begin
  hits := hits + 1;
  Sleep(1);
  total := total + n;
  result := n;
end;
procedure Done(n, r: integer); begin done := done + 1; end;
procedure Batch(first, count: integer);
var i: integer;
begin
  for i := first to first + count - 1 do
    Async(@Work, @Done, i);
end;
procedure Handler; begin handled := handled + 1; seen := hits; end;
// The handler may run before any worker has counted.
hits := 0; total := 0; handled := 0; done := 0; seen := 0;
)"_s);
  qint32 handlerCalls = 0;
  for (qint32 batch = 0; batch < kBatches; ++batch) {
    e->RunFunction(u"Batch"_s, {TVariant(batch * kPerBatch + 1), TVariant(kPerBatch)});
    e->RunFunction(u"Handler"_s, {});
    ++handlerCalls;
  }
  while (THtAsync::RunningWorkers() > 0) {
    e->RunFunction(u"Handler"_s, {});
    ++handlerCalls;
    fLoop.waitServing([served = false]() mutable { return std::exchange(served, true); });
  }
  settle();
  constexpr qint32 kCalls = kBatches * kPerBatch;
  EXPECT_EQ(number(e, u"hits"_s), kCalls);
  EXPECT_EQ(number(e, u"total"_s), kCalls * (kCalls + 1) / 2);
  EXPECT_EQ(number(e, u"handled"_s), handlerCalls);
  EXPECT_GE(number(e, u"done"_s), 1); // the last completion is never dropped
  EXPECT_EQ(e->ThreadCount(), 0);
  EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join(u'\n').toStdString();
}

} // namespace
