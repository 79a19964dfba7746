// The standard library's array routines. Each works on a script variable holding an array, or
// on a parameter (TConfigParam) whose value is one: a parameter is read, its copy changed and
// stored back through the parameter's value writer on the main thread, so that its change
// query, OnChanged and synchronisation apply (a refused change leaves the value); a variable
// gets the changed array through its cell. An Empty value counts as an empty array.
//
// Decisions where the routines have no element to write: arrayChange with an index outside
// the array and arrayInsert or arrayDelete with a negative index raise "Array index out of
// range"; arrayDelete on an empty array changes nothing and gives 0.
//
// Deviation: arrayShuffle is a Fisher-Yates shuffle over the program's random generator, so
// every order is equally likely (n x 100 random transpositions give only even permutations
// and never change a two-element array).
#include "appcore/MainThreadCall.h"
#include "appcore/ParamValues.h"
#include "config/ConfigParam.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "core/VariantErrors.h"
#include "screens/library/StandardLibrary_p.h"
#include "scripter/MagicArgs.h"
#include "scripter/lib/ScriptRandom.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString kIndexOutOfRange = u"Array index out of range"_s;

// The elements of an array value; Empty gives none, any other value that is no array raises.
QList<TVariant> itemsOf(const TVariant& value)
{
  if (value.isEmpty())
    return {};
  if (!value.isArray())
    throw EVariantNotAnArrayError(u"Variant is not an array"_s);
  return value.items();
}

// An element about to enter an array of elementType, in that type.
TVariant asElement(const TVariant& value, TVarType elementType)
{
  return elementType == varVariant || elementType == 0 ? value : varAsType(value, elementType);
}

// The parameter argument 0 names; nullptr when it holds no object.
TConfigParam* paramArgument(const TMagicArgs& args, const TVariant& value)
{
  if (!value.isObject())
    return nullptr;
  auto* param = dynamic_cast<TConfigParam*>(VarAsObject(value));
  if (!param)
    args.Fail(u"Invalid class typecast"_s);
  return param;
}

// What an edit sees: the elements, which it may change, and the element type new ones take.
struct TArrayEdit {
  QList<TVariant> Items;
  TVarType ElementType = varVariant;
};

// Runs edit on the array of argument 0 and stores the result back (see the top of the file).
template <class Edit> void editArray(const TMagicArgs& args, QStringView name, Edit&& edit)
{
  const auto apply = [&](const TVariant& value) {
    TArrayEdit array{itemsOf(value), value.isArray() ? value.elementType() : TVarType(varVariant)};
    edit(array);
    return TVariant::array(array.ElementType, std::move(array.Items));
  };
  const TVariant value = args.Value(0);
  if (TConfigParam* param = paramArgument(args, value)) {
    callOnMainThread(args.Engine(), [&] { compressValue(*param, apply(param->GetValue())); });
    return;
  }
  TExVariable* cell = args.Variable(0, name.toString());
  cell->SetValue(apply(cell->GetValue()));
}

// The elements of argument 0 for the routines that only read.
QList<TVariant> readArray(const TMagicArgs& args)
{
  const TVariant value = args.Value(0);
  if (TConfigParam* param = paramArgument(args, value)) {
    TVariant current;
    callOnMainThread(args.Engine(), [&] { current = param->GetValue(); });
    return itemsOf(current);
  }
  return itemsOf(value);
}

// The first element whose text form equals that of v exactly; -1 when none.
qint32 indexOfText(const QList<TVariant>& items, const TVariant& v)
{
  const QString text = varToStr(v);
  for (qsizetype i = 0; i < items.size(); ++i)
    if (varToStr(items[i]) == text)
      return qint32(i);
  return -1;
}

} // namespace

// arrayAdd(a, v): v appended; the length before.
void magicArrayAdd(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"arrayadd");
  const TVariant v = args.Value(1);
  qint32 length = 0;
  editArray(args, u"arrayAdd", [&](TArrayEdit& a) {
    length = qint32(a.Items.size());
    a.Items.append(asElement(v, a.ElementType));
  });
  res = TVariant(length);
}

// arrayInsert(a, i, v): v at i (beyond the end: appended); the length before.
void magicArrayInsert(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 3, u"arrayinsert");
  const qint64 index = varToInt64(args.Value(1));
  const TVariant v = args.Value(2);
  if (index < 0)
    args.Fail(kIndexOutOfRange);
  qint32 length = 0;
  editArray(args, u"arrayInsert", [&](TArrayEdit& a) {
    length = qint32(a.Items.size());
    a.Items.insert(qMin<qint64>(index, length), asElement(v, a.ElementType));
  });
  res = TVariant(length);
}

// arrayChange(a, i, v): a[i] := v, i within the array.
void magicArrayChange(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 3, u"arraychange");
  const qint64 index = varToInt64(args.Value(1));
  const TVariant v = args.Value(2);
  editArray(args, u"arrayChange", [&](TArrayEdit& a) {
    if (index < 0 || index >= a.Items.size())
      args.Fail(kIndexOutOfRange);
    a.Items[index] = asElement(v, a.ElementType);
  });
}

// arrayDelete(a, i): the element at i goes (at or beyond the last index: the last one); the
// length before.
void magicArrayDelete(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"arraydelete");
  const qint64 index = varToInt64(args.Value(1));
  if (index < 0)
    args.Fail(kIndexOutOfRange);
  qint32 length = 0;
  editArray(args, u"arrayDelete", [&](TArrayEdit& a) {
    length = qint32(a.Items.size());
    if (length > 0)
      a.Items.removeAt(qMin<qint64>(index, length - 1));
  });
  res = TVariant(length);
}

void magicArrayClear(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"arrayclear");
  editArray(args, u"arrayClear", [](TArrayEdit& a) { a.Items.clear(); });
}

void magicArrayShuffle(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 1, u"arrayshuffle");
  editArray(args, u"arrayShuffle", [](TArrayEdit& a) {
    for (qsizetype i = a.Items.size() - 1; i > 0; --i)
      std::swap(a.Items[i], a.Items[TScriptRandom::Next(qint32(i + 1))]);
  });
}

void magicArrayIndexOf(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"arrayindexof");
  res = TVariant(indexOfText(readArray(args), args.Value(1)));
}

void magicArrayValueExists(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant& res)
{
  const TMagicArgs args(engine, params, top, count);
  requireLibraryArgs(args, 2, u"arrayvalueexists");
  res = TVariant(indexOfText(readArray(args), args.Value(1)) >= 0);
}
