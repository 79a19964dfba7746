// Iif/IfThen, Decode, Inc, Dec, Assigned, InRange, Max, Min, StrIn, ExceptionMessage, Eval.
//
// Deviations, for soundness:
// - Max and Min compare two integers of codes 2, 3, 18 and 19 by their full value (a
//   cardinal above 2^31 - 1 is not negative) and give a 32-bit integer when the chosen value
//   fits one.
// - Inc stores its new value converted to the variable's declared type, as every write does,
//   so a variable declared double stays a double.
#include "scripter/lib/MagicValues.h"

#include "core/Exception.h"
#include "core/VariantConvert.h"
#include "core/VariantOps.h"
#include "scripter/MagicArgs.h"

using namespace Qt::StringLiterals;

namespace {

// The integer codes that Max and Min compare as plain integers.
bool isPlainIntegerCode(TVarType code)
{
  return code == varSmallint || code == varInteger || code == varWord || code == varLongWord;
}

TVariant asSmallestInteger(const TVariant& value)
{
  const qint64 number = value.rawInt();
  return number == qint64(qint32(number)) ? TVariant(qint32(number)) : value;
}

// Max (wantGreater) or Min of the two last arguments; equal values give the second.
void pickExtreme(const TMagicArgs& args, const QString& name, bool wantGreater, TVariant& Res)
{
  args.RequireAtLeast(2, name);
  const TVariant a = args.Value(args.Count() - 2);
  const TVariant b = args.Value(args.Count() - 1);
  const TVarCompareOp op = wantGreater ? TVarCompareOp::Greater : TVarCompareOp::Less;
  if (isPlainIntegerCode(a.type()) && isPlainIntegerCode(b.type())) {
    const bool first = wantGreater ? a.rawInt() > b.rawInt() : a.rawInt() < b.rawInt();
    Res = asSmallestInteger(first ? a : b);
  } else {
    Res = varCompareOp(a, b, op) ? a : b;
  }
}

// Iif(c, y, n) and IfThen: y when c is true, else n; all three were evaluated before.
void chooseValue(const TMagicArgs& args, const QString& name, TVariant& Res)
{
  args.RequireAtLeast(3, name);
  Res = varToBoolean(args.Value(0)) ? args.Value(1) : args.Value(2);
}

} // namespace

void MagicIif(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  chooseValue(TMagicArgs(Sender, Params, StackTop, ParamCount), u"Iif"_s, Res);
}

void MagicIfThen(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  chooseValue(TMagicArgs(Sender, Params, StackTop, ParamCount), u"IfThen"_s, Res);
}

// Decode(x, k1, r1, ..., [d]): the r of the first k equal to x; else d when given (an even
// count of arguments), else Null.
void MagicDecode(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"Decode"_s);
  const TVariant x = args.Value(0);
  for (qint32 k = 1; k + 1 < ParamCount; k += 2)
    if (varEqual(x, args.Value(k))) {
      Res = args.Value(k + 1);
      return;
    }
  Res = ParamCount % 2 == 0 ? args.Value(ParamCount - 1) : TVariant::null();
}

// Inc(x) and Inc(x, n) (x and n the last two arguments):
// 1. a 32-bit integer grows by 1 or by n as a 32-bit integer, wrapping; a 64-bit integer by 1
//    or by n as a 64-bit integer;
// 2. any other x: with n, x + n by the "+" of values (texts join); without, x as a 32-bit
//    integer plus 1;
// 3. the new value goes into the cell (converted to its declared type) and its write hook
//    runs;
// 4. the result is the new value as a 32-bit integer: a joined text that is no number raises
//    after x was written.
void MagicInc(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"Inc"_s);
  const bool withStep = ParamCount >= 2;
  TExVariable* cell = args.Variable(ParamCount - (withStep ? 2 : 1), u"Inc"_s);
  const TVariant x = cell->GetValue();
  const TVariant step = withStep ? args.Value(ParamCount - 1) : TVariant(qint32(1));
  if (x.type() == varInteger && step.type() == varInteger) {
    // An integer cell by an integer step, in place: the sum as below, written as SetValue would.
    const qint32 sum = qint32(quint32(x.rawInt()) + quint32(step.rawInt()));
    cell->SetInteger(sum);
    Res = TVariant(sum);
    return;
  }
  TVariant updated;
  if (x.type() == varInteger)
    updated = TVariant(qint32(quint32(x.rawInt()) + quint32(varToInteger(step))));
  else if (x.type() == varInt64)
    updated = TVariant(qint64(quint64(x.rawInt()) + quint64(qint64(varToInteger(step)))));
  else if (withStep)
    updated = varOp(x, step, TVarOp::Add);
  else
    updated = TVariant(qint32(quint32(varToInteger(x)) + 1u));
  cell->ReleaseRecord();
  cell->FValue = coerceToDeclaredType(updated, cell->DataType());
  cell->NotifySet();
  Res = TVariant(varToInteger(cell->FValue));
}

