// Flexbox engine numbers: optional-number equality and the operations on lengths.
#include "cross_controls/flex/FlexValues.h"

// Gives optional numbers their equality and lengths their setters. The point and percent setters
// share one rule: a number that counts as undefined takes the Undefined unit, so Resolve gives
// undefined for it.
bool operator==(const TFloatOptional& A, const TFloatOptional& B)
{
  if (A.FIsUndefined || B.FIsUndefined)
    return A.FIsUndefined && B.FIsUndefined;
  // Exact, unlike the tolerant comparison of TValue: 1 and 1.00005 are different optionals but
  // equal point lengths.
  return A.FValue == B.FValue;
}

bool operator==(const TFloatOptional& A, float B)
{
  if (FlexIsUndefined(B) != A.FIsUndefined)
    return false;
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
