// Axis and edge resolution: edge fallbacks, margins, paddings, dimensions, bounds and factors.
#include "FlexTestUtil.h"

#include <gtest/gtest.h>

using A = TFlexAlgorithm;

// Each case is read along a row, where Left or Start leads and Right or Stop trails. An edge with
// no value of its own takes Horizontal, then All: with Horizontal 8 and Left 2, the leading margin
// is 2 and the trailing one is 8.
TEST(FlexAxis, MarginsFallBackFromEdgeToHorizontalToAll)
{
  struct TCase {
    const char* name;
    std::function<void(TFlexBox&)> set;
    float leading, trailing;
  } cases[] = {
      {"horizontal with left",
       [](TFlexBox& n) {
         n.SetMarginHorizontal(8);
         n.SetMarginLeft(2);
       },
       2,
       8},
      {"all alone", [](TFlexBox& n) { n.SetMargin(4); }, 4, 4},
      {"start wins over left",
       [](TFlexBox& n) {
         // Start leads in a row and is asked before Left, so 3 hides 9. Nothing is set for the
         // trailing side, which gives 0.
         n.SetMarginLeft(9);
         n.SetMarginStart(3);
       },
       3,
       0},
      {"negative stays", [](TFlexBox& n) { n.SetMarginLeft(-5); }, -5, 0},
      {"auto counts as 0",
       [](TFlexBox& n) {
         // An explicit Auto ends the fallback although it resolves to 0: Left does not go on to
         // the 6 of All, while the unset right edge does.
         n.SetMarginLeft(TValue::Auto());
         n.SetMargin(6);
       },
       0,
       6},
  };
  for (const TCase& c : cases) {
    TFlexBox node;
    c.set(node);
    EXPECT_EQ(A::LeadingMargin(&node, TFlexDirection::Row, 100).FValue, c.leading) << c.name;
    EXPECT_EQ(A::TrailingMargin(&node, TFlexDirection::Row, 100).FValue, c.trailing) << c.name;
  }
  // An automatic margin given through All resolves to 0 but is not seen as automatic.
  TFlexBox node;
  node.SetMargin(TValue::Auto());
  EXPECT_EQ(A::LeadingMargin(&node, TFlexDirection::Column, 100).FValue, 0);
  EXPECT_EQ(A::RawLeadingMargin(&node, TFlexDirection::Column).FUnits, TUnit::Undefined);
  // A percentage of an undefined base makes the axis's margin undefined.
  node.SetMarginTop(TValue::Percent(10));
  EXPECT_TRUE(A::MarginForAxis(&node, TFlexDirection::Column, kFlexUndefined).IsUndefined());
}

TEST(FlexAxis, PaddingsStartZeroFallsThroughStopZeroIsTaken)
{
  TFlexBox node;
  node.SetPaddingStart(0);
  node.SetPaddingLeft(10);
  node.SetPaddingStop(0);
  node.SetPaddingRight(10);
  // The two sides treat a zero differently: a Start of 0 is passed over and Left's 10 is used, but
  // a Stop of 0 is taken and hides Right's 10.
  EXPECT_EQ(A::LeadingPadding(&node, TFlexDirection::Row, 100), 10);
  EXPECT_EQ(A::TrailingPadding(&node, TFlexDirection::Row, 100), 0);
  TFlexBox negative;
  negative.SetPaddingTop(-5);
  negative.SetPaddingBottom(TValue::Percent(10));
  // A negative padding is cut to 0, so over a base of 200 the axis holds only the bottom edge: 0 +
  // 10% of 200 = 20.
  EXPECT_EQ(A::LeadingPadding(&negative, TFlexDirection::Column, 100), 0);
  EXPECT_EQ(A::PaddingForAxis(&negative, TFlexDirection::Column, kFlexUndefined), 0); // undefined gives 0
  EXPECT_EQ(A::PaddingForAxis(&negative, TFlexDirection::Column, 200), 20);
}

