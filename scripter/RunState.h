// THtRunState, the part of an engine's state that belongs to the script run of one thread:
// the expression being evaluated, the routine running, the call-stack lists and the error
// context. The engine keeps the state of the thread that holds its lock in its own fields;
// a thread that lets go of the lock while it blocks (TEngineUnlock) takes its state along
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
  TScriptFunc* LocalFunc = nullptr;
  TScriptFunc* MainLocalFunc = nullptr;
  qint32 ExceptionLine = 0;
  QString ExceptionLineText;
  QString ExceptionStack;
  TObject* ExceptionObject = nullptr;
  TObject* CurrentException = nullptr;
  std::vector<TScriptFunc*> DebugStack;
  std::vector<qint32> DebugLineStack;
  qint32 DebugLastExecutedPos = -1;
};