// Dec(x) and Dec(x, n): x - 1 or x - n by the "-" of values, written through the cell; the
// result is the difference as it came.
void MagicDec(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"Dec"_s);
  const bool withStep = ParamCount >= 2;
  TExVariable* cell = args.Variable(ParamCount - (withStep ? 2 : 1), u"Dec"_s);
  const TVariant step = withStep ? args.Value(ParamCount - 1) : TVariant(qint32(1));
  const TVariant x = cell->GetValue();
  if (x.type() == varInteger && step.type() == varInteger) {
    // An integer cell by an integer step whose difference fits 32 bits, in place: the
    // difference "-" gives, written as SetValue would.
    const qint64 difference = x.rawInt() - step.rawInt();
    if (difference == qint64(qint32(difference))) {
      cell->SetInteger(qint32(difference));
      Res = TVariant(qint32(difference));
      return;
    }
  }
  Res = varOp(x, step, TVarOp::Subtract);
  cell->SetValue(Res);
}

// Assigned(x): a 32-bit integer or an object by its payload; Empty and Null false; any other
// value whether it differs from 0.
void MagicAssigned(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"Assigned"_s);
  const TVariant x = args.Value(ParamCount - 1);
  if (x.type() == varInteger)
    Res = TVariant(x.rawInt() != 0);
  else if (x.isObject())
    Res = TVariant(x.objectAddress() != 0);
  else if (x.isEmpty() || x.isNull())
    Res = TVariant(false);
  else
    Res = TVariant(varCompareOp(x, TVariant(qint32(0)), TVarCompareOp::NotEqual));
}

// InRange(v, lo, hi): lo <= v <= hi; hi is not read when v < lo.
void MagicInRange(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(3, u"InRange"_s);
  const TVariant v = args.Value(0);
  Res = TVariant(varCompareOp(v, args.Value(1), TVarCompareOp::GreaterEqual)
                 && varCompareOp(v, args.Value(2), TVarCompareOp::LessEqual));
}

void MagicMax(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  pickExtreme(TMagicArgs(Sender, Params, StackTop, ParamCount), u"Max"_s, true, Res);
}

void MagicMin(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  pickExtreme(TMagicArgs(Sender, Params, StackTop, ParamCount), u"Min"_s, false, Res);
}

// StrIn(s, a1, ..., an): whether some a equals s, searched up to the first match.
void MagicStrIn(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"StrIn"_s);
  const TVariant s = args.Value(0);
  for (qint32 k = 1; k < ParamCount; ++k)
    if (varEqual(s, args.Value(k))) {
      Res = TVariant(true);
      return;
    }
  Res = TVariant(false);
}

// ExceptionMessage: the message of the exception an except block handles; '' outside one.
void MagicExceptionMessage(THtScriptParser* Sender, TScriptStack&, qint32, qint32, TVariant& Res)
{
  const auto* error = dynamic_cast<const Exception*>(Sender->RunState.CurrentException);
  Res = TVariant(error ? error->message() : QString());
}

// Eval(text): the engine variable named text, else text run as an expression.
void MagicEval(THtScriptParser* Sender, TScriptStack& Params, qint32 StackTop, qint32 ParamCount, TVariant& Res)
{
  const TMagicArgs args(Sender, Params, StackTop, ParamCount);
  args.RequireAtLeast(1, u"Eval"_s);
  Res = Sender->Evaluate(varToStr(args.Value(ParamCount - 1)));
}
