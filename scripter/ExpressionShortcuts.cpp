// The compiled shapes of expressions and the fast paths they open: which shape an
// expression has (classifyShape), which of its variables are locals of one routine
// (classifyLocals, BindLocalAssign), and the assignments that write a plain integer without
// the item loop. A fast path that cannot serve a value falls back to the general evaluation
// with nothing read or run yet.
#include "scripter/ScriptExpression.h"

#include "core/VariantOps.h"
#include "scripter/ExpressionShortcuts_p.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <algorithm>
#include <string_view>

using namespace exprstack;

namespace {

// No local form, copied from here rather than built on the stack: the built temporary's
// small stores, read back at once as wide ones, stalled each Compile of an expression.
constexpr TScriptExpression::TLocalForm kNoLocalForm{};

} // namespace

// The value of a Constant, Binary or Nested shape, or of a Variable shape whose cell runs no hook and
// holds a value; false when the item loop must evaluate (nothing read or run then).
bool TScriptExpression::fastValue(const TEvalContext& ctx, TVariant& value) const
{
  switch (fShape) {
  case TCalcShape::Constant: value = TVariant(fItems.front().IntValue); return true;
  case TCalcShape::Variable: {
    const TExVariable* cell = variableCell(ctx, fItems.front());
    if (!cell || cell->IsTemp() || cell->HasReadHook() || cell->FValue.isEmpty())
      return false;
    value = cell->FValue;
    return true;
  }
  case TCalcShape::Binary:
  case TCalcShape::Nested: {
    TExOperation op = eoNone;
    qint32 left = 0;
    qint32 right = 0;
    if (!fastOperation(ctx, op, left, right))
      return false;
    value = binaryResult(op, left, right);
    return true;
  }
  case TCalcShape::Generic: break;
  }
  return false;
}

bool TScriptExpression::assignFromShortcut(TScriptExpression& right, TExOperation operation)
{
  THtScriptParser* parser = fParser;
  TEvalContext& ctx = evalContext();
  // (The frame's own shortcut, AssignLocal, was the statement's first try.)
  // 1. Both sides compiled (a shape is only ever set by Compile), one engine, not halted, a
  //    plain variable target.
  if (fShape != TCalcShape::Variable || operation != eoNone || right.fShape == TCalcShape::Generic || !parser
      || right.fParser != parser || parser->Halted())
    return false;
  TExVariable* cell = variableCell(ctx, fItems.front());
  if (!cell)
    return false;
  // 2. The value, as right's Calc gives it. An integer operation's result goes to the cell
  //    as a plain integer, without a value on the way (the loop counter's "s := s + 1").
  TVariant value;
  bool isInteger = false;
  qint32 integer = 0;
  if (right.fShape == TCalcShape::Binary || right.fShape == TCalcShape::Nested) {
    TExOperation op = eoNone;
    qint32 left = 0;
    qint32 other = 0;
    if (!right.fastOperation(ctx, op, left, other))
      return false;
    isInteger = op < eoEq; // ORDER: the integer operators come before the comparisons
    if (isInteger)
      integer = integerResult(op, left, other);
    else
      value = binaryResult(op, left, other);
  } else if (!right.fastValue(ctx, value)) {
    return false;
  }
  // 3. The engine as right's Calc and then Assign leave it, and the write.
  fIsAssign = true;
  fAssignOperation = operation;
  parser->RunState.CurrentExpression = this;
  debugGate(parser, ScriptUnit);
  if (parser->Halted())
    return true; // as Assign leaves a halted target: nothing written
  parser->SetLastExecuted(ScriptPos);
  try {
    if (isInteger)
      cell->SetInteger(integer);
    else if (value.type() == varInteger)
      cell->SetInteger(qint32(value.rawInt()));
    else if (!(value.isObject() && storeRecordCopy(cell, value)))
      cell->SetValue(std::move(value));
  } catch (...) {
    failed(ctx.RunStackCount);
    throw;
  }
  return true;
}

// The operators the binary shortcut serves, each with the procedure the parser binds to it
// (an item bound otherwise keeps the item loop).
static bool isFastOperator(const TExItem& item)
{
  switch (item.Operation) {
  case eoPlus: return item.Proc == &TScriptExpression::FastAdd;
  case eoMinus: return item.Proc == &TScriptExpression::FastSubtract;
  case eoMul: return item.Proc == &TScriptExpression::FastMultiply;
  case eoDivInt:
  case eoMod:
  case eoEq:
  case eoNotEQ:
  case eoAbove:
  case eoAboveEq:
  case eoLess:
  case eoLessEq: return item.Proc == &TScriptExpression::GenericOperation;
  default: return false;
  }
}

