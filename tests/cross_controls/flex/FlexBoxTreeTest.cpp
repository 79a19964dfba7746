// TFlexBox: tree operations, ownership, dirtiness and the write rules of the style properties.
#include "FlexTestUtil.h"

#include "cross_controls/flex/FlexAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A token whose use count shows whether the node holding it still exists.
std::shared_ptr<int> Watch(TFlexBox* ANode)
{
  // One reference is returned to the test and one lives in the node's baseline function. The count
  // is therefore 2 while the node exists and 1 once it has been destroyed. Watching a node
  // replaces the baseline function it had.
  auto token = std::make_shared<int>(0);
  ANode->SetOnBaseline([token](TFlexBox*, float, float) { return float(*token); });
  return token;
}

// Returns the assertion's text so that a test can compare the whole message. A call that does not
// throw yields a text no case expects, and an exception of another type passes through and fails
// the test.
std::string MessageOf(const std::function<void()>& AAction)
{
  try {
    AAction();
  } catch (const EFlexAssertion& e) {
    return e.what();
  }
  return "no exception";
}

// A layout is the way to reset the dirty flags, so the checks after it see only what the next
// operation marks.
void ClearDirt(TFlexBox* ARoot)
{
  ARoot->CalculateLayout();
}

} // namespace

TEST(FlexBoxTree, InsertChecksInOrderAndChangesNothingOnFailure)
{
  TFlexBox a, b;
  TFlexBox* child = AddChild(&a);
  ClearDirt(&a);
  ClearDirt(&b);
  // The child still belongs to the first tree. The refusal must leave both child lists, the parent
  // link and both dirty flags alone, which the following lines check.
  EXPECT_EQ(MessageOf([&] { b.Insert(0, child); }),
            "Child already has a owner, it must be removed first. (TFlexBox.Insert: child has no parent)");
  EXPECT_EQ(a.ChildCount(), 1);
  EXPECT_EQ(b.ChildCount(), 0);
  EXPECT_EQ(child->Parent(), &a);
  EXPECT_FALSE(a.IsDirty());
  EXPECT_FALSE(b.IsDirty());

  EXPECT_EQ(MessageOf([&] { b.Insert(0, nullptr); }), "Assertion failure (TFlexBox.Insert: child is nil)");
  // Every insertion of this node is refused, so ownership stays here. A successful one would hand
  // it to the parent, and it would then be freed twice.
  auto loose = std::make_unique<TFlexBox>();
  EXPECT_EQ(MessageOf([&] { b.Insert(1, loose.get()); }),
            "Assertion failure (TFlexBox.Insert: index in 0..ChildCount)");
  // A measure function makes the node a leaf, so even a valid child at a valid index is refused.
  b.SetOnMeasure([](TFlexBox*, float, TMeasureMode, float, TMeasureMode) { return TFlexSize{}; });
  EXPECT_EQ(MessageOf([&] { b.Insert(0, loose.get()); }),
            "Cannot add child: Nodes with measure functions cannot have children. (TFlexBox.Insert: no measure "
            "function)");
  EXPECT_EQ(loose->Parent(), nullptr);
}

TEST(FlexBoxTree, ChildListGrowsByItsRule)
{
  TFlexBox node;
  // Capacities in the order they are reached: steps of 4 up to 12, steps of 16 up to 76, then half
  // as much again, rounded down, as in 171 + 85 = 256.
  const int expected[] = {4, 8, 12, 28, 44, 60, 76, 114, 171, 256};
  int next = 0;
  for (int count = 1; count <= 256; ++count) {
    AddChild(&node);
    // Here next counts the capacities reached so far, so the current one is at next - 1. The fifth
    // child exceeds 4 and moves on to 8. The loop must end at the last capacity, 256, since one
    // more child would read past the table.
    if (count > (next == 0 ? 0 : expected[next - 1]))
      ++next;
    ASSERT_EQ(node.ChildCapacity(), expected[next - 1]) << count << " children";
  }
  // One child more than the capacities 4 and 12, each in a list of its own, shows the step to 8
  // and to 28.
  TFlexBox five, thirteen;
  for (int i = 0; i < 5; ++i)
    AddChild(&five);
  for (int i = 0; i < 13; ++i)
    AddChild(&thirteen);
  EXPECT_EQ(five.ChildCapacity(), 8);
  EXPECT_EQ(thirteen.ChildCapacity(), 28);
}

