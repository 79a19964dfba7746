// The built-ins of the Math group.
#include "core/StrUtils.h"
#include "scripter/FunctionBuilder.h"
#include "scripter/lib/Builtin_p.h"
#include "scripter/lib/LibGroups.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Gives scripts rounding, power and sign routines: small wrappers compute over the C++ math
// functions, and RegisterMath binds each to its script declaration. Results of Ceil, Floor and
// Power pass through the checks in builtin, which throw EInvalidOp. RoundTo and SimpleRoundTo
// share one scaling template and differ only in how they treat halves.
qint64 ceilOf(double x)
{
  return builtin::checkedInt64(std::ceil(x));
}
qint64 floorOf(double x)
{
  return builtin::checkedInt64(std::floor(x));
}
double power(double base, double exponent)
{
  return builtin::checkedReal(std::pow(base, exponent), base, exponent);
}
qint32 sign(double value)
{
  // NaN fails both comparisons and so gives 0.
  return value > 0 ? 1 : value < 0 ? -1 : 0;
}

// value rounded to a multiple of 10^digit by round (which takes a whole-number scale).
template <double (*Round)(double)> double roundToDigit(double value, qint32 digit)
{
  // NaN and infinities come back unchanged, where Ceil and Floor would throw.
  if (!std::isfinite(value))
    return value;
  // The absolute value keeps the factor at 1 or more: digit -2 takes 1.239 to 123.9, 124, then
  // 1.24; digit 3 takes 1234 to 1.234, 1, then 1000.
  const double factor = std::pow(10.0, std::abs(digit));
  return digit < 0 ? Round(value * factor) / factor : Round(value / factor) * factor;
}
// Halves go to the even neighbour.
double roundTo(double value, qint32 digit)
{
  return roundToDigit<&roundHalfEven>(value, digit);
}
// Halves go away from zero.
double simpleRoundTo(double value, qint32 digit)
{
  // With digit 0, 2.5 gives 3 here but 2 in roundTo.
  return roundToDigit<static_cast<double (*)(double)>(&std::round)>(value, digit);
}

} // namespace

void RegisterMath(THtScriptGlobal& global)
{
  RegisterFunction<&ceilOf>(global, u"Ceil(X: double): integer"_s);
  RegisterFunction<&floorOf>(global, u"Floor(X: double): integer"_s);
  RegisterFunction<&power>(global, u"Power(Base, Exponent: Extended): Extended;"_s);
  RegisterFunction<&sign>(global, u"Sign(AValue: double): integer;"_s);
  RegisterFunction<&roundTo>(global, u"RoundTo(const AValue: Extended; const ADigit: integer = -2): extended"_s);
  RegisterFunction<&simpleRoundTo>(global,
                                   u"SimpleRoundTo(const AValue: Extended; const ADigit: integer = -2): extended"_s);
}
