// Flexbox engine numbers: the undefined marker, tolerant comparison, lengths (TValue), optional
// numbers (TFloatOptional) and the enumerations every style choice is written in.
//
// Every length, factor and coordinate is a single-precision float. "Undefined" is not NaN but
// the marker 1e21, and any number of magnitude 1e9 or more counts as undefined, so a huge but
// finite result (a percentage of an undefined base) is undefined too. NaN also counts as
// undefined here, so a NaN handed in from outside can never reach a comparison or a rounding
// as if it were a length.
#pragma once

#include <cmath>
#include <cstdint>

// The undefined marker: what an unset length reads as.
constexpr float kFlexUndefined = 1e21f;
// Magnitude from which a number counts as undefined.
constexpr float kFlexUndefinedLimit = 1e9f;
// Two layout numbers closer than this are equal (algorithm, cache and rounding).
constexpr double kFlexEpsilon = 0.0001;

inline bool FlexIsUndefined(float AValue)
{
  return !(AValue < kFlexUndefinedLimit && AValue > -kFlexUndefinedLimit);
}
inline bool FlexIsUndefined(double AValue)
{
  return !(AValue < kFlexUndefinedLimit && AValue > -kFlexUndefinedLimit);
}

// A double result stored back as a Single; an undefined one (NaN included) becomes the marker,
// so no out-of-range double is ever narrowed.
inline float FlexToSingle(double AValue)
{
  return FlexIsUndefined(AValue) ? kFlexUndefined : static_cast<float>(AValue);
}

// Equal when both are undefined, or both defined and closer than kFlexEpsilon (in double).
inline bool FlexFloatsEqual(double A, double B)
{
  if (FlexIsUndefined(A))
    return FlexIsUndefined(B);
  if (FlexIsUndefined(B))
    return false;
  const double d = A - B;
  return d < kFlexEpsilon && d > -kFlexEpsilon;
}

// Maximum and minimum where an undefined side yields the other; the second wins a tie.
inline float FlexFloatMax(float A, float B)
{
  if (FlexIsUndefined(A))
    return B;
  if (FlexIsUndefined(B))
    return A;
  return A > B ? A : B;
}

inline float FlexFloatMin(float A, float B)
{
  if (FlexIsUndefined(A))
    return B;
  if (FlexIsUndefined(B))
    return A;
  return A < B ? A : B;
}

enum class TFlexDirection : uint8_t { Column, ColumnReverse, Row, RowReverse };
enum class TJustify : uint8_t { FlexStart, Center, FlexEnd, SpaceBetween, SpaceAround, SpaceEvenly };
enum class TAlign : uint8_t { Auto, FlexStart, Center, FlexEnd, Stretch, Baseline, SpaceBetween, SpaceAround };
enum class TWrap : uint8_t { NoWrap, Wrap, WrapReverse };
enum class TPositionType : uint8_t { Relative, Absolute };
enum class TDirection : uint8_t { Inherit, LTR, RTL };
enum class TDisplay : uint8_t { Flex, None };
enum class TOverflow : uint8_t { Visible, Hidden, Scroll };
enum class TEdge : uint8_t { Left, Top, Right, Bottom, Start, Stop, Horizontal, Vertical, All };
enum class TUnit : uint8_t { Undefined, Point, Percent, Auto };
// Empty cache entries carry the value 255, which no mode has.
enum class TMeasureMode : uint8_t { Undefined, Exactly, AtMost };
enum class TNodeType : uint8_t { Default, Text };
enum class TFlexDimension : uint8_t { Width, Height };

constexpr TMeasureMode kNoMeasureMode = static_cast<TMeasureMode>(255);

// An optional number: undefined, or a defined Single. An undefined one stores 0.
struct TFloatOptional {
  float FValue = 0;
  bool FIsUndefined = true;

