// How a script's error reaches a native caller that cannot take it (an event handler, a value's
// callback, a completion routine, a host that reports instead of raising): the error report, a
// message with its line and call-stack text as a script error's has them, and the engine's
// ReportScriptError (its OnScriptError and the log).
#pragma once

#include <QString>

#include <functional>

class THtScriptParser;

// Runs call, a call of engine's routine bound to an event or a value of a native object, for a
// native caller that cannot take a script's error: an error it raises (a script error, or a
// raised object that is no exception) goes to engine.ReportScriptError instead, and the answer
// is false. The engine lock is held until the report is taken.
bool RunScriptHandler(THtScriptParser& engine, const std::function<void()>& call);

// The report of the exception being handled, taken inside its catch block with engine's lock
// held, so that the error context is still the failed run's: a script error's message names its
// line already; any other gets the line and the call-stack text as a script error would.
QString CurrentScriptErrorReport(const THtScriptParser& engine);
