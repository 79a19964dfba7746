// Evaluation of an expression's postfix items over the thread's run stack: Calc, the
// operators, calls by routine and by name, and the call-stack text of run-time errors.
//
// Deviations from the plain item-by-item protocol, all for safety:
// - The run stack is the thread's (ScriptContext.h), grown whenever a push finds it full; a
//   call keeps its arguments counted while it runs, so nested evaluations start above them.
// - Calc takes AssignVar, fIsAssign and fAssignOperation at entry, so a call made while the
//   target's indexes are evaluated cannot change what this evaluation stores.
// - A call of a routine that gives no value leaves a temporary holding Empty, not the cell of
//   its first argument: a procedure called with a variable never given a value (print(y))
//   is no "Variable %s is not initialized" error after the call.
// - A class name called with no argument (a cast of nothing) raises "Invalid class typecast".
#include "scripter/ScriptExpression.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "core/VariantOps.h"
#include "scripter/ExpressionStack_p.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptUnit.h"

using namespace Qt::StringLiterals;
using namespace exprstack;

namespace {

// An operand of the binary shortcut: an integer literal, or a variable holding an integer
// whose read runs no hook (so that falling back to the item loop reads it as if first).
[[gnu::always_inline]] inline bool fastOperand(const TEvalContext& ctx, const TExItem& item, qint32& value)
{
  if (item.ItemType == TExItemType::xtInteger) {
    value = item.IntValue;
    return true;
  }
  const TExVariable* cell = variableCell(ctx, item);
  if (!cell || cell->IsTemp() || cell->HasReadHook() || cell->FValue.type() != varInteger)
    return false;
  value = qint32(cell->FValue.rawInt());
  return true;
}

// Both operands of a shortcut as plain integers (read gives an operand item's integer, false
// when it has none), and an operation on them the shortcut gives as the operator does (see
// plainQuotient); false, nothing run, otherwise.
template <typename TRead>
[[gnu::always_inline]] inline bool
shortcutOperands(TRead&& read, const TExItem& a, const TExItem& b, TExOperation op, qint32& left, qint32& right)
{
  return read(a, left) && read(b, right) && ((op != eoDivInt && op != eoMod) || plainQuotient(left, right));
}

// The integer operators' wrapping 32-bit results (div and mod: plainQuotient holds).
[[gnu::always_inline]] inline qint32 integerResult(TExOperation op, qint32 left, qint32 right)
{
  switch (op) {
  case eoPlus: return qint32(quint32(left) + quint32(right));
  case eoMinus: return qint32(quint32(left) - quint32(right));
  case eoMul: return qint32(quint32(left) * quint32(right));
  case eoDivInt: return left / right;
  default: return left % right; // eoMod, the last integer operator classifyShape takes
  }
}

// The comparisons of two integers.
[[gnu::always_inline]] inline bool comparisonResult(TExOperation op, qint32 left, qint32 right)
{
  switch (op) {
  case eoEq: return left == right;
  case eoNotEQ: return left != right;
  case eoAbove: return left > right;
  case eoAboveEq: return left >= right;
  case eoLess: return left < right;
  default: return left <= right; // eoLessEq, the last comparison classifyShape takes
  }
}

// The binary shortcut's result: the integer operators' results and the comparisons of two
// integers, as the operators give them. ORDER: the comparisons follow the integer operators
// in TExOperation.
[[gnu::always_inline]] inline TVariant binaryResult(TExOperation op, qint32 left, qint32 right)
{
  return op < eoEq ? TVariant(integerResult(op, left, right)) : TVariant(comparisonResult(op, left, right));
}

// The outer operator of a Binary (binary) or Nested shape of items and its two integer
// operands, each operand item read by read (a Nested shape's inner operation done); false
// when an operand is no integer or the shortcut does not take the operation (nothing run).
template <typename TRead>
[[gnu::always_inline]] inline bool shapeOperands(
    TRead&& read, const std::vector<TExItem>& items, bool binary, TExOperation& op, qint32& left, qint32& right)
{
  if (binary) {
    op = items[2].Operation;
    return shortcutOperands(read, items[0], items[1], op, left, right);
  }
  // Nested: "a b inner c op" is (a inner b) op c; "a b c inner op" is a op (b inner c).
  op = items[4].Operation;
  qint32 a = 0;
  qint32 b = 0;
  if (items[2].ItemType == TExItemType::xtOperation) {
    if (!shortcutOperands(read, items[0], items[1], items[2].Operation, a, b) || !read(items[3], right))
      return false;
    left = integerResult(items[2].Operation, a, b);
  } else {
    if (!read(items[0], left) || !shortcutOperands(read, items[1], items[2], items[3].Operation, a, b))
      return false;
    right = integerResult(items[3].Operation, a, b);
  }
  return (op != eoDivInt && op != eoMod) || plainQuotient(left, right);
}

// An operand item of a shortcut over a frame's cells (all its variables locals of the frame's
// routine): a literal, or a cell holding an integer. Frame cells run no hook.
struct TLocalRead {
  TExVariable* const* cells;
  [[gnu::always_inline]] bool operator()(const TExItem& item, qint32& value) const
  {
    if (item.ItemType == TExItemType::xtInteger) {
      value = item.IntValue;
      return true;
    }
    const TVariant& held = cells[size_t(item.LocalIndex)]->FValue;
    if (held.type() != varInteger)
      return false;
    value = qint32(held.rawInt());
    return true;
  }
};

// The checkpoint gate every evaluation passes: one test of the debugger mode and one of the
// unit's breakpoint count, so that a run without a debugger pays nothing more.
[[gnu::always_inline]] inline void debugGate(THtScriptParser* parser, const THtScriptUnit* unit)
{
  if (parser->DebuggerMode() != THtScriptDebuggerMode::sdmNone || (unit && unit->BreakpointCount() != 0)) [[unlikely]]
    parser->DebugCheckpoint();
}

} // namespace

