// The layout algorithm: flex basis, lines, flexible lengths, justification, cross axis,
// alignment of lines, final sizes, absolute children and measured leaves (unrounded results).
#include "FlexTestUtil.h"

#include "cross_controls/flex/FlexAssertion.h"

#include <gtest/gtest.h>

using ::testing::Pointwise;

namespace {

// Checks the flex layout engine by building small box trees, running a layout and comparing the
// resulting boxes with numbers worked out by hand. Tests with several variants loop over a table
// and build a fresh root for each row, so no cached layout carries over, and they print the row's
// name or enum value on failure. Styles are set before the layout runs and boxes are read after
// it. Two tests instead restyle a tree and lay it out again, and one calls the algorithm directly
// to reach its argument check.
TFlexSize Fixed(float AWidth, float AHeight)
{
  return {AWidth, AHeight};
}

} // namespace

// Growing: bases of 50 leave 150 of 300 free, so four shares of 37.5 give 87.5, 87.5 and 125. With
// a maximum of 60 the first item would overshoot, so it is frozen there and the other 140 is split
// 1:2 on top of the two bases: 96.67 and 143.33. Shrinking: bases 200 and 100 exceed 240 by 60,
// taken back 2:1 as 40 and 20. With 90 of padding the first item cannot drop to 50, so the second
// absorbs the rest and ends at 10.
TEST(FlexLayout, GrowAndShrinkShareTheFreeSpace)
{
  struct TCase {
    const char* name;
    float width;
    std::vector<std::function<void(TFlexBox*)>> items;
    std::vector<float> widths;
  } cases[] = {
      {"grow 1 1 2",
       300,
       {[](TFlexBox* n) { n->SetFlexBasis(50), n->SetFlexGrow(1); },
        [](TFlexBox* n) { n->SetFlexBasis(50), n->SetFlexGrow(1); },
        [](TFlexBox* n) { n->SetFlexBasis(50), n->SetFlexGrow(2); }},
       {87.5f, 87.5f, 125}},
      {"first frozen at its maximum",
       300,
       {[](TFlexBox* n) { n->SetFlexBasis(50), n->SetFlexGrow(1), n->SetMaxWidth(60); },
        [](TFlexBox* n) { n->SetFlexBasis(50), n->SetFlexGrow(1); },
        [](TFlexBox* n) { n->SetFlexBasis(50), n->SetFlexGrow(2); }},
       {60, 96.6667f, 143.3333f}},
      {"shrink in proportion to the bases",
       240,
       {[](TFlexBox* n) { n->SetFlexBasis(200); }, [](TFlexBox* n) { n->SetFlexBasis(100); }},
       {160, 80}},
      {"lone flexible child gets a zero basis and fills",
       300,
       {[](TFlexBox* n) { n->SetFlexBasis(120), n->SetFlexGrow(1); }},
       {300}},
      {"shrink stops at the padding",
       100,
       {[](TFlexBox* n) { n->SetFlexBasis(100), n->SetPaddingLeft(90); }, [](TFlexBox* n) { n->SetFlexBasis(100); }},
       {90, 10}},
  };
  for (const TCase& c : cases) {
    auto root = MakeRoot(c.width, 50);
    for (const auto& style : c.items)
      AddChild(root.get(), style);
    LayoutUnrounded(root.get());
    std::vector<float> widths;
    // Widths are collected in child order, which must match the order of the expected list;
    // Pointwise also fails when the two lists differ in length.
    for (TFlexBox* child : *root)
      widths.push_back(BoxOf(child).width);
    EXPECT_THAT(widths, Pointwise(::testing::FloatNear(0.001f), c.widths)) << c.name;
  }
  // The lone flexible child was never measured for its basis.
  auto root = MakeRoot(300, 50);
  TFlexBox* lone = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexGrow(1); });
  LayoutUnrounded(root.get());
  EXPECT_EQ(lone->Layout().ComputedFlexBasis.FValue, 0);
}

