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

THtScriptParser* TScriptExpression::Parser() const
{
  if (!fParser)
    throw EHtScriptException(u"Parser not created or assigned to expression"_s);
  return fParser;
}

void TScriptExpression::runtimeError(const QString& message) const
{
  Parser()->RaiseRuntimeError(message);
}

TVariant TScriptExpression::Evaluate(const QString& text)
{
  return CreateAndParse(text)->Calc();
}

// Calc, step by step: compile on first use; stop at once under the halt flag; evaluate every
// item (all but the last for an assignment target); write through the last item or take the
// single value left; give the stack back as it was, also on errors.
TVariant TScriptExpression::Calc()
{
  THtScriptParser* parser = Parser();
  if (!fCompiled)
    Compile();
  parser->CurrentExpression = this;
  if (parser->fHalt)
    return TVariant();
  parser->SetLastExecuted(ScriptPos);
  if (fIsAssign) {
    calcAssignment();
    return TVariant();
  }

  TEvalContext& ctx = evalContext();
  const qint32 base = ctx.RunStackCount;
  try {
    if (fMalformed)
      runtimeError(u"Error in expression"_s);
    calcItems(ItemsCount());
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
  } catch (...) {
    failed(base);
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
    fParser->CurrentExpression = this;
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
  if (fParser->ExceptionLine == 0)
    fParser->ExceptionLine = Line + 1;
}

void TScriptExpression::calcItems(qint32 count)
{
  THtScriptParser* parser = fParser;
  TEvalContext& ctx = evalContext();
  for (qint32 i = 0; i < count; ++i) {
    TExItem& item = fItems[std::size_t(i)];
    parser->CurrentExpression = this;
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
      if (TExVariable* cell = variableCell(item))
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
  newTemp(ctx, slot)->FValue = std::move(res);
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

void TScriptExpression::BuildExceptionStack(THtScriptParser* parser)
{
  if (parser->ExceptionStack.isEmpty()) {
    QString text;
    for (qsizetype i = 0; i < parser->DebugStack.size(); ++i) {
      const TScriptFunc* func = parser->DebugStack[i];
      if (func->ScriptUnit)
        text += func->ScriptUnit->ScriptUnitName() + u'.';
      const qint32 line = i < parser->DebugLineStack.size() ? parser->DebugLineStack[i] : 0;
      text += func->Name() + u" ["_s + QString::number(line + 1) + u"]\r\n"_s;
    }
    parser->ExceptionStack = text;
  }
  if (parser->ExceptionLine == 0) {
    const qint32 line = parser->CurrentLine();
    parser->ExceptionLine = line + 1;
    THtScriptUnit* unit = parser->CurrentUnit();
    parser->ExceptionLineText = unit ? unit->GetLine(line) : QString();
  }
}
