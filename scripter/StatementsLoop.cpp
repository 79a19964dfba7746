// The loops: for (counting, in, parallel), while and repeat. See Statements.h.
//
// Deviation: parallel for runs its body, as an ordinary for from the smaller bound to the larger
// (the loop the script wrote, one iteration after another).
#include "scripter/Statements.h"

#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ExpressionShortcuts_p.h"
#include "scripter/ParserTokens_p.h"
#include "scripter/RunBreaker.h"
#include "scripter/ScriptEnumerator.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/TypeCodes.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace {

// The loop result as the enclosing statement sees it: break and continue end in the loop.
TScriptExitResult afterLoop(TScriptExitResult result)
{
  return result == TScriptExitResult::erBreak || result == TScriptExitResult::erContinue ? TScriptExitResult::erNormal
                                                                                         : result;
}

// A variable of the routine being parsed, made when absent (declarations are optional).
TVarRef localOrGlobal(THtScriptParser* parser, const QString& name, bool declares)
{
  TVarRef ref;
  if (TScriptFunc* func = parser->RunState.LocalFunc) {
    qint32 index = func->LocalIndex(name);
    if (index < 0 && !declares) {
      ref.Cell = parser->FindVariable(name, false, false, &ref.Func, &ref.Index);
      if (ref.Cell)
        return ref;
    }
    if (index < 0) {
      func->LocalVars.AddLocalVariable(name, 0);
      index = qint32(func->LocalVars.Count() - 1);
      func->LocalVarsValues.resize(func->LocalVars.Count());
    }
    return TVarRef{func->LocalVars.GetVar(index), func, index};
  }
  ref.Cell = parser->FindVariable(name, true, false, &ref.Func, &ref.Index);
  return ref;
}

// The class name of an object for messages.
QString nativeClassName(const TObject& object)
{
  const char* mangled = typeid(object).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  const QString name = QString::fromUtf8(status == 0 && demangled ? demangled : mangled);
  std::free(demangled);
  return name;
}

} // namespace

void TForStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  if (isReserved(t, RT::rtParallel)) {
    IsParallel = true;
    t.NextNonSpace();
  }
  t.NextNonSpace();
  const bool declares = isReserved(t, RT::rtVar);
  if (declares)
    t.NextNonSpace();
  if (t.Token.TokenType != TT::ttVar)
    fParser->SyntaxError(u"Variable expected"_s);
  fVarName = t.Token.OriginalName;
  LoopVar = localOrGlobal(fParser, fVarName, declares);
  t.NextNonSpace();
  if (declares && t.Token.TokenType == TT::ttTypePref) {
    t.NextNonSpace();
    LoopVar.Cell->SetDataType(TypeNameToVarType(t.Token.Name));
    t.NextNonSpace();
  }

  if (t.Token.TokenType == TT::ttAssign) {
    if (declares)
      LoopVar.Cell->SetDataType(varInteger);
    t.NextNonSpace();
    FromValue = fParser->CreateExpression();
    if (FromValue->IsConstant()) {
      // A constant start is folded now; the engine's current expression is left as it was.
      TScriptExpression* const current = fParser->RunState.CurrentExpression;
      ConstFromValue = varToInteger(FromValue->Calc());
      fParser->RunState.CurrentExpression = current;
      FromValue.reset();
    }
    if (!isReserved(t, RT::rtTo) && !isReserved(t, RT::rtDownto))
      fParser->SyntaxError(u"to expected"_s);
    IsDownto = isReserved(t, RT::rtDownto);
    t.NextNonSpace();
    ToValue = fParser->CreateExpression();
  } else {
    if (!(t.Token.TokenType == TT::ttOperation && t.Token.Name == u"in"_s))
      fParser->SyntaxError(u":= expected."_s);
    t.NextNonSpace();
    FromValue = fParser->CreateExpression();
    IsIn = true;
    if (t.Token.TokenType == TT::ttVar && t.Token.Name == u"index"_s) {
      t.NextNonSpace();
      if (t.Token.TokenType != TT::ttVar)
        fParser->SyntaxError(u"Variable expected"_s);
      IndexVar = localOrGlobal(fParser, t.Token.OriginalName, true);
      IndexVar.Cell->SetDataType(varInteger);
      t.NextNonSpace();
    }
  }
  if (!isReserved(t, RT::rtDo))
    fParser->SyntaxError(u"do expected"_s);
  t.NextNonSpace();
  Loop = fParser->ParseStatement(this);
}