// An axis's padding is its two edges' sum whichever edges are set, none included (where it is
// worked out without looking at the edges).
TEST(FlexAxis, PaddingForAxisIsTheSumOfItsEdges)
{
  struct TCase {
    const char* name;
    std::function<void(TFlexBox&)> set;
  } cases[] = {
      {"none", [](TFlexBox&) {}},
      {"set back to undefined", [](TFlexBox& n) { n.SetPaddingLeft(TValue::Undefined()); }},
      {"all", [](TFlexBox& n) { n.SetPadding(3); }},
      {"vertical", [](TFlexBox& n) { n.SetPaddingVertical(TValue::Percent(10)); }},
      {"horizontal", [](TFlexBox& n) { n.SetPaddingHorizontal(5); }},
      {"start only", [](TFlexBox& n) { n.SetPaddingStart(7); }},
      {"stop zero", [](TFlexBox& n) { n.SetPaddingStop(0); }},
      {"bottom negative", [](TFlexBox& n) { n.SetPaddingBottom(-4); }},
  };
  for (const TCase& c : cases) {
    TFlexBox node;
    c.set(node);
    // The expected sum comes from the two edge functions, so this loop checks agreement only; the
    // test above pins the actual numbers. Reversed axes and an undefined base are included because
    // edge choice and percentages depend on them.
    for (const TFlexDirection axis :
         {TFlexDirection::Row, TFlexDirection::RowReverse, TFlexDirection::Column, TFlexDirection::ColumnReverse})
      for (const float base : {0.0f, 200.0f, kFlexUndefined})
        EXPECT_EQ(A::PaddingForAxis(&node, axis, base),
                  A::LeadingPadding(&node, axis, base) + A::TrailingPadding(&node, axis, base))
            << c.name << ", axis " << int(axis) << ", base " << base;
  }
}

TEST(FlexAxis, DimensionsSetAndBounds)
{
  struct TCase {
    const char* name;
    TValue width;
    float owner;
    bool set;
  } cases[] = {
      {"negative point", TValue(-10), 100, false},
      {"percent of undefined owner", TValue::Percent(50), kFlexUndefined, false},
      {"percent", TValue::Percent(50), 100, true},
      {"point", TValue(0), kFlexUndefined, true},
      {"auto", TValue::Auto(), 100, false},
  };
  for (const TCase& c : cases) {
    TFlexBox node;
    node.SetWidth(c.width);
    // The resolved dimensions are worked out from the style, so this call has to come after the
    // width is written and before IsDimensionSet asks.
    A::ResolveDimensions(&node);
    EXPECT_EQ(A::IsDimensionSet(&node, TFlexDirection::Row, c.owner), c.set) << c.name;
  }

  // Equal minimum and maximum count as a set width, even with Width left at Auto and no owner size
  // to measure against.
  TFlexBox bounded;
  bounded.SetMinWidth(120);
  bounded.SetMaxWidth(120);
  A::ResolveDimensions(&bounded);
  EXPECT_TRUE(A::IsDimensionSet(&bounded, TFlexDirection::Row, kFlexUndefined));

  TFlexBox maxOnly, minOnly;
  maxOnly.SetMaxWidth(300);
  minOnly.SetMinWidth(20);
  // An undefined request is cut down to a maximum of 300, but a minimum alone leaves it undefined.
  // A defined 5 is raised to the minimum of 20.
  EXPECT_EQ(A::ClampToMinMax(&maxOnly, TFlexDirection::Row, kFlexUndefined, 0).FValue, 300);
  EXPECT_TRUE(A::ClampToMinMax(&minOnly, TFlexDirection::Row, kFlexUndefined, 0).IsUndefined());
  EXPECT_EQ(A::ClampToMinMax(&minOnly, TFlexDirection::Row, 5, 0).FValue, 20);
  // Never below the padding.
  minOnly.SetPaddingLeft(30);
  EXPECT_EQ(A::ClampToMinMaxAndPadding(&minOnly, TFlexDirection::Row, 5, 0, 0), 30);

  // A maximum turns an undefined request into an upper bound including the margins.
  TFlexBox constrained;
  constrained.SetMaxHeight(50);
  constrained.SetMarginTop(5);
  TMeasureMode mode = TMeasureMode::Undefined;
  float size = kFlexUndefined;
  // Mode and size are changed in place: the maximum of 50 plus the top margin of 5 gives 55.
  A::ConstrainToMaxSize(&constrained, TFlexDirection::Column, 100, 100, mode, size);
  EXPECT_EQ(mode, TMeasureMode::AtMost);
  EXPECT_EQ(size, 55);
}

