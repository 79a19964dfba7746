// THtEvalBreaker, the one word of an engine that its running scripts test at every loop
// back-edge and every call of a script routine. It stays 0 while nothing asks anything of the
// engine's running scripts, so the test costs one relaxed atomic load; any bit set sends the
// run to the engine's slow path (ServiceBreaker in RunBreaker.h), which stops the run, hands
// the engine's lock to a waiting thread or raises.
//
// Every breaker is listed while it exists, so that the program's end can halt every engine at
// once from any thread (HaltAllEngines).
#pragma once

#include <QtGlobal>

#include <atomic>

class THtEvalBreaker {
public:
  enum TBit : quint32 {
    // Stop running (Halt, Close, the program's end). Statements test it too.
    kHalt = 1u << 0,
    // A thread has waited for the engine's lock longer than the switch interval (EngineLock.h).
    kHandOver = 1u << 1,
    // The main thread's running call has used up its budget (ScriptBudget.h).
    kOverBudget = 1u << 2,
  };

  // Halted from the start when every engine was halted for good (HaltAllEngines).
  THtEvalBreaker();
  ~THtEvalBreaker();
  THtEvalBreaker(const THtEvalBreaker&) = delete;
  THtEvalBreaker& operator=(const THtEvalBreaker&) = delete;

  // The fast path: nothing is asked of the running scripts.
  bool Quiet() const noexcept { return fBits.load(std::memory_order_relaxed) == 0; }
  bool Has(TBit bit) const noexcept { return (fBits.load(std::memory_order_acquire) & bit) != 0; }
  void Set(TBit bit) noexcept { fBits.fetch_or(bit, std::memory_order_acq_rel); }
  // kHalt stays set once every engine was halted for good.
  void Clear(TBit bit) noexcept;

private:
  std::atomic<quint32> fBits{0};
};

// Any thread: halts every engine, now and every engine made from now on, for good: the
// program's end (Quit, a quit signal) stops every script on every thread. Not for signal
// handlers (it takes a lock): a quit signal's watcher thread calls it.
void HaltAllEngines();
// Whether HaltAllEngines was called.
bool AllEnginesHalted() noexcept;
// For tests that halted every engine: engines made from now on run again.
void LetEnginesRunAgain() noexcept;
