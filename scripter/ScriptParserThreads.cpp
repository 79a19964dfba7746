// An engine's side of threads: the run state that moves with its lock, the pending workers
// and timers with their text form, and the references that keep the engine alive while a
// worker runs in it. See ScriptParser.h, HtAsync.h and EngineLock.h;
// the breaker's slow path is RunBreaker.cpp.
#include "scripter/ScriptParser.h"

#include "core/Log.h"
#include "core/ScriptException.h"
#include "scripter/HtAsync.h"
#include "scripter/ScriptFunc.h"

#include <algorithm>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

void THtScriptParser::SwapRunState(THtRunState& state) noexcept
{
  std::swap(RunState, state);
}

// --- Pending workers --------------------------------------------------------------------------

qint32 THtScriptParser::ThreadCount() const
{
  return fWorkers.Count();
}

void THtScriptParser::clearListTimeoutEvents()
{
  fWorkers.DetachAll();
}

// --- The pending-timer text -------------------------------------------------------------------

QString THtScriptParser::getListTimeOutEvents() const
{
  const QStringList items = fWorkers.TimerItems();
  return items.isEmpty() ? u"*"_s : items.join(u'|');
}

void THtScriptParser::setListTimeOutEvents(const QString& s)
{
  // Items "name/ms" joined by "|"; "*" is none. The text comes from a room's saved state, so
  // only routines of this engine that take no argument are started, and a delay is clamped
  // to 0 .. kMaxTimerDelayMs (1000 when it is no integer). Other items are skipped.
  constexpr qint32 kDefaultDelayMs = 1000;
  const QString text = s.trimmed();
  if (text == u"*"_s)
    return;
  for (const QString& item : text.split(u'|')) {
    const qsizetype slash = item.indexOf(u'/');
    if (slash < 0)
      continue;
    const QString name = item.left(slash).trimmed();
    TScriptFunc* func = name.isEmpty() ? nullptr : FindFunction(name);
    if (!func || func->MinParamCount > 0)
      continue;
    bool isNumber = false;
    const qint64 delay = item.mid(slash + 1).trimmed().toLongLong(&isNumber);
    const qint32 ms = isNumber ? qint32(std::clamp<qint64>(delay, 0, kMaxTimerDelayMs)) : kDefaultDelayMs;
    (void)StartScriptTimer(this, func, ms);
  }
}

// --- Lifetime and errors ----------------------------------------------------------------------

void THtScriptParser::AddRef() noexcept
{
  fRefs.fetch_add(1);
}

void THtScriptParser::Release()
{
  if (fRefs.fetch_sub(1) == 1)
    delete this;
}

void THtScriptParser::Close()
{
  Halt();
  fWorkers.DetachAll();
  Release();
}

void THtScriptParser::ReportScriptError(const QString& message)
{
  writeLog(u"Script error in %1: %2"_s.arg(ScriptID.isEmpty() ? ProgramName() : ScriptID, message));
  if (OnScriptError)
    OnScriptError(this, message);
}