// Two items of 100 fit in 250 and a third does not, so wrapping gives lines of two, two and one
// item. Without wrapping the row is 500 long, the last item starts at 400 and the overflow flag
// must be set.
TEST(FlexLayout, LinesWrapAndOverflow)
{
  for (const TWrap wrap : {TWrap::Wrap, TWrap::NoWrap}) {
    auto root = MakeRoot(250, 200);
    root->SetFlexWrap(wrap);
    // Packs the lines at the top, so their tops are 0, 20 and 40 although 140 of the height is
    // left over.
    root->SetAlignContent(TAlign::FlexStart);
    std::vector<TFlexBox*> items;
    // Shrinking is switched off because the unwrapped row would otherwise squeeze its items into
    // 250 and there would be no overflow to detect.
    for (int i = 0; i < 5; ++i)
      items.push_back(AddSized(root.get(), 100, 20, [](TFlexBox* n) { n->SetFlexShrink(0); }));
    LayoutUnrounded(root.get());
    if (wrap == TWrap::Wrap) {
      EXPECT_THAT(BoxOf(items[1]), IsBox(100, 0, 100, 20));
      EXPECT_THAT(BoxOf(items[2]), IsBox(0, 20, 100, 20));
      EXPECT_THAT(BoxOf(items[4]), IsBox(0, 40, 100, 20));
      EXPECT_FALSE(root->LayoutHadOverflow());
    } else {
      EXPECT_THAT(BoxOf(items[4]), IsBox(400, 0, 100, 20));
      EXPECT_TRUE(root->LayoutHadOverflow());
    }
  }
}

// Two items of 20 in 140 leave 100 free. SpaceEvenly makes three gaps of 33.33; SpaceAround gives
// each item 50, half on either side, hence 25 and 25 + 20 + 50 = 95.
TEST(FlexLayout, JustifyContent)
{
  struct TCase {
    TJustify justify;
    int items;
    std::vector<float> lefts;
  } cases[] = {
      {TJustify::SpaceBetween, 1, {0}},
      {TJustify::SpaceEvenly, 2, {33.3333f, 86.6667f}},
      {TJustify::SpaceAround, 2, {25, 95}},
      {TJustify::Center, 2, {50, 70}},
      {TJustify::FlexEnd, 2, {100, 120}},
  };
  for (const TCase& c : cases) {
    // The single-item case has 80 free but no gap between items to put it in, so SpaceBetween must
    // leave the item at the start.
    auto root = MakeRoot(c.items == 1 ? 100.0f : 140.0f, 20);
    root->SetJustifyContent(c.justify);
    for (int i = 0; i < c.items; ++i)
      AddSized(root.get(), 20, 20);
    LayoutUnrounded(root.get());
    std::vector<float> lefts;
    for (TFlexBox* child : *root)
      lefts.push_back(BoxOf(child).left);
    EXPECT_THAT(lefts, Pointwise(::testing::FloatNear(0.001f), c.lefts)) << int(c.justify);
  }
}

// The free width is 200 - 40 = 160. The automatic left margin takes all of it, so the first item
// lands at 160 and Center has nothing left to distribute; without that margin the items would
// start at 80.
TEST(FlexLayout, AutoMarginsTakeTheFreeSpaceBeforeJustification)
{
  auto root = MakeRoot(200, 100);
  root->SetJustifyContent(TJustify::Center);
  TFlexBox* pushed = AddSized(root.get(), 20, 20, [](TFlexBox* n) { n->SetMarginLeft(TValue::Auto()); });
  TFlexBox* centred = AddSized(root.get(), 20, 20, [](TFlexBox* n) {
    n->SetMarginTop(TValue::Auto());
    n->SetMarginBottom(TValue::Auto());
  });
  LayoutUnrounded(root.get());
  EXPECT_THAT(BoxOf(pushed), IsBox(160, 0, 20, 20));
  // Both cross margins automatic: centred and not stretched, whatever the alignment says.
  EXPECT_THAT(BoxOf(centred), IsBox(180, 40, 20, 20));
}

