// EHtScriptException, the exception of every script error.
#pragma once

#include "core/Exception.h"

// A script error. Errors raised outside a running statement (the object readers, for
// instance) carry no position; the statement or call that catches them adds it.
class EHtScriptException : public Exception {
public:
  using Exception::Exception;

  TObject* Sender = nullptr;     // the engine that raised it, when known
  qint32 SourcePos = 0;          // position in the script text
  qint32 Line = 0;               // line, counted from 1; 0 when unknown
  TObject* ScriptUnit = nullptr; // the script unit of that line, when known
  QString LastLineText;          // the text of the failing line
  QString ExceptionStack;        // the script call stack, one routine a line
};
