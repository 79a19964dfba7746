// One test per kept quirk (cross_controls/flex/FlexQuirks.h), each showing the engine's own
// expectation where CSS would lay the same tree out otherwise (the CSS result in the comment).
#include "FlexTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

TEST(FlexQuirks, SingleLineNotAligned)
{
  auto root = MakeRoot(100, 200);
  root->SetFlexWrap(TWrap::Wrap);
  root->SetAlignContent(TAlign::Center);
  TFlexBox* stretched = AddChild(root.get(), [](TFlexBox* n) { n->SetMinWidth(30); });
  TFlexBox* fixed = AddSized(root.get(), 30, 40);
  LayoutUnrounded(root.get());
  // CSS: the line is 40 high and centred (top 80). Here it fills the container.
  EXPECT_THAT(BoxOf(stretched), IsBox(0, 0, 30, 200));
  EXPECT_THAT(BoxOf(fixed), IsBox(30, 0, 30, 40));

  // A single line whose basis overflows the main size takes its item's cross size, bounded by
  // the container's own minimum and maximum (here both 200), and is not moved either. CSS: the
  // line is as high as the empty item, 0, and centred (top 100).
  auto overflowing = MakeRoot(100, 200);
  overflowing->SetFlexWrap(TWrap::Wrap);
  overflowing->SetAlignContent(TAlign::Center);
  TFlexBox* wide = AddChild(overflowing.get(), [](TFlexBox* n) { n->SetMinWidth(150); });
  LayoutUnrounded(overflowing.get());
  EXPECT_THAT(BoxOf(wide), IsBox(0, 0, 150, 200));

  // Items that do not stretch are aligned within the whole container even then. CSS: centred
  // in their 20-high line at the container's start (top 0).
  auto centred = MakeRoot(100, 200);
  centred->SetFlexWrap(TWrap::Wrap);
  centred->SetAlignContent(TAlign::FlexStart);
  centred->SetAlignItems(TAlign::Center);
  TFlexBox* narrow = AddSized(centred.get(), 150, 20);
  LayoutUnrounded(centred.get());
  EXPECT_THAT(BoxOf(narrow), IsBox(0, 90, 150, 20));
}

TEST(FlexQuirks, WrapReverseMirrorsBorderBox)
{
  auto root = MakeRoot(100, 100);
  root->SetFlexWrap(TWrap::WrapReverse);
  root->SetAlignItems(TAlign::FlexStart);
  root->SetPaddingTop(10);
  TFlexBox* item = AddSized(root.get(), 20, 20, [](TFlexBox* n) { n->SetMarginTop(5); });
  LayoutUnrounded(root.get());
  // CSS: the item's margin box sits at the bottom of the content box (top 80). Here the border
  // box at top 15 is mirrored within the whole box: 100 - 15 - 20.
  EXPECT_THAT(BoxOf(item), IsBox(0, 65, 20, 20));
}

TEST(FlexQuirks, CenterInLineIgnoresMargins)
{
  auto root = MakeRoot(100, 100);
  root->SetFlexWrap(TWrap::Wrap);
  root->SetAlignContent(TAlign::FlexStart);
  root->SetAlignItems(TAlign::Center);
  TFlexBox* centred = AddSized(root.get(), 60, 20, [](TFlexBox* n) { n->SetMarginTop(10); });
  AddSized(root.get(), 60, 40);
  LayoutUnrounded(root.get());
  // Two lines; the first is 30 high. CSS centres the margin box: top 10. Here the border box: 5.
  EXPECT_THAT(BoxOf(centred), IsBox(0, 5, 60, 20));
}

TEST(FlexQuirks, ContentSizeCountsBasis)
{
  auto root = MakeRoot(300, 100);
  root->SetAlignItems(TAlign::FlexStart);
  TFlexBox* row = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexShrink(0); });
  AddChild(row, [](TFlexBox* n) { n->SetFlexBasis(70); });
  LayoutUnrounded(root.get());
  // CSS: the row's content size is its empty item's, 0. Here the item's basis counts: 70.
  EXPECT_EQ(BoxOf(row).width, 70);
}

