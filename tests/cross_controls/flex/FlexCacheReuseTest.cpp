// An empty node answering from the entries of each axis (FlexCache.cpp) against computing it
// every time: over a table of trees, each laid out, changed and laid out again, every node's
// whole layout record comes out the same bit for bit, with no more computations; and a tree laid
// out at two widths in turn, changed on the way, comes out at every pass as a fresh tree does.
#include "FlexTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using TBuild = std::function<std::unique_ptr<TFlexBox>()>;
using TChange = std::function<void(TFlexBox*)>;

struct TReuseCase {
  std::string name;
  TBuild build;
  TChange change; // applied between the two layouts
};

void PrintTo(const TReuseCase& ACase, std::ostream* AOut)
{
  *AOut << ACase.name;
}

// Every number of the layout records of the tree, in tree order.
void Record(const TFlexBox* ANode, std::vector<float>& AOut)
{
  const TFlexLayout& layout = ANode->Layout();
  AOut.insert(AOut.end(), layout.Position.FValues.begin(), layout.Position.FValues.end());
  AOut.insert(AOut.end(), layout.Dimensions.FValues.begin(), layout.Dimensions.FValues.end());
  AOut.insert(AOut.end(), layout.Margin.FValues.begin(), layout.Margin.FValues.end());
  AOut.insert(AOut.end(), layout.Padding.FValues.begin(), layout.Padding.FValues.end());
  AOut.insert(AOut.end(), layout.MeasuredDimensions.FValues.begin(), layout.MeasuredDimensions.FValues.end());
  AOut.push_back(float(layout.Direction));
  AOut.push_back(layout.HadOverflow ? 1.0f : 0.0f);
  for (int i = 0; i < ANode->ChildCount(); ++i)
    Record(ANode->GetChild(i), AOut);
}

// The numbers Record writes for one node.
constexpr size_t kRecordLength = 4 + 2 + 6 + 6 + 2 + 2;

struct TRun {
  std::vector<float> first, second;
  uint64_t layouts = 0;
};

TRun LayTwice(const TReuseCase& ACase, bool AReuse)
{
  const bool saved = TFlexAlgorithm::ReuseEmptyNodeAxes;
  TFlexAlgorithm::ReuseEmptyNodeAxes = AReuse;
  TRun run;
  const uint64_t before = TFlexAlgorithm::NodeLayoutCount;
  std::unique_ptr<TFlexBox> root = ACase.build();
  root->CalculateLayout();
  Record(root.get(), run.first);
  if (ACase.change)
    ACase.change(root.get());
  root->CalculateLayout();
  Record(root.get(), run.second);
  run.layouts = TFlexAlgorithm::NodeLayoutCount - before;
  TFlexAlgorithm::ReuseEmptyNodeAxes = saved;
  return run;
}

// Rows of leaves sized by their minimum and maximum, as controls are (the benchmark's shape).
std::unique_ptr<TFlexBox> BoundedRows(int ARows, int ALeaves)
{
  auto root = MakeRoot(120, 100, TFlexDirection::Column);
  for (int r = 0; r < ARows; ++r) {
    TFlexBox* row = AddChild(root.get());
    for (int c = 0; c < ALeaves; ++c)
      AddChild(row, [](TFlexBox* n) {
        n->SetMinWidth(5);
        n->SetMaxWidth(12);
        n->SetMinHeight(8);
        n->SetMaxHeight(10);
      });
  }
  return root;
}

TFlexBox* Leaf(TFlexBox* ARoot, int ARow, int ALeaf)
{
  return ARoot->GetChild(ARow)->GetChild(ALeaf);
}

// Columns of rows of leaves that grow, shrink and carry margins and paddings.
std::unique_ptr<TFlexBox> Nested()
{
  auto root = MakeRoot(300, 200);
  for (int c = 0; c < 2; ++c) {
    TFlexBox* column = AddChild(root.get(), [&](TFlexBox* n) {
      n->SetFlexDirection(TFlexDirection::Column);
      n->SetFlexGrow(float(c + 1));
      n->SetPadding(3);
    });
    for (int r = 0; r < 3; ++r) {
      TFlexBox* row = AddChild(column, [&](TFlexBox* n) { n->SetMarginBottom(float(r)); });
      AddChild(row, [](TFlexBox* n) {
        n->SetFlexGrow(1);
        n->SetMinWidth(10);
        n->SetMinHeight(7.5f);
      });
      AddChild(row, [](TFlexBox* n) {
        n->SetFlexShrink(2);
        n->SetMinWidth(40);
        n->SetMaxWidth(200);
        n->SetMarginLeft(4);
        n->SetPaddingVertical(2);
      });
      AddSized(row, 30, 12, [](TFlexBox* n) { n->SetAlignSelf(TAlign::Center); });
    }
  }
  return root;
}