TEST(FlexLayout, HiddenSubtreesAreZeroedAndTakeNoRoom)
{
  auto root = MakeRoot(200, 100);
  AddSized(root.get(), 30, 30);
  // The size and margin are there to be ignored: if they counted, the next sibling would start at
  // 30 + 5 + 50 + 5 = 90 instead of 30.
  TFlexBox* hidden = AddSized(root.get(), 50, 50, [](TFlexBox* n) {
    n->SetDisplay(TDisplay::None);
    n->SetMargin(5);
  });
  TFlexBox* inner = AddSized(hidden, 10, 10);
  TFlexBox* after = AddSized(root.get(), 30, 30);
  root->CalculateLayout();
  EXPECT_THAT(BoxOf(hidden), IsBox(0, 0, 0, 0));
  EXPECT_THAT(BoxOf(inner), IsBox(0, 0, 0, 0));
  // A descendant of a hidden box is still flagged as having a new layout, so code that reads only
  // changed boxes picks up the zeroes.
  EXPECT_TRUE(inner->HasNewLayout());
  EXPECT_THAT(BoxOf(after), IsBox(30, 0, 30, 30));
  // Under wrap-reverse a hidden child keeps its zeroed layout too.
  root->SetFlexWrap(TWrap::WrapReverse);
  // Wrap-reverse mirrors tops within the container, which would move an empty box at top 0 to 100;
  // hidden children have to be left out of that step.
  root->CalculateLayout();
  EXPECT_THAT(BoxOf(hidden), IsBox(0, 0, 0, 0));
}

// Padding of 5 at both ends leaves a content box from 5 to 95. A 30-high child therefore sits at
// 95 - 30 = 65 for FlexEnd and at 5 + (90 - 30) / 2 = 35 for Center.
TEST(FlexLayout, CrossAxisAlignment)
{
  struct TCase {
    TAlign align;
    float top, height;
  } cases[] = {
      {TAlign::FlexEnd, 65, 30}, {TAlign::Center, 35, 30}, {TAlign::FlexStart, 5, 30}, {TAlign::Stretch, 5, 90}};
  for (const TCase& c : cases) {
    auto root = MakeRoot(100, 100);
    root->SetPaddingTop(5);
    root->SetPaddingBottom(5);
    root->SetAlignItems(c.align);
    TFlexBox* child = AddChild(root.get(), [&](TFlexBox* n) {
      n->SetMinWidth(10);
      // Equal minimum and maximum fix the height at 30. The stretched case sets only the minimum,
      // since a maximum would stop it from reaching 90.
      if (c.align != TAlign::Stretch)
        n->SetMinHeight(30), n->SetMaxHeight(30);
      else
        n->SetMinHeight(30);
    });
    LayoutUnrounded(root.get());
    EXPECT_THAT(BoxOf(child), IsBox(0, c.top, 10, c.height)) << int(c.align);
  }
}

// Two 60-wide items cannot share a width of 100, so there are two lines of 40 with 120 of height
// to spare. Stretch adds 60 to each line, FlexEnd puts all 120 before the first line and Center
// puts 60 there.
TEST(FlexLayout, AlignContentOfSeveralLines)
{
  struct TCase {
    TAlign align;
    float secondTop, height;
  } cases[] = {
      {TAlign::Stretch, 100, 100},
      {TAlign::FlexStart, 40, 40},
      {TAlign::FlexEnd, 160, 40},
      {TAlign::Center, 100, 40},
  };
  for (const TCase& c : cases) {
    auto root = MakeRoot(100, 200);
    root->SetFlexWrap(TWrap::Wrap);
    root->SetAlignContent(c.align);
    // Only minimums are set, so the item's height follows its line and shows whether the line
    // itself was stretched.
    TFlexBox* first = AddChild(root.get(), [](TFlexBox* n) { n->SetMinWidth(60), n->SetMinHeight(40); });
    TFlexBox* second = AddChild(root.get(), [](TFlexBox* n) { n->SetMinWidth(60), n->SetMinHeight(40); });
    LayoutUnrounded(root.get());
    EXPECT_THAT(BoxOf(second), IsBox(0, c.secondTop, 60, c.height)) << int(c.align);
    EXPECT_EQ(BoxOf(first).top, c.align == TAlign::FlexEnd ? 120 : (c.align == TAlign::Center ? 60 : 0));
  }
  // Wrap-reverse puts the first line at the far cross end.
  auto root = MakeRoot(100, 200);
  root->SetFlexWrap(TWrap::WrapReverse);
  root->SetAlignContent(TAlign::FlexStart);
  TFlexBox* first = AddSized(root.get(), 60, 40);
  TFlexBox* second = AddSized(root.get(), 60, 40);
  LayoutUnrounded(root.get());
  EXPECT_THAT(BoxOf(first), IsBox(0, 160, 60, 40));
  EXPECT_THAT(BoxOf(second), IsBox(0, 120, 60, 40));
}

