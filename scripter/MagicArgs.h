// The arguments of a magic routine's call as its native body reads them: the cells of the
// run stack, the first argument lowest, with the checks every magic routine shares.
#pragma once

#include "core/Variant.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <QString>

class TMagicArgs {
public:
  TMagicArgs(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count) noexcept
      : fEngine(engine), fArgs(params, top, count)
  {}

  qint32 Count() const noexcept { return fArgs.Count(); }
  THtScriptParser* Engine() const noexcept { return fEngine; }

  // The cell of argument k (0: the first argument).
  TExVariable* Cell(qint32 k) const { return fArgs.Cell(k); }
  // The value of argument k, its read hook run first.
  TVariant Value(qint32 k) const { return fArgs.Value(k); }

  // "Parameter count mismatch for function %s" unless at least n arguments were written: a
  // body never reads cells below its arguments, which belong to the enclosing expression.
  void RequireAtLeast(qint32 n, const QString& name) const
  {
    if (Count() < n)
      fEngine->RaiseRuntimeError(QStringLiteral("Parameter count mismatch for function %1").arg(name));
  }

  // The cell of argument k, which must be a variable: "Variable required for %s procedure".
  TExVariable* Variable(qint32 k, const QString& name) const
  {
    TExVariable* cell = Cell(k);
    if (cell->IsTemp())
      fEngine->RaiseRuntimeError(QStringLiteral("Variable required for %1 procedure").arg(name));
    return cell;
  }

  [[noreturn]] void Fail(const QString& message) const { fEngine->RaiseRuntimeError(message); }

private:
  THtScriptParser* fEngine;
  TScriptArgs fArgs;
};