std::unique_ptr<TFlexBox> Wrapping()
{
  auto root = MakeRoot(100, 90);
  root->SetFlexWrap(TWrap::Wrap);
  root->SetAlignContent(TAlign::SpaceAround);
  for (int i = 0; i < 7; ++i)
    AddChild(root.get(), [&](TFlexBox* n) {
      n->SetMinWidth(float(20 + 5 * i));
      n->SetMaxWidth(60);
      n->SetMinHeight(10);
      n->SetFlexGrow(i % 2 ? 1.0f : 0.0f);
    });
  return root;
}

std::unique_ptr<TFlexBox> AspectAndAbsolute()
{
  auto root = MakeRoot(200, 150, TFlexDirection::Column);
  root->SetAlignItems(TAlign::FlexStart);
  AddChild(root.get(), [](TFlexBox* n) {
    n->SetAspectRatio(2);
    n->SetMinWidth(40);
  });
  AddChild(root.get(), [](TFlexBox* n) {
    n->SetAspectRatio(0.5f);
    n->SetFlexGrow(1);
    n->SetMaxHeight(60);
  });
  AddChild(root.get(), [](TFlexBox* n) {
    n->SetPositionType(TPositionType::Absolute);
    n->SetLeft(10);
    n->SetRight(20);
    n->SetMinHeight(5);
  });
  AddChild(root.get(), [](TFlexBox* n) {
    n->SetPositionType(TPositionType::Absolute);
    n->SetBottom(4);
    n->SetMinWidth(15);
    n->SetMargin(2);
  });
  return root;
}

// Leaves whose lengths are percentages of owners that differ between the requests.
std::unique_ptr<TFlexBox> Percentages()
{
  auto root = MakeRoot(240, 120);
  for (int c = 0; c < 3; ++c) {
    TFlexBox* column = AddChild(root.get(), [&](TFlexBox* n) {
      n->SetFlexDirection(TFlexDirection::Column);
      n->SetFlexGrow(float(c));
      n->SetMinWidth(30);
    });
    AddChild(column, [](TFlexBox* n) { n->SetMinWidth(TValue::Percent(50)); });
    AddChild(column, [](TFlexBox* n) {
      n->SetPaddingLeft(TValue::Percent(10));
      n->SetMarginTop(TValue::Percent(5));
    });
    AddChild(column, [](TFlexBox* n) {
      n->SetMaxHeight(TValue::Percent(20));
      n->SetFlexGrow(1);
    });
    // Sized by its content on both axes in the column's measurement (against the root's width)
    // and in its layout (against the column's own).
    AddChild(column, [](TFlexBox* n) {
      n->SetAlignSelf(TAlign::FlexStart);
      n->SetPaddingTop(TValue::Percent(10));
    });
  }
  return root;
}

std::unique_ptr<TFlexBox> RightToLeft()
{
  auto root = BoundedRows(3, 5);
  root->SetDirection(TDirection::RTL);
  Leaf(root.get(), 1, 2)->SetMarginStart(3);
  Leaf(root.get(), 2, 0)->SetPaddingStop(2);
  return root;
}

const TReuseCase kCases[] = {
    {"BoundedRowsUnchanged", [] { return BoundedRows(4, 6); }, {}},
    {"BoundedRowsLeafGrows", [] { return BoundedRows(4, 6); }, [](TFlexBox* r) { Leaf(r, 2, 3)->SetFlexGrow(1); }},
    {"BoundedRowsLeafMarginChanged",
     [] { return BoundedRows(4, 6); },
     [](TFlexBox* r) { Leaf(r, 1, 1)->SetMargin(2); }},
    {"BoundedRowsLeafPaddingChanged",
     [] { return BoundedRows(4, 6); },
     [](TFlexBox* r) { Leaf(r, 3, 5)->SetPaddingTop(9); }},
    {"BoundedRowsLeafBecomesPercent",
     [] { return BoundedRows(4, 6); },
     [](TFlexBox* r) { Leaf(r, 0, 0)->SetMinWidth(TValue::Percent(20)); }},
    {"BoundedRowsLeafGetsChild", [] { return BoundedRows(3, 4); }, [](TFlexBox* r) { AddSized(Leaf(r, 1, 1), 20, 9); }},
    {"BoundedRowsLeafHidden",
     [] { return BoundedRows(3, 4); },
     [](TFlexBox* r) { Leaf(r, 2, 2)->SetDisplay(TDisplay::None); }},
    {"BoundedRowsRowRemoved", [] { return BoundedRows(3, 4); }, [](TFlexBox* r) { r->Delete(1); }},
    {"BoundedRowsRootNarrower",
     [] { return BoundedRows(3, 4); },
     [](TFlexBox* r) {
       r->SetMinWidth(30);
       r->SetMaxWidth(30);
     }},
    {"NestedUnchanged", Nested, {}},
    {"NestedShrinkChanged", Nested, [](TFlexBox* r) { r->GetChild(0)->GetChild(1)->GetChild(1)->SetFlexShrink(0); }},
    {"NestedColumnPaddingChanged", Nested, [](TFlexBox* r) { r->GetChild(1)->SetPadding(11); }},
    {"WrapUnchanged", Wrapping, {}},
    {"WrapItemWider", Wrapping, [](TFlexBox* r) { r->GetChild(3)->SetMinWidth(55); }},
    {"WrapReversed", Wrapping, [](TFlexBox* r) { r->SetFlexWrap(TWrap::WrapReverse); }},
    {"AspectAndAbsoluteUnchanged", AspectAndAbsolute, {}},
    {"AbsoluteMoved", AspectAndAbsolute, [](TFlexBox* r) { r->GetChild(3)->SetRight(7); }},
    {"PercentagesUnchanged", Percentages, {}},
    {"PercentOwnerWider", Percentages, [](TFlexBox* r) { r->GetChild(0)->SetFlexGrow(3); }},
    {"RightToLeft", RightToLeft, [](TFlexBox* r) { r->SetDirection(TDirection::LTR); }},
    // A new node is not dirty, and a root without a direction of its own is asked with none:
    // its first layout must still write its margins, paddings and direction.
    {"EmptyRootWithMargins",
     [] {
       auto root = std::make_unique<TFlexBox>();
       root->SetMargin(4);
       root->SetPaddingLeft(3);
       root->SetMinWidth(20);
       return root;
     },
     [](TFlexBox* r) { r->SetMinHeight(9); }},
};

