// Small pieces the built-in routine groups share.
#pragma once

#include "core/Exception.h"
#include "core/Variant.h"

#include <cmath>

namespace builtin {

// 2^63: the first double beyond the 64-bit integers.
inline constexpr double kInt64Limit = 9223372036854775808.0;

// x (already a whole number) as a 64-bit integer; "Invalid floating point operation" when it
// is not finite or lies beyond the 64-bit range.
inline qint64 checkedInt64(double x)
{
  if (!(x >= -kInt64Limit && x < kInt64Limit))
    throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
  return qint64(x);
}

// A real routine's result: "Invalid floating point operation" when the routine made a value
// that is not a number out of inputs that are (the square root of -1, sine of infinity, a
// negative base to a fractional power). Infinite results stay: the value model carries them.
template <typename... D> double checkedReal(double result, D... inputs)
{
  if (std::isnan(result) && !(std::isnan(inputs) || ...))
    throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
  return result;
}

inline bool isUnassigned(const TVariant& v)
{
  return v.isEmpty() || v.isNull();
}

} // namespace builtin
