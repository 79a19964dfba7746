// THtEvalBreaker, the one word of an engine that its running scripts test at every loop
// back-edge and every call of a script routine. It stays 0 while nothing asks anything of the
// engine's running scripts, so the test costs one relaxed atomic load; any bit set sends the
// run to the engine's slow path (ServiceBreaker in RunBreaker.h), which stops the run, hands
// the engine's lock to a waiting thread or raises.
//
// Every breaker is listed while it exists, so that the program's end can halt every engine at
// once from any thread (HaltAllEngines).
//
// An engine entered while another one runs on the same thread (a script that makes an engine
// over a text, or calls one) runs inside it, and the outer engine's run waits on that thread
// until the inner one returns: only the innermost run tests its breaker. So the outer engine
// covers the thread (Cover) while its run there waits, and what is asked of it (a halt, a
// hand-over) reaches the innermost run as kOuter; that run serves its outer engines
// (RunBreaker.h).
#pragma once

#include <QtGlobal>

#include <atomic>
#include <mutex>
#include <vector>

class THtEvalBreaker;

// The runs of one thread nested in each other: the breaker of the innermost one, which hears
// what the outer engines are asked. Guarded by its lock; the outer breakers list it.
struct TNestedRuns {
  std::mutex Lock;
  THtEvalBreaker* Innermost = nullptr;
};

class THtEvalBreaker {
public:
  enum TBit : quint32 {
    // Stop running (Halt, Close, the program's end). Statements test it too.
    kHalt = 1u << 0,
    // A thread has waited for the engine's lock longer than the switch interval (EngineLock.h).
    kHandOver = 1u << 1,
    // The main thread's running call has used up its budget (ScriptBudget.h).
    kOverBudget = 1u << 2,
    // An engine this run is nested in on its thread was halted or asked for the hand-over of
    // its lock: the run looks at its outer engines (RunBreaker.h).
    kOuter = 1u << 3,
    // An engine this run is nested in is halted: the run stops as a halted one does; cleared
    // once the engine runs nested nowhere (TEntryNesting).
    kOuterHalt = 1u << 4,
  };

  // Halted from the start when every engine was halted for good (HaltAllEngines).
  THtEvalBreaker();
  ~THtEvalBreaker();
  THtEvalBreaker(const THtEvalBreaker&) = delete;
  THtEvalBreaker& operator=(const THtEvalBreaker&) = delete;

  // The fast path: nothing is asked of the running scripts.
  bool Quiet() const noexcept { return fBits.load(std::memory_order_relaxed) == 0; }
  bool Has(TBit bit) const noexcept { return (fBits.load(std::memory_order_acquire) & bit) != 0; }
  // Whether the run stops: halted itself or inside a halted engine.
  bool Halted() const noexcept { return (fBits.load(std::memory_order_acquire) & (kHalt | kOuterHalt)) != 0; }
  // kHalt and kHandOver also reach the innermost runs of the threads this breaker covers.
  void Set(TBit bit) noexcept;
  // kHalt stays set once every engine was halted for good.
  void Clear(TBit bit) noexcept;

  // Any thread: the engine's run on a thread waits for runs nested in it there, until
  // Uncover with the same runs; once per nesting.
  void Cover(TNestedRuns& runs);
  void Uncover(TNestedRuns& runs);
  // The thread's innermost run is now that of this breaker (nullptr: none); what covering
  // breakers asked meanwhile is looked at by the run (kOuter) when told is set.
  static void MakeInnermost(TNestedRuns& runs, THtEvalBreaker* breaker, bool told);

  // How many runs of this engine are nested in others now; the last one's end clears
  // kOuterHalt (TEntryNesting).
  std::atomic<qint32> Nestings{0};

private:
  std::atomic<quint32> fBits{0};
  std::mutex fCoverLock; // guards fCovered
  // The threads whose nested runs wait for a run of this engine, once per nesting; listed
  // only while such a run waits, so a thread's record outlives its place here.
  std::vector<TNestedRuns*> fCovered;
  std::atomic<bool> fAnyCovered{false};
};

// Any thread: halts every engine, now and every engine made from now on, for good: the
// program's end (Quit, a quit signal) stops every script on every thread. Not for signal
// handlers (it takes a lock): a quit signal's watcher thread calls it.
void HaltAllEngines();
// Whether HaltAllEngines was called.
bool AllEnginesHalted() noexcept;
// For tests that halted every engine: engines made from now on run again.
void LetEnginesRunAgain() noexcept;