TEST(FlexQuirks, BasisClampedBeforeFlexing)
{
  auto root = MakeRoot(200, 50);
  TFlexBox* a = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(0), n->SetMinWidth(50), n->SetFlexGrow(1); });
  TFlexBox* b = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(0), n->SetFlexGrow(1); });
  LayoutUnrounded(root.get());
  // CSS shares 200 from bases of 0: 100 and 100. Here 150 is shared from 50 and 0.
  EXPECT_EQ(BoxOf(a).width, 125);
  EXPECT_EQ(BoxOf(b).width, 75);
}

TEST(FlexQuirks, LineSpacingWidensLines)
{
  auto root = MakeRoot(100, 200);
  root->SetFlexWrap(TWrap::Wrap);
  root->SetAlignContent(TAlign::SpaceAround);
  TFlexBox* first = AddChild(root.get(), [](TFlexBox* n) { n->SetMinWidth(60), n->SetMinHeight(50); });
  TFlexBox* second = AddSized(root.get(), 60, 50, [](TFlexBox* n) { n->SetAlignSelf(TAlign::FlexEnd); });
  LayoutUnrounded(root.get());
  // 100 of free space: the first line starts at 25 and each line grows by 50 (CSS: lines of 50
  // at 25 and 125, the stretched item 50 high, the second item at 125).
  EXPECT_THAT(BoxOf(first), IsBox(0, 25, 60, 100));
  EXPECT_THAT(BoxOf(second), IsBox(0, 175, 60, 50));
}

TEST(FlexQuirks, SpaceAroundCentresOverflow)
{
  auto root = MakeRoot(100, 60);
  root->SetFlexWrap(TWrap::Wrap);
  root->SetAlignContent(TAlign::SpaceAround);
  TFlexBox* first = AddSized(root.get(), 60, 50);
  AddSized(root.get(), 60, 50);
  LayoutUnrounded(root.get());
  // 40 too little: centred, the first line starts at -20 (CSS: 0).
  EXPECT_EQ(BoxOf(first).top, -20);
}

TEST(FlexQuirks, NegativeSpaceSpread)
{
  auto root = MakeRoot(100, 50);
  root->SetJustifyContent(TJustify::SpaceEvenly);
  TFlexBox* a = AddSized(root.get(), 70, 10);
  TFlexBox* b = AddSized(root.get(), 70, 10);
  LayoutUnrounded(root.get());
  // -40 shared out in three gaps (CSS: 0 and 70).
  EXPECT_NEAR(BoxOf(a).left, -13.333f, 0.001f);
  EXPECT_NEAR(BoxOf(b).left, 43.333f, 0.001f);
}

TEST(FlexQuirks, ShrinkScaledByPaddedBasis)
{
  auto root = MakeRoot(100, 50);
  TFlexBox* padded = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(100), n->SetPaddingLeft(50); });
  TFlexBox* plain = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(100); });
  LayoutUnrounded(root.get());
  // 100 taken back in proportion 100:100 (CSS scales by content boxes, 50:100: 66.67 and 33.33).
  EXPECT_EQ(BoxOf(padded).width, 50);
  EXPECT_EQ(BoxOf(plain).width, 50);
}