void TScriptExpression::noParser()
{
  throw EHtScriptException(u"Parser not created or assigned to expression"_s);
}

void TScriptExpression::runtimeError(const QString& message) const
{
  Parser()->RaiseRuntimeError(message);
}

TVariant TScriptExpression::Evaluate(const QString& text)
{
  return CreateAndParse(text)->Calc();
}

// Forced inline into its callers: the generic Calc, the assignment target and the append.
[[gnu::always_inline]] inline void TScriptExpression::calcItems(qint32 count)
{
  THtScriptParser* parser = fParser;
  TEvalContext& ctx = evalContext();
  for (qint32 i = 0; i < count; ++i) {
    TExItem& item = fItems[std::size_t(i)];
    parser->RunState.CurrentExpression = this;
    if (item.FusedBinary && i + 2 < count) {
      qint32 left = 0;
      qint32 right = 0;
      const TExOperation op = fItems[std::size_t(i) + 2].Operation;
      const auto read = [&ctx](const TExItem& operand, qint32& value) { return fastOperand(ctx, operand, value); };
      if (shortcutOperands(read, item, fItems[std::size_t(i) + 1], op, left, right)) {
        // The operator's result in the slot's temporary, as the three items leave it.
        pushTemp(ctx)->FValue = binaryResult(op, left, right);
        i += 2;
        continue;
      }
    }
    switch (item.ItemType) {
    case TExItemType::xtOperation: (this->*item.Proc)(item.Operation); break;
    case TExItemType::xtString: {
      TExVariable* temp = pushTemp(ctx);
      if (item.IsNullString)
        temp->SetNull();
      else
        temp->FValue = item.StringValue;
      break;
    }
    case TExItemType::xtInteger: {
      TExVariable* temp = pushTemp(ctx);
      if (temp->FValue.type() == varInteger)
        temp->FValue.setRawInt(item.IntValue);
      else
        temp->FValue = TVariant(item.IntValue);
      break;
    }
    case TExItemType::xtInt64: {
      const qint64 v = item.Int64Value;
      TExVariable* temp = pushTemp(ctx);
      if (v >= 0 && v <= 2147483647LL)
        temp->FValue = TVariant(qint32(v));
      else if (v >= 2147483648LL && v <= 4294967295LL)
        temp->FValue = TVariant(quint32(v));
      else
        temp->FValue = TVariant(v);
      break;
    }
    case TExItemType::xtFloat: pushTemp(ctx)->FValue = TVariant(item.FloatValue); break;
    case TExItemType::xtBoolean: pushTemp(ctx)->FValue = TVariant(item.BoolValue); break;
    case TExItemType::xtVar: {
      if (TExVariable* cell = variableCell(ctx, item))
        pushCell(ctx, cell);
      else
        pushTemp(ctx)->FValue = TVariant();
      break;
    }
    case TExItemType::xtClass: pushTemp(ctx)->FValue = VarFromObject(item.ScriptClass); break;
    case TExItemType::xtFunction:
      if (item.FuncType != TFuncType::ftFunction)
        CallObjectMethod(item);
      else if (item.Func)
        CallScriptFunction(item.Func, item.ParamCount);
      else
        callByName(item);
      break;
    case TExItemType::xtProcRef: pushTemp(ctx)->FValue = VarFromObject(item.SF); break;
    case TExItemType::xtStatement: {
      TExVariable* temp = pushTemp(ctx);
      temp->FValue = TVariant();
      item.Statement->Calc(*temp);
      break;
    }
    case TExItemType::xtNone:
    case TExItemType::xtBracket: break;
    }
  }
}

