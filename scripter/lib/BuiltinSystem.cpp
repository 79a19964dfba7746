// The built-ins of the System group: constants and routines.
//
// Decisions where the run-time library leaves room:
// - ParamStr(0) is the program's path; no command-line parameter is interpreted, so every
//   other ParamStr is '' and ParamCount yields nothing.
// - Random draws from the one locked generator of TScriptRandom.
// - Round and Trunc of a number beyond the 64-bit range (or not finite) raise "Invalid
//   floating point operation" instead of giving an undefined value; so do the real routines
//   when they would make a value that is not a number (see builtin::checkedReal).
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ExVariable.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/ScriptArgs.h"
#include "scripter/lib/Builtin_p.h"
#include "scripter/lib/LibGroups.h"
#include "scripter/lib/ScriptRandom.h"

#include <QFileInfo>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using builtin::checkedInt64;
using builtin::checkedReal;
using builtin::isUnassigned;

// How long a sleeping script goes without looking at its engine's halt flag.
constexpr qint32 kSleepSliceMs = 20;

double absOf(double x)
{
  return std::fabs(x);
}
// A real routine of one argument over F, with the not-a-number check.
template <auto F> double real(double x)
{
  return checkedReal(F(x), x);
}

qint32 charOf(qint32 c)
{
  return c;
}
qint32 integerOf(const TVariant& v)
{
  return isUnassigned(v) ? 0 : varToInteger(v);
}
bool odd(qint32 x)
{
  return (x & 1) != 0;
}
// The character's code: a text gives its first code unit, a boolean 0 or 1, any other value
// its low 16 bits.
qint32 ord(const TVariant& c)
{
  if (c.isString()) {
    const QString text = varToStr(c);
    return text.isEmpty() ? 0 : text.at(0).unicode();
  }
  if (c.type() == varBoolean)
    return varToBoolean(c) ? 1 : 0;
  return varToInteger(c) & 0xFFFF;
}
double pi()
{
  return M_PI;
}
qint32 pred(qint32 x)
{
  return qint32(quint32(x) - 1u);
}
qint32 succ(qint32 x)
{
  return qint32(quint32(x) + 1u);
}
// Declared without a result: the call yields nothing, not even 0.
void paramCountThunk(TObject*, TVariant*, TVariant& res, const TScriptFunc&)
{
  res = TVariant();
}
QString paramStr(qint32 index)
{
  return index == 0 ? QFileInfo(u"/proc/self/exe"_s).canonicalFilePath() : QString();
}
void randomize()
{
  TScriptRandom::Randomize();
}
qint32 randomOf(qint32 range)
{
  return TScriptRandom::Next(range);
}
qint64 roundOf(double x)
{
  return checkedInt64(roundHalfEven(x));
}
double sqr(double x)
{
  return x * x;
}
QString stringOf(const TVariant& v)
{
  return isUnassigned(v) ? QString() : varToStr(v);
}
qint32 swapBytes(qint32 x)
{
  const quint32 u = quint32(x);
  return qint32((u & 0xFFFF0000u) | ((u & 0xFFu) << 8) | ((u >> 8) & 0xFFu));
}
// Sleep (a magic routine, for its engine): x milliseconds in slices, ending early when the
// engine is halted, so that a closed screen's script never keeps sleeping. The engine's lock
// is let go of meanwhile: other threads run the engine's scripts while this one sleeps.
void magicSleep(THtScriptParser* engine, TScriptStack& params, qint32 top, qint32 count, TVariant&)
{
  if (count < 1)
    engine->RaiseRuntimeError(u"Parameter count mismatch for function Sleep"_s);
  const qint32 ms = TScriptArgs(params, top, count).Integer(0);
  const TEngineUnlock unlocked(engine);
  for (qint32 left = ms; left > 0 && !engine->Halted(); left -= kSleepSliceMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(qMin(left, kSleepSliceMs)));
}
qint64 truncOf(double x)
{
  return checkedInt64(std::trunc(x));
}
TVariant utf8Encode(const QString& s)
{
  return TVariant::ansiString(s.toUtf8());
}
// The system code page is UTF-8: the text's bytes in it, read back as UTF-8.
QString utf8Decode(const QString& s)
{
  return QString::fromUtf8(s.toUtf8());
}

} // namespace

