// The layout cache (reuse, compatibility of measurements, the dirty chain across layouts) and
// the rounding of a laid-out tree to whole pixels.
#include "FlexTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A leaf that counts its measurements and answers a fixed size within what it is offered.
struct TCountingLeaf {
  int calls = 0;
  float width = 120;
  void Attach(TFlexBox* ANode)
  {
    ANode->SetOnMeasure([this](TFlexBox*, float w, TMeasureMode mode, float, TMeasureMode) {
      ++calls;
      return TFlexSize{mode == TMeasureMode::Undefined ? width : std::min(w, width), 10};
    });
  }
};

} // namespace

TEST(FlexCache, SameRequestIsComputedOnce)
{
  TFlexBox node;
  TFlexAlgorithm::LayoutGeneration++;
  EXPECT_TRUE(TFlexAlgorithm::LayoutNode(
      &node, 50, 60, TDirection::LTR, TMeasureMode::AtMost, TMeasureMode::AtMost, 100, 100, false));
  EXPECT_FALSE(TFlexAlgorithm::LayoutNode(
      &node, 50, 60, TDirection::LTR, TMeasureMode::AtMost, TMeasureMode::AtMost, 100, 100, false));
  // A different parent direction computes again.
  EXPECT_TRUE(TFlexAlgorithm::LayoutNode(
      &node, 50, 60, TDirection::RTL, TMeasureMode::AtMost, TMeasureMode::AtMost, 100, 100, false));
}

TEST(FlexCache, SeventeenthMeasurementOverwritesTheFirst)
{
  TFlexBox node;
  TFlexAlgorithm::LayoutGeneration++;
  for (int i = 0; i < 17; ++i)
    EXPECT_TRUE(TFlexAlgorithm::LayoutNode(
        &node, 10.0f + i, 10, TDirection::LTR, TMeasureMode::AtMost, TMeasureMode::AtMost, 100, 100, false));
  EXPECT_EQ(node.Layout().NextCachedMeasurementsIndex, 1);
  EXPECT_FALSE(TFlexAlgorithm::LayoutNode(&node,
                                          26,
                                          10,
                                          TDirection::LTR,
                                          TMeasureMode::AtMost,
                                          TMeasureMode::AtMost,
                                          100,
                                          100,
                                          false)); // the seventeenth, in entry 0
  EXPECT_TRUE(TFlexAlgorithm::LayoutNode(&node,
                                         10,
                                         10,
                                         TDirection::LTR,
                                         TMeasureMode::AtMost,
                                         TMeasureMode::AtMost,
                                         100,
                                         100,
                                         false)); // the first is lost
}

TEST(FlexCache, MeasuredLeafReusesCompatibleAnswers)
{
  TFlexBox node;
  TCountingLeaf leaf;
  leaf.Attach(&node);
  const auto ask = [&](float AWidth) {
    return TFlexAlgorithm::LayoutNode(
        &node, AWidth, 10, TDirection::LTR, TMeasureMode::AtMost, TMeasureMode::Exactly, 300, 300, false);
  };
  TFlexAlgorithm::LayoutGeneration++;
  EXPECT_TRUE(ask(200));
  EXPECT_EQ(leaf.calls, 1);
  EXPECT_FALSE(ask(150)); // 120 still fits
  EXPECT_EQ(leaf.calls, 1);
  EXPECT_TRUE(ask(100));
  EXPECT_EQ(leaf.calls, 2);
  EXPECT_EQ(node.Layout().MeasuredDimensions[TFlexDimension::Width], 100);
}

TEST(FlexCache, ChangeRecomputesOnlyTheDirtyChain)
{
  auto root = MakeRoot(400, 200, TFlexDirection::Column);
  std::vector<TCountingLeaf> leaves(4);
  TFlexBox* rows[2];
  TFlexBox* cells[4];
  for (int r = 0; r < 2; ++r) {
    rows[r] = AddChild(root.get());
    for (int c = 0; c < 2; ++c) {
      cells[r * 2 + c] = AddChild(rows[r]);
      leaves[r * 2 + c].Attach(cells[r * 2 + c]);
    }
  }
  root->CalculateLayout();
  std::vector<int> before;
  for (const TCountingLeaf& leaf : leaves)
    before.push_back(leaf.calls);

  cells[3]->SetFlexGrow(1);
  EXPECT_TRUE(rows[1]->IsDirty());
  EXPECT_TRUE(root->IsDirty());
  EXPECT_FALSE(rows[0]->IsDirty());
  root->CalculateLayout();
  EXPECT_FALSE(cells[3]->IsDirty());
  EXPECT_FALSE(rows[1]->IsDirty());
  // The untouched row's cells were asked the same questions and answered from their caches.
  EXPECT_EQ(leaves[0].calls, before[0]);
  EXPECT_EQ(leaves[1].calls, before[1]);
  EXPECT_EQ(cells[3]->LayoutWidth(), 400 - 120);

  // Nothing changed: nothing is computed, no position moves and the root keeps its unrounded
  // measured size.
  const TBox cell = BoxOf(cells[2]);
  int calls = 0;
  for (const TCountingLeaf& leaf : leaves)
    calls += leaf.calls;
  root->CalculateLayout();
  int after = 0;
  for (const TCountingLeaf& leaf : leaves)
    after += leaf.calls;
  EXPECT_EQ(after, calls);
  EXPECT_THAT(BoxOf(cells[2]), IsBox(cell.left, cell.top, cell.width, cell.height));
}

TEST(FlexCache, UnchangedRootKeepsItsUnroundedSize)
{
  auto root = std::make_unique<TFlexBox>();
  root->SetMaxWidth(100.4f);
  AddSized(root.get(), 100.4f, 10);
  root->CalculateLayout();
  EXPECT_EQ(root->LayoutWidth(), 100); // rounded after a computed layout
  root->CalculateLayout();
  EXPECT_FLOAT_EQ(root->LayoutWidth(), 100.4f); // served from its cache: not rounded again
}

TEST(FlexRounding, EdgesRoundLikeTheirNeighboursAndTextNeverShrinks)
{
  auto root = MakeRoot(200, 50);
  root->SetPaddingLeft(10.4f);
  TFlexBox* box = AddSized(root.get(), 20.6f, 10);
  TFlexBox* neighbour = AddSized(root.get(), 5, 10);
  root->CalculateLayout();
  EXPECT_EQ(box->LayoutLeft(), 10);
  EXPECT_EQ(box->LayoutWidth(), 21);
  EXPECT_EQ(neighbour->LayoutLeft(), 31);

  auto textRoot = MakeRoot(200, 50);
  textRoot->SetPaddingLeft(10.6f);
  TFlexBox* text = AddChild(textRoot.get(), [](TFlexBox* n) {
    n->SetOnMeasure([](TFlexBox*, float, TMeasureMode, float, TMeasureMode) { return TFlexSize{20.2f, 10}; });
  });
  textRoot->SetAlignItems(TAlign::FlexStart);
  textRoot->CalculateLayout();
  EXPECT_EQ(text->LayoutLeft(), 10);  // rounded down
  EXPECT_EQ(text->LayoutWidth(), 21); // right edge 30.8 rounded up
}
