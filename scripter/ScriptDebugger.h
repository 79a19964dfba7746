// THtScriptDebugger, what an engine tells a script debugger, and the stepping modes an
// engine runs in. The program itself attaches no debugger: an engine then never pauses.
#pragma once

#include <QString>
#include <QtGlobal>

class THtScriptParser;
class TScriptFunc;

// How the per-evaluation checkpoint treats the expression about to be evaluated.
enum class THtScriptDebuggerMode : quint8 {
  sdmNone,          // run freely (only breakpoints are looked at)
  sdmPaused,        // wait until the debugger changes the mode
  sdmStepOver,      // pause at the next expression of the same call depth
  sdmTraceInto,     // pause at the next expression, entering calls
  sdmGotoLine,      // pause on the run-to line and unit
  sdmGotoFirstLine, // pause at the next expression
  sdmUntilReturn,   // pause once the current routine has returned
  sdmDisabled,      // checkpoints do nothing (while Evaluate runs)
};

// A debugger's hooks; every default does nothing. An engine calls those of its
// InstanceDebugger or, without one, of the process-wide debugger when one is set.
class THtScriptDebugger {
public:
  THtScriptDebugger() = default;
  THtScriptDebugger(const THtScriptDebugger&) = delete;
  THtScriptDebugger& operator=(const THtScriptDebugger&) = delete;
  virtual ~THtScriptDebugger() = default;

  virtual void OnCreate(THtScriptParser*) {}  // the engine's text was parsed
  virtual void OnDestroy(THtScriptParser*) {} // the engine goes
  virtual void OnRun(THtScriptParser*) {}     // the main block starts
  virtual void OnRunFunction(THtScriptParser*, TScriptFunc*) {}
  virtual void OnStop(THtScriptParser*) {}
  virtual void OnPause(THtScriptParser*) {}  // the mode became sdmPaused
  virtual void OnResume(THtScriptParser*) {} // the mode left sdmPaused
  virtual void OnException(THtScriptParser*) {}
  // Called again and again while the engine's own thread is paused: the debugger serves its
  // user here and ends the pause by changing the engine's mode.
  virtual void ProcessMessages(THtScriptParser*) {}
  virtual void OnConsoleLog(THtScriptParser*, const QString&) {}

  // The process-wide debugger (nullptr: none). Not owned.
  static THtScriptDebugger* ProcessDebugger() noexcept;
  static void SetProcessDebugger(THtScriptDebugger* debugger) noexcept;
};

// Switches the engine's checkpoints off for its scope on the calling thread (Evaluate and
// breakpoint conditions): the mode reads sdmDisabled meanwhile, unless a pause is under way,
// which it leaves alone.
class TDebugDisabled {
public:
  explicit TDebugDisabled(THtScriptParser& engine);
  ~TDebugDisabled();
  TDebugDisabled(const TDebugDisabled&) = delete;
  TDebugDisabled& operator=(const TDebugDisabled&) = delete;

private:
  THtScriptParser& fEngine;
  THtScriptDebuggerMode fSaved;
};
