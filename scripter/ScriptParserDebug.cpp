// The engine's debugger support: breakpoints by unit name, the stepping commands, the
// per-evaluation checkpoint with its pause, and the variables a debugger reads.
#include "scripter/ScriptParser.h"

#include "core/VariantConvert.h"
#include "scripter/DebugState.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptUnit.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using TMode = THtScriptDebuggerMode;

std::atomic<THtScriptDebugger*> gProcessDebugger{nullptr};

// How long a paused thread other than the engine's own sleeps between looks at the mode.
constexpr std::chrono::milliseconds kPauseSleep{10};

} // namespace

THtScriptDebugger* THtScriptDebugger::ProcessDebugger() noexcept
{
  return gProcessDebugger.load(std::memory_order_acquire);
}

void THtScriptDebugger::SetProcessDebugger(THtScriptDebugger* debugger) noexcept
{
  gProcessDebugger.store(debugger, std::memory_order_release);
}

THtScriptDebugger* THtScriptParser::Debugger() const noexcept
{
  return InstanceDebugger ? InstanceDebugger : THtScriptDebugger::ProcessDebugger();
}

void THtScriptParser::SetDebuggerMode(THtScriptDebuggerMode mode)
{
  const TMode old = fDebuggerMode.exchange(mode, std::memory_order_relaxed);
  if (old == mode)
    return;
  if (THtScriptDebugger* debugger = Debugger()) {
    if (mode == TMode::sdmPaused)
      debugger->OnPause(this);
    else if (old == TMode::sdmPaused)
      debugger->OnResume(this);
  }
}

THtBreakpoint*
THtScriptParser::AddBreakPoint(const QString& AUnitName, qint32 ALine, qint32 APassCount, const QString& ACondition)
{
  return FindOrCreateUnit(AUnitName)->AddBreakPoint(ALine, APassCount, ACondition);
}

THtBreakpoint* THtScriptParser::ToggleBreakpoint(const QString& AUnitName, qint32 ALine)
{
  return FindOrCreateUnit(AUnitName)->ToggleBreakpoint(ALine);
}

void THtScriptParser::RemoveBreakpoint(const QString& AUnitName, qint32 ALine)
{
  FindOrCreateUnit(AUnitName)->RemoveBreakpoint(ALine);
}

bool THtScriptParser::HasCodeAt(const QString& AUnitName, qint32 ALine)
{
  return FindOrCreateUnit(AUnitName)->HasCodeAt(ALine);
}

void THtScriptParser::recordDebugStep(bool withDepth)
{
  fDebugState->Record(CurrentLine(), CurrentPos(), CurrentUnit(), qint32(RunState.DebugStack.size()), withDepth);
}

void THtScriptParser::TraceInto()
{
  recordDebugStep(false);
  SetDebuggerMode(TMode::sdmTraceInto);
}

void THtScriptParser::StepOver()
{
  recordDebugStep(true);
  SetDebuggerMode(TMode::sdmStepOver);
}

void THtScriptParser::RuntoCursor(const QString& AUnitName, qint32 ALine)
{
  fDebugState->RuntoUnit = FindOrCreateUnit(AUnitName);
  fDebugState->RuntoLine = ALine;
  SetDebuggerMode(TMode::sdmGotoLine);
}

void THtScriptParser::RunUntilReturn()
{
  recordDebugStep(true);
  SetDebuggerMode(TMode::sdmUntilReturn);
}

void THtScriptParser::RuntoFirstLine()
{
  SetDebuggerMode(TMode::sdmGotoFirstLine);
}

TExVariable* THtScriptParser::GetDebugVariable(const QString& Name)
{
  for (auto entry = RunState.DebugStack.rbegin(); entry != RunState.DebugStack.rend(); ++entry) {
    TScriptFunc* func = entry->Func;
    const qint32 index = func->LocalIndex(Name);
    if (index < 0)
      continue;
    // The running activation's cell on this thread, else the routine's template.
    TExVariable* live = frameCell(func, index);
    return live ? live : func->LocalVars.GetVar(index);
  }
  return FindVariable(Name, false, false);
}

bool THtScriptParser::BreakpointHit(THtBreakpoint& breakpoint)
{
  ++breakpoint.Counter;
  if (breakpoint.Counter < breakpoint.PassCount)
    return false;
  if (breakpoint.Condition.isEmpty())
    return true;
  // A condition that fails to evaluate stops the run as well, so that the user sees it.
  try {
    const TVariant value = Evaluate(breakpoint.Condition);
    return value.type() == varBoolean ? value.rawBool() : varToBoolean(value);
  } catch (...) {
    return true;
  }
}

namespace {
// Checkpoints the calling thread must skip (TDebugDisabled scopes it is inside).
thread_local qint32 tDebugSuspended = 0;
} // namespace

TDebugDisabled::TDebugDisabled(THtScriptParser& engine) : fEngine(engine), fSaved(engine.DebuggerMode())
{
  ++tDebugSuspended;
  if (fSaved != TMode::sdmPaused)
    fEngine.fDebuggerMode.store(TMode::sdmDisabled, std::memory_order_relaxed);
}

TDebugDisabled::~TDebugDisabled()
{
  --tDebugSuspended;
  if (fSaved != TMode::sdmPaused)
    fEngine.fDebuggerMode.store(fSaved, std::memory_order_relaxed);
}

void THtScriptParser::DebugCheckpoint()
{
  if (tDebugSuspended > 0)
    return;
  const qint32 line = CurrentLine();
  const qint32 pos = CurrentPos();
  THtScriptUnit* const unit = CurrentUnit();
  const qint32 depth = qint32(RunState.DebugStack.size());

  // 1. The stepping mode decides whether this expression pauses.
  TMode mode = fDebugState->StepMode(DebuggerMode(), line, pos, unit, depth);

  // 2. A breakpoint on the line.
  if (mode != TMode::sdmPaused && mode != TMode::sdmDisabled && unit && unit->BreakpointCount() != 0) {
    THtBreakpoint* breakpoint = unit->GetBreakpointAt(line);
    if (breakpoint && BreakpointHit(*breakpoint))
      mode = TMode::sdmPaused;
  }
  if (mode != TMode::sdmPaused)
    return;

  // 3. The pause. Without a debugger nobody could end it: the run goes on and the stepping
  //    request is dropped.
  if (!Debugger()) {
    fDebuggerMode.store(TMode::sdmNone, std::memory_order_relaxed);
    return;
  }
  SetDebuggerMode(TMode::sdmPaused);
  const bool ownThread = std::this_thread::get_id() == fOwnerThread;
  while (DebuggerMode() == TMode::sdmPaused && !Halted()) {
    THtScriptDebugger* debugger = Debugger();
    if (!debugger) {
      fDebuggerMode.store(TMode::sdmNone, std::memory_order_relaxed);
      break;
    }
    if (ownThread) {
      debugger->ProcessMessages(this);
    } else {
      const TEngineUnlock unlock(this);
      std::this_thread::sleep_for(kPauseSleep);
    }
  }
}

void THtScriptParser::DebugException()
{
  THtScriptDebugger* debugger = Debugger();
  if (!debugger || tDebugSuspended > 0)
    return;
  debugger->OnException(this);
  SetDebuggerMode(TMode::sdmPaused);
  DebugCheckpoint();
}
