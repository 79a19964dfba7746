// Writes through the last item of an assignment target (a variable, an array element, a
// character of a string), and the reads of member and index items that this layer serves
// itself: elements of arrays, characters of strings, "free" on nothing, and the errors of
// members nobody serves. Members of objects (by-name handlers, registered setters and
// properties) come with class registration; until then a write to one raises "Property '%s'
// not found or is read-only" and a read "Method %s not found in class %s".
//
// Deviations, for soundness:
// - Element and character indexes are checked: "Array index out of range", "String index
//   out of range"; an empty text assigned to a character is "String index out of range".
// - Wide strings (8) take character writes like strings (258).
// - An array item with several arguments takes them all off; one without arguments leaves
//   the array as its value.
// - A call item by routine name as an assignment target is "Variable or property expected".
#include "scripter/ScriptExpression.h"

#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "core/VariantOps.h"
#include "scripter/ExpressionStack_p.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptEnumerator.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

using namespace Qt::StringLiterals;
using namespace exprstack;

namespace {

// The class name of a native object as the program declares it, without namespaces.
QString nativeClassName(const TObject* object)
{
  const char* mangled = typeid(*object).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  QString name = QString::fromUtf8(status == 0 && demangled ? demangled : mangled);
  std::free(demangled);
  // Namespaces are no part of the name scripts know a class by.
  const qsizetype colons = name.lastIndexOf(u"::"_s);
  return colons < 0 ? name : name.mid(colons + 2);
}

TVarOp compoundOp(TExOperation operation)
{
  switch (operation) {
  case eoPlus: return TVarOp::Add;
  case eoMinus: return TVarOp::Subtract;
  case eoMul: return TVarOp::Multiply;
  default: return TVarOp::Divide;
  }
}

bool isCompound(TExOperation operation)
{
  return operation == eoPlus || operation == eoMinus || operation == eoMul || operation == eoDiv;
}

bool isTextKind(TVarType code)
{
  return code == varUString || code == varOleStr;
}

} // namespace

TExVariable* TScriptExpression::findNamedCell(const QString& name) const
{
  TScriptFunc* localFunc = nullptr;
  qint32 localIndex = -1;
  TExVariable* cell = Parser()->FindVariable(name, false, false, &localFunc, &localIndex);
  if (cell && localFunc) {
    if (TExVariable* live = frameCell(localFunc, localIndex))
      cell = live;
  }
  return cell;
}

TVariant TScriptExpression::GetVar(const QString& name)
{
  TExVariable* cell = findNamedCell(name);
  return cell ? cell->GetValue() : TVariant();
}

void TScriptExpression::SetVar(const QString& name, const TVariant& value)
{
  TExVariable* cell = findNamedCell(name);
  if (!cell)
    return;
  const TVarType type = value.type();
  if (type == varSmallint || type == varShortInt || type == varByte || type == varWord)
    cell->SetValue(TVariant(qint32(value.rawInt())));
  else
    cell->SetValue(value);
}

void TScriptExpression::storeAssignment(TExItem& item, const TVariant& value, TExOperation operation)
{
  if (item.ItemType == TExItemType::xtVar) {
    TExVariable* cell = variableCell(item);
    if (!cell)
      runtimeError(u"Variable or property expected"_s);
    if (operation == eoNone) {
      if (!storeRecordCopy(cell, value))
        cell->SetValue(value);
    } else if (operation == eoPlus && appendsInPlace(*cell, value)) {
      // "s += piece" appends to the cell's own text, as "s := s + piece" does.
      requireAppendedSize(cell->FValue, value);
      appendInPlace(*cell, value);
    } else if (isCompound(operation)) {
      cell->SetValue(varOp(cell->GetValue(), value, compoundOp(operation)));
    }
    return;
  }
  if (item.ItemType != TExItemType::xtFunction || item.FuncType == TFuncType::ftFunction)
    runtimeError(u"Variable or property expected"_s);
  if (operation == eoNone)
    assignItem(item, value);
  else if (isCompound(operation))
    assignItem(item, varOp(readItemValue(item), value, compoundOp(operation)));
}