// Calc, step by step: compile on first use; stop at once under the halt flag; evaluate every
// item (all but the last for an assignment target); write through the last item or take the
// single value left; give the stack back as it was, also on errors.
//
// The shapes classifyShape found are evaluated here without the run stack, with the results
// the item loop gives them: the literal; the variable's value or "Variable %s is not
// initialized"; two plain integers under an arithmetic or comparison operator, three under
// two. Anything else (a read hook, an operand of another kind, a divisor plainQuotient does
// not take) goes to the item loop, nothing having been read or run.
TVariant TScriptExpression::Calc()
{
  THtScriptParser* parser = Parser();
  if (!fCompiled)
    Compile();
  parser->RunState.CurrentExpression = this;
  debugGate(parser, ScriptUnit);
  if (parser->Halted())
    return TVariant();
  parser->SetLastExecuted(ScriptPos);
  if (fIsAssign) {
    calcAssignment();
    return TVariant();
  }

  TEvalContext& ctx = evalContext();
  switch (fShape) {
  case TCalcShape::Constant: return TVariant(fItems.front().IntValue);
  case TCalcShape::Variable: {
    TExVariable* cell = variableCell(ctx, fItems.front());
    if (!cell)
      return TVariant(); // Empty, as the item loop's temporary gives it
    if (cell->IsTemp() || cell->HasReadHook())
      break;
    if (cell->FValue.isEmpty())
      notInitialized(ctx, *cell);
    return cell->FValue;
  }
  case TCalcShape::Binary:
  case TCalcShape::Nested: {
    TExOperation op = eoNone;
    qint32 left = 0;
    qint32 right = 0;
    if (fastOperation(ctx, op, left, right))
      return binaryResult(op, left, right);
    break;
  }
  case TCalcShape::Generic: break;
  }
  return calcGeneric(ctx);
}

// Forced inline into its callers, the shortcuts of Calc, CalcCondition and the assignment.
[[gnu::always_inline]] inline bool
TScriptExpression::fastOperation(const TEvalContext& ctx, TExOperation& op, qint32& left, qint32& right) const
{
  const auto read = [&ctx](const TExItem& item, qint32& value) { return fastOperand(ctx, item, value); };
  return shapeOperands(read, fItems, fShape == TCalcShape::Binary, op, left, right);
}

TExVariable* const* TScriptExpression::localCells(const TEvalContext& ctx) const
{
  const TScriptFrame* frame = ctx.Top;
  if (!frame || !fLocalsOf || frame->Func != fLocalsOf || fLocalsEnd > frame->CellCount)
    return nullptr;
  return frame->CellPointers.data();
}

// Forced inline into its one caller, the assignment's shortcut.
[[gnu::always_inline]] inline bool TScriptExpression::localInteger(TExVariable* const* cells, qint32& value) const
{
  const TLocalRead read{cells};
  switch (fShape) {
  case TCalcShape::Constant: value = fItems.front().IntValue; return true;
  case TCalcShape::Variable: return read(fItems.front(), value);
  case TCalcShape::Binary:
  case TCalcShape::Nested: {
    TExOperation op = eoNone;
    qint32 left = 0;
    qint32 right = 0;
    if (fItems.back().Operation >= eoEq || !shapeOperands(read, fItems, fShape == TCalcShape::Binary, op, left, right))
      return false;
    value = integerResult(op, left, right);
    return true;
  }
  case TCalcShape::Generic: break;
  }
  return false;
}

TVariant TScriptExpression::calcGeneric(TEvalContext& ctx)
{
  const qint32 base = ctx.RunStackCount;
  try {
    if (fMalformed)
      runtimeError(u"Error in expression"_s);
    calcItems(ItemsCount());
    return takeResult(ctx, base);
  } catch (...) {
    failed(base);
    throw;
  }
}

