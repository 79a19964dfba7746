// TScriptArgs, the arguments of one native call as the run stack holds them: the Count() cells
// ending at the stack's top, the first argument lowest. Magic routines, by-name member handlers
// and the callers of bound routines read their arguments through it, so that the stack
// arithmetic is written once.
#pragma once

#include "core/Variant.h"
#include "core/VariantConvert.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptContext.h"

#include <QString>
#include <QtGlobal>

class TScriptArgs {
public:
  TScriptArgs(const TScriptStack& stack, qint32 top, qint32 count) noexcept : fStack(&stack), fTop(top), fCount(count)
  {}

  qint32 Count() const noexcept { return fCount; }
  // The stack index of the first argument; negative when the stack holds fewer cells than the
  // call claims (a caller checks this before it reads any argument).
  qint32 First() const noexcept { return fTop - fCount + 1; }
  // The last n arguments (n <= Count()), as the arguments of a call of their own.
  TScriptArgs Last(qint32 n) const noexcept
  {
    Q_ASSERT(n >= 0 && n <= fCount);
    return TScriptArgs(*fStack, fTop, n);
  }

  // The cell of argument k (0: the first). Reading past the arguments is a bug: the cells below
  // them belong to the enclosing expression.
  TExVariable* Cell(qint32 k) const
  {
    Q_ASSERT(k >= 0 && k < fCount);
    return (*fStack)[size_t(First() + k)];
  }
  // The value of argument k as it stands, without running the cell's read hook (for the
  // evaluator's look-ups by type).
  const TVariant& Peek(qint32 k) const { return Cell(k)->FValue; }

  // The value of argument k, its read hook run first; the typed forms convert it as the
  // language does, and a value of the wrong kind raises the conversion's own error.
  TVariant Value(qint32 k) const { return Cell(k)->GetValue(); }
  qint32 Integer(qint32 k) const { return varToInteger(Value(k)); }
  QString Text(qint32 k) const { return varToStr(Value(k)); }
  bool Boolean(qint32 k) const { return varToBoolean(Value(k)); }

private:
  const TScriptStack* fStack;
  qint32 fTop;
  qint32 fCount;
};
