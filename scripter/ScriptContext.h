// Execution state of script code on one thread: the evaluation stack every expression works
// on, and one frame of cells per active call of a script routine.
//
// A routine's LocalVars are only its template (names, declared types, classes). Each call
// gets a frame whose cell i matches template cell i, so recursion and two threads inside one
// routine never share parameters or locals. Expressions reach a local through frameCell().
#pragma once

#include "scripter/EvalBreaker.h"
#include "scripter/ExVariable.h"

#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THtScriptParser;
class TScriptFunc;

// The run stack; the arguments of a call are the cells ending at its top (see ScriptArgs.h).
using TScriptStack = std::vector<TExVariable*>;

// Script calls one thread may nest before "Stack overflow": enough for any real script,
// small enough that the native stack of a thread made by runOnLargeStack() (or the main
// thread of a release build) never runs out.
inline constexpr qint32 kMaxCallDepth = 2000;

// One activation of a script routine: Cells[i] is the live copy of Func->LocalVars cell i.
// Frame cells are plain: linked to no engine events (no read or write hook) and never
// temporaries, which the evaluator's shortcuts over a frame's cells rely on.
struct TScriptFrame {
  TScriptFunc* Func = nullptr;
  std::vector<std::unique_ptr<TExVariable>> Cells;
  // The routine (its object serial) and cell count the cells were last shaped for: a frame
  // taken again for the same routine keeps names, types and classes as they are.
  quint64 ShapedFor = 0;
  size_t ShapedCount = 0;
  // Cells.size() and the cells themselves as plain pointers, for the evaluator's reads.
  quint32 CellCount = 0;
  std::vector<TExVariable*> CellPointers;
};

// The state of script execution on the calling thread.
struct TEvalContext {
  // The run stack of every expression evaluated on this thread: an evaluation starts at
  // base = RunStackCount and returns to it, so evaluations nest. TempStack[i] is slot i's
  // temporary cell, made when the stack grows and kept.
  TScriptStack RunStack;
  std::vector<std::unique_ptr<TExVariable>> TempStack;
  qint32 RunStackCount = 0;

  // Active script calls, innermost last. Top is Frames.back() (nullptr when none), kept
  // beside the list because nearly every read of a local looks there first.
  std::vector<TScriptFrame*> Frames;
  TScriptFrame* Top = nullptr;
  qint32 CallDepth = 0;
  // A script call made with the native stack below this address ends in "Stack overflow":
  // calls nested less deeply than kMaxCallDepth may still exhaust a thread of ordinary stack
  // size when each of them nests statements and expressions deeply. 0: no such check.
  uintptr_t NativeStackLimit = 0;

  // The engines entered on this thread (their main block, a host call, Evaluate) whose entry
  // has not ended, innermost last; an engine entered again inside itself is listed again.
  // Runs tells the outer ones' breakers which run is the innermost (EvalBreaker.h).
  std::vector<THtScriptParser*> Engines;
  TNestedRuns Runs;

  // The frames of this thread's calls, kept so that a call allocates nothing once warm: the
  // first FramesInUse belong to the active calls in the order they began (a call takes the
  // next one and gives it back when it ends, always the last taken), the rest are free. A frame
  // taken again at the same depth is mostly taken by the same routine, whose cells then keep
  // their shape (recursion, a loop's calls).
  std::vector<std::unique_ptr<TScriptFrame>> FrameStore;
  size_t FramesInUse = 0;

  // Test hook (the parse-and-run fuzzer): statements and loop iterations this thread may
  // still run before the engine running them is halted; negative: no limit.
  qint64 StepLimit = -1;
};

// True when the calling thread's native stack has come too close to its end for another
// script call (see TEvalContext::NativeStackLimit).
inline bool nativeStackLow(const TEvalContext& context)
{
  return uintptr_t(__builtin_frame_address(0)) < context.NativeStackLimit;
}

// Counts one statement or loop iteration against the thread's StepLimit; true when the
// limit is used up (the caller then halts its engine).
inline bool stepLimitReached(TEvalContext& context) noexcept
{
  return context.StepLimit >= 0 && context.StepLimit-- == 0;
}

// The calling thread's context, once made (a plain pointer, so that reaching it costs one
// thread-local load); see evalContext().
extern thread_local constinit TEvalContext* tEvalContext;

// Makes the calling thread's context (on its first use).
TEvalContext& makeEvalContext();

// The context of the calling thread.
inline TEvalContext& evalContext()
{
  TEvalContext* context = tEvalContext;
  return context ? *context : makeEvalContext();
}

// The cell index of func's innermost active frame on this thread; nullptr when func has
// no active frame (while its body is only being parsed, for instance).
inline TExVariable* frameCell(const TEvalContext& context, TScriptFunc* func, qint32 index)
{
  const std::vector<TScriptFrame*>& frames = context.Frames;
  for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
    if ((*frame)->Func == func)
      return index >= 0 && size_t(index) < (*frame)->Cells.size() ? (*frame)->Cells[size_t(index)].get() : nullptr;
  return nullptr;
}
inline TExVariable* frameCell(TScriptFunc* func, qint32 index)
{
  return frameCell(evalContext(), func, index);
}

// A cell named at parse time: a global (Func nullptr) or the index of a routine's local.
// resolve() gives the cell of the running activation, or the template cell when the routine
// is not running on this thread.
struct TVarRef {
  TExVariable* Cell = nullptr;
  TScriptFunc* Func = nullptr;
  qint32 Index = -1;

  explicit operator bool() const noexcept { return Cell != nullptr; }
  TExVariable* resolve() const
  {
    if (!Func)
      return Cell;
    TExVariable* live = frameCell(Func, Index);
    return live ? live : Cell;
  }
};

// Runs body on a thread whose stack holds kMaxCallDepth nested script calls even under the
// sanitizers, and waits for it; an exception of body is raised again on the caller's thread.
void runOnLargeStack(const std::function<void()>& body);
