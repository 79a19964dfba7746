// The array-literal routine and MakeArray, and the built-ins the global engine registers.
#include "scripter/ScriptParser.h"

#include "scripter/ExVariable.h"

using namespace Qt::StringLiterals;

namespace {

// MakeArray(a1, ..., an) and every [ ... ] literal: an array of variants 0 .. n
// - 1. An object element becomes its address as a 64-bit integer (accepted
// wherever an object is expected); a range a..b becomes the pair [a, b], which "in" tests.
void magicMakeArray(THtScriptParser*, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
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

} // namespace

void THtScriptGlobal::RegisterAll()
{
  RegisterClass(TObjectClassInfo());
  RegisterMagicFunc(u"makearray"_s, magicMakeArray, -1, u"function MakeArray(item1, ..itemN): array"_s)->ResultType =
      varArray;
  RegisterMagicFunc(u"_createarray"_s, magicMakeArray, -1, u"function _createarray(item1, ..itemN): array"_s)
      ->ResultType = varArray;
}
