// ReleaseObject, High, Length, SetLength and FreeAndNil (MakeArray is the engine's array-literal
// routine, ArrayLiteral.h).
//
// Deviations, for soundness:
// - High and Length of a wide text (code 8) or a single-byte text (code 256) give its length
//   in characters or bytes, as of a Unicode text, instead of -1.
// - SetLength refuses a negative length with "Range check error", and a length that would
//   pass the cap on a value's size (core/ValueSize.h) with "Out of memory", instead of
//   failing to allocate.
#include "scripter/lib/MagicArray.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"
#include "scripter/MagicArgs.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The largest value of the integer kind a type code names (a type name written as an
// argument of High is its code); Empty for a code without one.
TVariant highOfType(qint64 code)
{
  switch (code) {
  case varSmallint: return TVariant::smallint(std::numeric_limits<qint16>::max());
  case varInteger: return TVariant(std::numeric_limits<qint32>::max());
  case varByte: return TVariant::byte(std::numeric_limits<quint8>::max());
  case varWord: return TVariant::word(std::numeric_limits<quint16>::max());
  case varLongWord: return TVariant(std::numeric_limits<quint32>::max());
  case varInt64: return TVariant(std::numeric_limits<qint64>::max());
  case varUInt64: return TVariant(std::numeric_limits<quint64>::max());
  default: return TVariant();
  }
}

// The length of an array or a text; -1 for any other value.
qint32 lengthOf(const TVariant& value)
{
  if (value.isArray())
    return qint32(value.items().size());
  if (value.type() == varString)
    return qint32(value.rawBytes().size());
  if (value.isString())
    return qint32(value.rawStr().size());
  return -1;
}

// The element an array of elementType gains when it grows: Empty for variants, the zero of
// the kind otherwise.
TVariant newElement(TVarType elementType)
{
  return elementType == varVariant || elementType == 0 ? TVariant() : coerceToDeclaredType(TVariant(), elementType);
}

void resize(QList<TVariant>& items, qint32 length, TVarType elementType)
{
  if (length < items.size())
    items.resize(length);
  else
    while (items.size() < length)
      items.append(newElement(elementType));
}

} // namespace

// ReleaseObject(x): the engine stops owning the object of the last argument, which is the
// result; the object itself is untouched.
void MagicReleaseObject(
    THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"ReleaseObject"_s);
  Res = args.Value(ParamCount - 1);
  if (!Res.isObject())
    args.Fail(u"Object instance expected"_s);
  if (TObject* object = liveObjectOf(Res))
    Sender->ReleaseObject(object);
}

// High(x): an array's upper bound; for a type name, the largest value of that integer kind;
// a text's length; -1 (8-bit) for anything else.
void MagicHigh(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"High"_s);
  const TVariant value = args.Value(0);
  if (value.isArray())
    Res = TVariant(qint32(value.items().size() - 1));
  else if (value.type() == varInteger)
    Res = highOfType(value.rawInt());
  else if (value.isString())
    Res = TVariant(lengthOf(value));
  else
    Res = TVariant::shortInt(-1);
}

// Length(x): an array's element count or a text's length; -1 (8-bit) for anything else.
void MagicLength(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"Length"_s);
  const qint32 length = lengthOf(args.Value(0));
  Res = length < 0 ? TVariant::shortInt(-1) : TVariant(length);
}

// SetLength(a, n), in this order:
// 1. a holds an array: it keeps its first n elements or grows with zeros of its kind;
// 2. a is declared an array: it gets a new array of n elements of the declared kind (texts:
//    variants), written through the cell;
// 3. a holds a text: cut or grown with U+0000 (bytes: 0) in the cell, without its write hook.
void MagicSetLength(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(2, u"SetLength"_s);
  TExVariable* cell = args.Cell(ParamCount - 2);
  const qint32 length = varToInteger(args.Value(ParamCount - 1));
  if (length < 0)
    args.Fail(u"Range check error"_s);

  if (cell->FValue.isArray()) {
    requireArrayLength(length);
    const TVarType elementType = cell->FValue.elementType();
    resize(cell->FValue.mutableItems(), length, elementType);
    return;
  }
  if (cell->DataType() & varArray) {
    TVarType elementType = TVarType(cell->DataType() & varTypeMask);
    if (isStringVarType(elementType))
      elementType = varVariant;
    requireArrayLength(length);
    QList<TVariant> items;
    resize(items, length, elementType);
    cell->SetValue(TVariant::array(elementType, std::move(items)));
    return;
  }
  // A Unicode or single-byte text of a cell without a read hook changes in place (copied
  // first only when shared; growth reserves room geometrically).
  if (!cell->HasReadHook() && cell->FValue.type() == varUString) {
    requireTextLength(length);
    cell->FValue.mutableStr().resize(length, QChar(0));
    return;
  }
  if (!cell->HasReadHook() && cell->FValue.type() == varString) {
    requireBytesLength(length);
    cell->EditBytes([length](QByteArray& bytes) { bytes.resize(length, '\0'); });
    return;
  }
  const TVariant value = cell->GetValue();
  if (value.type() == varString) {
    requireBytesLength(length);
    QByteArray bytes = value.rawBytes();
    bytes.resize(length, '\0');
    cell->FValue = TVariant::ansiString(bytes);
  } else if (value.isString()) {
    requireTextLength(length);
    QString text = value.rawStr();
    text.resize(length, QChar(0));
    cell->FValue = TVariant(std::move(text));
  } else {
    args.Fail(u"SetLength works for string or array variables only"_s);
  }
}

// FreeAndNil(x): frees the object x holds, as the object's Free would, and leaves Null in x.
// Nothing happens for an Empty, Null or nil x.
void MagicFreeAndNil(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant&)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"FreeAndNil"_s);
  TExVariable* cell = args.Variable(ParamCount - 1, u"FreeAndNil"_s);
  const TVariant value = cell->GetValue();
  if (value.isEmpty() || value.isNull())
    return;
  if (!value.isObject())
    args.Fail(u"Object instance expected"_s);
  if (TObject* object = liveObjectOf(value))
    Sender->FreeScriptObject(object);
  cell->SetNull();
}
