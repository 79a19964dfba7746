// The main thread's budget for one script call. A call the host makes into an engine on the
// main thread (Run, RunFunction, RunVarFunction; so also Evaluate, event handlers, completion
// routines and timers) may run kMainThreadBudgetMs; past it, the call is halted with a script
// error and a log line (ServiceBreaker in RunBreaker.h), so that a script that never ends
// cannot keep the program from answering the user or from ending. Waits with the engine's
// lock let go (TEngineUnlock: Sleep, HTTP requests, a debugger's pause; the script routines of
// boxes, modal dialogs and file choosers are to wait that way too) do not count; a call the
// host makes during such a wait has a budget of its own.
//
// Time is the script main loop's clock (ScriptMainLoop.h; the virtual clock in tests), unless
// the host sets another (SetScriptBudgetClock). Nothing here watches the clock:
// CheckScriptBudgets does, called by the program's watchdog thread (ScriptWatchdog.h) and by
// tests. Main thread only, except where a function says otherwise.
#pragma once

#include <QtGlobal>

class THtScriptParser;

// Far longer than any handler a screen runs (a start that parses and lays out a whole
// screen takes well under a second), short enough that a user whose program stopped
// answering gets it back without killing it.
inline constexpr qint64 kMainThreadBudgetMs = 10'000;

// The clock budgets run on, in milliseconds from any fixed start: for a host whose main loop
// keeps a virtual clock while its scripts must still end in real time (the script runner).
// nullptr goes back to the loop's clock. Set before any script call; read from any thread.
using TScriptBudgetClock = qint64 (*)();
void SetScriptBudgetClock(TScriptBudgetClock clock) noexcept;

// One host call of an engine for its lifetime, counted against the budget of the main
// thread's running call (a new budget when none runs or it waits); nothing on other threads.
class TMainThreadCall {
public:
  explicit TMainThreadCall(THtScriptParser* engine);
  ~TMainThreadCall();
  TMainThreadCall(const TMainThreadCall&) = delete;
  TMainThreadCall& operator=(const TMainThreadCall&) = delete;

private:
  THtScriptParser* fEngine; // nullptr off the main thread
};

// Any thread: once the main thread's running call has used up its budget, every engine it
// runs gets the over-budget bit (EvalBreaker.h).
void CheckScriptBudgets();
// Any thread: milliseconds of budget the main thread's running call has left; -1 when no
// call runs, it waits, or its budget is used up.
qint64 ScriptBudgetLeftMs();
// The running call lets go of its engine's lock to wait: its budget stops; false when there
// was nothing to stop (off the main thread, no call). ResumeScriptBudget ends what a true
// answer began.
bool PauseScriptBudget();
void ResumeScriptBudget();
// For the over-budget error: true the first time the running call asks, so that it is
// logged once.
bool FirstOverBudgetReport();