TEST(FlexLayout, LinesWithoutCrossSizeFollowEachOther)
{
  // A wrapping column inside a content-sized row: no cross size to share, lines from the padding;
  // they break at the column's maximum and the column is as high as its longest line.
  auto root = MakeRoot(300, 100);
  // Keeps the column from being stretched to the row's height, so that its own content height of
  // 30 shows.
  root->SetAlignItems(TAlign::FlexStart);
  TFlexBox* column = AddChild(root.get(), [](TFlexBox* n) {
    n->SetFlexDirection(TFlexDirection::Column);
    n->SetFlexWrap(TWrap::Wrap);
    n->SetAlignContent(TAlign::Center);
    n->SetMaxHeight(50);
    n->SetPaddingLeft(4);
  });
  // The heights add up to 60, over the maximum of 50, so the second item opens a new line. The
  // width is then the padding plus both line widths: 4 + 20 + 25 = 49.
  TFlexBox* a = AddSized(column, 20, 30);
  TFlexBox* b = AddSized(column, 25, 30);
  LayoutUnrounded(root.get());
  EXPECT_THAT(BoxOf(column), IsBox(0, 0, 49, 30));
  EXPECT_THAT(BoxOf(a), IsBox(4, 0, 20, 30));
  EXPECT_THAT(BoxOf(b), IsBox(24, 0, 25, 30));
}

// The first column line holds 60 + 4 + 30 = 94 of 100, so the third item wraps. The stretched item
// has no width of its own and can get one only once the line's width of 80 is known: 80 less its
// left margin of 3 is 77.
TEST(FlexLayout, StretchedItemOfAMultiLineColumnIsLaidOutAgain)
{
  auto root = MakeRoot(200, 100, TFlexDirection::Column);
  root->SetFlexWrap(TWrap::Wrap);
  root->SetAlignContent(TAlign::FlexStart);
  TFlexBox* wide = AddSized(root.get(), 80, 60);
  TFlexBox* stretched = AddChild(root.get(), [](TFlexBox* n) {
    n->SetMinHeight(30);
    n->SetMarginTop(4);
    n->SetMarginLeft(3);
  });
  TFlexBox* third = AddSized(root.get(), 50, 60);
  LayoutUnrounded(root.get());
  EXPECT_THAT(BoxOf(wide), IsBox(0, 0, 80, 60));
  EXPECT_THAT(BoxOf(stretched), IsBox(3, 64, 77, 30));
  EXPECT_THAT(BoxOf(third), IsBox(80, 0, 50, 60));
}

// Positions are measured from the root's whole 300 width: 300 - 10 - 50 = 240, (300 - 50) / 2 =
// 125, 300 - 50 = 250, and 300 - 20 = 280 wide between two insets.
TEST(FlexLayout, AbsoluteChildren)
{
  struct TCase {
    const char* name;
    std::function<void(TFlexBox*)> style;
    TJustify justify;
    float left, width;
  } cases[] = {
      {"right inset", [](TFlexBox* n) { n->SetRight(10), n->SetWidth(50); }, TJustify::FlexStart, 240, 50},
      {"centred by justification", [](TFlexBox* n) { n->SetWidth(50); }, TJustify::Center, 125, 50},
      {"both insets size it", [](TFlexBox* n) { n->SetLeft(10), n->SetRight(10); }, TJustify::FlexStart, 10, 280},
      {"end by justification", [](TFlexBox* n) { n->SetWidth(50); }, TJustify::FlexEnd, 250, 50},
  };
  for (const TCase& c : cases) {
    auto root = MakeRoot(300, 100);
    root->SetJustifyContent(c.justify);
    // The left padding and the 40-wide sibling are decoys: neither may shift the absolute child,
    // nor may the child join the row after that sibling.
    root->SetPaddingLeft(20);
    AddSized(root.get(), 40, 40);
    TFlexBox* abs = AddChild(root.get(), [&](TFlexBox* n) {
      n->SetPositionType(TPositionType::Absolute);
      n->SetHeight(20);
      c.style(n);
    });
    LayoutUnrounded(root.get());
    EXPECT_THAT(BoxOf(abs), IsBox(c.left, 0, c.width, 20)) << c.name;
  }
}