// The test before every iteration, the loop's back-edge: one iteration's worth of the
// thread's step limit, then the engine's breaker (halt, hand-over, budget); false when the
// loop must stop.
static bool iterationAllowed(THtScriptParser* parser, TEvalContext& context)
{
  if (stepLimitReached(context))
    parser->Halt();
  return KeepRunning(*parser);
}

// Inline: it runs once per iteration, and the call would cost as much as its tests.
[[gnu::always_inline]] inline bool TForStatement::runBody(TScriptExitResult& result, TEvalContext& context)
{
  result = TScriptExitResult::erNormal;
  if (!iterationAllowed(fParser, context))
    return false;
  // A body of one assignment over the frame's integers takes its shortcut here, without the
  // statement's virtual call; anything else runs the statement.
  if (fAssignBody && fAssignBody->Left->AssignLocal(*fAssignBody->Right, fAssignBody->Operation))
    result = TScriptExitResult::erNormal;
  else
    result = Loop ? Loop->Run() : TScriptExitResult::erNormal;
  if (result != TScriptExitResult::erNormal && result != TScriptExitResult::erContinue)
    return false;
  return !fParser->Halted();
}

// The counter's step after an iteration: an integer in place.
[[gnu::always_inline]] static inline void stepCounter(TExVariable* counter)
{
  if (counter->FValue.type() == varInteger)
    counter->FValue.setRawInt(qint32(quint32(counter->FValue.rawInt()) + 1u));
  else
    counter->FValue = TVariant(qint32(quint32(varToInteger(counter->FValue)) + 1u));
}

qint64 TForStatement::runLocalIterations(qint64 left, TExVariable* counter, TEvalContext& context)
{
  if (!fAssignBody || fAssignBody->Operation != eoNone)
    return left;
  TScriptExpression& target = *fAssignBody->Left;
  TScriptExpression& right = *fAssignBody->Right;
  // The body names no routine, so the running frame stays the same through the iterations.
  TExVariable* const* cells = target.AssignLocalCells(context);
  if (!cells)
    return left;
  THtScriptParser* parser = fParser;
  for (; left > 0; --left) {
    // runBody's tests, each passing without an effect (no step limit in use, a quiet breaker,
    // a quiet debugger gate); the statement's write as AssignLocal makes it; the step.
    if (context.StepLimit >= 0 || !parser->Breaker().Quiet() || !exprstack::gateQuiet(parser, target.ScriptUnit))
      break;
    TExVariable* cell = nullptr;
    qint32 value = 0;
    if (!target.AssignLocalValue(cells, right, cell, value))
      break;
    parser->RunState.CurrentExpression = &target;
    parser->SetLastExecuted(target.ScriptPos);
    cell->FValue.setRawInt(value); // a frame cell runs no write hook
    stepCounter(counter);
  }
  return left;
}

TScriptExitResult TForStatement::Run()
{
  return afterLoop(IsIn ? runIn() : runCounting());
}

TScriptExitResult TForStatement::runCounting()
{
  // Bounds are evaluated once, start first.
  qint32 from = FromValue ? varToInteger(FromValue->Calc()) : ConstFromValue;
  qint32 to = varToInteger(ToValue->Calc());
  bool down = IsDownto;
  if (IsParallel) {
    if (from > to)
      std::swap(from, to);
    down = false;
  }
  TExVariable* variable = LoopVar.resolve();
  TEvalContext& context = evalContext();
  TScriptExitResult result = TScriptExitResult::erNormal;
  if (!down) {
    if (to < from)
      return result;
    // The counter lives in the variable: a body that changes it moves the next
    // values, not the number of iterations; after the last one it holds end + 1.
    variable->FValue = TVariant(from);
    for (qint64 left = runLocalIterations(qint64(to) - from + 1, variable, context); left > 0; --left) {
      if (!runBody(result, context))
        break;
      stepCounter(variable);
    }
  } else {
    if (from < to)
      return result;
    for (qint64 value = from; value >= to; --value) {
      variable->FValue = TVariant(qint32(value));
      if (!runBody(result, context))
        break;
    }
  }
  return result;
}

