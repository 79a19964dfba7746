// THtDebugState, an engine's stepping state: where the last stepping command found the run,
// and the test the per-evaluation checkpoint makes against it. The engine owns one; only its
// debugger support (ScriptParserDebug.cpp) looks inside, so a change here rebuilds no library
// of the interpreter.
#pragma once

#include "scripter/ScriptDebugger.h"

#include <QtGlobal>

class THtScriptUnit;

class THtDebugState {
public:
  // Where the run stood at the last stepping command: the line (0-based), the source position
  // and the unit of the expression being evaluated, and the call depth (-1: none recorded).
  qint32 Line = -1;
  qint32 Pos = -1;
  THtScriptUnit* Unit = nullptr;
  qint32 StackCount = -1;
  // The target of RuntoCursor.
  qint32 RuntoLine = -1;
  THtScriptUnit* RuntoUnit = nullptr;

  // Records where the run stands now; the call depth only when withDepth.
  void Record(qint32 line, qint32 pos, THtScriptUnit* unit, qint32 depth, bool withDepth) noexcept;
  // The mode the checkpoint of the expression at line, pos and unit, at call depth depth,
  // runs in: sdmPaused when the stepping mode stops there, else mode itself.
  THtScriptDebuggerMode
  StepMode(THtScriptDebuggerMode mode, qint32 line, qint32 pos, THtScriptUnit* unit, qint32 depth) const noexcept;
};
