// Flexbox engine numbers: tolerant comparison, optional numbers and lengths.
#include "cross_controls/FlexValues.h"

#include <cmath>

// Works on numbers that may be undefined, settling that case before comparing or adding. Maximum
// and minimum let the defined operand win, whereas a sum with an undefined operand is itself
// undefined. TValue pairs a number with a unit, and Resolve turns the pair into a TFloatOptional,
// measuring percentages against the base passed in.
bool FlexFloatsEqual(double A, double B)
{
  if (FlexIsUndefined(A))
    return FlexIsUndefined(B);
  if (FlexIsUndefined(B))
    return false;
  return std::fabs(A - B) < kFlexEpsilon;
}

float FlexFloatMax(float A, float B)
{
  if (FlexIsUndefined(A))
    return B;
  if (FlexIsUndefined(B))
    return A;
  return A > B ? A : B;
}

float FlexFloatMin(float A, float B)
{
  if (FlexIsUndefined(A))
    return B;
  if (FlexIsUndefined(B))
    return A;
  return A < B ? A : B;
}

bool TFloatOptional::Init(float AValue)
{
  FIsUndefined = FlexIsUndefined(AValue);
  // An undefined input is stored as 0, so the flag alone tells it from a real 0.
  FValue = FIsUndefined ? 0 : AValue;
  return FIsUndefined;
}

TFloatOptional TFloatOptional::Max(const TFloatOptional& A, const TFloatOptional& B)
{
  if (!A.FIsUndefined && !B.FIsUndefined)
    return A.FValue > B.FValue ? A : B;
  if (!A.FIsUndefined)
    return A;
  return B;
}

TFloatOptional operator+(const TFloatOptional& A, const TFloatOptional& B)
{
  if (A.FIsUndefined || B.FIsUndefined)
    return {};
  return TFloatOptional(FlexToSingle(static_cast<double>(A.FValue) + B.FValue));
}

bool operator>(const TFloatOptional& A, const TFloatOptional& B)
{
  // An undefined operand makes both > and < false, so a false result does not imply the opposite
  // order.
  return !A.FIsUndefined && !B.FIsUndefined && A.FValue > B.FValue;
}

bool operator<(const TFloatOptional& A, const TFloatOptional& B)
{
  return !A.FIsUndefined && !B.FIsUndefined && A.FValue < B.FValue;
}

bool operator==(const TFloatOptional& A, const TFloatOptional& B)
{
  if (A.FIsUndefined || B.FIsUndefined)
    return A.FIsUndefined && B.FIsUndefined;
  // Exact, unlike FlexFloatsEqual and the TValue comparison, which tolerate differences below
  // kFlexEpsilon.
  return A.FValue == B.FValue;
}

bool operator==(const TFloatOptional& A, float B)
{
  if (FlexIsUndefined(B) != A.FIsUndefined)
    return false;
  // Both sides are now defined or both undefined; only the defined case compares numbers.
  return A.FIsUndefined || A.FValue == B;
}

void TValue::SetPoint(float AValue)
{
  FValue = AValue;
  FUnits = FlexIsUndefined(AValue) ? TUnit::Undefined : TUnit::Point;
}

void TValue::SetPercent(float AValue)
{
  FValue = AValue;
  FUnits = FlexIsUndefined(AValue) ? TUnit::Undefined : TUnit::Percent;
}

void TValue::SetUndefined()
{
  FValue = kFlexUndefined;
  FUnits = TUnit::Undefined;
}

void TValue::SetAuto()
{
  // The fixed 0 makes two auto values compare equal in operator==.
  FValue = 0;
  FUnits = TUnit::Auto;
}

TValue TValue::PointValue(float AValue)
{
  TValue v;
  v.SetPoint(AValue);
  return v;
}

TValue TValue::Percent(float AValue)
{
  TValue v;
  v.SetPercent(AValue);
  return v;
}

TFloatOptional TValue::Resolve(float ABase) const
{
  switch (FUnits) {
  case TUnit::Point: return TFloatOptional(FValue);
  // 25 percent of a base of 200 gives 25 * 200 * 0.01 = 50, computed in double before narrowing.
  case TUnit::Percent: return TFloatOptional(FlexToSingle(static_cast<double>(FValue) * ABase * 0.01));
  case TUnit::Undefined:
  case TUnit::Auto: break;
  }
  return {};
}

bool operator==(const TValue& A, const TValue& B)
{
  if (A.FUnits != B.FUnits)
    return false;
  // With the undefined unit the stored numbers do not matter.
  if (A.FUnits == TUnit::Undefined || (FlexIsUndefined(A.FValue) && FlexIsUndefined(B.FValue)))
    return true;
  return std::fabs(static_cast<double>(A.FValue) - B.FValue) < kFlexEpsilon;
}
