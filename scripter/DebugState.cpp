// An engine's stepping state: see DebugState.h.
#include "scripter/DebugState.h"

// Record stores the position a step starts from, and StepMode compares each later checkpoint with
// it, changing nothing itself.
void THtDebugState::Record(qint32 line, qint32 pos, THtScriptUnit* unit, qint32 depth, bool withDepth) noexcept
{
  Line = line;
  Pos = pos;
  Unit = unit;
  StackCount = withDepth ? depth : -1;
}

THtScriptDebuggerMode THtDebugState::StepMode(
    THtScriptDebuggerMode mode, qint32 line, qint32 pos, THtScriptUnit* unit, qint32 depth) const noexcept
{
  using TMode = THtScriptDebuggerMode;
  switch (mode) {
  case TMode::sdmStepOver:
    // With Pos 20, position 12 on the same line runs on, while 25 goes on to the depth test.
    if (line == Line && pos < Pos)
      break;
    // Code at another call depth runs on; -1 switches this test off.
    if (StackCount != -1 && StackCount != depth)
      break;
    mode = TMode::sdmPaused;
    break;
  case TMode::sdmGotoFirstLine: mode = TMode::sdmPaused; break;
  case TMode::sdmTraceInto:
    if (line != Line || unit != Unit || pos >= Pos)
      mode = TMode::sdmPaused;
    break;
  case TMode::sdmGotoLine:
    if (line == RuntoLine && unit == RuntoUnit)
      mode = TMode::sdmPaused;
    break;
  case TMode::sdmUntilReturn:
    // Recorded at depth 3, this pauses at depth 2; without a recorded depth it never pauses.
    if (StackCount != -1 && depth < StackCount)
      mode = TMode::sdmPaused;
    break;
  case TMode::sdmNone:
  case TMode::sdmPaused:
  case TMode::sdmDisabled: break;
  }
  return mode;
}
