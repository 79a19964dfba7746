// Running an engine and the host's API: run the program, call routines, read and write
// variables, evaluate text, raise run-time errors. See ScriptParser.h.
#include "scripter/ScriptParser.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "scripter/ScriptBudget.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptContext.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptTokenizer.h"
#include "scripter/ScriptUnit.h"

using namespace Qt::StringLiterals;

namespace {

// Puts the engine's current expression back when a host call ends, so that no expression
// of a finished call (perhaps freed since) stays current.
struct TCurrentExpressionScope {
  THtScriptParser& engine;
  TScriptExpression* saved = engine.RunState.CurrentExpression;
  ~TCurrentExpressionScope() { engine.RunState.CurrentExpression = saved; }
};

// One entry into an engine on the calling thread (its main block, RunFunction, Evaluate; event
// handlers arrive through RunFunction), counted as one script call for as long as it lasts and
// refused with "Stack overflow" where a script call would be. Engines entered from inside
// engines (a script making an engine over its own text, whose main block does the same) thus
// stop as deep recursion does, before the native stack runs out.
//
// The entry is listed in the thread's engines and its run is the thread's innermost one: the
// engine it was entered from covers the thread (EvalBreaker.h) until the entry ends, so that
// the halt and the hand-over requests of every engine it runs inside reach it.
class TEntryNesting {
public:
  explicit TEntryNesting(THtScriptParser& engine) : fEngine(engine), fContext(evalContext())
  {
    if (fContext.CallDepth >= kMaxCallDepth || nativeStackLow(fContext)) {
      // Entered from a running script of its own (scripter.Evaluate): the error names that
      // line; a fresh engine has none, and the caller's call adds its own.
      if (engine.RunState.CurrentExpression)
        engine.RaiseRuntimeError(u"Stack overflow"_s);
      throw EHtScriptException(u"Stack overflow"_s);
    }
    ++fContext.CallDepth;
    std::vector<THtScriptParser*>& engines = fContext.Engines;
    if (!engines.empty()) {
      fOuter = engines.back();
      if (fOuter != &fEngine)
        fOuter->Breaker().Cover(fContext.Runs);
      fEngine.Breaker().Nestings.fetch_add(1, std::memory_order_acq_rel);
    }
    engines.push_back(&fEngine);
    // A nested run looks at its outer engines at its first test: one may be halted already.
    THtEvalBreaker::MakeInnermost(fContext.Runs, &fEngine.Breaker(), fOuter != nullptr);
  }
  ~TEntryNesting()
  {
    std::vector<THtScriptParser*>& engines = fContext.Engines;
    engines.pop_back();
    // The run this one was nested in looks at its own outer engines again: they may have been
    // asked something while it waited.
    THtEvalBreaker::MakeInnermost(
        fContext.Runs, engines.empty() ? nullptr : &engines.back()->Breaker(), engines.size() > 1);
    if (fOuter) {
      if (fOuter != &fEngine)
        fOuter->Breaker().Uncover(fContext.Runs);
      if (fEngine.Breaker().Nestings.fetch_sub(1, std::memory_order_acq_rel) == 1)
        fEngine.Breaker().Clear(THtEvalBreaker::kOuterHalt);
    }
    --fContext.CallDepth;
  }
  TEntryNesting(const TEntryNesting&) = delete;
  TEntryNesting& operator=(const TEntryNesting&) = delete;

private:
  THtScriptParser& fEngine;
  TEvalContext& fContext;
  THtScriptParser* fOuter = nullptr; // the engine entered last before this one, if any
};

} // namespace

void THtScriptParser::Compile()
{
  for (TScriptFunc* func : fLocalProcList)
    func->Compile();
  if (Tree)
    Tree->Compile();
}

void THtScriptParser::Run()
{
  const TEntryNesting entry(*this);
  const std::lock_guard lock(fLock);
  if (!Tree) {
    Parse();
    Compile();
    if (THtScriptDebugger* debugger = Debugger())
      debugger->OnCreate(this);
  }
  fBreaker.Clear(THtEvalBreaker::kHalt);
  RunState.DebugLastExecutedPos = -1;
  clearErrorContext();
  const TCurrentExpressionScope current{*this};
  const TMainThreadCall budget(this);
  struct TClearHalt {
    THtEvalBreaker& breaker;
    ~TClearHalt() { breaker.Clear(THtEvalBreaker::kHalt); }
  } clearHalt{fBreaker};
  if (THtScriptDebugger* debugger = Debugger())
    debugger->OnRun(this);
  if (Tree)
    (void)Tree->Run();
}

