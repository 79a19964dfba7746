// THtScriptDebugger, what an engine tells a script debugger and what a debugger window asks
// of one, and the stepping modes an engine runs in. The program itself attaches no debugger:
// an engine then never pauses.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

class TExVariable;
class THtBreakpoint;
class THtScriptDebuggerVisualizer;
class THtScriptParser;
class TScriptFunc;

// The window a debugger serves: it shows the pauses and sends the user's commands back
// through the debugger's operations. The program has none.
class IHtScriptDebuggerWindow {
public:
  virtual ~IHtScriptDebuggerWindow() = default;
};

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

// A debugger: hooks an engine calls, every default doing nothing (an engine calls those of
// its InstanceDebugger or, without one, of the process-wide debugger when one is set), and
// the operations its window calls, which each debugger provides: on a debugger that does not,
// they raise "Abstract Error" (ScriptDebugger.cpp).
class THtScriptDebugger {
public:
  // window: the window the debugger serves, not owned; nullptr when it has none.
  explicit THtScriptDebugger(IHtScriptDebuggerWindow* window = nullptr) noexcept : fWindow(window) {}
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

  // --- What the window asks, of the engine the debugger serves; abstract ---
  virtual bool Paused() const;
  // The unit's code-line map with the breakpoint mark on every line that has a breakpoint
  // (THtScriptUnit::GetLinesAttributes).
  virtual std::vector<quint8> GetLinesAttributes(const QString& unitName);
  virtual void ToggleBreakpoint(const QString& unitName, qint32 line);
  // Every breakpoint of every unit; owned by the units.
  virtual std::vector<THtBreakpoint*> GetBreakpoints();
  // Sets the pass count, condition and log message of the breakpoint on that line, made
  // first when the line has none.
  virtual void SetBreakpoint(
      const QString& unitName, qint32 line, qint32 passCount, const QString& condition, const QString& logMessage);
  // The variable of that name as the HTML fragment its visualizer renders, Level base
  // classes up for an object.
  virtual QString GetDebugVariable(const QString& name, qint32 level);
  // The object a fragment's link names, rendered as GetDebugVariable renders objects.
  virtual QString GetDebugObject(const QString& link, qint32 level);
  virtual void ContinueExecution();
  virtual void RuntoCursor(const QString& unitName, qint32 line);
  virtual void RunUntilReturn();
  virtual void StepOver();
  virtual void TraceInto();
  // The expression's value as text, or the message of the error it raised.
  virtual QString Evaluate(const QString& expression);
  // The call stack, innermost call first.
  virtual QStringList GetStack();

  IHtScriptDebuggerWindow* Window() const noexcept { return fWindow; }

  // The process-wide debugger (nullptr: none). Not owned.
  static THtScriptDebugger* ProcessDebugger() noexcept;
  static void SetProcessDebugger(THtScriptDebugger* debugger) noexcept;

  // --- The visualizer registry (scripter/devtools/VisualizerRegistry.cpp) ---
  // Files visualizer under the type name (case ignored), replacing and freeing the one filed
  // there before. Made on first use with the visualizers of "TObject", "TColor", "boolean"
  // and "TStringList".
  static void RegisterVisualizer(const QString& typeName, std::unique_ptr<THtScriptDebuggerVisualizer> visualizer);
  // The visualizer filed under the type name (case ignored); nullptr when none.
  static THtScriptDebuggerVisualizer* GetTypeVisualizer(const QString& typeName);
  // The visualizer for what the variable holds: for an object, the one of the first filed
  // class name going up from its class; for a record, the one of its type name; else the one
  // of "integer", "single", "tdatetime" or "string" by the value's type code. nullptr when
  // none is filed. Reads the variable without its read hook.
  static THtScriptDebuggerVisualizer* GetVariableVisualizer(const TExVariable& variable);

private:
  IHtScriptDebuggerWindow* fWindow;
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