TScriptExitResult TForStatement::runIn()
{
  const TVariant collection = FromValue->Calc();
  TExVariable* variable = LoopVar.resolve();
  TExVariable* index = IndexVar ? IndexVar.resolve() : nullptr;
  TEvalContext& context = evalContext();
  TScriptExitResult result = TScriptExitResult::erNormal;
  if (collection.isArray()) {
    const QList<TVariant> items = collection.items();
    for (qsizetype i = 0; i < items.size(); ++i) {
      variable->FValue = items[i];
      if (index)
        index->FValue = TVariant(qint32(i));
      if (!runBody(result, context))
        break;
    }
  } else if (collection.isObject()) {
    TObject* object = VarAsObject(collection);
    const TMakeEnumerator make = fParser->FindEnumeratorClass(object);
    if (!make)
      fParser->RaiseRuntimeError(u"No enumerator found for class %1"_s.arg(nativeClassName(*object)));
    // The enumerator goes with the loop, also when the body raises.
    const std::unique_ptr<THtScriptEnumerator> enumerator = make(object);
    for (qint32 n = 0; enumerator->Next(); ++n) {
      enumerator->GetCurrent(variable->FValue);
      if (index)
        index->FValue = TVariant(n);
      if (!runBody(result, context))
        break;
    }
  } else if (collection.isString()) {
    const QString text = varToStr(collection);
    const qsizetype length = text.size();
    for (qsizetype p = 1; p <= length; ++p) {
      variable->FValue = TVariant(QString(text[p - 1]));
      if (index)
        index->FValue = TVariant(qint32(p));
      if (!runBody(result, context))
        break;
    }
  } else {
    fParser->RaiseRuntimeError(u"No enumerator found for simple type %1"_s.arg(collection.type()));
  }
  return result;
}

void TForStatement::Compile()
{
  if (FromValue)
    FromValue->Compile();
  if (ToValue)
    ToValue->Compile();
  if (Loop)
    Loop->Compile();
  fAssignBody = nullptr;
  if (Loop && Loop->SType == TScriptStatementType::stAssign) {
    auto* assign = static_cast<TAssignStatement*>(Loop.get());
    if (assign->Right && assign->Operation == eoNone && assign->Left->BoundLocalAssign())
      fAssignBody = assign;
  }
}

void TWhileStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  t.NextNonSpace();
  Condition = fParser->CreateExpression();
  if (!isReserved(t, RT::rtDo))
    fParser->SyntaxError(u"do expected"_s);
  t.NextNonSpace();
  Loop = fParser->ParseStatement(this);
}

TScriptExitResult TWhileStatement::Run()
{
  TEvalContext& context = evalContext();
  TScriptExitResult result = TScriptExitResult::erNormal;
  while (iterationAllowed(fParser, context) && varToBoolean(Condition->Calc())) {
    result = Loop ? Loop->Run() : TScriptExitResult::erNormal;
    if ((result != TScriptExitResult::erNormal && result != TScriptExitResult::erContinue) || fParser->Halted())
      break;
  }
  return afterLoop(result);
}

void TWhileStatement::Compile()
{
  Condition->Compile();
  if (Loop)
    Loop->Compile();
}

void TRepeatStatement::Parse()
{
  TScriptTokenizer& t = *fParser->Tokenizer;
  markStart();
  t.NextNonSpace();
  auto body = std::make_unique<TScriptStatementSequence>(fParser, this);
  body->Parse();
  Loop = std::move(body);
  if (!isReserved(t, RT::rtUntil))
    fParser->SyntaxError(u"until expected"_s);
  t.NextNonSpace();
  Condition = fParser->CreateExpression();
}

TScriptExitResult TRepeatStatement::Run()
{
  TEvalContext& context = evalContext();
  TScriptExitResult result = TScriptExitResult::erNormal;
  while (iterationAllowed(fParser, context)) {
    result = Loop->Run();
    if ((result != TScriptExitResult::erNormal && result != TScriptExitResult::erContinue) || fParser->Halted())
      break;
    if (varToBoolean(Condition->Calc()))
      break;
  }
  return afterLoop(result);
}

void TRepeatStatement::Compile()
{
  Loop->Compile();
  Condition->Compile();
}