TEST(FlexBoxTree, DeleteRemoveClearAndDestroyFreeWhatTheyTakeOut)
{
  TFlexBox root;
  TFlexBox* first = AddChild(&root);
  TFlexBox* second = AddChild(&root);
  TFlexBox* third = AddChild(&root);
  TFlexBox* grandchild = AddChild(second);
  // The tokens are placed before the layout, so that the dirty flag checked later can come only
  // from the deletion.
  const auto secondToken = Watch(second);
  const auto grandToken = Watch(grandchild);
  ClearDirt(&root);

  root.Delete(1);
  EXPECT_EQ(secondToken.use_count(), 1); // freed with its subtree
  EXPECT_EQ(grandToken.use_count(), 1);
  EXPECT_EQ(root.ChildCount(), 2);
  // The later child moves down from index 2 to 1, which also makes 2 the first invalid index
  // below.
  EXPECT_EQ(root.GetChild(1), third);
  EXPECT_TRUE(root.IsDirty());
  EXPECT_EQ(MessageOf([&] { root.Delete(2); }), "Assertion failure (TFlexBox.Delete: index in 0..ChildCount-1)");

  ClearDirt(&root);
  TFlexBox stranger;
  // Removing a node that is not a child does nothing: no exception, no change to the list and no
  // dirty mark.
  root.Remove(&stranger);
  EXPECT_FALSE(root.IsDirty());
  EXPECT_EQ(root.ChildCount(), 2);

  // A node freed directly leaves its parent's list first.
  const auto thirdToken = Watch(third);
  // The destructor takes the node out of the root's list and marks the root. Without that, the
  // root would keep a dangling pointer and free the node again.
  delete third;
  EXPECT_EQ(thirdToken.use_count(), 1);
  EXPECT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(root.GetChild(0), first);
  EXPECT_TRUE(root.IsDirty());

  ClearDirt(&root);
  const auto firstToken = Watch(first);
  root.Clear();
  EXPECT_EQ(firstToken.use_count(), 1);
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_FALSE(root.IsDirty()); // Clear leaves the flag as it was
  EXPECT_EQ(MessageOf([&] { root.GetChild(0); }), "Assertion failure (TFlexBox.GetChild: index in 0..ChildCount-1)");
}

TEST(FlexBoxTree, ExtractHandsOverTheChildWithItsSubtreeAndStyle)
{
  TFlexBox root;
  AddChild(&root);
  TFlexBox* middle = AddChild(&root);
  TFlexBox* last = AddChild(&root);
  TFlexBox* grandchild = AddChild(middle);
  middle->SetMaxWidth(40);
  const auto grandToken = Watch(grandchild);
  ClearDirt(&root);

  // Unlike Delete, Extract gives the node to the caller, with its children and style intact, and
  // clears its parent link.
  std::unique_ptr<TFlexBox> taken = root.Extract(1);
  EXPECT_EQ(taken.get(), middle);
  EXPECT_EQ(taken->Parent(), nullptr);
  EXPECT_EQ(taken->MaxWidth().FValue, 40);
  ASSERT_EQ(taken->ChildCount(), 1);
  EXPECT_EQ(taken->GetChild(0), grandchild);
  EXPECT_EQ(grandToken.use_count(), 2); // the subtree lives on
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.GetChild(1), last);
  EXPECT_TRUE(root.IsDirty());

  TFlexBox other;
  // Add takes ownership, so the pointer has to be released first; otherwise both the new parent
  // and the unique_ptr would free the node.
  other.Add(taken.release());
  EXPECT_EQ(middle->Parent(), &other);
  EXPECT_EQ(MessageOf([&] { root.Extract(2); }), "Assertion failure (TFlexBox.Extract: index in 0..ChildCount-1)");
}

TEST(FlexBoxTree, BringToFrontMovesToTheEndAndMarksTheParent)
{
  TFlexBox root;
  TFlexBox* a = AddChild(&root);
  TFlexBox* b = AddChild(&root);
  TFlexBox* c = AddChild(&root);
  ClearDirt(&root);
  // The front is the end of the child list. The others keep their order, so a, b, c becomes b, c,
  // a.
  a->bringToFront();
  EXPECT_EQ(root.GetChild(0), b);
  EXPECT_EQ(root.GetChild(1), c);
  EXPECT_EQ(root.GetChild(2), a);
  EXPECT_TRUE(root.IsDirty());
  ClearDirt(&root);
  a->bringToFront(); // already last: still marks
  EXPECT_TRUE(root.IsDirty());
  EXPECT_EQ(MessageOf([&] { root.bringToFront(); }), "Assertion failure (TFlexBox.bringToFront: node has a parent)");

  // Iterating over a node visits its children in list order, so it shows the same order as
  // GetChild.
  std::vector<TFlexBox*> seen;
  for (TFlexBox* child : root)
    seen.push_back(child);
  EXPECT_EQ(seen, (std::vector<TFlexBox*>{b, c, a}));
}

