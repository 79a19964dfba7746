// TPanel on the headless backend: the construction table (transparency, spacing, absolute or
// in the flow, hidden), the owner it needs, the growing placement of a panel that sizes
// itself, the caption's silent annotation, colours, focus and the buffering flag passed down
// nested panels.
#include "tests/cross_controls/forms/PanelFixture.h"

#include "core/NamedColors.h"
#include "platform/NativeHostWindow.h"
#include "tests/TestRowName.h"
#include "tests/cross_controls/base/ControlFakes.h"

#include <gtest/gtest.h>

namespace {

using namespace panel_fixture;

// Place goes into the factory and the remaining fields are read back from the finished panel. A
// default QRect has no size and so counts as invalid, which is how a row says that its bounds are
// not checked.
struct TConstructionRow {
  const char* Name;
  TPanelPlace Place;
  TPositionType Position;
  QRect Bounds; // the native bounds after construction (checked when given)
  bool ShowsParent;
  bool Buffered;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type; a failing row then prints its name instead of its raw bytes.
void PrintTo(const TConstructionRow& row, std::ostream* out)
{
  *out << row.Name;
}

// In Place the second flag is Visible and the four numbers are x, y, width and height. A width of
// 0 in {10, 10, 0, 50} is enough to leave the panel in the flow, although the other three bounds
// are given.
const TConstructionRow kConstructionRows[] = {
    {"TransparentHasNoSpacingAndShowsItsParent", {true}, TPositionType::Relative, {}, true, true},
    {"OpaqueHasMarginsOfItsInset", {false}, TPositionType::Relative, {}, false, true},
    {"AbsoluteWithAllFourBounds",
     {false, true, 10, 10, 100, 50},
     TPositionType::Absolute,
     {10, 10, 100, 50},
     false,
     true},
    {"WidthZeroIsInTheFlow", {false, true, 10, 10, 0, 50}, TPositionType::Relative, {}, false, true},
    {"HiddenDoesNotBufferItsChildren", {false, false}, TPositionType::Relative, {}, false, false},
};

class PanelConstruction : public PanelFixture, public testing::WithParamInterface<TConstructionRow> {};

TEST_P(PanelConstruction, FollowsThePlace)
{
  const TConstructionRow& row = GetParam();
  TPanel& panel = addPanel(*root, u"p"_s, row.Place);
  EXPECT_EQ(panel.PositionType(), row.Position);
  // The rows in the flow leave Bounds empty, since no layout has run here that would give them a
  // settled place.
  if (row.Bounds.isValid()) {
    EXPECT_EQ(panel.Obj()->bounds(), row.Bounds);
  }
  // Zero margins and paddings (an opaque panel's margins are its inset, 0 at first).
  for (const TEdge edge : {TEdge::Top, TEdge::Right, TEdge::Bottom, TEdge::Left}) {
    EXPECT_EQ(panel.Margin(edge), 0);
    EXPECT_EQ(panel.Padding(edge), 0);
  }
  EXPECT_EQ(panel.HostWindow().showsParentBackground(), row.ShowsParent);
  EXPECT_EQ(panel.HostWindow().bufferedChildrens(), row.Buffered);
  // Both flags go together: a panel still taking its parent's flag reads true for both, and the
  // hidden one, which turned its own flag off, reads false for both.
  EXPECT_EQ(panel.HostWindow().parentBufferedChildrens(), row.Buffered) << "a change of the flag stops taking it";
  EXPECT_EQ(panel.Visible(), row.Place.Visible);
  EXPECT_EQ(panel.Obj()->nativeParent(), root->Obj());
  EXPECT_EQ(panel.Obj()->componentName().toStdString(), "p");
}

// googletest takes the suffix of each test from the row's Name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows,
                         PanelConstruction,
                         testing::ValuesIn(kConstructionRows),
                         test_rows::TNameFrom<&TConstructionRow::Name>());

using Panel = PanelFixture;

TEST_F(Panel, WithoutANativeOwnerRaisesAndFreesTheHalfBuiltPanel)
{
  // The count is taken before the attempt. A constructor that throws has its finished bases and
  // members destroyed by the language, though not its own destructor body, so an equal count
  // afterwards shows that no TObject was left behind.
  const qsizetype live = TObject::liveObjectCount();
  try {
    TPanel panel(nullptr, u"p"_s);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Invalid aOwner parameter for TPanel constructor!");
  }
  EXPECT_EQ(TObject::liveObjectCount(), live);
}

TEST_F(Panel, NamesAreComponentNamesWithoutAnIdentifierRule)
{
  TPanel& first = addPanel(*root, u"My Panel!"_s);
  // A second panel of the same name under the same owner is accepted, and neither component name
  // is altered; just Name is in lower case.
  TPanel& second = addPanel(*root, u"My Panel!"_s);
  EXPECT_EQ(first.Obj()->componentName().toStdString(), "My Panel!");
  EXPECT_EQ(second.Obj()->componentName().toStdString(), "My Panel!");
  EXPECT_EQ(first.Name.toStdString(), "my panel!");
}

TEST_F(Panel, AutosizingPanelGrowsToItsChildrenPinsItsLimitsAndNeverShrinks)
{
  // All four bounds are given, so the panel stands at absolute bounds and starts 100 wide.
  TPanel& panel = addPanel(*root, u"grows"_s, {false, true, 0, 0, 100, 50});
  panel.SetAutosize(true);
  int placements = 0;
  // The panel owns the leaf once AddControl has taken the pointer; the reference stays usable as
  // long as the panel keeps it. The leaf counts its placements in the local variable.
  TCountedLeaf& leaf =
      *static_cast<TCountedLeaf*>(panel.AddControl(std::make_unique<TCountedLeaf>(&panel, u"leaf"_s, placements)));
  // 20 + 100 = 120, which is 20 more than the panel's width. The first pass finds this and the
  // second places the leaf in the wider panel, hence two placements.
  leaf.SetAbsoluteBounds(20, 0, 100, 10); // reaches to x = 120
  root->Realign();
  EXPECT_EQ(panel.Obj()->bounds().width(), 120);
  EXPECT_EQ(panel.SizeLimit(TSizeLimit::MinWidth), 120);
  EXPECT_EQ(panel.SizeLimit(TSizeLimit::MaxWidth), 120);
  EXPECT_EQ(placements, 2) << "the growth asks for one more placement";
  // The leaf now ends at 80, inside the 120 reached before. Both limits were pinned to 120, so the
  // width stays and one pass is enough.
  leaf.SetAbsoluteBounds(0, 0, 80, 10);
  placements = 0;
  root->Realign();
  EXPECT_EQ(panel.Obj()->bounds().width(), 120);
  EXPECT_EQ(placements, 1);
}

TEST_F(Panel, CaptionSetsTheGroupingRoleAndNameWithoutAnEvent)
{
  TPanel& panel = addPanel(*root, u"players"_s);
  // Adding the panel may have recorded events, so the list is emptied to leave just what
  // SetCaption causes.
  platform.clearAccEvents();
  panel.SetCaption(u"Players"_s);
  EXPECT_EQ(panel.Obj()->accRecord().Role, kAccRoleGrouping);
  EXPECT_EQ(panel.Obj()->accRecord().Name.toStdString(), "Players");
  EXPECT_TRUE(platform.accEvents().empty());
  EXPECT_TRUE(panel.Obj()->text().isEmpty()) << "no visible text";
}

TEST_F(Panel, BackgroundColourIsTheOwnersUntilSetAndAChildPanelTakesItsParents)
{
  TPanel& outer = addPanel(*root, u"outer"_s);
  EXPECT_EQ(outer.GetbackgroundColor(), clrDefault) << "the root's, which has none either";
  // The panel existed before this write, so reading red from it shows that an unset colour is
  // looked up at the owner and not copied at construction.
  root->SetbackgroundColor(ColorFromName(u"red"_s));
  EXPECT_EQ(outer.GetbackgroundColor(), ColorFromName(u"red"_s)) << "the owner's";
  outer.SetbackgroundColor(ColorFromName(u"navy"_s));
  TPanel& inner = addPanel(outer, u"inner"_s);
  // The native control holds the resolved colour value while the getter returns the named colour,
  // so the expected value is converted first.
  EXPECT_EQ(inner.Obj()->backgroundColor(), NamedColorValue(ColorFromName(u"navy"_s)));
  EXPECT_EQ(inner.GetbackgroundColor(), ColorFromName(u"navy"_s));
}

TEST_F(Panel, TakesTheFocusOnlyWithItsTabStopOnAShownForm)
{
  control_fakes::TFakeScreen screen;
  screen.SetParent(form.get());
  // Declared after its owner, the panel is destroyed before the screen.
  TPanel panel(&screen, u"p"_s);
  EXPECT_FALSE(panel.GetFocusable());
  panel.setFocus();
  EXPECT_FALSE(panel.GetFocused());
  panel.SetFocusable(true);
  panel.setFocus();
  EXPECT_TRUE(panel.GetFocused());
}

TEST_F(Panel, BufferedChildrensOffReachesNestedPanelsThatTakeIt)
{
  TPanel& outer = addPanel(*root, u"outer"_s);
  TPanel& middle = addPanel(outer, u"middle"_s);
  TPanel& inner = addPanel(middle, u"inner"_s);
  // Being built hidden turns its flag off, which also ends its taking of the parent's flag.
  TPanel& hidden = addPanel(outer, u"hidden"_s, {false, false}); // set its own flag
  TPanel& belowHidden = addPanel(hidden, u"belowHidden"_s);
  // The flag travels at a change: outer tells middle, middle tells inner. Nothing changes at
  // hidden, so belowHidden, added after hidden's flag went off, keeps the true it started with.
  outer.HostWindow().setBufferedChildrens(false);
  EXPECT_FALSE(middle.HostWindow().bufferedChildrens());
  EXPECT_FALSE(inner.HostWindow().bufferedChildrens());
  EXPECT_FALSE(hidden.HostWindow().bufferedChildrens()) << "its own value, by chance the same";
  EXPECT_TRUE(belowHidden.HostWindow().bufferedChildrens()) << "its parent did not change";
}

} // namespace
