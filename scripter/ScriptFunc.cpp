// Script routines and the one call entry: see ScriptFunc.h.
//
// Deviations from the routine model this engine's scripts were first written for:
// - Each call of a script routine works on a frame of its own (ScriptContext.h) instead of
//   saving and restoring one set of cells per routine, so a var parameter passed on into a
//   recursive call keeps the inner call's updates, and threads never share locals.
// - A local without initial value starts as the zero of its own declared type (an integer local
//   is an integer 0, a double local a double 0), not as a byte or currency zero.
#include "scripter/ScriptFunc.h"

#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/StrUtils.h"
#include "core/ValueSize.h"
#include "core/VariantConvert.h"
#include "scripter/ExVariable.h"
#include "scripter/RunBreaker.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptOwned.h"
#include "scripter/ScriptParser.h"
#include "scripter/ScriptStatement.h"
#include "scripter/ScriptUnit.h"

using namespace Qt::StringLiterals;

TScriptFunc::TScriptFunc(bool AIsExternal) : IsExternal(AIsExternal) {}

TScriptFunc::~TScriptFunc() = default;

void TScriptFunc::SetName(const QString& name)
{
  SetName(name, foldCase(name));
}

void TScriptFunc::SetName(const QString& name, const QString& folded)
{
  fName = name;
  FunName = folded;
}

void TScriptFunc::SetBody(std::unique_ptr<TScriptStatementSequence> body)
{
  fBody = std::move(body);
}

void TScriptFunc::Compile()
{
  if (fBody)
    fBody->Compile();
}

qint32 TScriptFunc::AddParam(const QString& name, bool varFlag)
{
  Q_ASSERT(ParamCount >= 0 && ParamCount < kMaxParams);
  if (Params.size() <= size_t(ParamCount))
    Params.resize(size_t(ParamCount) + 1);
  TFuncParam& param = Params[size_t(ParamCount)];
  param = TFuncParam();
  param.Name = name;
  param.VarFlag = varFlag;
  return ParamCount++;
}

namespace {

// Whether two names are equal without regard to case, as a case-insensitive comparison finds
// it. Names of another length differ; ASCII characters, all most names have, are compared
// directly (an ASCII character folds only to itself, so a difference there decides); any
// other character (one that folds to an ASCII letter, as the Kelvin sign does) takes the full
// comparison.
bool sameName(QStringView a, QStringView b)
{
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t x = a[i].unicode();
    char16_t y = b[i].unicode();
    if (x >= 0x80 || y >= 0x80)
      return a.compare(b, Qt::CaseInsensitive) == 0;
    if (x >= u'A' && x <= u'Z')
      x = char16_t(x + (u'a' - u'A'));
    if (y >= u'A' && y <= u'Z')
      y = char16_t(y + (u'a' - u'A'));
    if (x != y)
      return false;
  }
  return true;
}

} // namespace

qint32 TScriptFunc::LocalIndex(const QString& name) const
{
  // Every name the parser reads is looked up here.
  for (qsizetype i = 0, count = LocalVars.Count(); i < count; ++i)
    if (sameName(LocalVars.At(i)->Name, name))
      return qint32(i);
  return -1;
}