TEST(FlexBoxTree, DirtyChainStopsAtTheFirstDirtyAncestorAndDropsBases)
{
  TFlexBox root;
  TFlexBox* middle = AddChild(&root);
  // A basis of 20 makes the layout store a computed basis in the leaf, which the change below must
  // drop.
  TFlexBox* leaf = AddChild(middle, [](TFlexBox* n) { n->SetFlexBasis(20); });
  root.SetMinWidth(100);
  root.SetMaxWidth(100);
  ClearDirt(&root);
  EXPECT_FALSE(leaf->Layout().ComputedFlexBasis.IsUndefined());

  // Writing the value already held is not a change and marks nothing. Column differs from the
  // stored direction, so it marks the leaf and each ancestor and drops the computed bases kept
  // from the last layout.
  leaf->SetFlexDirection(leaf->FlexDirection());
  EXPECT_FALSE(leaf->IsDirty());
  leaf->SetFlexDirection(TFlexDirection::Column);
  EXPECT_TRUE(leaf->IsDirty());
  EXPECT_TRUE(middle->IsDirty());
  EXPECT_TRUE(root.IsDirty());
  EXPECT_TRUE(leaf->Layout().ComputedFlexBasis.IsUndefined());
  EXPECT_TRUE(middle->Layout().ComputedFlexBasis.IsUndefined());

  // The leaf has no measure function, so marking it by hand is refused even though it is dirty
  // already.
  EXPECT_EQ(
      MessageOf([&] { leaf->MarkDirty(); }),
      "Only leaf nodes with custom measure functions should manually mark themselves as dirty (TFlexBox.MarkDirty: "
      "measure function set)");
}

TEST(FlexBoxTree, MeasureFunctionOnlyOnLeavesAndRefusedWithoutStoring)
{
  TFlexBox node;
  AddChild(&node);
  const auto measure = [](TFlexBox*, float, TMeasureMode, float, TMeasureMode) { return TFlexSize{}; };
  EXPECT_EQ(MessageOf([&] { node.SetOnMeasure(measure); }),
            "Cannot set measure function: Nodes with measure functions cannot have children. (TFlexBox.OnMeasure: node "
            "has no children)");
  // The refused function must not be kept, or the node would have both children and a measure
  // function.
  EXPECT_FALSE(node.IsMeasureDefined());
  EXPECT_EQ(node.NodeType(), TNodeType::Default);
  // With its children gone the node accepts the function and becomes a Text node; setting nullptr
  // turns it back.
  node.Clear();
  node.SetOnMeasure(measure);
  EXPECT_EQ(node.NodeType(), TNodeType::Text);
  node.SetOnMeasure(nullptr);
  EXPECT_EQ(node.NodeType(), TNodeType::Default);
}

