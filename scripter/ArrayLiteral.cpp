// The array-literal routine: see ArrayLiteral.h.
#include "scripter/ArrayLiteral.h"

#include "scripter/ExVariable.h"
#include "scripter/ScriptArgs.h"

// MakeArray(a1, ..., an) and every [ ... ] literal: an array of variants 0 .. n
// - 1. An object element becomes its address as a 64-bit integer (accepted
// wherever an object is expected); a range a..b becomes the pair [a, b], which "in" tests.
void MagicMakeArray(THtScriptParser*, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  QList<TVariant> items;
  items.reserve(ParamCount);
  const TScriptArgs args(Params, StackTop, ParamCount);
  for (qint32 k = 0; k < args.Count(); ++k) {
    TVariant value = args.Value(k);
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
