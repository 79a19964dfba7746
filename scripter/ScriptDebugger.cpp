// The operations a debugger leaves to its descendants: on THtScriptDebugger itself each
// raises "Abstract Error", as an abstract method of the run-time library does.
#include "scripter/ScriptDebugger.h"

#include "scripter/ListError.h"

// Fallback bodies that run when a debugger does not override one of the window's requests. Unlike
// the hooks, which default to doing nothing, these throw, so a missing operation shows at its
// first call and is not taken for an empty answer.
bool THtScriptDebugger::Paused() const
{
  throw EAbstractError();
}

std::vector<quint8> THtScriptDebugger::GetLinesAttributes(const QString&)
{
  throw EAbstractError();
}

void THtScriptDebugger::ToggleBreakpoint(const QString&, qint32)
{
  throw EAbstractError();
}

std::vector<THtBreakpoint*> THtScriptDebugger::GetBreakpoints()
{
  throw EAbstractError();
}

void THtScriptDebugger::SetBreakpoint(const QString&, qint32, qint32, const QString&, const QString&)
{
  throw EAbstractError();
}

QString THtScriptDebugger::GetDebugVariable(const QString&, qint32)
{
  throw EAbstractError();
}

QString THtScriptDebugger::GetDebugObject(const QString&, qint32)
{
  throw EAbstractError();
}

// Throws before any mode is changed, so this body never ends a pause.
void THtScriptDebugger::ContinueExecution()
{
  throw EAbstractError();
}

void THtScriptDebugger::RuntoCursor(const QString&, qint32)
{
  throw EAbstractError();
}

void THtScriptDebugger::RunUntilReturn()
{
  throw EAbstractError();
}

void THtScriptDebugger::StepOver()
{
  throw EAbstractError();
}

void THtScriptDebugger::TraceInto()
{
  throw EAbstractError();
}

// The error leaves as an exception here, not as returned text, so a caller showing the result must
// also catch.
QString THtScriptDebugger::Evaluate(const QString&)
{
  throw EAbstractError();
}

QStringList THtScriptDebugger::GetStack()
{
  throw EAbstractError();
}