namespace {

// The argument cells of a host call: fresh cells (neither temporary nor linked
// to hooks), each holding a copy of its argument. An argument for a parameter
// declared as an object is re-tagged as one, so a host may pass an object as a
// 64-bit integer address.
struct THostArguments {
  std::vector<std::unique_ptr<TExVariable>> Cells;
  TScriptStack Stack;

  THostArguments(TScriptFunc* func, const QList<TVariant>& params)
  {
    for (qsizetype i = 0; i < params.size(); ++i) {
      auto cell = std::make_unique<TExVariable>();
      const TVariant& value = params[i];
      const bool objectParam = i < func->ParamCount && func->Params[size_t(i)].ParamType == varObject;
      if (objectParam && (value.type() == varInteger || value.type() == varInt64))
        cell->FValue = TVariant::objectAddress(quintptr(value.rawInt()));
      else
        cell->FValue = value;
      Stack.push_back(cell.get());
      Cells.push_back(std::move(cell));
    }
  }
  qint32 Count() const { return qint32(Stack.size()); }
};

} // namespace

void THtScriptParser::clearErrorContext()
{
  RunState.ExceptionLine = 0;
  RunState.ExceptionStack.clear();
  RunState.ExceptionLineText.clear();
}

TVariant THtScriptParser::RunFunction(TScriptFunc* Func, const QList<TVariant>& Params)
{
  const TEntryNesting entry(*this);
  const std::lock_guard lock(fLock);
  const TMainThreadCall budget(this);
  clearErrorContext();
  const TCurrentExpressionScope current{*this};
  if (THtScriptDebugger* debugger = Debugger())
    debugger->OnRunFunction(this, Func);
  THostArguments arguments(Func, Params);
  TVariant result;
  Func->Run(this, nullptr, arguments.Stack, arguments.Count() - 1, arguments.Count(), result);
  return result;
}

TVariant THtScriptParser::RunFunction(const QString& FuncName, const QList<TVariant>& Params)
{
  TScriptFunc* func = FindFunction(FuncName);
  if (!func)
    RaiseRuntimeError(u"Function %1 not found"_s.arg(FuncName));
  return RunFunction(func, Params);
}

TVariant THtScriptParser::RunFunctionIfExists(const QString& FuncName, const QList<TVariant>& Params)
{
  if (!Tree)
    RaiseRuntimeError(u"Script is not parsed"_s);
  TScriptFunc* func = FindFunction(FuncName);
  return func ? RunFunction(func, Params) : TVariant::null();
}

TVariant THtScriptParser::RunVarFunction(TScriptFunc* Func, QList<TVariant>& Params)
{
  const TEntryNesting entry(*this);
  const std::lock_guard lock(fLock);
  const TMainThreadCall budget(this);
  clearErrorContext();
  const TCurrentExpressionScope current{*this};
  THostArguments arguments(Func, Params);
  // The var slots go back to the host also when the routine raised; a slot
  // holding a nil object goes back as nil.
  const auto copyBack = [&] {
    for (qint32 i = 0; i < arguments.Count() && i < Func->ParamCount; ++i)
      if (Func->Params[size_t(i)].VarFlag)
        Params[i] = arguments.Cells[size_t(i)]->FValue;
  };
  TVariant result;
  try {
    Func->Run(this, nullptr, arguments.Stack, arguments.Count() - 1, arguments.Count(), result);
  } catch (...) {
    copyBack();
    throw;
  }
  copyBack();
  return result;
}

TVariant THtScriptParser::RunVarFunction(const QString& FuncName, QList<TVariant>& Params)
{
  TScriptFunc* func = FindFunction(FuncName);
  if (!func)
    RaiseRuntimeError(u"Function %1 not found"_s.arg(FuncName));
  return RunVarFunction(func, Params);
}

TVariant THtScriptParser::GetVar(const QString& VarName)
{
  TExVariable* variable = Vars->GetVariable(VarName, false);
  return variable ? variable->GetValue() : TVariant::null();
}

TObject* THtScriptParser::GetObj(const QString& ObjName)
{
  return VarToObject(GetVar(ObjName));
}

void THtScriptParser::SetVar(const QString& VarName, const TVariant& Value)
{
  Vars->GetVariable(VarName, true)->SetValue(Value);
}

