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
#include "scripter/ExpressionShortcuts_p.h"
#include "scripter/ExpressionStack_p.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptUnit.h"

using namespace Qt::StringLiterals;
using namespace exprstack;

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

// CallScriptFunction, forced inline into the item loop, where every call of a routine by its
// name passes.
[[gnu::always_inline]] inline void
TScriptExpression::callScript(TEvalContext& ctx, TScriptFunc* func, qint32 paramCount)
{
  Q_ASSERT(func);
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
        // The operator's result in the slot's temporary, as the three items leave it (an
        // integer in place when the temporary holds one).
        TExVariable* temp = pushTemp(ctx);
        if (op < eoEq && temp->FValue.type() == varInteger) // ORDER: arithmetic before comparisons
          temp->FValue.setRawInt(integerResult(op, left, right));
        else
          temp->FValue = binaryResult(op, left, right);
        i += 2;
        continue;
      }
    }
    switch (item.ItemType) {
    case TExItemType::xtOperation:
      if (!item.TempArithmetic || !temporaryIntegers(ctx, item.Operation))
        (this->*item.Proc)(item.Operation);
      break;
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
        callScript(ctx, item.Func, item.ParamCount);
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

// Out of line: the common result is a temporary.
[[gnu::noinline]] TVariant TScriptExpression::namedResult(TExVariable& cell) const
{
  TVariant result;
  cell.GetValue(result);
  if (result.isEmpty())
    runtimeError(u"Variable %1 is not initialized"_s.arg(cell.Name));
  return result;
}

// Forced inline into its callers in this file: the common result, a temporary (a value
// computed or a routine's result), is taken without a call.
[[gnu::always_inline]] inline TVariant TScriptExpression::takeResult(TEvalContext& ctx, qint32 base)
{
  if (ctx.RunStackCount - base != 1)
    runtimeError(u"Error in expression"_s);
  TExVariable* cell = ctx.RunStack[std::size_t(base)];
  TVariant result;
  if (cell && cell->IsTemp())
    result = std::move(cell->FValue); // the temporary is filled afresh by its next use
  else if (cell)
    result = namedResult(*cell);
  resetRunStack(ctx, base);
  return result;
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
        if (value.type() == varInteger) // as SetValue stores it, in place where the cell allows
          cell->SetInteger(qint32(value.rawInt()));
        else if (!(value.isObject() && storeRecordCopy(cell, value)))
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

bool TScriptExpression::CalcCondition()
{
  // A comparison of two plain integers: Calc's engine state, then the comparison itself.
  THtScriptParser* parser = fParser;
  const bool shaped = fShape == TCalcShape::Binary || fShape == TCalcShape::Nested;
  if ((shaped || fLocalForm.Count >= 2) && !fIsAssign && parser && !parser->Halted()) {
    const TExOperation op = fItems.back().Operation;
    if (op >= eoEq && op <= eoLessEq) { // ORDER: the comparisons lie together in TExOperation
      TEvalContext& ctx = evalContext();
      TExOperation outer = eoNone;
      qint32 left = 0;
      qint32 right = 0;
      // Operands that are locals of the running routine are read from its frame directly.
      TExVariable* const* cells = localCells(ctx);
      if (cells ? localOperands(cells, outer, left, right) : shaped && fastOperation(ctx, outer, left, right)) {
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
  if (last == 2 && appendLiteral(ctx, right, *cell))
    return true;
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

// "s := s + 'text'" in place: the literal is appended straight from its item, without the
// temporary the item loop would fill and drop. Right's first item is the target's variable
// (BindAppend), which pushes the very cell the target writes and reads nothing, and a literal
// runs no read hook, so the checks and the write are those of appendFromShortcut's in-place
// path. False, with nothing read or written, when the piece is no literal text or the cell
// does not take it in place: the general steps run then.
bool TScriptExpression::appendLiteral(TEvalContext& ctx, TScriptExpression& right, TExVariable& cell)
{
  const TExItem& literal = right.fItems[1];
  if (literal.ItemType != TExItemType::xtString || literal.IsNullString || !appendsInPlace(cell, varUString))
    return false;
  const qint32 base = ctx.RunStackCount;
  try {
    requireTextLength(cell.FValue.rawStr().size() + literal.StringValue.size());
  } catch (...) {
    right.failed(base);
    throw;
  }
  fIsAssign = true;
  fAssignOperation = eoNone;
  fParser->RunState.CurrentExpression = this;
  fParser->SetLastExecuted(ScriptPos);
  try {
    appendTextInPlace(cell, literal.StringValue);
  } catch (...) {
    failed(base);
    throw;
  }
  return true;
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
  callScript(evalContext(), func, paramCount);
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
    // Fewer than two calls left out are listed: a count line would say no less.
    const size_t omitted = frames.size() > 2 * kStackTextEndFrames + 1 ? frames.size() - 2 * kStackTextEndFrames : 0;
    QString text;
    for (size_t i = 0; i < frames.size(); ++i) {
      if (omitted != 0 && i == kStackTextEndFrames) {
        text += u"... "_s + QString::number(omitted) + u" calls ...\r\n"_s;
        i += omitted - 1;
        continue;
      }
      const TScriptFunc* func = frames[i].Func;
      if (func->ScriptUnit)
        text += func->ScriptUnit->ScriptUnitName() + u'.';
      text += func->Name() + u" ["_s + QString::number(frames[i].Line + 1) + u"]\r\n"_s;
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