TEST(FlexQuirks, OneFreezingRound)
{
  // The same three items in every order give the same widths.
  const std::function<void(TFlexBox*)> styles[] = {
      [](TFlexBox* n) { n->SetFlexBasis(0), n->SetFlexGrow(1), n->SetMaxWidth(120); },
      [](TFlexBox* n) { n->SetFlexBasis(0), n->SetFlexGrow(1), n->SetMaxWidth(50); },
      [](TFlexBox* n) { n->SetFlexBasis(0), n->SetFlexGrow(1); }};
  int order[] = {0, 1, 2};
  do {
    auto root = MakeRoot(300, 50);
    TFlexBox* items[3];
    for (int i : order)
      items[i] = AddChild(root.get(), styles[i]);
    LayoutUnrounded(root.get());
    // The freezing pass freezes the second at 50; the first, within its bound then, would get
    // 125 in the sizing pass and is clamped to 120, and its 5 are not given to the third (CSS
    // freezes again: 120, 50, 130).
    const std::string at = "order " + std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
    EXPECT_EQ(BoxOf(items[0]).width, 120) << at;
    EXPECT_EQ(BoxOf(items[1]).width, 50) << at;
    EXPECT_EQ(BoxOf(items[2]).width, 125) << at;
  } while (std::next_permutation(std::begin(order), std::end(order)));
}

TEST(FlexQuirks, MaxBeforeMin)
{
  TFlexBox node;
  node.SetMinWidth(80);
  node.SetMaxWidth(50);
  // Above the maximum: the maximum (CSS: the minimum, 80); below it: the minimum.
  EXPECT_EQ(TFlexAlgorithm::ClampToMinMax(&node, TFlexDirection::Row, 60, 100).FValue, 50);
  EXPECT_EQ(TFlexAlgorithm::ClampToMinMax(&node, TFlexDirection::Row, 40, 100).FValue, 80);
}

TEST(FlexQuirks, AbsoluteFromLeadingInset)
{
  auto root = MakeRoot(300, 100, TFlexDirection::RowReverse);
  root->SetAlignItems(TAlign::Center);
  TFlexBox* both = AddChild(root.get(), [](TFlexBox* n) {
    n->SetPositionType(TPositionType::Absolute);
    n->SetLeft(10), n->SetRight(30), n->SetWidth(50), n->SetHeight(20);
  });
  LayoutUnrounded(root.get());
  // The reversed row's leading inset is the right one (CSS, left-to-right, takes the left one:
  // 10); the top comes from AlignItems Center (CSS: the static position, 0).
  EXPECT_THAT(BoxOf(both), IsBox(220, 40, 50, 20));
}

TEST(FlexQuirks, BasisNeedsDefinedMainSize)
{
  auto root = std::make_unique<TFlexBox>(); // no size: the main size is undefined
  TFlexBox* item = AddSized(root.get(), 30, 10, [](TFlexBox* n) { n->SetFlexBasis(80); });
  LayoutUnrounded(root.get());
  // CSS takes the basis, 80; here the item keeps its own width.
  EXPECT_EQ(BoxOf(item).width, 30);
  // A basis taken from the style is kept until the dirty chain discards it.
  auto sized = MakeRoot(200, 50);
  TFlexBox* kept = AddChild(sized.get(), [](TFlexBox* n) { n->SetFlexBasis(40); });
  LayoutUnrounded(sized.get());
  EXPECT_EQ(kept->Layout().ComputedFlexBasis.FValue, 40);
  kept->SetMarginLeft(1);
  EXPECT_TRUE(kept->Layout().ComputedFlexBasis.IsUndefined());
  // A column scroll container measures its items with their height open, so the column inside
  // measures its item (empty: 0) and keeps that basis when it is then laid out at its height.
  auto scrolled = MakeRoot(200, 300);
  TFlexBox* scroller = AddChild(scrolled.get(), [](TFlexBox* n) {
    n->SetFlexDirection(TFlexDirection::Column);
    n->SetOverflow(TOverflow::Scroll);
  });
  TFlexBox* column = AddChild(scroller, [](TFlexBox* n) { n->SetFlexDirection(TFlexDirection::Column); });
  TFlexBox* measured = AddChild(column, [](TFlexBox* n) { n->SetFlexBasis(40), n->SetFlexShrink(0); });
  LayoutUnrounded(scrolled.get());
  // CSS: the item and the column are 40 high.
  EXPECT_EQ(BoxOf(measured).height, 0);
  EXPECT_EQ(BoxOf(column).height, 0);
}