namespace {

// Removes the routine's entry from the engine's call-stack list when the call ends.
class TDebugStackEntry {
public:
  TDebugStackEntry(THtScriptParser* engine, TScriptFunc* func) : fEngine(engine)
  {
    if (fEngine) {
      // CurrentLine(), read here without a call: every script call passes.
      const TScriptExpression* current = fEngine->RunState.CurrentExpression;
      fEngine->RunState.DebugStack.push_back({func, current ? current->Line : -1});
    }
  }
  ~TDebugStackEntry()
  {
    if (fEngine)
      fEngine->RunState.DebugStack.pop_back();
  }
  TDebugStackEntry(const TDebugStackEntry&) = delete;
  TDebugStackEntry& operator=(const TDebugStackEntry&) = delete;

private:
  THtScriptParser* fEngine;
};

// A parameter value given its declared type: Empty and Null become the type's
// zero, other values of another kind are converted; types without a rule keep the value.
void fitParameter(TVariant& value, TVarType type)
{
  if (value.isEmpty() || value.isNull()) {
    switch (type) {
    case varInteger: value = TVariant(qint32(0)); break;
    case varSingle:
    case varDouble: value = TVariant(0.0); break;
    case varDate: value = TVariant::date(0.0); break;
    case varOleStr: value = TVariant::oleStr(QString()); break;
    case varString: value = TVariant::ansiString(QByteArray()); break;
    case varUString: value = TVariant(QString()); break;
    default: break;
    }
    return;
  }
  if (value.type() == type)
    return;
  switch (type) {
  case varInteger: value = TVariant(varToInteger(value)); break;
  case varSingle: value = TVariant(double(float(varToDouble(value)))); break;
  case varDouble: value = TVariant(varToDouble(value)); break;
  case varDate: value = TVariant::date(varToDate(value)); break;
  case varOleStr: value = TVariant::oleStr(varToStr(value)); break;
  case varString: value = TVariant::ansiString(varToAnsiString(value)); break;
  case varUString: value = TVariant(varToStr(value)); break;
  default: break;
  }
}

// The value a local starts with when it has no initial value. Out of line: the call path sets
// an integer local itself.
[[gnu::noinline]] TVariant localZero(qint32 dataType)
{
  if (dataType == varInteger) // the common local, without the conversion below
    return TVariant(qint32(0));
  if (isIntegerVarType(TVarType(dataType)) || dataType == varSingle || dataType == varDouble)
    return coerceToDeclaredType(TVariant(qint32(0)), dataType);
  if (dataType == varExtended)
    return TVariant(0.0);
  if (dataType == varCurrency)
    return TVariant::currencyScaled(0);
  if (dataType == varOleStr || dataType == varUString)
    return coerceToDeclaredType(TVariant(QString()), dataType);
  if (dataType == varString)
    return TVariant::ansiString(QByteArray());
  return TVariant::null();
}

// Gives frame cells shaped like func's count templates. Out of line: a warm call finds its
// frame shaped, and the call path stays free of this loop's registers.
[[gnu::noinline]] void shapeFrame(TScriptFrame* frame, TScriptFunc* func, qsizetype count)
{
  frame->ShapedFor = func->objectSerial();
  frame->ShapedCount = size_t(count);
  for (qsizetype i = 0; i < count; ++i) {
    const TExVariable* model = func->LocalVars.GetVar(i);
    if (size_t(i) == frame->Cells.size())
      frame->Cells.push_back(std::make_unique<TExVariable>(model->Name, model->DataType()));
    TExVariable& cell = *frame->Cells[size_t(i)];
    cell.Name = model->Name;
    cell.NameHash = model->NameHash;
    cell.SetDataType(model->DataType());
    cell.SetDataClass(model->DataClass());
  }
  // The evaluator's plain view of the cells (never fewer than count).
  frame->CellPointers.clear();
  for (const std::unique_ptr<TExVariable>& cell : frame->Cells)
    frame->CellPointers.push_back(cell.get());
  frame->CellCount = quint32(frame->CellPointers.size());
}

// A new frame for the thread's store, made when a call nests deeper than any before.
[[gnu::noinline]] void addFrame(TEvalContext& context)
{
  context.FrameStore.push_back(std::make_unique<TScriptFrame>());
}

// Takes the thread's next free frame for func, its cells shaped like func's templates.
TScriptFrame* acquireFrame(TEvalContext& context, TScriptFunc* func)
{
  if (context.FramesInUse == context.FrameStore.size()) [[unlikely]]
    addFrame(context);
  TScriptFrame* frame = context.FrameStore[context.FramesInUse++].get();
  frame->Func = func;
  const qsizetype count = func->LocalVars.Count();
  if (frame->ShapedFor != func->objectSerial() || frame->ShapedCount != size_t(count)) [[unlikely]]
    shapeFrame(frame, func, count);
  return frame;
}

// Gives the frame back, the last one taken; values that hold a payload (texts, arrays) or a
// record are dropped so that nothing stays referenced. Plain values stay: no frame cell is
// read before the next call that takes the frame has set it.
void releaseFrame(TEvalContext& context, TScriptFrame* frame)
{
  Q_ASSERT(context.FramesInUse > 0 && context.FrameStore[context.FramesInUse - 1].get() == frame);
  TExVariable* const* cells = frame->CellPointers.data();
  for (quint32 i = 0, count = frame->CellCount; i < count; ++i) {
    TExVariable* cell = cells[i];
    cell->ReleaseRecord();
    if (!cell->FValue.isPlainValue())
      cell->FValue.clear();
  }
  frame->Func = nullptr;
  --context.FramesInUse;
}

// A script error passing a call on its way out: the innermost call records the position;
// outer calls only fill missing texts. Kept out of Run, so that the call path does not carry
// it.
[[gnu::noinline, gnu::cold]] void placeScriptError(THtScriptParser& engine, EHtScriptException& e)
{
  if (e.Line == 0) {
    e.Line = engine.CurrentLine() + 1;
    e.SourcePos = engine.CurrentPos();
    e.Sender = &engine;
    e.ScriptUnit = engine.CurrentUnit();
  }
  TScriptExpression::BuildExceptionStack(&engine);
  if (e.LastLineText.isEmpty())
    e.LastLineText = engine.RunState.ExceptionLineText;
  if (e.ExceptionStack.isEmpty())
    e.ExceptionStack = engine.RunState.ExceptionStack;
}

} // namespace

