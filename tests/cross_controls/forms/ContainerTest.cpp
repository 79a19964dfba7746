// TContainer on the headless backend: its children in step with its node, ordering by key,
// the layout pass with its host, its size limits and its placement limit, the game panels of
// its subtree, the focus search through it, detaching and destruction.
#include "ContainerFakes.h"

#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "cross_controls/forms/ContainerAnimation.h"
#include "platform/headless/HeadlessGuiPlatform.h"
#include "platform/headless/HeadlessNativeControl.h"
#include "tests/TestRowName.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

using namespace container_fakes;
using namespace Qt::StringLiterals;
using control_fakes::TFakeScreen;

namespace {

// The platform is a member, so it exists before a test body runs and outlives the controls which
// that body declares.
class ContainerTest : public testing::Test {
protected:
  THeadlessGuiPlatform fPlatform;
};

// --- Ordering by key ---

struct TOrderRow {
  // The instantiation takes the test's name from this text, so it has to be unique among the rows.
  const char* Name;
  std::vector<int> Keys; // the flexOrder of a, b, c, d in turn
  const char* Expected;
};

void PrintTo(const TOrderRow& row, std::ostream* os)
{
  *os << row.Name;
}

class SortByFlexOrder : public testing::TestWithParam<TOrderRow> {
protected:
  THeadlessGuiPlatform fPlatform;
};

TEST_P(SortByFlexOrder, OrdersChildrenNodesAndNativeWindows)
{
  const TOrderRow& row = GetParam();
  TBox box(nullptr);
  // The index picks the letter: the first key belongs to "a", the second to "b" and so on.
  for (size_t i = 0; i < row.Keys.size(); ++i)
    add<TLeaf>(box, QString(QChar(u'a' + int(i)))).SetflexOrder(row.Keys[i]);
  box.SortByFlexOrder();
  EXPECT_EQ(childNames(box).toStdString(), row.Expected);
  // The order of names alone wouldn't show a layout node left at its old place, so the nodes are
  // compared one by one too.
  EXPECT_TRUE(childrenMatchNodes(box));
}

// The sort is stable: keys 1, 0, 1, 0 give b and d (0) before a and c (1). Negative keys count as
// alike and go last, so with -1, 2, -5, 0 child a stays ahead of c although -5 is the smaller
// number.
const TOrderRow kOrderRows[] = {
    {"UnsetKeysKeepTheOrder", {-1, -1, -1}, "a,b,c"},
    {"EqualKeysKeepTheirOrder", {1, 0, 1, 0}, "b,d,a,c"},
    {"NegativeKeysSortAfterEveryOther", {-1, 2, -5, 0}, "d,b,a,c"},
    {"ChildrenInPlaceAtTheStartStay", {0, 1, 3, 2}, "a,b,d,c"},
};

INSTANTIATE_TEST_SUITE_P(Keys,
                         SortByFlexOrder,
                         testing::ValuesIn(kOrderRows),
                         test_rows::TNameFrom<&TOrderRow::Name>());

TEST_F(ContainerTest, SortingMovesTheNativeWindowsAlong)
{
  TBox box(nullptr);
  TLeaf& a = add<TLeaf>(box, u"a"_s);
  TLeaf& b = add<TLeaf>(box, u"b"_s);
  // The native windows have to be children of the box's window first, or the sort would have
  // nothing to move there.
  a.SetParent(box.Obj());
  b.SetParent(box.Obj());
  a.SetflexOrder(1);
  b.SetflexOrder(0);
  box.SortByFlexOrder();
  const auto& natives = static_cast<THeadlessNativeControl*>(box.Obj())->children();
  ASSERT_EQ(natives.size(), 2u);
  // With keys 1 and 0 the order becomes b, a, so a's window must be the last one.
  EXPECT_EQ(natives.back(), a.Obj());
}

TEST_F(ContainerTest, KeysComeFromChildrenAndTheirNamesAndIgnoreTheRest)
{
  TBox box(nullptr);
  TLeaf& a = add<TLeaf>(box, u"a"_s);
  TLeaf& b = add<TLeaf>(box, u"b"_s);
  TLeaf& c = add<TLeaf>(box, u"c"_s);
  TLeaf stranger(nullptr, u"s"_s);
  // Of five entries two count: " B " finds b in spite of its case and blanks, and the last entry
  // is a itself. The number 7, a control from elsewhere and an unknown name are skipped without
  // using up a key, so b gets 0 and a gets 1.
  box.SetChildrenFlexOrder(
      {TVariant(7), TVariant(u" B "_s), VarFromObject(&stranger), TVariant(u"zz"_s), VarFromObject(&a)});
  EXPECT_EQ(b.flexOrder(), 0);
  EXPECT_EQ(a.flexOrder(), 1);
  // A child the list doesn't mention stays at -1, the unset key.
  EXPECT_EQ(c.flexOrder(), -1);
  // Priorities are numbered by the same kind of list but kept apart from the order: c gets
  // priority 0 while its order key is still unset.
  box.SetChildrenFlexPriority({VarFromObject(&c)});
  EXPECT_EQ(c.flexPriority(), 0);
  EXPECT_EQ(a.flexPriority(), -1);
}

// --- Children ---

TEST_F(ContainerTest, InsertAndBringToFrontKeepTheNodesInStep)
{
  TBox box(nullptr);
  add<TLeaf>(box, u"a"_s);
  add<TLeaf>(box, u"c"_s);
  box.InsertControl(1, std::make_unique<TLeaf>(&box, u"b"_s));
  EXPECT_EQ(childNames(box).toStdString(), "a,b,c");
  // The front is the end of the list, so the first child becomes the last.
  box.Children(0)->bringToFront();
  EXPECT_EQ(childNames(box).toStdString(), "b,c,a");
  EXPECT_TRUE(childrenMatchNodes(box));
}

TEST_F(ContainerTest, DeletingTheLastChildLeavesNoChildrenAndTheChildItsNode)
{
  TBox box(nullptr);
  TLeaf& a = add<TLeaf>(box, u"a"_s);
  // The limit is stored in the child's style; reading it back later shows that the node left the
  // parent without being made anew.
  a.SetSizeLimit(TSizeLimit::MinWidth, 30);
  // Delete hands the ownership back. The result has to be kept, because the checks below still use
  // the child.
  std::unique_ptr<TCustomControl> taken = box.Delete(&a);
  EXPECT_EQ(taken.get(), &a);
  EXPECT_EQ(box.Count(), 0);
  EXPECT_FALSE(box.HasChildren());
  EXPECT_EQ(box.IndexOf(&a), -1);
  EXPECT_EQ(box.FlexBox()->ChildCount(), 0);
  EXPECT_EQ(a.FlexBox()->Parent(), nullptr);
  EXPECT_EQ(a.SizeLimit(TSizeLimit::MinWidth), 30);
}

// A script's Delete: the child leaves everything it was attached to, keeps its node with its
// style, and the screen frees it (unless it was freed before).
TEST_F(ContainerTest, ADetachedChildIsHiddenUnattachedAndFreedWithTheScreen)
{
  // The count is taken before the screen exists and compared after it is gone, so a leaked object
  // would show as a difference.
  const qsizetype liveBefore = TObject::liveObjectCount();
  {
    // The screen is declared first and therefore destroyed last, after the box. A detached child
    // has no owner by then, and it is the screen that frees it.
    TFakeScreen screen;
    TBox box(&screen);
    TLeaf& a = add<TLeaf>(box, u"a"_s);
    TLeaf& b = add<TLeaf>(box, u"b"_s);
    a.SetParent(box.Obj());
    a.SetSizeLimit(TSizeLimit::MinWidth, 30);
    // One child has a native parent and the other was never attached; Detach has to cope with
    // both.
    box.Detach(&a);
    box.Detach(&b);
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(a.Obj()->nativeParent(), nullptr);
    EXPECT_FALSE(a.Initialized());
    EXPECT_EQ(a.Owner(), nullptr);
    EXPECT_FALSE(a.Visible());
    EXPECT_EQ(a.FlexBox()->Parent(), nullptr);
    EXPECT_EQ(a.SizeLimit(TSizeLimit::MinWidth), 30);
    // The screen must forget a control that is freed early, or it would free it a second time at
    // the end of the block.
    delete &b; // a script frees one of them itself
  }
  EXPECT_EQ(TObject::liveObjectCount(), liveBefore);
}

// A child given another owner leaves the list as by Delete, keeps its node, and the screen
// frees it.
TEST_F(ContainerTest, AChildGivenAnotherOwnerLeavesTheListAndIsFreedWithTheScreen)
{
  const qsizetype liveBefore = TObject::liveObjectCount();
  {
    TFakeScreen screen;
    TBox box(&screen);
    TBox other(&screen);
    TLeaf& a = add<TLeaf>(box, u"a"_s);
    add<TLeaf>(box, u"b"_s);
    // Only the owner changes here. The new owner doesn't take the control into its list, so it
    // ends up in neither list and without a parent node.
    a.setOwner(&other);
    EXPECT_EQ(childNames(box).toStdString(), "b");
    EXPECT_TRUE(childrenMatchNodes(box));
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(a.Owner(), &other);
    EXPECT_EQ(a.FlexBox()->Parent(), nullptr);
  }
  EXPECT_EQ(TObject::liveObjectCount(), liveBefore);
}

// Destruction frees the children, last first, and the grandchildren before their parent.
TEST_F(ContainerTest, DestroyingAContainerFreesItsChildrenLastFirst)
{
  const qsizetype liveBefore = TObject::liveObjectCount();
  // The log is declared outside the block because the leaves write to it from their destructors.
  QStringList log;
  {
    TBox box(nullptr);
    add<TLeaf>(box, u"a"_s, &log);
    TBox& inner = add<TBox>(box, u"inner"_s);
    add<TLeaf>(inner, u"b"_s, &log);
    add<TLeaf>(inner, u"c"_s, &log);
    add<TLeaf>(box, u"d"_s, &log);
  }
  // The box goes backwards through a, inner, d: first d, then inner, which frees c before b, and a
  // at the end.
  EXPECT_EQ(log.join(u',').toStdString(), "free d,free c,free b,free a");
  EXPECT_EQ(TObject::liveObjectCount(), liveBefore);
}

// A child freed on its own (a script's Free) leaves the list.
TEST_F(ContainerTest, AChildFreedOnItsOwnLeavesTheChildren)
{
  TBox box(nullptr);
  TLeaf& a = add<TLeaf>(box, u"a"_s);
  add<TLeaf>(box, u"b"_s);
  // The container owns its children, so the leaf's destruction has to take it off the list;
  // otherwise the box would free it again.
  delete &a;
  EXPECT_EQ(childNames(box).toStdString(), "b");
  EXPECT_TRUE(childrenMatchNodes(box));
}

// A control moved with SetParent(container) belongs to the new container from then on: freeing
// it, or either container, leaves nothing that names a freed control (the address sanitizer
// checks the rest).
TEST_F(ContainerTest, AMovedControlLeavesBothContainersConsistent)
{
  const qsizetype liveBefore = TObject::liveObjectCount();
  {
    // Both containers are held by pointers so that the test can choose the order in which they go.
    auto from = std::make_unique<TBox>(nullptr, u"from"_s);
    auto to = std::make_unique<TBox>(nullptr, u"to"_s);
    TLeaf& a = add<TLeaf>(*from, u"a"_s);
    TLeaf& b = add<TLeaf>(*from, u"b"_s);
    // Given a container, SetParent moves everything at once: the list entry, the owner, the native
    // parent and the layout node.
    a.SetParent(to.get());
    b.SetParent(to.get());
    EXPECT_EQ(from->Count(), 0);
    EXPECT_EQ(childNames(*to).toStdString(), "a,b");
    EXPECT_EQ(a.Owner(), to.get());
    EXPECT_EQ(a.Obj()->nativeParent(), to->Obj());
    EXPECT_TRUE(childrenMatchNodes(*from));
    EXPECT_TRUE(childrenMatchNodes(*to));
    delete &a;
    EXPECT_EQ(childNames(*to).toStdString(), "b");
    // The old container goes first, while b still lives in the new one. If it had kept a claim on
    // b, b would be freed here and again with the next line.
    from.reset();
    to.reset();
  }
  EXPECT_EQ(TObject::liveObjectCount(), liveBefore);
}

// --- Animation manager ---

// A manager as the animation library makes one: it notes what the container asks of it.
class TFakeAnimationManager : public IAnimationManager {
public:
  void Stop() override { Log.append(u"stop"_s); }
  void RemoveControl(TCustomControl& aControl) override
  {
    // The cast to TControl is valid because the children in these tests are leaves derived from
    // it.
    Log.append(u"remove " + static_cast<TControl&>(aControl).Name);
  }
  QStringList Log;
};

// The maker is a plain function that can't capture anything, so it finds the test's manager
// through this global.
TFakeAnimationManager* gMadeManager = nullptr;
IAnimationManager* makeFakeManager(TContainer&)
{
  return gMadeManager;
}

TEST_F(ContainerTest, TheAnimationManagerIsMadeOnceStoppedWithTheContainerAndSeesChildrenLeave)
{
  // This has to run before the maker is set, and it relies on every test that sets one taking it
  // back.
  EXPECT_EQ(TBox(nullptr).GetAnimationManager(), nullptr) << "no animation library, no manager";
  // The manager lives on the stack and outlasts the boxes below, so a container must not delete
  // what the maker returns.
  TFakeAnimationManager manager;
  gMadeManager = &manager;
  ControlClasses::SetAnimationManagerMaker(&makeFakeManager);
  {
    TBox box(nullptr);
    TLeaf& a = add<TLeaf>(box, u"a"_s);
    add<TLeaf>(box, u"b"_s);
    EXPECT_EQ(box.GetAnimationManager(), &manager);
    EXPECT_EQ(box.GetAnimationManager(), &manager);
    // Deleting the child tells the manager about it; reset then frees the child at once.
    box.Delete(&a).reset();
    box.StopAnimation();
  }
  // The first two entries come from Delete and StopAnimation. The other two come from the box's
  // destruction, which stops the animation before it takes out the remaining child b.
  EXPECT_EQ(manager.Log.join(u',').toStdString(), "remove a,stop,stop,remove b");
  manager.Log.clear();
  {
    TBox box(nullptr);
    add<TLeaf>(box, u"c"_s);
    box.GetAnimationManager();
    // After this the box no longer knows the manager, so its destruction reports neither a stop
    // nor the removal of c.
    box.ClearAnimationManager();
  }
  EXPECT_TRUE(manager.Log.isEmpty());
  // The maker is global state: left in place, it would hand later tests a pointer to a manager
  // that is gone.
  ControlClasses::SetAnimationManagerMaker(nullptr);
  gMadeManager = nullptr;
}

// --- The layout pass ---

// A host window of panels with an inner margin.
class TInsetNative : public THeadlessNativeControl {
public:
  TInsetNative(THeadlessGuiPlatform& platform, int inset)
      : THeadlessNativeControl(platform, TNativeKind::Panel), fInset(inset)
  {}
  // The layout pass takes this margin off both sides, so it counts twice in each dimension.
  int inset() const override { return fInset; }

private:
  int fInset;
};

// A container whose native window is given.
class TNativeBox : public TContainer {
public:
  TNativeBox(TObject* aOwner, std::unique_ptr<TNativeControl> aNative) : TContainer(aOwner, QString())
  {
    // The container takes over the window, so a test can have it laid out in a window of a kind it
    // chose.
    SetObj(std::move(aNative));
  }
};

struct THostRow {
  const char* Name;
  // Where the container is: under an owner box of 300 x 200, alone on a screen with a Container
  // window of 400 x 300, or alone on a screen without one.
  enum { InOwner, OnContainerWindow, Alone } Place;
  int Inset;
  bool Autosize;
  // These are the limits expected after Realign, not values set beforehand.
  float MinWidth, MinHeight, MaxWidth, MaxHeight;
};

void PrintTo(const THostRow& row, std::ostream* os)
{
  *os << row.Name;
}

class RealignHost : public testing::TestWithParam<THostRow> {
protected:
  THeadlessGuiPlatform fPlatform;
};

TEST_P(RealignHost, SetsTheSizeLimitsFromTheHost)
{
  const THostRow& row = GetParam();
  TFakeScreen screen;
  auto window = nativeControl();
  window->setBounds(QRect(0, 0, 400, 300));
  TBox owner(&screen);
  owner.Obj()->setBounds(QRect(0, 0, 300, 200));
  TObject* ownerOfBox = row.Place == THostRow::InOwner ? static_cast<TObject*>(&owner) : nullptr;
  TNativeBox box(ownerOfBox, std::make_unique<TInsetNative>(fPlatform, row.Inset));
  // A box without an owner has no parent to reach the screen through, so it is given the screen
  // directly.
  if (row.Place != THostRow::InOwner)
    box.SetInterf(&screen);
  if (row.Place == THostRow::OnContainerWindow)
    screen.FormContainer = window.get();
  box.SetAutosize(row.Autosize);
  // The host's size reaches the box only in this call; until then the bounds set above have no
  // effect on its limits.
  box.Realign();
  EXPECT_EQ(box.SizeLimit(TSizeLimit::MinWidth), row.MinWidth);
  EXPECT_EQ(box.SizeLimit(TSizeLimit::MinHeight), row.MinHeight);
  EXPECT_EQ(box.SizeLimit(TSizeLimit::MaxWidth), row.MaxWidth);
  EXPECT_EQ(box.SizeLimit(TSizeLimit::MaxHeight), row.MaxHeight);
}

constexpr float kNoLimit = kFlexUndefined;

// In the owner's 300 x 200 an inset of 5 leaves 300 - 2 * 5 = 290 by 200 - 2 * 5 = 190. With a
// host, minimum and maximum are equal, which fixes the size; without one there is a minimum of 50
// and no maximum.
const THostRow kHostRows[] = {
    {"WithoutOwnerOrContainerWindowFiftySquareAndNoMaximum", THostRow::Alone, 0, false, 50, 50, kNoLimit, kNoLimit},
    {"InTheOwnersWindowItsSize", THostRow::InOwner, 0, false, 300, 200, 300, 200},
    {"InTheOwnersWindowLessTheInsetOnEachSide", THostRow::InOwner, 5, false, 290, 190, 290, 190},
    {"OnTheFormsContainerWindowItsSize", THostRow::OnContainerWindow, 0, false, 400, 300, 400, 300},
};

INSTANTIATE_TEST_SUITE_P(Hosts, RealignHost, testing::ValuesIn(kHostRows), test_rows::TNameFrom<&THostRow::Name>());

TEST_F(ContainerTest, RealignOrdersMeasuresAndPlacesTheSubtree)
{
  QStringList log;
  TBox owner(nullptr);
  owner.Obj()->setBounds(QRect(0, 0, 200, 100));
  TBox& box = add<TBox>(owner);
  box.SetFlexDirection(TFlexDirection::Column);
  TLeaf& a = add<TLeaf>(box, u"a"_s, &log);
  TLeaf& b = add<TLeaf>(box, u"b"_s, &log);
  a.SetSizeLimit(TSizeLimit::MinHeight, 10);
  b.SetSizeLimit(TSizeLimit::MinHeight, 20);
  // The keys are given in the reverse of the order of creation, so the checks can tell whether the
  // sort came before the measuring.
  box.SetChildrenFlexOrder({TVariant(u"b"_s), TVariant(u"a"_s)});
  box.Realign();
  EXPECT_EQ(childNames(box).toStdString(), "b,a");
  EXPECT_EQ(log.join(u',').toStdString(), "size b,size a");
  // No SetParent was called in this test: Realign itself attaches the native windows to their
  // containers' windows.
  EXPECT_EQ(box.Obj()->nativeParent(), owner.Obj());
  EXPECT_EQ(a.Obj()->nativeParent(), box.Obj());
  EXPECT_EQ(box.Obj()->bounds(), QRect(0, 0, 200, 100));
  // In a column the children stretch over the full width of 200 and stack by height: b takes 0 to
  // 20, and a starts at 20 with its 10.
  EXPECT_EQ(b.Obj()->bounds(), QRect(0, 0, 200, 20));
  EXPECT_EQ(a.Obj()->bounds(), QRect(0, 20, 200, 10));
}

// A container that grows to take in its children, as an auto-sizing panel does: it reports
// that it is not in place each time it grew.
class TGrowingBox : public TBox {
public:
  using TBox::TBox;
  int Placements = 0;
  bool ApplyLayout() override
  {
    ++Placements;
    // The children are placed first, because their right edges are what decides whether the panel
    // has to grow.
    const bool placed = TBox::ApplyLayout();
    int right = 0;
    for (int i = 0; i < Count(); ++i)
      right = std::max(right, Children(i)->Obj()->bounds().right() + 1);
    // Once the panel is wide enough the base class's answer stands, which lets the layout pass
    // end.
    if (Obj()->bounds().width() >= right)
      return placed;
    // Minimum and maximum both take the new width, so the next pass can neither shrink the panel
    // nor hold it at its old maximum.
    SetSizeLimit(TSizeLimit::MinWidth, float(right));
    SetSizeLimit(TSizeLimit::MaxWidth, float(right));
    SetWidth(float(right));
    // The answer false asks the container for another layout pass with the new limits.
    return false;
  }
};

TEST_F(ContainerTest, AnAutoGrowingPanelConverges)
{
  TBox root(nullptr);
  TGrowingBox& panel = add<TGrowingBox>(root);
  panel.SetSizeLimit(TSizeLimit::MaxWidth, 100);
  TLeaf& wide = add<TLeaf>(panel, u"wide"_s);
  wide.SetSizeLimit(TSizeLimit::MinWidth, 120);
  wide.SetSizeLimit(TSizeLimit::MinHeight, 10);
  root.Realign();
  // In the first placement the panel is 100 wide and the leaf reaches 120, so the panel grows and
  // reports false. In the second it is 120 wide, which is enough.
  EXPECT_EQ(panel.Placements, 2);
  EXPECT_EQ(panel.Obj()->bounds().width(), 120);
}

// A control that never reports itself in place.
class TRestlessLeaf : public TLeaf {
public:
  using TLeaf::TLeaf;
  int Placements = 0;
  bool ApplyLayout() override
  {
    // The base class isn't called, so the count and the refusal are all this leaf adds to a pass.
    ++Placements;
    return false;
  }
};

TEST_F(ContainerTest, APlacementThatAlwaysFailsRaisesAfterExactly101Placements)
{
  TBox box(nullptr);
  // The error names the container by its component name, and this box was made without one.
  box.Obj()->setComponentName(u"board"_s);
  TRestlessLeaf& leaf = add<TRestlessLeaf>(box, u"r"_s);
  try {
    box.Realign();
    // Reaching this line means that Realign returned normally; without it a missing error could go
    // unnoticed.
    FAIL() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.message().toStdString(), "Control location error: board");
  }
  // The first placement isn't a retry, hence the 1 on top of the limit.
  EXPECT_EQ(leaf.Placements, TContainer::kMaxLayoutRetries + 1);
}