class FlexCacheReuse : public testing::TestWithParam<TReuseCase> {};

TEST_P(FlexCacheReuse, SameLayoutAsComputingEveryRequest)
{
  const TRun computed = LayTwice(GetParam(), false);
  const TRun reused = LayTwice(GetParam(), true);
  EXPECT_EQ(reused.first, computed.first);
  EXPECT_EQ(reused.second, computed.second);
  EXPECT_LE(reused.layouts, computed.layouts);
}

INSTANTIATE_TEST_SUITE_P(Trees,
                         FlexCacheReuse,
                         testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TReuseCase>& AInfo) { return AInfo.param.name; });

} // namespace

// The benchmark's shape: a row of leaves bounded by their minimum and maximum is measured,
// flexed and stretched with one computation a leaf instead of five; the other four requests are
// answered from the entries or by the size alone.
TEST(FlexCacheReuse, RowOfBoundedLeavesComputesEachLeafOnce)
{
  const uint64_t before = TFlexAlgorithm::NodeLayoutCount;
  std::unique_ptr<TFlexBox> root = BoundedRows(1, 10);
  root->CalculateLayout();
  // The root once; its row three times (measured by content, measured at its exact size, laid
  // out); each leaf once.
  EXPECT_EQ(TFlexAlgorithm::NodeLayoutCount - before, 1u + 3u + 10u);
  EXPECT_THAT(BoxOf(Leaf(root.get(), 0, 9)), IsBox(45, 0, 5, 8));
}

