// The call of a thunk-bound native routine: the arguments as values of their declared types,
// var arguments back into the caller's cells. See TScriptFunc::CallThunk.
//
// Deviations, for soundness:
// - A var parameter given no argument works on a temporary copy of its default, never on the
//   routine's default value itself.
// - Value parameters are copies: the routine never changes the caller's value, except that a
//   Null passed to a routine of the shape (string, string): integer becomes '' in the
//   caller's variable, as scripts written for that shape expect.
#include "scripter/ScriptFunc.h"

#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/ExVariable.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptParser.h"

#include <new>

using namespace Qt::StringLiterals;

namespace {

// Arguments held in the call's own storage up to this count; longer lists (rare: bindings
// seldom take more than four) use the heap.
constexpr qint32 kInlineArguments = 6;

bool isStrStrToInt(const TScriptFunc& func)
{
  return !func.IsMethod && !func.IsConstructor && func.ParamCount == 2 && func.Params[0].ParamType == varUString
         && func.Params[1].ParamType == varUString && !func.Params[0].VarFlag && !func.Params[1].VarFlag
         && func.ResultType == varInteger;
}

// Uninitialised storage for n values, destroyed with it.
class TArgumentBlock {
public:
  explicit TArgumentBlock(qint32 count) : fCount(count)
  {
    if (count > kInlineArguments)
      fHeap = std::make_unique<TVariant[]>(size_t(count));
    else
      for (qint32 i = 0; i < count; ++i)
        new (&inlineAt(i)) TVariant();
  }
  ~TArgumentBlock()
  {
    if (!fHeap)
      for (qint32 i = 0; i < fCount; ++i)
        inlineAt(i).~TVariant();
  }
  TArgumentBlock(const TArgumentBlock&) = delete;
  TArgumentBlock& operator=(const TArgumentBlock&) = delete;
  TVariant* data() { return fHeap ? fHeap.get() : &inlineAt(0); }

private:
  TVariant& inlineAt(qint32 i) { return reinterpret_cast<TVariant*>(fInline)[i]; }

  qint32 fCount;
  alignas(TVariant) unsigned char fInline[sizeof(TVariant) * kInlineArguments];
  std::unique_ptr<TVariant[]> fHeap;
};

} // namespace

void TScriptFunc::CallThunk(
    THtScriptParser*, TObject* AObject, TScriptStack& Stack, qint32 StackTop, qint32 AParamCount, TVariant& Res)
{
  const TScriptArgs given(Stack, StackTop, AParamCount);
  if (given.First() < 0)
    throw EHtScriptException(u"Not enough parameters in stack when calling function %1"_s.arg(fName));
  const bool nullToEmpty = isStrStrToInt(*this);

  // 1. Each argument: the caller's value (its read hook first), else the default; an array
  //    passed where no array is declared becomes its set mask.
  TArgumentBlock block(ParamCount);
  TVariant* args = block.data();
  for (qint32 i = 0; i < ParamCount; ++i) {
    const TFuncParam& param = Params[size_t(i)];
    if (i < AParamCount) {
      TExVariable* cell = given.Cell(i);
      if (nullToEmpty && cell->FValue.isNull() && !cell->IsTemp())
        cell->FValue = TVariant(QString());
      cell->GetValue(args[i]);
    } else {
      args[i] = param.DefaultValue;
    }
    if (args[i].isArray() && !(param.ParamType & varArray) && param.ParamType != varVariant && param.ParamType != 0)
      args[i] = TScriptExpression::SetToMask(args[i]);
    else if (param.VarFlag && param.ParamType != 0 && param.ParamType != varVariant)
      args[i] = coerceToDeclaredType(args[i], param.ParamType);
  }

  // 2. The call; a constructor has no receiver.
  NativeThunk(IsConstructor ? nullptr : AObject, args, Res, *this);

  // 3. Var arguments back into the caller's cells; a result of another kind than declared
  //    is converted.
  for (qint32 i = 0; i < ParamCount && i < AParamCount; ++i)
    if (Params[size_t(i)].VarFlag)
      given.Cell(i)->FValue = std::move(args[i]);
  if (ResultType != 0 && ResultType != varVariant && ResultType != varUnknown && ResultType != varObject
      && !(ResultType & varArray) && Res.type() != ResultType)
    Res = coerceToDeclaredType(Res, ResultType);
}