TEST(FlexQuirks, ContentBasisWithinContainer)
{
  // Text-like leaves: as wide as their text (150 and 50) when they may be, narrower when asked.
  const auto text = [](float AWidth) {
    return [AWidth](TFlexBox* n) {
      n->SetOnMeasure([AWidth](TFlexBox*, float w, TMeasureMode mode, float, TMeasureMode) {
        return TFlexSize{mode == TMeasureMode::Undefined ? AWidth : std::min(w, AWidth), 10};
      });
    };
  };
  auto root = MakeRoot(100, 50);
  TFlexBox* wide = AddChild(root.get(), text(150));
  TFlexBox* narrow = AddChild(root.get(), text(50));
  LayoutUnrounded(root.get());
  // Bases 100 (measured within 100) and 50 take back 50 in proportion: 66.67 and 33.33
  // (CSS: bases 150 and 50, 75 and 25).
  EXPECT_NEAR(BoxOf(wide).width, 66.667f, 0.001f);
  EXPECT_NEAR(BoxOf(narrow).width, 33.333f, 0.001f);
}

TEST(FlexQuirks, StartFollowsRowAxis)
{
  auto root = MakeRoot(100, 50);
  TFlexBox* item = AddSized(root.get(), 20, 20, [](TFlexBox* n) {
    n->SetFlexDirection(TFlexDirection::RowReverse);
    n->SetMarginStart(10);
  });
  TFlexBox* next = AddSized(root.get(), 20, 20);
  LayoutUnrounded(root.get());
  // The item's own reversed row makes its Start margin a right margin: it sits at 0 and the
  // margin still takes room before the next item (CSS: the item at 10, the next at 30).
  EXPECT_EQ(BoxOf(item).left, 0);
  EXPECT_EQ(BoxOf(next).left, 30);
}

TEST(FlexQuirks, ZeroStartPaddingFallsThrough)
{
  auto root = MakeRoot(100, 50);
  root->SetPaddingLeft(10);
  root->SetPaddingStart(0);
  TFlexBox* item = AddSized(root.get(), 20, 20);
  LayoutUnrounded(root.get());
  EXPECT_EQ(BoxOf(item).left, 10); // CSS: 0
}

TEST(FlexQuirks, FractionalShrinkTakesAllOverflow)
{
  auto root = MakeRoot(100, 50);
  TFlexBox* item = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(200), n->SetFlexShrink(0.5f); });
  LayoutUnrounded(root.get());
  EXPECT_EQ(BoxOf(item).width, 100); // CSS takes back half the overflow: 150
}

TEST(FlexQuirks, AutoMarginTakesNegativeSpace)
{
  auto root = MakeRoot(100, 50);
  TFlexBox* item = AddSized(root.get(), 140, 20, [](TFlexBox* n) {
    n->SetFlexShrink(0);
    n->SetMarginLeft(TValue::Auto());
  });
  LayoutUnrounded(root.get());
  EXPECT_EQ(BoxOf(item).left, -40); // CSS: 0
}

TEST(FlexQuirks, SingleFlexChildZeroBasis)
{
  auto root = MakeRoot(200, 50);
  TFlexBox* item = AddChild(root.get(), [](TFlexBox* n) { n->SetFlexBasis(100), n->SetFlexGrow(0.5f); });
  LayoutUnrounded(root.get());
  EXPECT_EQ(BoxOf(item).width, 100); // from 0, half of 200 (CSS: from 100, half of 100: 150)
}

TEST(FlexQuirks, ScrollWithinAvailableSpace)
{
  auto root = MakeRoot(100, 30);
  root->SetAlignItems(TAlign::FlexStart);
  TFlexBox* scroller = AddChild(root.get(), [](TFlexBox* n) {
    n->SetOverflow(TOverflow::Scroll);
    n->SetFlexDirection(TFlexDirection::Column);
  });
  AddSized(scroller, 20, 80);
  LayoutUnrounded(root.get());
  EXPECT_EQ(BoxOf(scroller).height, 30); // CSS: its content's height, 80
}