// --- Game panels ---

TEST_F(ContainerTest, UpdateExPanelsRefreshesEveryGamePanelOfTheSubtreeByPriority)
{
  QStringList log;
  TBox root(nullptr);
  TFakeGamePanel& p = add<TFakeGamePanel>(root, u"p"_s, log);
  TFakeGamePanel& q = add<TFakeGamePanel>(p, u"q"_s, log);
  TBox& box = add<TBox>(root);
  TFakeGamePanel& r = add<TFakeGamePanel>(box, u"r"_s, log);
  TFakeGamePanel& s = add<TFakeGamePanel>(root, u"s"_s, log);
  // The tree is root[p[q], box[r], s]. Each panel gets a priority that disagrees with its place in
  // the tree, so that the two orders can be told apart.
  p.SetflexPriority(-1);
  q.SetflexPriority(1);
  r.SetflexPriority(0);
  s.SetflexPriority(1);
  root.UpdateExPanels();
  // The priorities hold across levels: r (0) comes first, q and s (both 1) follow in tree order,
  // and p (-1) goes last, even after its own child q.
  EXPECT_EQ(log.join(u',').toStdString(), "r:false,q:false,s:false,p:false");
}

TEST_F(ContainerTest, WidenCardItemsWidensNarrowCardItemsHeadingGamePanels)
{
  QStringList log;
  TBox root(nullptr);
  TFakeGamePanel& hand = add<TFakeGamePanel>(root, u"hand"_s, log);
  TFakeGameItem& card = add<TFakeGameItem>(hand, u"card"_s, true);
  TFakeGameItem& second = add<TFakeGameItem>(hand, u"second"_s, true);
  TBox& box = add<TBox>(root);
  TFakeGamePanel& deep = add<TFakeGamePanel>(box, u"deep"_s, log);
  TFakeGameItem& deepCard = add<TFakeGameItem>(deep, u"deepcard"_s, true);
  TFakeGamePanel& dice = add<TFakeGamePanel>(root, u"dice"_s, log);
  TFakeGameItem& die = add<TFakeGameItem>(dice, u"die"_s, false);
  TFakeGamePanel& wide = add<TFakeGamePanel>(root, u"wide"_s, log);
  TFakeGameItem& wideCard = add<TFakeGameItem>(wide, u"widecard"_s, true);
  // The casts give the list one element type, as the items are of a derived class.
  for (TCustomControl* item : {static_cast<TCustomControl*>(&card),
                               static_cast<TCustomControl*>(&second),
                               static_cast<TCustomControl*>(&deepCard),
                               static_cast<TCustomControl*>(&die)})
    item->SetSizeLimit(TSizeLimit::MinWidth, 40.5f);
  // This card is already wider than the 60.2 asked for, so it must keep its width.
  wideCard.SetSizeLimit(TSizeLimit::MinWidth, 60.9f);
  root.WidenCardItems(60.2f);
  // The card gets the new width as minimum and maximum, with its fraction kept.
  EXPECT_EQ(card.SizeLimit(TSizeLimit::MinWidth), 60.2f);
  EXPECT_EQ(card.SizeLimit(TSizeLimit::MaxWidth), 60.2f);
  // Only the item at the head of a panel is widened; the second card keeps 40.5.
  EXPECT_EQ(second.SizeLimit(TSizeLimit::MinWidth), 40.5f);
  // This panel sits inside a plain container, so the search has to go below the root's own
  // children.
  EXPECT_EQ(deepCard.SizeLimit(TSizeLimit::MinWidth), 60.2f);
  // The die heads its panel and is narrow, but it isn't a card item.
  EXPECT_EQ(die.SizeLimit(TSizeLimit::MinWidth), 40.5f);
  EXPECT_EQ(wideCard.SizeLimit(TSizeLimit::MinWidth), 60.9f);
}