// Forced inline into Run, its one caller: a script call crosses one function boundary less.
[[gnu::always_inline]] inline void TScriptFunc::CallScriptBody(
    TEvalContext& context, TScriptStack& Stack, qint32 StackTop, qint32 AParamCount, TVariant& Res)
{
  TScriptFrame* const frame = acquireFrame(context, this);
  struct TFrameScope {
    TEvalContext& context;
    TScriptFrame* frame;
    bool pushed = false;
    ~TFrameScope()
    {
      if (pushed) {
        context.Frames.pop_back();
        context.Top = context.Frames.empty() ? nullptr : context.Frames.back();
        --context.CallDepth;
      }
      releaseFrame(context, frame);
    }
  } scope{context, frame};

  // 1. Parameters: the argument's value, or the default; then fitted to the declared type.
  // The cells through the frame's plain view (never fewer than the routine's cells).
  TExVariable* const* cells = frame->CellPointers.data();
  const TScriptArgs given(Stack, StackTop, AParamCount);
  bool anyVarParam = false;
  for (qint32 i = 0; i < ParamCount; ++i) {
    anyVarParam = anyVarParam || Params[size_t(i)].VarFlag;
    TVariant& value = cells[i]->FValue;
    if (i < AParamCount)
      given.Cell(i)->GetValue(value);
    else
      value = Params[size_t(i)].DefaultValue;
    // A value of the declared code needs no fitting (Empty and Null always do).
    const TVarType type = Params[size_t(i)].ParamType;
    if (value.type() != type || value.type() <= varNull)
      fitParameter(value, type);
  }
  // 2. Locals ("result" included): the declared initial value, else the type's zero.
  const qint32 cellCount = qint32(LocalVars.Count());
  // Read through a const list: the non-const index of a QList checks for detaching.
  const QList<TVariant>& initial = LocalVarsValues;
  const qint32 initialCount = qint32(initial.size());
  for (qint32 i = ParamCount; i < cellCount; ++i) {
    TExVariable& cell = *cells[i];
    const bool hasInitial = i < initialCount && !initial[i].isEmpty() && !initial[i].isNull();
    if (hasInitial)
      cell.FValue = initial[i];
    else if (cell.DataType() == varInteger) // the common local, set in place
      cell.FValue = TVariant(qint32(0));
    else
      cell.FValue = localZero(cell.DataType());
  }

  // 3. The body, on this frame.
  context.Frames.push_back(frame);
  context.Top = frame;
  ++context.CallDepth;
  scope.pushed = true;
  if (fBody)
    fBody->Run();

  // 4. The result, and the var parameters back into the argument cells as they are.
  // The result moves out, since the frame's values are dropped when it goes back to the
  // pool; a record the cell owns goes with it to the caller, whose cell takes it over.
  if (ResultType != 0 && ParamCount < cellCount) {
    TExVariable& resultCell = *cells[ParamCount];
    resultCell.IsRecord = false;
    Res = std::move(resultCell.FValue);
  }
  const qint32 copied = !anyVarParam ? 0 : AParamCount < ParamCount ? AParamCount : ParamCount;
  for (qint32 i = 0; i < copied; ++i)
    if (Params[size_t(i)].VarFlag)
      given.Cell(i)->FValue = cells[i]->FValue;
}