  TFloatOptional() = default;
  // Undefined when AValue counts as undefined; also the implicit conversion from a Single.
  TFloatOptional(float AValue) { Init(AValue); } // NOLINT(google-explicit-constructor)
  static TFloatOptional Create(float AValue) { return TFloatOptional(AValue); }
  // Sets the value (undefined when AValue counts as undefined); true when the result is undefined.
  bool Init(float AValue)
  {
    FIsUndefined = FlexIsUndefined(AValue);
    FValue = FIsUndefined ? 0 : AValue;
    return FIsUndefined;
  }
  void Init()
  {
    FValue = 0;
    FIsUndefined = true;
  }
  bool IsUndefined() const { return FIsUndefined; }
  float Unwrap() const { return FIsUndefined ? kFlexUndefined : FValue; }
  // Both defined: A when A > B, else B; one defined: that one; none: B.
  static TFloatOptional Max(const TFloatOptional& A, const TFloatOptional& B)
  {
    if (!A.FIsUndefined && !B.FIsUndefined)
      return A.FValue > B.FValue ? A : B;
    return A.FIsUndefined ? B : A;
  }

  // Undefined when either side is; the sum is taken in double.
  friend TFloatOptional operator+(const TFloatOptional& A, const TFloatOptional& B)
  {
    if (A.FIsUndefined || B.FIsUndefined)
      return {};
    return TFloatOptional(FlexToSingle(static_cast<double>(A.FValue) + B.FValue));
  }
  friend bool operator>(const TFloatOptional& A, const TFloatOptional& B)
  {
    return !A.FIsUndefined && !B.FIsUndefined && A.FValue > B.FValue;
  }
  friend bool operator<(const TFloatOptional& A, const TFloatOptional& B)
  {
    return !A.FIsUndefined && !B.FIsUndefined && A.FValue < B.FValue;
  }
  friend bool operator>=(const TFloatOptional& A, const TFloatOptional& B) { return A == B || A > B; }
  friend bool operator<=(const TFloatOptional& A, const TFloatOptional& B) { return A == B || A < B; }
  friend bool operator==(const TFloatOptional& A, const TFloatOptional& B);
  friend bool operator==(const TFloatOptional& A, float B);
};

// A length: a number with its unit.
struct TValue {
  float FValue = 0;
  TUnit FUnits = TUnit::Undefined;

  TValue() = default;
  TValue(float AValue, TUnit AUnits) : FValue(AValue), FUnits(AUnits) {}
  // A point length, or Undefined when AValue counts as undefined; the program builds its point
  // lengths this way.
  TValue(float AValue) : TValue(PointValue(AValue)) {} // NOLINT(google-explicit-constructor)

  void SetPoint(float AValue);
  void SetPercent(float AValue);
  void SetUndefined();
  void SetAuto();
  static TValue PointValue(float AValue);
  static TValue Percent(float AValue);
  static TValue Undefined() { return {kFlexUndefined, TUnit::Undefined}; }
  static TValue Auto() { return {0, TUnit::Auto}; }

  // Point gives the number, Percent that share of ABase (in double), Undefined and Auto give
  // undefined; a percentage of an undefined base comes out undefined.
  TFloatOptional Resolve(float ABase) const
  {
    if (FUnits == TUnit::Point)
      return TFloatOptional(FValue);
    if (FUnits == TUnit::Percent)
      return TFloatOptional(FlexToSingle(static_cast<double>(FValue) * ABase * 0.01));
    return {};
  }

  // The same unit, and both numbers undefined or closer than kFlexEpsilon (in double). Inline:
  // every visit of a bounded node compares its minimum with its maximum.
  friend bool operator==(const TValue& A, const TValue& B)
  {
    if (A.FUnits != B.FUnits)
      return false;
    if (A.FUnits == TUnit::Undefined || (FlexIsUndefined(A.FValue) && FlexIsUndefined(B.FValue)))
      return true;
    return std::fabs(static_cast<double>(A.FValue) - B.FValue) < kFlexEpsilon;
  }
};