void RegisterSystem(THtScriptGlobal& global)
{
  global.RegisterConst(u"nil"_s, TVariant::object(nullptr));
  global.RegisterConst(u"Null"_s, TVariant::null());
  global.RegisterConst(u"MaxInt"_s, TVariant(qint32(std::numeric_limits<qint32>::max())));
  global.RegisterConst(u"MaxWord"_s, TVariant::word(std::numeric_limits<quint16>::max()));
  global.RegisterConst(u"MaxCurrency"_s, TVariant::currencyScaled(std::numeric_limits<qint64>::max()));
  global.RegisterConst(u"Pi"_s, TVariant(M_PI));
  global.RegisterConst(u"sLineBreak"_s, TVariant::ansiString(QByteArrayLiteral("\r\n")));

  RegisterFunction<&absOf>(global, u"Abs(X: double): double"_s);
  RegisterFunction<&real<[](double x) { return std::atan(x); }>>(global, u"ArcTan(X: Extended): Extended;"_s);
  RegisterFunction<&real<[](double x) { return std::cos(x); }>>(global, u"Cos(X: Extended): Extended"_s);
  RegisterFunction<&real<[](double x) { return std::exp(x); }>>(global, u"Exp(X: Extended): Extended"_s);
  RegisterFunction<&real<[](double x) { return x - std::trunc(x); }>>(global, u"Frac(X: Extended): Extended"_s);
  RegisterFunction<&real<[](double x) { return std::log(x); }>>(global, u"Ln(X: Extended): Extended"_s);
  RegisterFunction<&real<[](double x) { return std::sqrt(x); }>>(global, u"Sqrt(X: Extended): Extended;"_s);
  RegisterFunction<&real<[](double x) { return std::sin(x); }>>(global, u"Sin(X: Extended): Extended"_s);
  RegisterFunction<&charOf>(global, u"char(c: integer): char"_s);
  RegisterFunction<&integerOf>(global, u"Integer(v: variant): Integer"_s);
  RegisterFunction<&odd>(global, u"Odd(X: integer): boolean"_s);
  RegisterFunction<&ord>(global, u"Ord(c: char): integer"_s);
  RegisterFunction<&pi>(global, u"Pi(): double"_s);
  RegisterFunction<&pred>(global, u"Pred(x: integer): integer"_s);
  global.RegisterFunc(u"ParamCount()"_s, {}, nullptr, true, false, false)->NativeThunk = &paramCountThunk;
  RegisterFunction<&paramStr>(global, u"ParamStr(Index: integer): string"_s);
  RegisterFunction<&randomize>(global, u"Randomize()"_s);
  RegisterFunction<&randomOf>(global, u"Random(ARange: integer): integer"_s);
  RegisterFunction<&roundOf>(global, u"Round(X: double): integer"_s);
  RegisterFunction<&sqr>(global, u"Sqr(X: double): double;"_s);
  RegisterFunction<&stringOf>(global, u"string(v: variant): string"_s);
  RegisterFunction<&succ>(global, u"Succ(x: integer): integer"_s);
  RegisterFunction<&swapBytes>(global, u"Swap(x: integer): integer"_s);
  global.RegisterMagicFunc(u"Sleep"_s, magicSleep, 1, u"Sleep(x: integer)"_s);
  RegisterFunction<&real<[](double x) { return std::tan(x); }>>(global, u"Tangent(X: Extended): Extended"_s);
  RegisterFunction<&truncOf>(global, u"Trunc(X: double): integer"_s);
  RegisterFunction<&utf8Encode>(global, u"UTF8Encode(s: string): ansistring"_s);
  RegisterFunction<&utf8Decode>(global, u"UTF8Decode(s: string): string"_s);
}