// --- Focus search through containers ---

struct TContainerFocusRow {
  const char* Name;
  // The key of a control in the test's map, not its Name; at() throws for a key that isn't there.
  const char* From;
  bool Forward;
  const char* Expected;
};

void PrintTo(const TContainerFocusRow& row, std::ostream* os)
{
  *os << row.Name;
}

class ContainerFocus : public testing::TestWithParam<TContainerFocusRow> {
protected:
  THeadlessGuiPlatform fPlatform;
};

// The tree: root[a, box[b], game panel G[g, card item k], h], and u owned by box but not listed.
TEST_P(ContainerFocus, WalksTheChildrenAndNeverEntersGamePanels)
{
  const TContainerFocusRow& row = GetParam();
  QStringList log;
  TFakeScreen screen;
  TBox root(&screen);
  std::map<std::string, TCustomControl*> byName;
  byName["a"] = &add<TLeaf>(root, u"a"_s);
  TBox& box = add<TBox>(root, u"box"_s);
  byName["b"] = &add<TLeaf>(box, u"b"_s);
  TFakeGamePanel& game = add<TFakeGamePanel>(root, u"g"_s, log);
  // Mind the case: the key "G" is the game panel, whose control name is "g", while the key "g" is
  // the leaf "gl" inside it.
  byName["G"] = &game;
  byName["g"] = &add<TLeaf>(game, u"gl"_s);
  byName["k"] = &add<TFakeGameItem>(game, u"k"_s, true);
  byName["h"] = &add<TLeaf>(root, u"h"_s);
  // The box owns this leaf but doesn't list it, because it was never added. Declared after the
  // root, it is destroyed before its owner.
  TLeaf unlisted(&box, u"u"_s);
  byName["u"] = &unlisted;
  TCustomControl* from = byName.at(row.From);
  TCustomControl* found =
      row.Forward ? TControl::NextFocusable(from, false, false) : TControl::PrevFocusable(from, false, false);
  // The result stays "?" when the search finds nothing or stops on a control outside the map, such
  // as the plain box.
  std::string name = "?";
  for (const auto& [known, control] : byName)
    if (control == found)
      name = known;
  EXPECT_EQ(name, row.Expected);
}

// Going forward from a, the plain box is no stop and the search lands on b inside it. A game panel
// is a stop, and its content is passed over in both directions: G leads to h, and h leads back to
// G and not to k. Starting inside the panel, at g, the search goes on to its sibling k.
const TContainerFocusRow kContainerFocusRows[] = {
    {"NextDescendsIntoAContainer", "a", true, "b"},
    {"NextStopsOnAGamePanel", "b", true, "G"},
    {"NextPassesOverAGamePanelsChildren", "G", true, "h"},
    {"PrevStopsOnAGamePanel", "h", false, "G"},
    {"InsideAGamePanelTheSearchStaysAmongItsChildren", "g", true, "k"},
    {"AControlItsOwnerDoesNotListIsItsOwnResult", "u", true, "u"},
};

INSTANTIATE_TEST_SUITE_P(Tree,
                         ContainerFocus,
                         testing::ValuesIn(kContainerFocusRows),
                         test_rows::TNameFrom<&TContainerFocusRow::Name>());

} // namespace
