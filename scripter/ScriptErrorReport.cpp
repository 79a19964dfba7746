// The error report of a script error a native caller cannot take: see ScriptErrorReport.h.
#include "scripter/ScriptErrorReport.h"

#include "core/Exception.h"
#include "core/ScriptException.h"
#include "scripter/ScriptParser.h"

#include <exception>
#include <mutex>

using namespace Qt::StringLiterals;

bool RunScriptHandler(THtScriptParser& engine, const std::function<void()>& call)
{
  QString error;
  {
    // Held until the report is taken, so that the error context is still the failed run's.
    const std::lock_guard lock(engine.Lock());
    try {
      call();
      return true;
    } catch (...) {
      error = CurrentScriptErrorReport(engine);
    }
  }
  // Reported without the lock: the host's report may wait for the user.
  engine.ReportScriptError(error);
  return false;
}

QString CurrentScriptErrorReport(const THtScriptParser& engine)
{
  QString message;
  try {
    throw;
  } catch (const EHtScriptException& e) {
    return e.message();
  } catch (const Exception& e) {
    message = e.message();
  } catch (const TScriptRaisedObject&) {
    message = u"A script raised an object that is no exception"_s;
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = u"Unknown error"_s;
  }
  if (engine.RunState.ExceptionLine == 0)
    return message;
  return message + u" at line "_s + QString::number(engine.RunState.ExceptionLine) + u" \r\n"_s
         + engine.RunState.ExceptionStack;
}