// The cell a member or index item applies to: below its argument cells on the run stack.
TExVariable* TScriptExpression::targetCell(const TExItem& item) const
{
  TEvalContext& ctx = evalContext();
  const qint32 index = ctx.RunStackCount - 1 - item.ParamCount;
  if (index < 0 || !ctx.RunStack[std::size_t(index)])
    runtimeError(u"Variable or property expected"_s);
  return ctx.RunStack[std::size_t(index)];
}

// The top cell's value as an index.
static qint64 lastArgument()
{
  TEvalContext& ctx = evalContext();
  return varToInt64(ctx.RunStack[std::size_t(ctx.RunStackCount - 1)]->GetValue());
}

void TScriptExpression::assignItem(TExItem& item, const TVariant& value)
{
  TExVariable* target = targetCell(item);
  TVariant& stored = target->FValue;

  if (stored.isArray()) {
    if (item.ParamCount == 0)
      runtimeError(u"Array index expected"_s);
    const qint64 index = lastArgument();
    if (index < 0 || index >= stored.items().size())
      runtimeError(u"Array index out of range"_s);
    stored.mutableItems()[qsizetype(index)] = value;
    return;
  }
  if (isTextKind(stored.type())) {
    if (item.ParamCount == 0)
      runtimeError(u"String index expected"_s);
    const qint64 position = lastArgument();
    QChar replacement;
    if (value.type() == varWord) {
      replacement = QChar(char16_t(value.rawInt()));
    } else {
      const QString text = varToStr(value);
      if (text.isEmpty())
        runtimeError(u"String index out of range"_s);
      replacement = text.at(0);
    }
    QString& chars = stored.mutableStr();
    if (position < 1 || position > chars.size())
      runtimeError(u"String index out of range"_s);
    chars[qsizetype(position - 1)] = replacement;
    return;
  }
  assignMember(item, target->GetAsObject(), value);
}

// The current value of an element, character or member, as a read of the same item gives it
// (for the compound assignments).
TVariant TScriptExpression::readItemValue(TExItem& item)
{
  TExVariable* target = targetCell(item);
  const TVariant& stored = target->FValue;
  if (item.ParamCount > 0 && stored.isArray()) {
    const qint64 index = lastArgument();
    if (index < 0 || index >= stored.items().size())
      runtimeError(u"Array index out of range"_s);
    return stored.items()[qsizetype(index)];
  }
  if (item.ParamCount > 0 && isTextKind(stored.type())) {
    const qint64 position = lastArgument();
    if (position < 1 || position > stored.rawStr().size())
      runtimeError(u"String index out of range"_s);
    return TVariant(QString(stored.rawStr().at(qsizetype(position - 1))));
  }
  TObject* object = target->GetAsObject();
  // A read of the same member through a copy of the item, so the write keeps its binding.
  TExItem reader = item;
  reader.Func = nullptr;
  reader.Property = nullptr;
  reader.LastClass = nullptr;
  reader.GenericHandlerClass = nullptr;
  TVariant res;
  if (!readMember(reader, object, target->FValue, evalContext().RunStackCount - 1, res))
    return target->FValue;
  return res;
}

bool TScriptExpression::objectContains(const TVariant& value, TObject* object)
{
  const TMakeEnumerator make = Parser()->FindEnumeratorClass(object);
  if (!make)
    runtimeError(u"No enumerator found for class %1"_s.arg(nativeClassName(object)));
  const std::unique_ptr<THtScriptEnumerator> enumerator = make(object);
  TVariant item;
  while (enumerator->Next()) {
    enumerator->GetCurrent(item);
    // Objects are equal by identity, as "=" compares them; Null equals only Null.
    const bool equal = item.isObject() || value.isObject()
                           ? item.isObject() && value.isObject() && item.objectAddress() == value.objectAddress()
                           : item.isNull() == value.isNull() && varEqual(item, value);
    if (equal)
      return true;
  }
  return false;
}
