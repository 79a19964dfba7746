// TScrollBox on the headless backend: the placement table (everything fits; the first
// overflow shows the bar and asks for exactly one more pass; a negative top; the kept quirk of
// the vertical test), its start state, the owner it needs, scrolling into view, and how a
// realigned container takes its size from a host window.
#include "tests/cross_controls/forms/PanelFixture.h"

#include "core/NamedColors.h"
#include "cross_controls/forms/ScrollBoxQuirks.h"
#include "platform/NativeHostWindow.h"
#include "platform/NativeScrollBox.h"
#include "platform/headless/HeadlessHostWindow.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

namespace {

using namespace panel_fixture;

// The box is 100 x 100 with its start paddings of 1 (PaddingLeft as the row says); its leaves
// stand in a column, or at absolute bounds when given.
struct TLeaf {
  QSize Size;
  QRect Absolute;
};
struct TPlacementRow {
  const char* Name;
  std::vector<TLeaf> Leaves;
  float PaddingLeft;
  bool BarShown;
  float PaddingRight;
  int Placements; // of the first leaf: one per placement pass
};
void PrintTo(const TPlacementRow& row, std::ostream* out)
{
  *out << row.Name;
}

const TPlacementRow kPlacementRows[] = {
    {"EverythingFits", {{{50, 30}, {}}, {{50, 30}, {}}}, 1, false, 1, 1},
    {"FirstOverflowShowsTheBarOnce", {{{50, 60}, {}}, {{50, 60}, {}}}, 1, true, 17, 2},
    {"NegativeTopShowsTheBar", {{{}, {1, -5, 10, 10}}}, 1, true, 17, 2},
    // TScrollBoxQuirk::PaddingDifferenceInVerticalTest: the leaf reaches 5 below the box, but
    // PaddingLeft - PaddingRight = 9 is taken off its bottom edge.
    {"PaddingDifferenceInVerticalTest", {{{50, 104}, {}}}, 10, false, 1, 1},
};

class ScrollBoxPlacement : public PanelFixture, public testing::WithParamInterface<TPlacementRow> {};

TEST_P(ScrollBoxPlacement, ShowsTheBarForTheFirstChildOutOfTheBox)
{
  const TPlacementRow& row = GetParam();
  TScrollBox& box = addScrollBox(*root, u"box"_s);
  box.setSize(100, 100);
  box.SetFlexDirection(TFlexDirection::Column);
  box.SetPadding(TEdge::Left, row.PaddingLeft);
  int placements = 0, others = 0;
  for (size_t i = 0; i < row.Leaves.size(); ++i) {
    const TLeaf& leaf = row.Leaves[i];
    TCountedLeaf& added = addLeaf(box, leaf.Size.width(), leaf.Size.height(), i == 0 ? placements : others);
    if (leaf.Absolute.isValid())
      added.SetAbsoluteBounds(leaf.Absolute.x(), leaf.Absolute.y(), leaf.Absolute.width(), leaf.Absolute.height());
  }
  root->Realign();
  EXPECT_EQ(box.NativeScrollBox().vertScrollBarVisible(), row.BarShown);
  EXPECT_EQ(box.NativeScrollBox().vertScrollBarSize(), row.BarShown ? TScrollBox::kVertScrollBarSize : 0);
  EXPECT_EQ(box.Padding(TEdge::Right), row.PaddingRight);
  EXPECT_EQ(placements, row.Placements);
}

INSTANTIATE_TEST_SUITE_P(Rows,
                         ScrollBoxPlacement,
                         testing::ValuesIn(kPlacementRows),
                         test_rows::TNameFrom<&TPlacementRow::Name>());

using ScrollBox = PanelFixture;

TEST_F(ScrollBox, StartsInTheFlowWithPaddingsOfOneBarsHiddenAndScrolling)
{
  root->SetbackgroundColor(ColorFromName(u"navy"_s));
  TScrollBox& box = addScrollBox(*root, u"Box 1"_s);
  EXPECT_EQ(box.PositionType(), TPositionType::Relative);
  for (const TEdge edge : {TEdge::Top, TEdge::Right, TEdge::Bottom, TEdge::Left})
    EXPECT_EQ(box.Padding(edge), TScrollBox::kStartPadding);
  EXPECT_EQ(box.FlexBox()->Overflow(), TOverflow::Scroll);
  EXPECT_FALSE(box.NativeScrollBox().vertScrollBarVisible());
  EXPECT_FALSE(box.NativeScrollBox().horzScrollBarVisible());
  EXPECT_TRUE(box.NativeScrollBox().autoScroll());
  EXPECT_FALSE(box.GetFocusable());
  EXPECT_EQ(box.GetbackgroundColor(), ColorFromName(u"navy"_s)) << "taken from the host window";
  EXPECT_EQ(box.Obj()->componentName().toStdString(), "Box 1");
  TPanel& inner = addPanel(box, u"inner"_s);
  EXPECT_EQ(inner.GetbackgroundColor(), ColorFromName(u"navy"_s)) << "taken from the scroll box";
}

TEST_F(ScrollBox, WithoutANativeOwnerRaises)
{
  const qsizetype live = TObject::liveObjectCount();
  try {
    TScrollBox box(nullptr, u"box"_s);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Invalid aOwner parameter for TScrollBox constructor!");
  }
  EXPECT_EQ(TObject::liveObjectCount(), live);
}

TEST_F(ScrollBox, ScrollsAChildIntoViewThenRepaints)
{
  TScrollBox& box = addScrollBox(*root, u"box"_s);
  int placements = 0;
  TCountedLeaf& leaf = addLeaf(box, 10, 10, placements);
  leaf.Obj()->setComponentName(u"far"_s);
  box.ScrollInView(&leaf);
  EXPECT_EQ(static_cast<THeadlessScrollBox*>(box.Obj())->scrolls().join(u' ').toStdString(), "far repaint");
}

TEST_F(ScrollBox, RealignedItselfTakesNoMaximumFromItsHostWhileAPanelTakesTheHostLessItsInset)
{
  TScrollBox& box = addScrollBox(*root, u"box"_s);
  box.Realign();
  EXPECT_GE(box.SizeLimit(TSizeLimit::MaxWidth), 1e21f);
  TPanel& panel = addPanel(*root, u"panel"_s);
  panel.HostWindow().setInset(5);
  panel.Realign();
  EXPECT_EQ(panel.SizeLimit(TSizeLimit::MaxWidth), 390);
  EXPECT_EQ(panel.SizeLimit(TSizeLimit::MaxHeight), 290);
}

} // namespace
