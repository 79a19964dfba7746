// Flexbox numbers, lengths, optional numbers and style records.
#include "cross_controls/flex/FlexStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Undefined is decided by size and not by one special value: 1e9 and beyond in either direction
// counts, and so does NaN.
TEST(FlexValues, UndefinedIsAMagnitudeAndNaNCountsAsUndefined)
{
  EXPECT_TRUE(FlexIsUndefined(1e9f));
  EXPECT_TRUE(FlexIsUndefined(-1e9f));
  // Floats just below 1e9 lie 64 apart, so this is 999999872, two steps under the limit and still
  // a defined number.
  EXPECT_FALSE(FlexIsUndefined(999999936.0f - 64.0f));
  EXPECT_TRUE(FlexIsUndefined(std::numeric_limits<float>::quiet_NaN()));
  // Two undefined numbers are equal however far apart they are, while an undefined and a defined
  // one differ in either order.
  EXPECT_TRUE(FlexFloatsEqual(1e21, 2e9));
  EXPECT_FALSE(FlexFloatsEqual(1e21, 5));
  EXPECT_FALSE(FlexFloatsEqual(5, 1e21));
  // The tolerance lies between the two differences tried here, 0.00009 and 0.0002.
  EXPECT_TRUE(FlexFloatsEqual(5, 5.00009));
  EXPECT_FALSE(FlexFloatsEqual(5, 5.0002));
  EXPECT_EQ(FlexFloatMax(kFlexUndefined, 3), 3);
  EXPECT_EQ(FlexFloatMax(3, kFlexUndefined), 3);
  EXPECT_EQ(FlexFloatMin(2, 3), 2);
  // 1e300 doesn't fit a float; it becomes the undefined value instead of infinity.
  EXPECT_EQ(FlexToSingle(1e300), kFlexUndefined);
}

TEST(FlexValues, PointAndPercentUnits)
{
  struct TCase {
    float value;
    // SetPoint and the one-argument constructor must agree on the unit, so each row goes through
    // both.
    TUnit unit;
  } cases[] = {{1e9f, TUnit::Undefined}, {-1e9f, TUnit::Undefined}, {-5, TUnit::Point}, {0, TUnit::Point}};
  for (const TCase& c : cases) {
    TValue v;
    v.SetPoint(c.value);
    EXPECT_EQ(v.FUnits, c.unit) << c.value;
    EXPECT_EQ(TValue(c.value).FUnits, c.unit) << c.value;
  }
  EXPECT_EQ(TValue::Percent(10), TValue::Percent(10.00005f));
  EXPECT_FALSE(TValue::Percent(10) == TValue::Percent(10.001f));
  EXPECT_FALSE(TValue::PointValue(5) == TValue::Percent(5));
  // The number counts even with the unit Auto, so an Auto that carries 3 is another value.
  EXPECT_FALSE(TValue::Auto() == TValue(3, TUnit::Auto));
  EXPECT_EQ(TValue(0, TUnit::Undefined), TValue::Undefined());
}

TEST(FlexValues, ResolveAgainstBase)
{
  // A percentage has no result without a defined base, whereas a point length ignores the base.
  EXPECT_TRUE(TValue::Percent(50).Resolve(kFlexUndefined).IsUndefined());
  EXPECT_EQ(TValue::Percent(50).Resolve(200).FValue, 100);
  EXPECT_EQ(TValue::PointValue(7).Resolve(kFlexUndefined).FValue, 7);
  EXPECT_TRUE(TValue::Auto().Resolve(100).IsUndefined());
  EXPECT_TRUE(TValue::Undefined().Resolve(100).IsUndefined());
  // A huge finite result counts as undefined.
  EXPECT_TRUE(TValue::Percent(1e6f).Resolve(1e6f).IsUndefined());
}

TEST(FlexValues, OptionalArithmeticAndComparison)
{
  const TFloatOptional one(1.0f), undefined;
  EXPECT_TRUE((one + undefined).IsUndefined());
  EXPECT_EQ((one + undefined).Unwrap(), kFlexUndefined);
  EXPECT_EQ((one + one).FValue, 2);
  // Ordered comparisons with one undefined side are false, yet >= holds when both sides are
  // undefined.
  EXPECT_FALSE(one > undefined);
  EXPECT_FALSE(undefined < one);
  EXPECT_TRUE(undefined >= undefined);
  EXPECT_TRUE(one == 1.0f);
  EXPECT_TRUE(undefined == 5e9f);
  EXPECT_FALSE(undefined == 5.0f);
  EXPECT_EQ(TFloatOptional::Max(undefined, one).FValue, 1);
  EXPECT_EQ(TFloatOptional::Max(one, TFloatOptional(2.0f)).FValue, 2);
  TFloatOptional o;
  // A number of undefined magnitude leaves 0 in FValue, not 2e9.
  EXPECT_TRUE(o.Init(2e9f));
  EXPECT_EQ(o.FValue, 0);
}

TEST(FlexValues, StyleDefaultsAndEquality)
{
  TFlexStyle a, b;
  a.Init();
  b.Init();
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.FlexDirection, TFlexDirection::Row);
  EXPECT_EQ(a.AlignItems, TAlign::Stretch);
  EXPECT_EQ(a.AlignContent, TAlign::Stretch);
  EXPECT_EQ(a.FlexBasis.FUnits, TUnit::Auto);
  EXPECT_EQ(a.Dimensions[TFlexDimension::Width].FUnits, TUnit::Auto);
  // An explicit 0 differs from what Init leaves in FlexGrow, so the styles part.
  b.FlexGrow = TFloatOptional(0.0f);
  EXPECT_FALSE(a == b);
  // Only the stored aspect-ratio numbers count: an undefined ratio stores 0.
  b = a;
  b.AspectRatio = TFloatOptional(0.0f);
  EXPECT_TRUE(a == b);
  b.Margin[TEdge::Left] = TValue(3);
  EXPECT_FALSE(a == b);

  TFlexLayout layout;
  layout.Init();
  EXPECT_EQ(layout.Dimensions[TFlexDimension::Width], kFlexUndefined);
  EXPECT_TRUE(layout.ComputedFlexBasis.IsUndefined());
  EXPECT_EQ(layout.CachedLayout.WidthMeasureMode, kNoMeasureMode);
  EXPECT_EQ(layout.CachedMeasurements[15].ComputedHeight, -1);
}
