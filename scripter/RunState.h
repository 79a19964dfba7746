// THtRunState, the part of an engine's state that belongs to the script run of one thread:
// the expression being evaluated, the routine running, the call-stack lists and the error
// context. The engine keeps the state of the thread that holds its lock in its RunState; a
// thread that lets go of the lock while it blocks (TEngineUnlock) takes its state along
// and puts it back when it has the lock again, so that runs on other threads meanwhile
// neither see nor disturb it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class TObject;
class TScriptExpression;
class TScriptFunc;

struct THtRunState {
  TScriptExpression* CurrentExpression = nullptr;
  TScriptFunc* LocalFunc = nullptr;     // routine being parsed or run
  TScriptFunc* MainLocalFunc = nullptr; // a second scope (set while Evaluate parses)
  // Error context of the latest run-time error: the line (1-based; 0: none yet), its text and
  // the call-stack text.
  qint32 ExceptionLine = 0;
  QString ExceptionLineText;
  QString ExceptionStack;
  TObject* ExceptionObject = nullptr;  // the exception an except block handles
  TObject* CurrentException = nullptr; // same, read by ExceptionMessage
  // The routines being run, innermost last, each with the line it was called from. One
  // standard vector, not a QList: every script call pushes and pops an entry, and this does it
  // without the shared-data checks.
  struct TCallEntry {
    TScriptFunc* Func = nullptr;
    qint32 Line = -1;
  };
  std::vector<TCallEntry> DebugStack;
  qint32 DebugLastExecutedPos = -1; // source position of the last expression run
};