void TScriptFunc::Run(
    THtScriptParser* Sender, TObject* AObject, TScriptStack& Stack, qint32 StackTop, qint32 AParamCount, TVariant& Res)
{
  THtScriptParser* engine = Sender ? Sender : Owner;
  const TDebugStackEntry entry(engine, this);
  try {
    if (MagicFunc) {
      MagicFunc(engine, Stack, StackTop, AParamCount, Res);
      // The cap on a value's size holds for what argument-stack routines give as it does for
      // declared ones (CallNative).
      requireValueSize(Res);
    } else if (!IsExternal) {
      // A spin without loops (recursion) meets the engine's breaker here, as loops do at
      // their back-edges; a halted run's body stops at its first statement.
      (void)KeepRunning(*engine);
      TEvalContext& context = evalContext();
      if (context.CallDepth >= kMaxCallDepth || nativeStackLow(context))
        engine->RaiseRuntimeError(u"Stack overflow"_s);
      TScriptFunc* const outer = engine->RunState.LocalFunc;
      engine->RunState.LocalFunc = this;
      try {
        CallScriptBody(context, Stack, StackTop, AParamCount, Res);
      } catch (...) {
        engine->RunState.LocalFunc = outer;
        throw;
      }
      engine->RunState.LocalFunc = outer;
    } else if (!DllName.isEmpty()) {
      // No library is ever loaded for a script: external declarations parse, calls fail.
      engine->RaiseRuntimeError(u"Can't load library '%1'"_s.arg(DllName));
    } else {
      CallNative(engine, AObject, Stack, StackTop, AParamCount, Res);
    }
  } catch (EHtScriptException& e) {
    if (engine)
      placeScriptError(*engine, e);
    throw;
  } catch (Exception&) {
    if (engine)
      TScriptExpression::BuildExceptionStack(engine);
    throw;
  }
}

void TScriptFunc::CallNative(
    THtScriptParser* Sender, TObject* AObject, TScriptStack& Stack, qint32 StackTop, qint32 AParamCount, TVariant& Res)
{
  // The declaration is appended after formatting, so a "%" in it stays as written.
  if (AParamCount > ParamCount)
    Sender->RaiseRuntimeError(u"Parameter count mismatch for function %1"_s.arg(FunName) + u"\r\n"_s + Declaration);
  if (IsDestructor)
    Sender->ReleaseObject(VarAsObject(Stack[size_t(StackTop)]->GetValue()));
  if (NativeThunk)
    CallThunk(Sender, AObject, Stack, StackTop, AParamCount, Res);
  else if (PascalCaller)
    PascalCaller(AObject, Stack, StackTop, AParamCount, Res);
  else
    Sender->RaiseRuntimeError(u"Function %1 not found"_s.arg(fName));
  // No text or array a routine gives passes the cap on a value's size: routines that join or
  // escape texts would otherwise let a script grow one without end.
  requireValueSize(Res);
  // Objects made for the script belong to the engine, except exceptions and components
  // made with an owner, which their owner frees.
  if ((IsConstructor || AutoFreeResult) && Res.isObject()) {
    TObject* made = liveObjectOf(Res);
    const auto* owned = dynamic_cast<IScriptOwned*>(made);
    if (made && !dynamic_cast<Exception*>(made) && !(owned && owned->ScriptOwner()))
      Sender->CreateObject(made);
  }
}