TEST(FlexLayout, MeasuredLeavesAndEmptyContainers)
{
  auto root = MakeRoot(100, 100);
  root->SetAlignItems(TAlign::FlexStart);
  std::vector<std::pair<float, TMeasureMode>> asked;
  TFlexBox* leaf = AddChild(root.get(), [&](TFlexBox* n) {
    n->SetPaddingLeft(2);
    n->SetPaddingRight(3);
    n->SetMaxWidth(60);
    // Records the width constraint of each call in order. The answer deliberately exceeds the
    // offered width, so the final 60 shows that the engine applies the maximum itself.
    n->SetOnMeasure([&](TFlexBox*, float w, TMeasureMode wm, float, TMeasureMode) {
      asked.emplace_back(w, wm);
      return Fixed(57.3f, 10);
    });
  });
  LayoutUnrounded(root.get());
  // 57.3 plus the row padding, bounded by the maximum; the function never sees the padding.
  EXPECT_THAT(BoxOf(leaf), IsBox(0, 0, 60, 10));
  // Stops the test here if the function was never called, because front() on an empty vector is
  // undefined.
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front().second, TMeasureMode::AtMost);
  // The maximum of 60 less the horizontal padding of 2 + 3.
  EXPECT_FLOAT_EQ(asked.front().first, 55);

  // With no children, no measure function and no size, only the padding remains: 7 + 7 on each
  // axis.
  auto empty = std::make_unique<TFlexBox>();
  empty->SetPadding(7);
  empty->CalculateLayout();
  EXPECT_EQ(empty->LayoutWidth(), 14);
  EXPECT_EQ(empty->LayoutHeight(), 14);
}

// Baselines are lined up by moving the item with the smaller one down: 40 - 15 = 25.
TEST(FlexLayout, BaselineAlignment)
{
  auto root = MakeRoot(200, 100);
  root->SetAlignItems(TAlign::Baseline);
  TFlexBox* tall = AddSized(root.get(), 20, 40);
  TFlexBox* text = AddSized(
      root.get(), 20, 20, [](TFlexBox* n) { n->SetOnBaseline([](TFlexBox*, float, float) { return 15.0f; }); });
  LayoutUnrounded(root.get());
  // The tall box's baseline is its bottom (40); the text's is 15 below its top.
  EXPECT_THAT(BoxOf(tall), IsBox(0, 0, 20, 40));
  EXPECT_THAT(BoxOf(text), IsBox(20, 25, 20, 20));

  // An undefined baseline must end the layout with an exception instead of spreading NaN into the
  // positions computed from it.
  text->SetOnBaseline([](TFlexBox*, float, float) { return kFlexUndefined; });
  text->SetMinWidth(21); // dirty, so the baseline is asked again
  try {
    LayoutUnrounded(root.get());
    ADD_FAILURE() << "no exception";
  } catch (const EFlexAssertion& e) {
    EXPECT_STREQ(e.what(), "Expect custom baseline function to not return NaN (BaselineOf: baseline is defined)");
  }
}

TEST(FlexLayout, AnUndefinedSizeWithAModeIsRefused)
{
  TFlexBox node;
  try {
    // Only the width breaks the rule; the height is a defined 10, so the message must come from
    // the width check.
    TFlexAlgorithm::ComputeNodeLayout(
        &node, kFlexUndefined, 10, TDirection::LTR, TMeasureMode::Exactly, TMeasureMode::Exactly, 10, 10, true);
    ADD_FAILURE() << "no exception";
  } catch (const EFlexAssertion& e) {
    EXPECT_STREQ(e.what(),
                 "AAvailableWidth is indefinite so AWidthMeasureMode must be Undefined (ComputeNodeLayout: "
                 "width mode of an undefined width)");
  }
}

