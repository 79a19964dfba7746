// THtAsync, one piece of script work that ends later: an asynchronous routine, run on a
// worker thread and followed by its completion routine on the main thread, or a
// timer, whose completion routine runs on the main thread once its delay has passed.
//
// Both kinds are listed in their engine's pending workers (THtScriptParser::Workers) from
// their start until their completion step, and scripts hold them as object values.
// Cancelling one (Cancel, by ClearInterval or by a newer worker with the same completion
// routine) keeps its completion routine from running; detaching one (the engine closes or
// clears its timers) leaves it no engine to complete in.
//
// Deviations, for safety and testability:
// - A timer occupies no thread: its wait is a single-shot timer of the script main loop
//   (ScriptMainLoop.h), so waking it early is stopping that timer, and its delay runs on the
//   loop's clock (the virtual clock in tests).
// - An asynchronous routine runs under its engine's lock (EngineLock.h) like every other
//   script code, and holds a reference on its engine until its completion step ends.
// - Errors of an asynchronous routine or of a completion routine are reported through the
//   engine's OnScriptError and the log instead of being dropped.
// - An engine runs at most kMaxAsyncWorkers routines at a time (AsyncWorkerPool.h); later
//   calls wait their turn in call order, and a call that would pass kMaxQueuedAsyncCalls
//   waiting is refused with "Too many asynchronous calls".
#pragma once

#include "core/MainLoop.h"
#include "core/Object.h"
#include "core/Variant.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptParser.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

class TScriptFunc;

// The longest timer delay a pending-timer text may ask for (one day): a restored room state
// cannot park a timer for years, and the delay fits the 32-bit field.
inline constexpr qint32 kMaxTimerDelayMs = 86'400'000;

class THtAsync : public TObject, public std::enable_shared_from_this<THtAsync> {
public:
  explicit THtAsync(THtScriptParser* parser);
  THtAsync(const THtAsync&) = delete;
  THtAsync& operator=(const THtAsync&) = delete;
  ~THtAsync() override;

  // The routine run on the worker thread (nullptr: a timer) and the completion routine
  // (nullptr: none); both are checked for life before they run.
  void SetFunc(TScriptFunc* func);
  void SetAfter(TScriptFunc* after);
  TScriptFunc* Func() const noexcept { return fFunc; }
  TScriptFunc* After() const noexcept { return fAfter; }
  bool IsTimer() const noexcept { return fFunc == nullptr; }

  // Starts the worker thread or the timer; the worker must be pending (THtWorkerList::Add) already.
  // "Asynchronous calls need the main loop" when no script main loop is set.
  void Start();
  // Cancelled: the completion routine will not run; a waiting timer ends at once. Any thread.
  void Cancel();
  bool Cleared() const noexcept { return fCleared.load(); }
  // The engine lets go of the worker: it ends without its completion step. The engine calls
  // it with its pending list locked.
  void Detach();

  // The completion step, on the main thread: out of the pending list, then the completion
  // routine unless cancelled or detached.
  void ExecAfter();

  // Any thread but a worker's: waits until no worker thread runs (the main thread serves
  // the workers' completion steps meanwhile) and joins the ended ones. For tests and the
  // program's end.
  static void WaitForWorkers();
  // Worker threads started and not yet ended.
  static qint32 RunningWorkers();

  static const TClassInfo& ScriptClassInfo();

  TVariant Res;                         // the routine's result; Null until it returns
  std::atomic<THtScriptParser*> Parser; // nullptr once detached
  QList<TVariant> Params;               // arguments of the routine and of the completion
  qint32 SleepTime = 0;                 // a timer's delay in milliseconds
  THtInterfEvent onInterf;              // a timer's notification around its completion

private:
  // The worker thread's body: runs the routine, then hands the completion step over.
  void Execute();
  // Runs the completion routine; errors go to the engine's report.
  void runAfter(THtScriptParser* engine);
  bool routineAlive(TScriptFunc* func, quint64 serial) const;

  TScriptFunc* fFunc = nullptr;
  quint64 fFuncSerial = 0;
  TScriptFunc* fAfter = nullptr;
  quint64 fAfterSerial = 0;
  std::atomic<bool> fCleared = false;
  // A timer's pending tick of the main loop (0: none).
  std::atomic<MainLoop::TimerId> fTimer = 0;
  // The engine the routine runs in, referenced (AddRef) while the worker thread runs.
  THtScriptParser* fEngine;
  QString fError; // the routine's error, reported in the completion step
};

// The magic bodies: "Async", "ClearInterval", and the timer start behind the rooms'
// SetTimeout (its result is the timer as an object value).
void MagicAsync(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicClearInterval(
    THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
void MagicStartTimer(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res);
// A timer of engine: after runs once ms milliseconds from now (the engine's onInterf
// around it), unless cancelled; it is pending already and started.
std::shared_ptr<THtAsync> StartScriptTimer(THtScriptParser* engine, TScriptFunc* after, qint32 ms);