void TScriptExpression::classifyShape()
{
  fShape = TCalcShape::Generic;
  fLocalForm = kNoLocalForm;
  fAllLocal = false;
  fLocalsOf = nullptr;
  fLocalsEnd = 0;
  for (TExItem& item : fItems) {
    item.FusedBinary = false;
    item.TempArithmetic = item.ItemType == TExItemType::xtOperation && item.Operation <= eoMul && isFastOperator(item);
  }
  if (fMalformed)
    return;
  const auto isOperand = [](const TExItem& item) {
    return item.ItemType == TExItemType::xtInteger || item.ItemType == TExItemType::xtVar;
  };
  // Inside longer lists too, "a b op" of two operands and an operator of the shortcut is
  // evaluated as one step when both are plain integers ("n - 1" of "Fib(n - 1)").
  for (size_t i = 0; i < fItems.size(); ++i)
    fItems[i].FusedBinary = i + 2 < fItems.size() && isOperand(fItems[i]) && isOperand(fItems[i + 1])
                            && fItems[i + 2].ItemType == TExItemType::xtOperation && isFastOperator(fItems[i + 2]);
  if (fItems.size() == 1) {
    if (fItems[0].ItemType == TExItemType::xtInteger)
      fShape = TCalcShape::Constant;
    else if (fItems[0].ItemType == TExItemType::xtVar)
      fShape = TCalcShape::Variable;
  } else if (fItems.size() == 3 && isOperand(fItems[0]) && isOperand(fItems[1])
             && fItems[2].ItemType == TExItemType::xtOperation && isFastOperator(fItems[2])) {
    fShape = TCalcShape::Binary;
  } else if (fItems.size() == 5 && isOperand(fItems[0]) && isOperand(fItems[1])
             && fItems[4].ItemType == TExItemType::xtOperation && isFastOperator(fItems[4])) {
    // The inner operator gives an integer: arithmetic, no comparison.
    const auto isInner = [](const TExItem& item) {
      return item.ItemType == TExItemType::xtOperation && isFastOperator(item) && item.Operation < eoEq;
    };
    if ((isInner(fItems[2]) && isOperand(fItems[3])) || (isOperand(fItems[2]) && isInner(fItems[3])))
      fShape = TCalcShape::Nested;
  }
  classifyLocals();
}

namespace {

// A member item reading the Length of the value below it, as "t.Length" makes it.
bool isLengthMember(const TExItem& item)
{
  return item.ItemType == TExItemType::xtFunction && item.FuncType != TFuncType::ftFunction && !item.ScriptClass
         && item.ParamCount == 0 && item.MethodName.compare(u"length", Qt::CaseInsensitive) == 0;
}

} // namespace

void TScriptExpression::classifyLocals()
{
  fLocalForm = kNoLocalForm;
  if (fMalformed)
    return;
  // An expression of no shape has a form only through a Length operand.
  if (fShape == TCalcShape::Generic && std::none_of(fItems.begin(), fItems.end(), isLengthMember))
    return;
  // 1. Every variable item a local of one routine.
  TScriptFunc* func = nullptr;
  quint32 end = 0;
  for (const TExItem& item : fItems) {
    if (item.ItemType != TExItemType::xtVar)
      continue;
    if (!item.LocalFunc || item.LocalIndex < 0 || (func && item.LocalFunc != func))
      return;
    func = item.LocalFunc;
    end = std::max(end, quint32(item.LocalIndex) + 1);
  }

  // 2. The local form: each operand (a literal, a local, a local's Length) as 'o', each
  //    operator of the shortcut as 'p', in the items' order.
  TLocalForm form;
  TLocalForm::TOperand* operands[] = {&form.A, &form.B, &form.C};
  TExOperation operations[2] = {eoNone, eoNone};
  qsizetype operationCount = 0;
  // At most three operands and two operators; a longer list has no form.
  constexpr size_t kMaxSequence = 5;
  char letters[kMaxSequence] = {};
  size_t length = 0;
  for (size_t i = 0; i < fItems.size(); ++i) {
    const TExItem& item = fItems[i];
    if (length == kMaxSequence)
      return;
    if (item.ItemType == TExItemType::xtOperation && isFastOperator(item) && operationCount < 2) {
      operations[operationCount++] = item.Operation;
      letters[length++] = 'p';
      continue;
    }
    if ((item.ItemType != TExItemType::xtInteger && item.ItemType != TExItemType::xtVar) || form.Count == 3)
      return;
    TLocalForm::TOperand& operand = *operands[form.Count++];
    letters[length++] = 'o';
    if (item.ItemType == TExItemType::xtInteger) {
      operand.Constant = item.IntValue;
      continue;
    }
    operand.Index = item.LocalIndex;
    if (i + 1 < fItems.size() && isLengthMember(fItems[i + 1])) {
      operand.Length = true;
      form.HasLength = true;
      ++i;
    }
  }
  // 3. The sequences the shortcuts take (those of classifyShape): "o", "oop", and the Nested
  //    "oopop" and "ooopp" with an arithmetic inner operator. Without a Length operand an
  //    expression of another shape keeps the item loop.
  const std::string_view sequence(letters, length);
  if (sequence == "oopop" || sequence == "ooopp") {
    form.InnerFirst = sequence == "oopop";
    form.Inner = operations[0];
    if (form.Inner >= eoEq)
      return;
  } else if (sequence != "o" && sequence != "oop") {
    return;
  }
  if (form.Count > 1)
    form.Outer = operations[operationCount - 1];
  if (fShape == TCalcShape::Generic && !form.HasLength)
    return;
  fAllLocal = true;
  fLocalsOf = func;
  fLocalsEnd = end;
  fLocalForm = form;
}

bool TScriptExpression::localLengthServed() const
{
  return fParser && !fParser->Events.OnGetVar && helperFor(fParser, varUString);
}

void TScriptExpression::BindLocalAssign(const TScriptExpression& right)
{
  fAssignLocalsOf = nullptr;
  fAssignLocalsEnd = 0;
  if (fShape != TCalcShape::Variable || !fAllLocal || !fLocalsOf || !right.fAllLocal || right.fLocalForm.Count == 0
      || right.fParser != fParser || (right.fLocalsOf && right.fLocalsOf != fLocalsOf))
    return;
  fAssignLocalsOf = fLocalsOf;
  fAssignLocalsEnd = std::max(fLocalsEnd, right.fLocalsEnd);
}