TEST(FlexAxis, FactorsDirectionsAndAlignment)
{
  TFlexBox root;
  root.SetFlexGrow(2);
  root.SetFlexShrink(3);
  // A node without a parent has no siblings to share space with, so its own factors of 2 and 3 are
  // ignored.
  EXPECT_EQ(A::ResolvedGrow(&root), 0);
  EXPECT_EQ(A::ResolvedShrink(&root), 0);
  TFlexBox* child = AddChild(&root, [](TFlexBox* n) { n->SetFlex(-1); });
  EXPECT_EQ(A::ResolvedGrow(child), 0);
  EXPECT_EQ(A::ResolvedShrink(child), 1); // a negative Flex makes no shrink factor
  child->SetFlex(2);
  EXPECT_EQ(A::ResolvedGrow(child), 2);
  // A positive Flex supplies the grow factor and leaves the basis at Auto, not at 0.
  EXPECT_EQ(A::ResolvedFlexBasis(child).FUnits, TUnit::Auto);

  // Right-to-left flips horizontal axes only. The cross axis of a column is a row and gets
  // flipped; the cross axis of a row is a column and stays.
  EXPECT_EQ(A::ResolveMainAxis(TFlexDirection::Row, TDirection::RTL), TFlexDirection::RowReverse);
  EXPECT_EQ(A::ResolveCrossAxis(TFlexDirection::Column, TDirection::RTL), TFlexDirection::RowReverse);
  EXPECT_EQ(A::ResolveCrossAxis(TFlexDirection::RowReverse, TDirection::RTL), TFlexDirection::Column);
  EXPECT_EQ(A::ResolveDirection(child, TDirection::Inherit), TDirection::LTR);

  root.SetFlexDirection(TFlexDirection::Column);
  child->SetAlignSelf(TAlign::Baseline);
  // Baseline alignment has a meaning only along a row, so in a column the child falls back to
  // FlexStart.
  EXPECT_EQ(A::ItemAlignment(&root, child), TAlign::FlexStart);
  root.SetFlexDirection(TFlexDirection::Row);
  EXPECT_EQ(A::ItemAlignment(&root, child), TAlign::Baseline);
  EXPECT_TRUE(A::HasBaselineLayout(&root));
}

TEST(FlexAxis, RoundToGrid)
{
  // Without a forced direction, fractions within a small tolerance of a half or of a whole go up:
  // 2.49995 gives 3. Negative values lose their fraction towards zero, so -1.7 gives -1, and
  // forcing up adds one more, giving 0. A value of 1e21 stays undefined.
  struct TCase {
    double value;
    bool up, down;
    float rounded;
  } cases[] = {
      {2.5, false, false, 3},
      {2.49995, false, false, 3},
      {2.4, false, false, 2},
      {2.99995, false, false, 3},
      {-1.7, false, false, -1},
      {-0.5, false, false, 0},
      {-1.7, true, false, 0},
      {2.2, true, false, 3},
      {2.8, false, true, 2},
      {1e21, false, false, kFlexUndefined},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(A::RoundToGrid(c.value, c.up, c.down), c.rounded) << c.value << " " << c.up << c.down;
}
