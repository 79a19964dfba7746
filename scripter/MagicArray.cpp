// The array-literal routine, MakeArray and FreeAndNil.
#include "scripter/MagicArray.h"

#include "scripter/ScriptParser.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "scripter/ExVariable.h"

using namespace Qt::StringLiterals;

// MakeArray(a1, ..., an) and every [ ... ] literal: an array of variants 0 .. n
// - 1. An object element becomes its address as a 64-bit integer (accepted
// wherever an object is expected); a range a..b becomes the pair [a, b], which "in" tests.
void MagicMakeArray(THtScriptParser*, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  QList<TVariant> items;
  items.reserve(ParamCount);
  for (qint32 k = StackTop - ParamCount + 1; k <= StackTop; ++k) {
    TVariant value = Params[size_t(k)]->GetValue();
    if (value.isObject())
      items.append(TVariant(qint64(value.objectAddress())));
    else if (value.type() == varRange)
      items.append(
          TVariant::array(varVariant, {TVariant(qint64(value.rangeLow())), TVariant(qint64(value.rangeHigh()))}));
    else
      items.append(std::move(value));
  }
  Res = TVariant::array(varVariant, std::move(items));
}

// FreeAndNil(x): frees the object x holds, as the object's Free would, and leaves Null in x.
// Nothing happens for an Empty, Null or nil x.
void MagicFreeAndNil(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  if (ParamCount != 1)
    Sender->RaiseRuntimeError(u"Parameter count mismatch for function FreeAndNil"_s);
  TExVariable* cell = Params[size_t(StackTop)];
  if (cell->IsTemp())
    Sender->RaiseRuntimeError(u"Variable required for FreeAndNil procedure"_s);
  const TVariant value = cell->GetValue();
  if (value.isEmpty() || value.isNull())
    return;
  if (!value.isObject())
    throw EHtScriptException(u"Object instance expected"_s);
  if (TObject* object = liveObjectOf(value))
    Sender->FreeScriptObject(object);
  cell->SetNull();
}