void THtScriptParser::SetObj(const QString& ObjName, TObject* Value, const QString& className)
{
  SetVar(ObjName, VarFromObject(Value));
  if (!Value)
    return;
  // Published objects belong to the host: scripts may use them but never free them.
  pinObject(Value->objectSerial());
  TScriptClass* cls = nullptr;
  if (!className.isEmpty()) {
    cls = FindClass(className);
    const TClassInfo* native = ClassInfoOf(Value);
    if (!cls && native->Name.compare(className, Qt::CaseInsensitive) == 0)
      cls = RegisterClass(*native);
    else if (!cls)
      cls = RegisterClass(className);
  }
  TExVariable* variable = Vars->GetVariable(ObjName, false);
  variable->SetDataType(varObject);
  variable->SetDataClass(cls);
}

void THtScriptParser::SetProgramName(const QString& Value)
{
  FProgramName = Value;
  renameMainUnit(Value);
}

void THtScriptParser::renameMainUnit(const QString& name)
{
  if (!MainUnit)
    return;
  std::unique_ptr<THtScriptUnit> unit = std::move(fUnits[MainUnit->UnitNameLower()]);
  fUnits.erase(MainUnit->UnitNameLower());
  unit->SetScriptUnitName(name);
  const QString key = unit->UnitNameLower();
  fUnits[key] = std::move(unit);
}

TVariant THtScriptParser::Evaluate(const QString& Expression)
{
  const TEntryNesting entry(*this);
  const std::lock_guard lock(fLock);
  const TDebugDisabled noCheckpoints(*this);
  if (TExVariable* variable = Vars->GetVariable(Expression, false))
    return variable->GetValue();
  // The names of the routine now running resolve to its locals while the text is parsed.
  TScriptFunc* const savedMain = RunState.MainLocalFunc;
  RunState.MainLocalFunc = RunState.LocalFunc;
  std::unique_ptr<TScriptFunc> func;
  try {
    func.reset(CreateAnonymousFunction(u"result := "_s + Expression, false, u"variant"_s));
  } catch (...) {
    RunState.MainLocalFunc = savedMain;
    throw;
  }
  RunState.MainLocalFunc = savedMain;
  return RunFunction(func.get(), {});
}

TScriptFunc* THtScriptParser::CreateAnonymousFunction(const QString& Text, bool AutoFree, const QString& AResultType)
{
  const QString head = Text.trimmed().toLower();
  QString source;
  if (head.startsWith(u"function"_s) || head.startsWith(u"procedure"_s))
    source = Text;
  else if (!AResultType.isEmpty())
    source = u"function(): "_s + AResultType + u";begin "_s + Text + u" end;"_s;
  else
    source = u"function();begin "_s + Text + u" end;"_s;

  // A tokenizer of its own, without error handler: errors in the text always raise.
  TScriptTokenizer tokenizer(source, this);
  TScriptTokenizer* const saved = Tokenizer;
  Tokenizer = &tokenizer;
  std::unique_ptr<TScriptFunc> func;
  try {
    Tokenizer->NextNonSpace();
    func.reset(ParseFunctionDeclaration(false, true));
    func->Compile();
  } catch (...) {
    Tokenizer = saved;
    throw;
  }
  Tokenizer = saved;
  if (AutoFree)
    CreateObject(func.get());
  return func.release();
}

qint32 THtScriptParser::CurrentLine() const
{
  return RunState.CurrentExpression ? RunState.CurrentExpression->Line : -1;
}

qint32 THtScriptParser::CurrentPos() const
{
  return RunState.CurrentExpression ? RunState.CurrentExpression->ScriptPos : -1;
}

THtScriptUnit* THtScriptParser::CurrentUnit() const
{
  return RunState.CurrentExpression && RunState.CurrentExpression->ScriptUnit ? RunState.CurrentExpression->ScriptUnit
                                                                              : MainUnit;
}

void THtScriptParser::RaiseRuntimeError(const QString& Msg)
{
  TScriptExpression::BuildExceptionStack(this);
  const qint32 line = CurrentLine() + 1;
  EHtScriptException error(Msg + u" at line "_s + QString::number(line) + u" \r\n"_s + RunState.ExceptionStack);
  error.Sender = this;
  error.Line = line;
  error.SourcePos = CurrentPos();
  error.LastLineText = RunState.ExceptionLineText;
  error.ExceptionStack = RunState.ExceptionStack;
  throw error;
}