TEST(FlexBoxTree, PropertyReadersAndWriteRules)
{
  TFlexBox node;
  // The readers give effective defaults for grow and shrink, but the undefined marker for Flex and
  // AspectRatio. That marker compares equal to itself, so it is not a NaN.
  EXPECT_EQ(node.FlexGrow(), 0);
  EXPECT_EQ(node.FlexShrink(), 1);
  EXPECT_EQ(node.Flex(), kFlexUndefined);
  EXPECT_EQ(node.AspectRatio(), kFlexUndefined);
  EXPECT_EQ(node.Width().FValue, kFlexUndefined); // Auto reads as the undefined marker
  EXPECT_EQ(node.Width().FUnits, TUnit::Auto);

  // Each case writes through the setter and reads the raw style, which shows what was stored and
  // not what a reader makes of it. Unusable values end differently by property: an undefined Width
  // becomes Auto, a huge MaxWidth becomes Undefined, and an undefined FlexBasis becomes 0 points.
  struct TCase {
    const char* name;
    std::function<void(TFlexBox&)> set;
    std::function<TValue(const TFlexBox&)> read;
    TValue stored;
    bool changes = true; // false where the default already is the stored value
  } cases[] = {
      {"MaxWidth Auto stores a point",
       [](TFlexBox& n) { n.SetMaxWidth(TValue::Auto()); },
       [](const TFlexBox& n) { return n.Style().MaxDimensions[TFlexDimension::Width]; },
       TValue(0, TUnit::Point)},
      {"MaxWidth 1e9 stores Undefined",
       [](TFlexBox& n) { n.SetMaxWidth(TValue(1e9f, TUnit::Point)); },
       [](const TFlexBox& n) { return n.Style().MaxDimensions[TFlexDimension::Width]; },
       TValue(0, TUnit::Undefined),
       false},
      {"Width undefined percent stores Auto",
       [](TFlexBox& n) { n.SetWidth(TValue(1e21f, TUnit::Percent)); },
       [](const TFlexBox& n) { return n.Style().Dimensions[TFlexDimension::Width]; },
       TValue::Auto(),
       false},
      {"Width percent",
       [](TFlexBox& n) { n.SetWidth(TValue::Percent(50)); },
       [](const TFlexBox& n) { return n.Style().Dimensions[TFlexDimension::Width]; },
       TValue::Percent(50)},
      {"FlexBasis 1e21 point stores 0 points",
       [](TFlexBox& n) { n.SetFlexBasis(TValue(1e21f, TUnit::Point)); },
       [](const TFlexBox& n) { return n.Style().FlexBasis; },
       TValue(0, TUnit::Point)},
      {"Margin Auto",
       [](TFlexBox& n) { n.SetMarginLeft(TValue::Auto()); },
       [](const TFlexBox& n) { return n.Style().Margin[TEdge::Left]; },
       TValue::Auto()},
      {"Padding Auto stores a point",
       [](TFlexBox& n) { n.SetPaddingTop(TValue::Auto()); },
       [](const TFlexBox& n) { return n.Style().Padding[TEdge::Top]; },
       TValue(0, TUnit::Point)},
      {"Position percent",
       [](TFlexBox& n) { n.SetLeft(TValue::Percent(10)); },
       [](const TFlexBox& n) { return n.Style().Position[TEdge::Left]; },
       TValue::Percent(10)},
  };
  for (const TCase& c : cases) {
    // The node gets a parent so that the parent's flag can show whether the write was passed up as
    // a change.
    TFlexBox parent;
    TFlexBox* n = AddChild(&parent);
    ClearDirt(&parent);
    c.set(*n);
    const TValue got = c.read(*n);
    EXPECT_EQ(got.FUnits, c.stored.FUnits) << c.name;
    EXPECT_EQ(got.FValue, c.stored.FValue) << c.name;
    EXPECT_EQ(parent.IsDirty(), c.changes) << c.name;
    ClearDirt(&parent);
    c.set(*n); // the same value again changes nothing
    EXPECT_FALSE(parent.IsDirty()) << c.name;
  }
}

TEST(FlexBoxTree, CopyStyleMarksOnlyWhenTheStyleDiffers)
{
  TFlexBox parent, source;
  TFlexBox* target = AddChild(&parent);
  ClearDirt(&parent);
  // Both styles still hold the defaults, so the copy finds no difference and leaves the parent
  // alone.
  target->CopyStyle(&source);
  EXPECT_FALSE(parent.IsDirty());
  source.SetFlexGrow(0); // undefined to a defined 0 is a change
  target->CopyStyle(&source);
  EXPECT_TRUE(parent.IsDirty());
  EXPECT_EQ(MessageOf([&] { target->CopyStyle(nullptr); }), "Assertion failure (TFlexBox.CopyStyle: source is nil)");
}

TEST(FlexBoxTree, LayoutMarginsReadStartAndStopSwappedUnderRightToLeft)
{
  auto root = MakeRoot(100, 100);
  TFlexBox* child = AddChild(root.get(), [](TFlexBox* n) {
    n->SetMarginLeft(3);
    n->SetMarginRight(7);
    n->SetPaddingLeft(1);
    n->SetPaddingRight(2);
  });
  // The same style is laid out in both directions, which shows that Start and Stop are resolved at
  // layout time: Start reads the left 3 first and the right 7 after the second pass.
  root->CalculateLayout(TDirection::LTR);
  EXPECT_EQ(child->LayoutMarginLeft(), 3);
  EXPECT_EQ(child->LayoutMarginStart(), 3);
  root->CalculateLayout(TDirection::RTL);
  // Right-to-left, Start is the right margin; Left still reads the left one.
  EXPECT_EQ(child->LayoutMarginStart(), 7);
  EXPECT_EQ(child->LayoutMarginLeft(), 3);
  EXPECT_EQ(child->LayoutMarginRight(), 7);
  EXPECT_EQ(child->LayoutPaddingLeft(), 1);
  // The child sets no direction of its own and takes the one passed to the root's layout.
  EXPECT_EQ(child->LayoutDirection(), TDirection::RTL);
}