TVariant TScriptExpression::takeResult(TEvalContext& ctx, qint32 base)
{
  if (ctx.RunStackCount - base != 1)
    runtimeError(u"Error in expression"_s);
  TVariant result;
  TExVariable* cell = ctx.RunStack[std::size_t(base)];
  if (cell && !cell->IsTemp()) {
    cell->GetValue(result);
    if (result.isEmpty())
      runtimeError(u"Variable %1 is not initialized"_s.arg(cell->Name));
  } else if (cell) {
    result = std::move(cell->FValue); // the temporary is filled afresh by its next use
  }
  resetRunStack(ctx, base);
  return result;
}

void TScriptExpression::Assign(TVariant&& value, TExOperation operation)
{
  fIsAssign = true;
  fAssignOperation = operation;
  THtScriptParser* parser = Parser();
  if (!fCompiled)
    Compile();
  parser->RunState.CurrentExpression = this;
  // No checkpoint: the right side's evaluation was this statement's.
  if (parser->Halted()) {
    AssignVar = std::move(value);
    return;
  }
  parser->SetLastExecuted(ScriptPos);
  // A plain variable target: the value moves into the cell (the write as storeAssignment
  // makes it, without the two copies through AssignVar).
  if (fShape == TCalcShape::Variable && operation == eoNone) {
    TEvalContext& ctx = evalContext();
    if (TExVariable* cell = variableCell(ctx, fItems.front())) {
      try {
        if (!(value.isObject() && storeRecordCopy(cell, value)))
          cell->SetValue(std::move(value));
      } catch (...) {
        failed(ctx.RunStackCount);
        throw;
      }
      return;
    }
  }
  AssignVar = std::move(value);
  calcAssignment();
}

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

bool TScriptExpression::CalcCondition()
{
  // A comparison of two plain integers: Calc's engine state, then the comparison itself.
  THtScriptParser* parser = fParser;
  if ((fShape == TCalcShape::Binary || fShape == TCalcShape::Nested) && !fIsAssign && parser && !parser->Halted()) {
    const TExOperation op = fItems.back().Operation;
    if (op >= eoEq && op <= eoLessEq) { // ORDER: the comparisons lie together in TExOperation
      TEvalContext& ctx = evalContext();
      TExOperation outer = eoNone;
      qint32 left = 0;
      qint32 right = 0;
      // Operands that are locals of the running routine are read from its frame directly.
      TExVariable* const* cells = localCells(ctx);
      if (cells ? shapeOperands(TLocalRead{cells}, fItems, fShape == TCalcShape::Binary, outer, left, right)
                : fastOperation(ctx, outer, left, right)) {
        parser->RunState.CurrentExpression = this;
        debugGate(parser, ScriptUnit);
        if (parser->Halted())
          return false;
        parser->SetLastExecuted(ScriptPos);
        return comparisonResult(op, left, right);
      }
    }
  }
  const TVariant value = Calc();
  return value.type() == varBoolean ? value.rawBool() : varToBoolean(value);
}

