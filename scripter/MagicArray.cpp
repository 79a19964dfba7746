// The array-literal routine, MakeArray, FreeAndNil, and the built-ins the global engine registers.
#include "scripter/ScriptParser.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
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

// FreeAndNil(x): frees the object x holds, as the object's Free would, and leaves Null in x.
// Nothing happens for an Empty, Null or nil x.
void magicFreeAndNil(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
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

} // namespace

void THtScriptGlobal::RegisterAll()
{
  RegisterClass(TObjectClassInfo());
  RegisterClass(THtScriptParser::ScriptClassInfo());
  RegisterMagicFunc(u"FreeAndNil"_s, magicFreeAndNil, 1, u"procedure FreeAndNil(var X: TObject)"_s);
  RegisterMagicFunc(u"makearray"_s, magicMakeArray, -1, u"function MakeArray(item1, ..itemN): array"_s)->ResultType =
      varArray;
  RegisterMagicFunc(u"_createarray"_s, magicMakeArray, -1, u"function _createarray(item1, ..itemN): array"_s)
      ->ResultType = varArray;
}