// Items run from the right edge: the first takes 170 to 200. Its left margin stays a physical left
// margin, so the 5 falls between the two items and the second starts at 170 - 5 - 40 = 125.
TEST(FlexLayout, RightToLeftMirrorsTheRow)
{
  auto root = MakeRoot(200, 50);
  TFlexBox* a = AddSized(root.get(), 30, 20, [](TFlexBox* n) { n->SetMarginLeft(5); });
  TFlexBox* b = AddSized(root.get(), 40, 20);
  LayoutUnrounded(root.get(), TDirection::RTL);
  EXPECT_THAT(BoxOf(a), IsBox(170, 0, 30, 20));
  EXPECT_THAT(BoxOf(b), IsBox(125, 0, 40, 20));
}

// Where the algorithm as first written gave plainly wrong results, the engine takes the sound
// form; each test shows the faulty result it avoids.
TEST(FlexSafeForms, MeasurementWithoutFlexingCountsTheBoundedBasis)
{
  auto root = MakeRoot(200, 100);
  root->SetAlignItems(TAlign::FlexStart);
  TFlexBox* column = AddChild(root.get(), [](TFlexBox* n) {
    n->SetFlexDirection(TFlexDirection::Column);
    n->SetMinWidth(30), n->SetMaxWidth(30);
  });
  // The basis of 25 is cut to the maximum of 20 before it counts towards the column's content
  // height.
  AddChild(column, [](TFlexBox* n) { n->SetFlexBasis(25), n->SetMaxHeight(20); });
  LayoutUnrounded(root.get());
  EXPECT_EQ(BoxOf(column).height, 20); // the raw basis measured it 25 high
}

TEST(FlexSafeForms, WrappingCountsTheBoundedBases)
{
  auto root = MakeRoot(100, 100);
  root->SetFlexWrap(TWrap::Wrap);
  // The minimum raises each basis from 10 to 60, and 120 does not fit in 100, so the line breaks.
  TFlexBox* a = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(10), n->SetMinWidth(60); });
  TFlexBox* b = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(10), n->SetMinWidth(60); });
  LayoutUnrounded(root.get());
  // Two lines sharing the height; with raw bases the items "fit" and were stretched to 100 each.
  EXPECT_THAT(BoxOf(a), IsBox(0, 0, 60, 50));
  EXPECT_THAT(BoxOf(b), IsBox(0, 50, 60, 50));
}

TEST(FlexSafeForms, ShrinkingNeverGrowsAnItem)
{
  // The bounded sizes 60, 60 and 20 exceed the width by 40. The last item already starts at its
  // minimum, so 20 is the only correct result, even though the row still overflows.
  auto root = MakeRoot(100, 50);
  AddSized(root.get(), 60, 10);
  AddChild(root.get(),
           [](TFlexBox* n) { n->SetFlexBasis(0), n->SetMinWidth(60), n->SetMaxWidth(60), n->SetFlexShrink(3); });
  TFlexBox* last = AddChild(root.get(), [](TFlexBox* n) { n->SetMinWidth(20); });
  LayoutUnrounded(root.get());
  // A shrink total summed from raw bases changed sign while frozen items left it: 25 wide.
  EXPECT_EQ(BoxOf(last).width, 20);
}

TEST(FlexSafeForms, HiddenAbsoluteChildStaysZeroed)
{
  auto root = MakeRoot(100, 50);
  TFlexBox* hidden = AddChild(root.get(), [](TFlexBox* n) {
    n->SetPositionType(TPositionType::Absolute);
    n->SetDisplay(TDisplay::None);
    // If the hidden child were placed like other absolute children, these values would give it a
    // box 50 by 20 at left 10.
    n->SetLeft(10), n->SetWidth(50), n->SetHeight(20);
  });
  root->CalculateLayout();
  EXPECT_THAT(BoxOf(hidden), IsBox(0, 0, 0, 0));
}