bool TScriptExpression::assignFromShortcut(TScriptExpression& right, TExOperation operation)
{
  THtScriptParser* parser = fParser;
  TEvalContext& ctx = evalContext();
  // 1. Both sides over locals of the running routine (BindLocalAssign checked the shapes and
  //    the engine), not halted, an integer into a cell that takes it in place: the frame's
  //    cells are read and written directly.
  const TScriptFrame* frame = ctx.Top;
  if (fAssignLocalsOf && operation == eoNone && frame && frame->Func == fAssignLocalsOf
      && fAssignLocalsEnd <= frame->CellCount && !parser->Halted()) {
    TExVariable* const* cells = frame->CellPointers.data();
    TExVariable* target = cells[size_t(fItems.front().LocalIndex)];
    qint32 integer = 0;
    if (target->TakesIntegerInPlace() && right.localInteger(cells, integer)) {
      fIsAssign = true;
      fAssignOperation = operation;
      parser->RunState.CurrentExpression = this;
      debugGate(parser, ScriptUnit);
      if (parser->Halted())
        return true; // as Assign leaves a halted target: nothing written
      parser->SetLastExecuted(ScriptPos);
      target->FValue.setRawInt(integer); // a frame cell runs no write hook
      return true;
    }
  }
  // 2. Both sides compiled (a shape is only ever set by Compile), one engine, not halted, a
  //    plain variable target.
  if (fShape != TCalcShape::Variable || operation != eoNone || right.fShape == TCalcShape::Generic || !parser
      || right.fParser != parser || parser->Halted())
    return false;
  TExVariable* cell = variableCell(ctx, fItems.front());
  if (!cell)
    return false;
  // 3. The value, as right's Calc gives it. An integer operation's result goes to the cell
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
  // 4. The engine as right's Calc and then Assign leave it, and the write.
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

// AppendFrom, step by step; each step leaves the engine as right's Calc and this Assign leave
// it, so that only the text's copy is saved.
bool TScriptExpression::appendFromShortcut(TScriptExpression& right)
{
  // 1. One engine, not halted, and a target cell whose text may grow in place.
  THtScriptParser* parser = fParser;
  if (!parser || right.fParser != parser || parser->Halted())
    return false;
  TEvalContext& ctx = evalContext();
  TExVariable* cell = variableCell(ctx, fItems.front());
  if (!cell || !cell->EditsTextInPlace())
    return false;

  // 2. Right's Calc up to its last item, the "+": the target's cell itself lies below the
  //    piece, read by nobody yet (a halted run gets nothing written, as Assign leaves it).
  parser->RunState.CurrentExpression = &right;
  debugGate(parser, right.ScriptUnit);
  if (parser->Halted()) {
    Assign(TVariant(), eoNone);
    return true;
  }
  parser->SetLastExecuted(right.ScriptPos);
  const qint32 base = ctx.RunStackCount;
  const qint32 last = right.ItemsCount() - 1;
  TExVariable* piece = nullptr;
  TVariant result;
  try {
    right.calcItems(last);
    // 3. In place when the cell below is still the target's, the piece runs no read hook and
    //    both are texts of one kind; the cap is checked as "+" checks it. Otherwise the
    //    general "+".
    piece = ctx.RunStackCount - base == 2 ? ctx.RunStack[std::size_t(base) + 1] : nullptr;
    if (piece && ctx.RunStack[std::size_t(base)] == cell && !piece->HasReadHook() && !parser->Halted()
        && appendsInPlace(*cell, piece->FValue)) {
      requireAppendedSize(cell->FValue, piece->FValue);
    } else {
      piece = nullptr;
      parser->RunState.CurrentExpression = &right;
      (right.*right.fItems[std::size_t(last)].Proc)(eoPlus);
      result = right.takeResult(ctx, base);
    }
  } catch (...) {
    right.failed(base);
    throw;
  }
  if (!piece) {
    Assign(std::move(result), eoNone);
    return true;
  }
  // 4. The write, as Assign makes it.
  fIsAssign = true;
  fAssignOperation = eoNone;
  parser->RunState.CurrentExpression = this;
  parser->SetLastExecuted(ScriptPos);
  try {
    appendInPlace(*cell, piece->FValue);
  } catch (...) {
    failed(base);
    throw;
  }
  resetRunStack(ctx, base);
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
  fAllLocal = false;
  fLocalsOf = nullptr;
  fLocalsEnd = 0;
  for (TExItem& item : fItems)
    item.FusedBinary = false;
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

void TScriptExpression::classifyLocals()
{
  if (fShape == TCalcShape::Generic)
    return;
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
  fAllLocal = true;
  fLocalsOf = func;
  fLocalsEnd = end;
}

void TScriptExpression::BindLocalAssign(const TScriptExpression& right)
{
  fAssignLocalsOf = nullptr;
  fAssignLocalsEnd = 0;
  if (fShape != TCalcShape::Variable || !fAllLocal || !fLocalsOf || !right.fAllLocal
      || right.fShape == TCalcShape::Generic || right.fParser != fParser
      || (right.fLocalsOf && right.fLocalsOf != fLocalsOf))
    return;
  fAssignLocalsOf = fLocalsOf;
  fAssignLocalsEnd = std::max(fLocalsEnd, right.fLocalsEnd);
}

void TScriptExpression::notInitialized(TEvalContext& ctx, const TExVariable& cell)
{
  try {
    runtimeError(u"Variable %1 is not initialized"_s.arg(cell.Name));
  } catch (...) {
    failed(ctx.RunStackCount);
    throw;
  }
}

// The assignment target's side of Calc: every item but the last, then the write through
// the last one.
void TScriptExpression::calcAssignment()
{
  const TExOperation operation = fAssignOperation;
  const TVariant value = AssignVar;
  TEvalContext& ctx = evalContext();
  const qint32 base = ctx.RunStackCount;
  try {
    const qint32 count = ItemsCount();
    if (fMalformed)
      runtimeError(u"Error in expression"_s);
    if (count == 0)
      runtimeError(u"Variable or property expected"_s);
    calcItems(count - 1);
    fParser->RunState.CurrentExpression = this;
    storeAssignment(fItems[std::size_t(count - 1)], value, operation);
    resetRunStack(ctx, base);
  } catch (...) {
    failed(base);
    throw;
  }
}

// After an error: the stack as it was at entry, and this expression's line as the engine's
// error line when none is recorded yet.
void TScriptExpression::failed(qint32 base)
{
  resetRunStack(evalContext(), base);
  if (fParser->RunState.ExceptionLine == 0) {
    fParser->RunState.ExceptionLine = Line + 1;
    fParser->DebugException();
  }
}

void TScriptExpression::CallScriptFunction(TScriptFunc* func, qint32 paramCount)
{
  Q_ASSERT(func);
  TEvalContext& ctx = evalContext();
  const qint32 top = ctx.RunStackCount - 1;
  TVariant res;
  // The arguments stay counted while the routine runs: its own evaluations start above them.
  func->Run(Parser(), nullptr, ctx.RunStack, top, paramCount, res);
  const qint32 slot = top - paramCount + 1;
  resetRunStack(ctx, slot + 1);
  TExVariable* temp = newTemp(ctx, slot);
  if (res.isObject())
    storeResult(temp, std::move(res));
  else
    temp->FValue = std::move(res);
}

// A call whose name no routine had at compile time: a variable holding a routine, a cast
// by class name, or "Function %s not found".
void TScriptExpression::callByName(TExItem& item)
{
  THtScriptParser* parser = Parser();
  TVariant value;
  if (TExVariable* cell = findNamedCell(item.MethodName))
    cell->GetValue(value);
  if (value.isObject()) {
    auto* func = dynamic_cast<TScriptFunc*>(liveObjectOf(value));
    if (!func)
      varInvalidCast();
    CallScriptFunction(func, item.ParamCount);
    return;
  }
  if (parser->FindClass(item.MethodName)) {
    if (item.ParamCount == 0)
      runtimeError(u"Invalid class typecast"_s);
    TEvalContext& ctx = evalContext();
    const qint32 top = ctx.RunStackCount - 1;
    TObject* object = ctx.RunStack[std::size_t(top)]->GetAsObject();
    const qint32 slot = top - item.ParamCount + 1;
    resetRunStack(ctx, slot + 1);
    newTemp(ctx, slot)->FValue = VarFromObject(object);
    return;
  }
  runtimeError(u"Function %1 not found"_s.arg(item.MethodName));
}

// The frames a call-stack text keeps at each end of a deep stack: a runaway recursion's
// 2,000 frames would make a message of about 40 KB that no one reads (and ExceptionMessage
// gives it whole); the outermost frames tell how the run got there, the innermost where it
// failed, and one line counts the calls left out between them.
constexpr size_t kStackTextEndFrames = 20;

void TScriptExpression::BuildExceptionStack(THtScriptParser* parser)
{
  if (parser->RunState.ExceptionStack.isEmpty()) {
    const auto& frames = parser->RunState.DebugStack;
    const auto& lines = parser->RunState.DebugLineStack;
    // Fewer than two calls left out are listed: a count line would say no less.
    const size_t omitted = frames.size() > 2 * kStackTextEndFrames + 1 ? frames.size() - 2 * kStackTextEndFrames : 0;
    QString text;
    for (size_t i = 0; i < frames.size(); ++i) {
      if (omitted != 0 && i == kStackTextEndFrames) {
        text += u"... "_s + QString::number(omitted) + u" calls ...\r\n"_s;
        i += omitted - 1;
        continue;
      }
      const TScriptFunc* func = frames[i];
      if (func->ScriptUnit)
        text += func->ScriptUnit->ScriptUnitName() + u'.';
      const qint32 line = i < lines.size() ? lines[i] : 0;
      text += func->Name() + u" ["_s + QString::number(line + 1) + u"]\r\n"_s;
    }
    parser->RunState.ExceptionStack = text;
  }
  if (parser->RunState.ExceptionLine == 0) {
    const qint32 line = parser->CurrentLine();
    parser->RunState.ExceptionLine = line + 1;
    THtScriptUnit* unit = parser->CurrentUnit();
    parser->RunState.ExceptionLineText = unit ? unit->GetLine(line) : QString();
  }
}