namespace {

// --- A window resized back and forth ---
// The root's width alternates, as a resized window's does, so every row is laid out again at
// each width while its measured leaves answer from their entries, which by then hold both
// widths' requests. Each pass must come out as a tree with no history gives at that width.

constexpr float kAlternateWidths[] = {300, 420};
constexpr int kAlternatePasses = 6;
// The change of a row is made before this pass (the second time at the first width).
constexpr int kAlternateChangeAt = 2;

// A text of aLength units that wraps: as wide as it can be within a bounded width, and one line
// higher for every width it does not fit in.
TFlexSize WrappedText(float ALength, float AWidth, TMeasureMode AWidthMode)
{
  const float width = AWidthMode == TMeasureMode::Undefined ? ALength
                      : AWidthMode == TMeasureMode::Exactly ? AWidth
                                                            : std::min(ALength, AWidth);
  const float lines = width > 0 ? std::ceil(ALength / width) : 1;
  return {width, 12 * lines};
}

// A column of rows of growing text leaves (the container benchmark's shape), one row wrapping.
// No leaf is flexed at the two widths to sizes within one pixel: a request whose size rounds to
// the pixel of a remembered one takes that one's answer by design, which a fresh tree does not.
std::unique_ptr<TFlexBox> TextRows()
{
  auto root = MakeRoot(kAlternateWidths[0], 400, TFlexDirection::Column);
  for (int r = 0; r < 4; ++r) {
    TFlexBox* row = AddChild(root.get(), [&](TFlexBox* n) {
      n->SetFlexWrap(r == 3 ? TWrap::Wrap : TWrap::NoWrap);
      n->SetPadding(float(r));
    });
    for (int c = 0; c < 6; ++c)
      AddChild(row, [&](TFlexBox* n) {
        n->SetFlexGrow(float(c % 3));
        n->SetFlexShrink(1);
        const float length = float(17 + 13 * ((r * 6 + c) % 5));
        n->SetOnMeasure([length](TFlexBox*, float AWidth, TMeasureMode AWidthMode, float, TMeasureMode) {
          return WrappedText(length, AWidth, AWidthMode);
        });
      });
  }
  return root;
}

void SetRootWidth(TFlexBox* ARoot, float AWidth)
{
  ARoot->SetMinWidth(AWidth);
  ARoot->SetMaxWidth(AWidth);
}

// Every pass's record, the root at each width in turn and the change made on the way.
std::vector<std::vector<float>> Alternate(const TChange& AChange)
{
  std::unique_ptr<TFlexBox> root = TextRows();
  std::vector<std::vector<float>> passes(kAlternatePasses);
  for (int pass = 0; pass < kAlternatePasses; ++pass) {
    if (pass == kAlternateChangeAt && AChange)
      AChange(root.get());
    SetRootWidth(root.get(), kAlternateWidths[pass % 2]);
    root->CalculateLayout();
    Record(root.get(), passes[size_t(pass)]);
  }
  return passes;
}

// A fresh tree laid out once at a pass's width, with the change when the pass comes after it.
std::vector<float> FreshPass(const TChange& AChange, int APass)
{
  std::unique_ptr<TFlexBox> root = TextRows();
  if (APass >= kAlternateChangeAt && AChange)
    AChange(root.get());
  SetRootWidth(root.get(), kAlternateWidths[APass % 2]);
  root->CalculateLayout();
  std::vector<float> record;
  Record(root.get(), record);
  return record;
}

struct TAlternateCase {
  std::string name;
  TChange change;
};

void PrintTo(const TAlternateCase& ACase, std::ostream* AOut)
{
  *AOut << ACase.name;
}

const TAlternateCase kAlternateCases[] = {
    {"Unchanged", {}},
    {"LeafWider", [](TFlexBox* r) { Leaf(r, 1, 2)->SetMinWidth(90); }},
    {"LeafStopsGrowing", [](TFlexBox* r) { Leaf(r, 0, 1)->SetFlexGrow(0); }},
    {"LeafHidden", [](TFlexBox* r) { Leaf(r, 2, 4)->SetDisplay(TDisplay::None); }},
    // A new text, and the leaf marked dirty as a control marks it when its text changes.
    {"LeafTextLonger",
     [](TFlexBox* r) {
       TFlexBox* leaf = Leaf(r, 3, 0);
       leaf->SetOnMeasure([](TFlexBox*, float AWidth, TMeasureMode AWidthMode, float, TMeasureMode) {
         return WrappedText(250, AWidth, AWidthMode);
       });
       leaf->MarkDirty();
     }},
    {"RowPaddingChanged", [](TFlexBox* r) { r->GetChild(2)->SetPadding(9); }},
    {"RowBecomesColumn", [](TFlexBox* r) { r->GetChild(1)->SetFlexDirection(TFlexDirection::Column); }},
    {"RowRemoved", [](TFlexBox* r) { r->Delete(0); }},
};

class FlexCacheAlternatingWidths : public testing::TestWithParam<TAlternateCase> {};

TEST_P(FlexCacheAlternatingWidths, EveryPassAsAFreshTreeLaysItOut)
{
  const std::vector<std::vector<float>> passes = Alternate(GetParam().change);
  for (int pass = 0; pass < kAlternatePasses; ++pass) {
    const std::vector<float> fresh = FreshPass(GetParam().change, pass);
    const std::vector<float>& got = passes[size_t(pass)];
    // The first node whose record differs, by its number in tree order, and both records.
    const auto differ = std::mismatch(got.begin(), got.end(), fresh.begin(), fresh.end());
    const auto node = std::min(got.size(), size_t(differ.first - got.begin())) / kRecordLength;
    const auto recordOf = [&](const std::vector<float>& ARecord) {
      const size_t from = std::min(ARecord.size(), node * kRecordLength);
      return testing::PrintToString(std::vector<float>(
          ARecord.begin() + long(from), ARecord.begin() + long(std::min(ARecord.size(), from + kRecordLength))));
    };
    EXPECT_EQ(got, fresh) << "pass " << pass << ", node " << node << ": " << recordOf(got) << " against "
                          << recordOf(fresh);
  }
}

INSTANTIATE_TEST_SUITE_P(Changes,
                         FlexCacheAlternatingWidths,
                         testing::ValuesIn(kAlternateCases),
                         [](const testing::TestParamInfo<TAlternateCase>& AInfo) { return AInfo.param.name; });

} // namespace
