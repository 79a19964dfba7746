// TCustomControl on the headless backend: the write rules of its properties, its native
// parent, its owner and screen, its moves between containers and its destruction.
#include "ControlFakes.h"

#include "core/Object.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace control_fakes;

namespace {

class CustomControlTest : public testing::Test {
protected:
  // Creates the native controls behind the test controls and keeps track of the keyboard focus. As
  // a fixture member it outlives the controls of the test body.
  THeadlessGuiPlatform fPlatform;
};

// --- Write rules of the properties ---

struct TPropertyCase {
  const char* Name;
  std::function<void(TCustomControl&)> Write;
  // Reads the property back through the control, not the node, so a row checks both the stored
  // rule and the getter.
  std::function<float(const TCustomControl&)> Read;
  // Compared exactly, without a tolerance, so each row has to name a value that a float reaches
  // without rounding doubts.
  float Expected;
  // The unit the node stores afterwards; Undefined for properties the node does not hold.
  TUnit NodeUnit;
  // Left empty for position and size, which live in the native bounds; the unit is not checked
  // then.
  std::function<TValue(const TFlexBox&)> Node;
};

void PrintTo(const TPropertyCase& row, std::ostream* os)
{
  *os << row.Name;
}

class PropertyWriteTest : public testing::TestWithParam<TPropertyCase> {
protected:
  THeadlessGuiPlatform fPlatform;
};

// A row is checked from two sides: the value the control's getter returns and, where the node
// holds the property, the unit stored there. The getter alone could not tell a real undefined
// entry from a number that happens to be huge.
TEST_P(PropertyWriteTest, ReadsWhatTheRuleStores)
{
  const TPropertyCase& row = GetParam();
  TTestControl control(nullptr);
  row.Write(control);
  EXPECT_EQ(row.Read(control), row.Expected);
  if (row.Node) {
    EXPECT_EQ(row.Node(*control.FlexBox()).FUnits, row.NodeUnit);
  }
}

// This and the next three are named functions because several rows share them.
TValue maxWidthOf(const TFlexBox& node)
{
  return node.MaxWidth();
}
TValue marginLeftOf(const TFlexBox& node)
{
  return node.MarginLeft();
}
float maxWidth(const TCustomControl& c)
{
  return c.SizeLimit(TSizeLimit::MaxWidth);
}
float marginLeft(const TCustomControl& c)
{
  return c.Margin(TEdge::Left);
}

// Size limits take only positive values: 0, negative numbers and magnitudes such as 2e9 are stored
// as undefined, and undefined reads back as 1e21. Margins differ, since 0 is a real margin there.
// Position and size are cut toward zero, 10.9 to 10 and -3.7 to -3. A height of 1e10 does not fit
// an int, so it has to be limited before the conversion; it ends at 16777215, which a float still
// holds exactly.
const TPropertyCase kPropertyCases[] = {
    {"MaxWidthUnsetReadsTheUndefinedMarker", [](TCustomControl&) {}, maxWidth, 1e21f, TUnit::Undefined, maxWidthOf},
    {"MaxWidthHundredStoresPoints",
     [](TCustomControl& c) { c.SetSizeLimit(TSizeLimit::MaxWidth, 100); },
     maxWidth,
     100,
     TUnit::Point,
     maxWidthOf},
    {"MaxWidthZeroAfterHundredIsUndefinedAgain",
     [](TCustomControl& c) {
       // The 100 comes first so that the reset is a real change; on a fresh control the row would
       // pass even if the 0 were ignored.
       c.SetSizeLimit(TSizeLimit::MaxWidth, 100);
       c.SetSizeLimit(TSizeLimit::MaxWidth, 0);
     },
     maxWidth,
     1e21f,
     TUnit::Undefined,
     maxWidthOf},
    {"MinHeightNegativeIsUndefined",
     [](TCustomControl& c) {
       // Again a valid value first, to show that -5 clears it and is not merely skipped.
       c.SetSizeLimit(TSizeLimit::MinHeight, 20);
       c.SetSizeLimit(TSizeLimit::MinHeight, -5);
     },
     [](const TCustomControl& c) { return c.SizeLimit(TSizeLimit::MinHeight); },
     1e21f,
     TUnit::Undefined,
     [](const TFlexBox& node) { return node.MinHeight(); }},
    {"MaxWidthOfUndefinedMagnitudeIsUndefined",
     [](TCustomControl& c) { c.SetSizeLimit(TSizeLimit::MaxWidth, 2e9f); },
     maxWidth,
     1e21f,
     TUnit::Undefined,
     maxWidthOf},
    {"MarginLeftMinusOneIsUndefined",
     [](TCustomControl& c) {
       // For a margin -1 is the value that clears it, as the next row shows that 0 is kept as zero
       // points.
       c.SetMargin(TEdge::Left, 4);
       c.SetMargin(TEdge::Left, -1);
     },
     marginLeft,
     1e21f,
     TUnit::Undefined,
     marginLeftOf},
    {"MarginLeftZeroStoresZeroPoints",
     [](TCustomControl& c) { c.SetMargin(TEdge::Left, 0); },
     marginLeft,
     0,
     TUnit::Point,
     marginLeftOf},
    {"MarginStopGoesToItsOwnEdge",
     [](TCustomControl& c) { c.SetMargin(TEdge::Stop, 7); },
     [](const TCustomControl& c) { return c.Margin(TEdge::Stop); },
     7,
     TUnit::Point,
     [](const TFlexBox& node) { return node.MarginStop(); }},
    {"FlexBasisUnsetReadsTheUndefinedMarker",
     [](TCustomControl&) {},
     [](const TCustomControl& c) { return c.FlexBasis(); },
     1e21f,
     TUnit::Auto,
     [](const TFlexBox& node) { return node.FlexBasis(); }},
    {"FlexBasisStoresPoints",
     [](TCustomControl& c) { c.SetFlexBasis(30); },
     [](const TCustomControl& c) { return c.FlexBasis(); },
     30,
     TUnit::Point,
     [](const TFlexBox& node) { return node.FlexBasis(); }},
    {"WidthTruncatesTowardZero",
     [](TCustomControl& c) { c.SetWidth(10.9f); },
     [](const TCustomControl& c) { return c.GetWidth(); },
     10,
     TUnit::Undefined,
     nullptr},
    {"NativeWidthIsTheTruncatedOne",
     [](TCustomControl& c) { c.SetWidth(10.9f); },
     [](const TCustomControl& c) { return float(c.Obj()->bounds().width()); },
     10,
     TUnit::Undefined,
     nullptr},
    {"LeftTruncatesTowardZero",
     [](TCustomControl& c) { c.SetLeft(-3.7f); },
     [](const TCustomControl& c) { return c.Left(); },
     -3,
     TUnit::Undefined,
     nullptr},
    {"TopKeepsTheWidth",
     [](TCustomControl& c) {
       // Two results packed into one number: width 12 times 100 plus top 5 gives 1205. A lost
       // width or a top that was rounded up to 6 would both change it.
       c.SetWidth(12);
       c.SetTop(5.5f);
     },
     [](const TCustomControl& c) { return c.GetWidth() * 100 + c.Top(); },
     1205,
     TUnit::Undefined,
     nullptr},
    {"HeightBeyondTheNativeRangeStopsAtItsLimit",
     [](TCustomControl& c) { c.SetHeight(1e10f); },
     [](const TCustomControl& c) { return c.GetHeight(); },
     float((1 << 24) - 1),
     TUnit::Undefined,
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rows,
                         PropertyWriteTest,
                         testing::ValuesIn(kPropertyCases),
                         test_rows::TNameFrom<&TPropertyCase::Name>());

// Visibility has two sides, the native window and the node's display. With None the control takes
// no room in the layout; both have to change together or a hidden control would leave a gap.
TEST_F(CustomControlTest, VisibleFalseTakesTheControlOutOfTheLayoutAndTrueBringsItBack)
{
  TTestControl control(nullptr);
  control.setVisible(false);
  EXPECT_FALSE(control.Obj()->isVisible());
  EXPECT_FALSE(control.Visible());
  EXPECT_EQ(control.FlexBox()->Display(), TDisplay::None);
  control.setVisible(true);
  EXPECT_TRUE(control.Obj()->isVisible());
  EXPECT_EQ(control.FlexBox()->Display(), TDisplay::Flex);
}

// The native window is hidden behind the control's back. A setter that returned early because the
// native state already matches would leave the node at Flex, and the hidden control would keep its
// room.
TEST_F(CustomControlTest, HidingAControlWhoseNativeWindowIsHiddenAlreadyStillFreesItsRoom)
{
  TTestControl control(nullptr);
  control.Obj()->setVisible(false);
  control.setVisible(false);
  EXPECT_EQ(control.FlexBox()->Display(), TDisplay::None);
}

TEST_F(CustomControlTest, EnabledFollowsTheNativeControl)
{
  TTestControl control(nullptr);
  control.setEnabled(false);
  EXPECT_FALSE(control.Obj()->isEnabled());
  EXPECT_FALSE(control.Enabled());
  control.setEnabled(true);
  EXPECT_TRUE(control.Enabled());
}

struct TGrowCase {
  const char* Name;
  float Grow;
  // The control starts with autosize on, which the row with factor 0 shows by leaving it so.
  bool AutosizeAfter;
};

void PrintTo(const TGrowCase& row, std::ostream* os)
{
  *os << row.Name;
}

class FlexGrowTest : public testing::TestWithParam<TGrowCase> {
protected:
  THeadlessGuiPlatform fPlatform;
};

// A growing control gets its size from the free room, so autosize has to give way. The factor
// itself is stored in each row, also when it is 0 and autosize stays.
TEST_P(FlexGrowTest, OnlyAPositiveFactorTurnsAutosizeOff)
{
  TAutoSizeControl control(nullptr);
  control.SetFlexGrow(GetParam().Grow);
  EXPECT_EQ(control.GetAutosize(), GetParam().AutosizeAfter);
  EXPECT_EQ(control.FlexGrow(), GetParam().Grow);
}

const TGrowCase kGrowCases[] = {
    {"OneTurnsAutosizeOff", 1, false},
    {"AQuarterTurnsAutosizeOff", 0.25f, false},
    {"ZeroLeavesAutosize", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Rows, FlexGrowTest, testing::ValuesIn(kGrowCases), test_rows::TNameFrom<&TGrowCase::Name>());

// These are the answers of a control that overrides nothing: -1 stands for "none" in the font size
// and in the two flex numbers.
TEST_F(CustomControlTest, TheBaseHasNoFontIsFocusableAndIsNotFocused)
{
  TTestControl control(nullptr);
  EXPECT_EQ(control.GetfontSize(), -1);
  EXPECT_TRUE(control.GetFocusable());
  EXPECT_FALSE(control.GetFocused());
  EXPECT_FALSE(control.GetAutosize());
  EXPECT_EQ(control.flexOrder(), -1);
  EXPECT_EQ(control.flexPriority(), -1);
}

// --- Native parent ---

TEST_F(CustomControlTest, OnlyTheFirstNativeParentTakesAndNilDetaches)
{
  TTestControl control(nullptr);
  const auto first = nativeControl();
  const auto second = nativeControl();
  EXPECT_FALSE(control.Initialized());

  // Initialized() follows the native parent: false before the first one, true from here on.
  control.SetParent(first.get());
  EXPECT_TRUE(control.Initialized());
  EXPECT_EQ(control.Obj()->nativeParent(), first.get());

  // A second parent is ignored as long as the first is in place; the control has to be detached
  // before it can go elsewhere this way.
  control.SetParent(second.get());
  EXPECT_EQ(control.Obj()->nativeParent(), first.get());

  // The cast picks the overload for native parents. SetParent also takes a control, so a bare
  // nullptr would be ambiguous.
  control.SetParent(static_cast<TNativeControl*>(nullptr));
  EXPECT_FALSE(control.Initialized());
  EXPECT_EQ(control.Obj()->nativeParent(), nullptr);

  control.SetParent(second.get());
  EXPECT_EQ(control.Obj()->nativeParent(), second.get());
}

// --- Owner and screen ---

TEST_F(CustomControlTest, AnOwnerThatIsNoControlGivesNoOwnerAndNoScreen)
{
  TObject window;
  TTestControl control(&window);
  EXPECT_EQ(control.Owner(), nullptr);
  EXPECT_EQ(control.Interf(), nullptr);
}

// With no control above it, a screen answers with itself, so the controls it owns find it by
// asking their owner.
TEST_F(CustomControlTest, AScreenWithoutAControlOwnerIsItsOwnScreen)
{
  TObject window;
  TFakeScreen screen(&window);
  EXPECT_EQ(screen.Owner(), nullptr);
  EXPECT_EQ(screen.Interf(), static_cast<IControlScreen*>(&screen));
}

// A screen inside another does not take over: inner has a control as owner and so reports the
// outer screen, and the control in inner gets the outer one as well.
TEST_F(CustomControlTest, AControlOwnerGivesItsScreen)
{
  TFakeScreen screen;
  TFakeScreen inner(&screen);
  TTestControl control(&inner);
  EXPECT_EQ(inner.Interf(), static_cast<IControlScreen*>(&screen));
  EXPECT_EQ(control.Owner(), &inner);
  EXPECT_EQ(control.Interf(), static_cast<IControlScreen*>(&screen));
}

// The new owner has no screen, yet the control keeps the one it had. Only a move by SetParent
// updates the screen along with the owner.
TEST_F(CustomControlTest, SetOwnerChangesTheOwnerOnly)
{
  TFakeScreen screen;
  TFakeContainer other(nullptr);
  TTestControl control(&screen);
  control.setOwner(&other);
  EXPECT_EQ(control.Owner(), &other);
  EXPECT_EQ(control.Interf(), static_cast<IControlScreen*>(&screen));
}

// Two kinds of focus are kept apart: the screen's focus control, a mere note of the screen, and
// the keyboard focus of the platform. They sit on different controls here, so that a change of one
// cannot hide behind the other.
TEST_F(CustomControlTest, DestroyingTheFocusControlHandsItToTheOwnerWithoutMovingTheKeyboardFocus)
{
  const auto form = fPlatform.createNativeControl(TNativeKind::Form);
  form->setVisible(true);
  TFakeScreen screen;
  screen.SetParent(form.get());
  auto panel = std::make_unique<TFakeContainer>(&screen);
  screen.Add(*panel);
  auto button = std::make_unique<TTestControl>(panel.get());
  panel->Add(*button);
  TTestControl other(&screen);
  screen.Add(other);
  other.Obj()->setFocus();
  ASSERT_EQ(fPlatform.focusedControl(), other.Obj());
  // Sets the screen's note only; the keyboard focus stays with other.
  screen.setSoftFocusControl(button.get());

  // The screen must not keep a pointer to a freed control, so the button's owner, the panel, takes
  // its place.
  button.reset();
  EXPECT_EQ(screen.GetFocusControl(), panel.get());
  EXPECT_EQ(fPlatform.focusedControl(), other.Obj());

  // A control that is not the focus control leaves it alone.
  TTestControl* kept = &other;
  screen.setSoftFocusControl(kept);
  panel.reset();
  EXPECT_EQ(screen.GetFocusControl(), kept);
}

// The control outlives both its owner and its screen, the reverse of the usual order. Its links
// have to read as null then and not as pointers to freed objects.
TEST_F(CustomControlTest, OwnerAndScreenFreedFirstReadAsNone)
{
  auto screen = std::make_unique<TFakeScreen>();
  auto owner = std::make_unique<TTestControl>(screen.get());
  TTestControl control(owner.get());
  ASSERT_EQ(control.Interf(), static_cast<IControlScreen*>(screen.get()));

  owner.reset();
  EXPECT_EQ(control.Owner(), nullptr);
  screen.reset();
  EXPECT_EQ(control.Interf(), nullptr);
  // Nothing to compare: with the owner gone the call has no container to ask and must simply
  // return.
  control.bringToFront();
}

// --- Containers ---

TEST_F(CustomControlTest, DestructionTakesTheControlOutOfItsContainer)
{
  // A child hangs in three structures: the container's list, its flex node and its native control.
  // The counts are checked first, so that the empty ones afterwards prove a removal.
  TFakeContainer box(nullptr);
  auto child = std::make_unique<TTestControl>(&box);
  box.Add(*child);
  ASSERT_EQ(box.FlexBox()->ChildCount(), 1);
  ASSERT_EQ(static_cast<THeadlessNativeControl*>(box.Obj())->children().size(), 1u);

  child.reset();
  EXPECT_FALSE(box.HasChildren());
  EXPECT_EQ(box.FlexBox()->ChildCount(), 0);
  EXPECT_TRUE(static_cast<THeadlessNativeControl*>(box.Obj())->children().empty());
}

// The order is kept in the same three places, and all have to agree. After the call first is last:
// at the back of the list, at index 1 of the two nodes and last among the native children.
TEST_F(CustomControlTest, BringToFrontAsksTheOwnerContainer)
{
  TFakeContainer box(nullptr);
  TTestControl first(&box), second(&box);
  box.Add(first);
  box.Add(second);
  first.bringToFront();
  EXPECT_EQ(box.Children().back(), &first);
  EXPECT_EQ(box.FlexBox()->GetChild(1), first.FlexBox());
  EXPECT_EQ(static_cast<THeadlessNativeControl*>(box.Obj())->children().back(), first.Obj());
}

TEST_F(CustomControlTest, AMovedControlFollowsItsNewContainerThenLeavesNoLinkBehind)
{
  // Taken before the block, whose end destroys all the objects made in it; an object left behind
  // by the move would raise the count afterwards.
  const qsizetype liveBefore = TObject::liveObjectCount();
  {
    TFakeScreen screen;
    TFakeScreen otherScreen;
    TFakeContainer from(&screen), to(&otherScreen);
    screen.Add(from);
    otherScreen.Add(to);
    auto child = std::make_unique<TTestControl>(&from);
    from.Add(*child);
    // The child has to be placed already, because a native parent set directly is ignored when
    // there is one; the move must get past that rule.
    ASSERT_EQ(child->Obj()->nativeParent(), from.Obj());

    // This overload takes a control and moves everything at once: the place in the container's
    // list, the node, the owner, the screen and the native parent.
    child->SetParent(&to);
    EXPECT_FALSE(from.HasChildren());
    EXPECT_EQ(from.FlexBox()->ChildCount(), 0);
    ASSERT_EQ(to.Children().size(), 1u);
    EXPECT_EQ(to.FlexBox()->GetChild(0), child->FlexBox());
    EXPECT_EQ(child->Owner(), &to);
    EXPECT_EQ(child->Interf(), static_cast<IControlScreen*>(&otherScreen));
    // Re-parented although it had been placed under the old container.
    EXPECT_EQ(child->Obj()->nativeParent(), to.Obj());
    EXPECT_TRUE(child->Initialized());

    // The child must now leave the new container. Had the move kept a link to the old one, the
    // removal would go to the wrong place and leave a dead entry in the new one.
    child.reset();
    EXPECT_FALSE(to.HasChildren());
    EXPECT_FALSE(from.HasChildren());
    EXPECT_EQ(to.FlexBox()->ChildCount(), 0);
  }
  EXPECT_EQ(TObject::liveObjectCount(), liveBefore);
}

// Only the moved container's own node changes its parent. The nodes below it stay attached and
// keep their values.
TEST_F(CustomControlTest, AMovedContainerKeepsItsChildrensNodes)
{
  TFakeContainer from(nullptr), to(nullptr);
  auto inner = std::make_unique<TFakeContainer>(&from);
  from.Add(*inner);
  auto leaf = std::make_unique<TTestControl>(inner.get());
  inner->Add(*leaf);
  leaf->SetSizeLimit(TSizeLimit::MinWidth, 30);

  inner->SetParent(&to);
  ASSERT_EQ(leaf->FlexBox()->Parent(), inner->FlexBox());
  EXPECT_EQ(inner->FlexBox()->Parent(), to.FlexBox());
  EXPECT_EQ(leaf->SizeLimit(TSizeLimit::MinWidth), 30);
  // Computed from the new root, so the leaf gets its width of 30 only if the chain from the target
  // through inner down to the leaf is whole.
  to.FlexBox()->CalculateLayout();
  EXPECT_EQ(leaf->FlexBox()->LayoutWidth(), 30);
  // Inside out: the leaf leaves inner while inner still exists, then inner leaves its new
  // container.
  leaf.reset();
  inner.reset();
}

// Three containers and a plain control; a row wires some of them and names the control to
// move and its target.
struct TMoveScene {
  // Members are destroyed in reverse order: D, B, A, then Plain. In each row the owner is declared
  // before what it owns, so children go before their containers; a new row should keep to that
  // order.
  TTestControl Plain{nullptr};
  TFakeContainer A{nullptr}, B{nullptr}, D{nullptr};

  // child joins parent's children, with parent as its owner.
  static void Adopt(TFakeContainer& parent, TCustomControl& child)
  {
    // Both halves are needed for a movable control: the owner link and the entry in the owner's
    // list. The rows WithoutOwner and OwnerWithoutChildren leave out one or both, and their moves
    // are refused.
    child.setOwner(&parent);
    parent.Add(child);
  }
};

struct TRefusedMove {
  const char* Name;
  // Returns the control to move, then the target. Both point into the scene, which the test body
  // keeps alive until its checks are done.
  std::function<std::pair<TCustomControl*, TCustomControl*>(TMoveScene& scene)> Arrange;
};

void PrintTo(const TRefusedMove& row, std::ostream* os)
{
  *os << row.Name;
}

class RefusedMoveTest : public testing::TestWithParam<TRefusedMove> {
protected:
  THeadlessGuiPlatform fPlatform;
};

// The state is noted after the row has wired the scene and compared after the move. Owner, node
// parent and native parent are checked one by one, because a refusal that comes too late could
// have changed some of them already.
TEST_P(RefusedMoveTest, ChangesNothing)
{
  TMoveScene scene;
  const auto [moved, target] = GetParam().Arrange(scene);
  TCustomControl* ownerBefore = moved->Owner();
  TFlexBox* parentBefore = moved->FlexBox()->Parent();
  TNativeControl* nativeBefore = moved->Obj()->nativeParent();

  moved->SetParent(target);
  EXPECT_EQ(moved->Owner(), ownerBefore);
  EXPECT_EQ(moved->FlexBox()->Parent(), parentBefore);
  EXPECT_EQ(moved->Obj()->nativeParent(), nativeBefore);
}

using TMovePair = std::pair<TCustomControl*, TCustomControl*>;

const TRefusedMove kRefusedMoves[] = {
    {"TargetIsNoContainer",
     [](TMoveScene& s) -> TMovePair {
       // B sits properly in A, so only the target, a plain control without children, can be the
       // reason for the refusal.
       TMoveScene::Adopt(s.A, s.B);
       return {&s.B, &s.Plain};
     }},
    {"OwnerIsNoContainer",
     [](TMoveScene& s) -> TMovePair {
       // The owner is a plain control, so there is no container that B could be taken out of.
       s.B.setOwner(&s.Plain);
       return {&s.B, &s.A};
     }},
    {"WithoutOwner",
     [](TMoveScene& s) -> TMovePair {
       return {&s.B, &s.A};
     }},
    {"OwnerWithoutChildren",
     [](TMoveScene& s) -> TMovePair {
       // A is a container and B's owner, but B was never added to it, so A has no children to take
       // it from.
       s.B.setOwner(&s.A);
       return {&s.B, &s.D};
     }},
    {"IntoItself",
     [](TMoveScene& s) -> TMovePair {
       // Wired like a movable control, so that the refusal comes from the target being the control
       // itself.
       TMoveScene::Adopt(s.A, s.B);
       return {&s.B, &s.B};
     }},
    {"IntoItsOwnChild",
     [](TMoveScene& s) -> TMovePair {
       // The chain is A, B, D. Putting B into D would close a loop of B and D, cut off from A, and
       // a walk through parents or children would not end.
       TMoveScene::Adopt(s.A, s.B);
       TMoveScene::Adopt(s.B, s.D);
       return {&s.B, &s.D};
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows,
                         RefusedMoveTest,
                         testing::ValuesIn(kRefusedMoves),
                         test_rows::TNameFrom<&TRefusedMove::Name>());

} // namespace
