// TContainer: construction and destruction, the children and their nodes, ordering by key, the
// animation manager and the flexbox container properties. The layout pass is in
// ContainerLayout.cpp, the script class in ContainerScripts.cpp.
#include "cross_controls/forms/Container.h"

#include "core/ObjectValue.h"
#include "core/TypeCast.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/forms/ContainerAnimation.h"

#include <algorithm>
#include <utility>

// Keeps a container's ordered list of owned children in step with the children of its flexbox
// node. Additions place the node first and then extend the list. Removals go through Delete, which
// unlists the child, gives its node back and drops it from the animations; clearing, detaching and
// moving are built on it. Sorting sends children to the end one by one, so list, nodes and native
// stacking change together. The flexbox properties live in the node, and the methods here only
// pass them on.
TContainer::TContainer(TObject* aOwner, const QString& aName) : TControl(aOwner, aName)
{
  assertControlThread();
}

TContainer::~TContainer()
{
  assertControlThread();
  // Stopped while the children still exist, because the manager paces their animations.
  StopAnimation();
  TContainer::Clear();
}

// --- Children ---

std::vector<TContainer::TChild>::iterator TContainer::find(const TCustomControl* aControl)
{
  return std::find_if(fChildren.begin(), fChildren.end(), [aControl](const auto& c) { return c.get() == aControl; });
}

TCustomControl* TContainer::Children(int aIndex) const
{
  return aIndex >= 0 && aIndex < Count() ? fChildren[size_t(aIndex)].get() : nullptr;
}

int TContainer::IndexOf(const TCustomControl* aControl) const
{
  for (int i = 0; i < Count(); ++i)
    if (fChildren[size_t(i)].get() == aControl)
      return i;
  return -1;
}

TControl* TContainer::Find(const QString& aName) const
{
  const QString name = aName.trimmed().toLower();
  // Only the argument is normalised: " Title " finds a child named "title", but a Name holding
  // capitals would never match. The search covers direct children, not deeper ones.
  for (const TChild& child : fChildren)
    if (child.AsControl && child.AsControl->Name == name)
      return child.AsControl;
  return nullptr;
}

TCustomControl* TContainer::AddControl(std::unique_ptr<TCustomControl> aControl)
{
  return InsertControl(Count(), std::move(aControl));
}

TCustomControl* TContainer::InsertControl(int aIndex, std::unique_ptr<TCustomControl> aControl)
{
  assertControlThread();
  Q_ASSERT_X(aControl && aControl->Owner() == this, "TContainer", "a child is made with its container as owner");
  // With three children, -1 becomes 0 and 9 becomes 3, so the insertion position below is valid.
  const int index = std::clamp(aIndex, 0, Count());
  // The node first: a node that cannot join (it has a parent) leaves the list unchanged.
  aControl->PlaceNode(*FlexBox(), index);
  TCustomControl* control = aControl.get();
  // The casts use the raw pointer because the braces evaluate left to right and aControl is
  // already empty when they run.
  TChild child{std::move(aControl), cachedCast<TContainer>(control), cachedCast<TControl>(control)};
  fChildren.insert(fChildren.begin() + index, std::move(child));
  return control;
}

void TContainer::append(std::unique_ptr<TCustomControl> aControl)
{
  aControl->PlaceNode(*FlexBox(), Count());
  TCustomControl* control = aControl.get();
  fChildren.push_back({std::move(aControl), cachedCast<TContainer>(control), cachedCast<TControl>(control)});
}

TCustomControl* TContainer::AddKind(const QString& aClassName, const TControlArgs& aArgs)
{
  assertControlThread();
  const TControlClass* cls = ControlClasses::Find(aClassName);
  if (!cls || !cls->Create)
    ControlClasses::RaiseNotRegistered(aClassName);
  TCustomControl* control = AddControl(cls->Create(*this, aArgs));
  // Runs once the control is listed and its node has joined, so the hook can rely on its place in
  // the container.
  if (cls->AfterAdd)
    cls->AfterAdd(*control, aArgs);
  return control;
}

std::unique_ptr<TCustomControl> TContainer::Delete(TCustomControl* aControl)
{
  assertControlThread();
  const auto it = find(aControl);
  if (it == fChildren.end())
    return nullptr;
  // Taken out before the erase, which would otherwise free the control together with its entry.
  std::unique_ptr<TCustomControl> child = std::move(it->Control);
  fChildren.erase(it);
  child->TakeNodeBack();
  if (fAnimationManager)
    fAnimationManager->RemoveControl(*child);
  return child;
}

void TContainer::Detach(TCustomControl* aControl)
{
  assertControlThread();
  std::unique_ptr<TCustomControl> child = Delete(aControl);
  if (!child)
    return;
  child->SetParent(static_cast<TNativeControl*>(nullptr));
  child->setOwner(nullptr);
  child->setVisible(false);
  // Without a screen the control is the script's alone, to free when it likes.
  TCustomControl* detached = child.release();
  if (IControlScreen* screen = Interf())
    screen->KeepDetached(*detached);
}

void TContainer::Clear()
{
  // A nested Clear finds true and restores true, so ChildrenGoing keeps answering true until the
  // outermost call ends.
  assertControlThread();
  // Restored, not cleared: a handler may run Clear again inside this one.
  const bool wasClearing = std::exchange(fClearing, true);
  // The end of the list is read afresh on each round, since handlers may remove children in
  // between.
  while (!fChildren.empty()) {
    // After the nested Clear this pointer may dangle. It then serves only as an address for Delete
    // to look up, and Delete returns null when no entry matches.
    TCustomControl* last = fChildren.back().get();
    if (TContainer* container = fChildren.back().AsContainer)
      container->TContainer::Clear();
    // A handler run while the child's children went may have freed the child already; the
    // child leaves the list before it is freed, so nothing it runs as it goes finds it listed.
    std::unique_ptr<TCustomControl> child = Delete(last);
    child.reset();
  }
  fClearing = wasClearing;
}

bool TContainer::ChildrenGoing() const
{
  if (fClearing)
    return true;
  for (const TChild& child : fChildren)
    if ((child.AsControl && child.AsControl->Destroying()) || (child.AsContainer && child.AsContainer->ChildrenGoing()))
      return true;
  return false;
}

void TContainer::bringChildToFront(TCustomControl* aControl)
{
  assertControlThread();
  const auto it = find(aControl);
  if (it == fChildren.end() || it + 1 == fChildren.end())
    return;
  // Moving B in A, B, C, D gives A, C, D, B: the others keep their relative order. The node and
  // the native control must follow, or layout and stacking would no longer match the list.
  std::rotate(it, it + 1, fChildren.end());
  aControl->FlexBox()->bringToFront();
  if (TNativeControl* native = aControl->Obj())
    native->bringToFront();
}

// --- IControlContainer ---

void TContainer::DeleteChild(TCustomControl& aChild)
{
  // The child's destructor frees it.
  (void)Delete(&aChild).release();
}

void TContainer::MoveChildTo(TCustomControl& aChild, IControlContainer& aTarget)
{
  assertControlThread();
  auto* target = dynamic_cast<TContainer*>(&aTarget);
  Q_ASSERT_X(target, "TContainer", "children move only between containers");
  // Repeats the assertion's condition because release builds compile the assertion out; a child
  // that is not listed here is left alone.
  if (!target || find(&aChild) == fChildren.end())
    return;
  // Uses append rather than InsertControl, whose assertion demands that the owner be the receiving
  // container. With this container itself as target, the child simply ends up last.
  target->append(Delete(&aChild));
}

// --- Ordering by key ---

std::vector<TCustomControl*> TContainer::keyedChildren(const QList<TVariant>& aItems) const
{
  std::vector<TCustomControl*> keyed;
  for (const TVariant& item : aItems) {
    TCustomControl* child = nullptr;
    if (item.isObject()) {
      child = dynamic_cast<TCustomControl*>(VarToObject(item));
      // A control that belongs to another container is dropped here, as is an object that is no
      // control, since a null pointer is never listed.
      if (IndexOf(child) < 0)
        child = nullptr;
    } else if (item.isString()) {
      child = Find(varToStr(item));
    }
    // Items without a match take up no position: "gone", "b", "a" with no child "gone" gives b
    // position 0 and a position 1.
    if (child)
      keyed.push_back(child);
  }
  return keyed;
}

void TContainer::SetChildrenFlexOrder(const QList<TVariant>& aItems)
{
  assertControlThread();
  const std::vector<TCustomControl*> keyed = keyedChildren(aItems);
  for (const TChild& child : fChildren) {
    // The first occurrence counts, but duplicates still use up positions: for a, a, b the result
    // is a = 0 and b = 2.
    const auto at = std::find(keyed.begin(), keyed.end(), child.get());
    child.get()->SetflexOrder(at == keyed.end() ? -1 : int(at - keyed.begin()));
  }
}

void TContainer::SetChildrenFlexPriority(const QList<TVariant>& aItems)
{
  assertControlThread();
  const std::vector<TCustomControl*> keyed = keyedChildren(aItems);
  for (const TChild& child : fChildren) {
    const auto at = std::find(keyed.begin(), keyed.end(), child.get());
    // Moves nothing by itself: UpdateExPanels reads this key for its refresh order, while
    // SortByFlexOrder looks only at flexOrder.
    child.get()->SetflexPriority(at == keyed.end() ? -1 : int(at - keyed.begin()));
  }
}

void TContainer::SortByFlexOrder()
{
  assertControlThread();
  if (fChildren.empty())
    return;
  // Comes before the early return below, because a container whose own children are in order may
  // still hold unsorted ones deeper down.
  for (const TChild& child : fChildren)
    if (child.AsContainer)
      child.AsContainer->SortByFlexOrder();
  // Compares mapped keys, so -1, 2, 0 sorts as 0, 2, -1: a child without a place goes last.
  const auto byKey = [](const TCustomControl* a, const TCustomControl* b) {
    return FlexOrderKey(a->flexOrder()) < FlexOrderKey(b->flexOrder());
  };
  // Children already in order (all keys unset, most often) stay as they are.
  const bool inOrder = std::is_sorted(
      fChildren.begin(), fChildren.end(), [&](const TChild& a, const TChild& b) { return byKey(a.get(), b.get()); });
  if (inOrder)
    return;
  // A separate list of plain pointers, because bringChildToFront rotates fChildren while the loop
  // runs.
  std::vector<TCustomControl*> sorted;
  sorted.reserve(fChildren.size());
  for (const TChild& child : fChildren)
    sorted.push_back(child.get());
  std::stable_sort(sorted.begin(), sorted.end(), byKey);
  // The children already in place stay; from the first one out of place on, each goes to the
  // end in sorted order (natively too).
  bool moving = false;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (!moving && fChildren[i].get() == sorted[i])
      continue;
    // From here on every remaining child must move, even if its position seems to match, because
    // each move shifts the list. Sorting A, B, C into B, C, A passes through A, C, B and A, B, C
    // before reaching B, C, A.
    moving = true;
    bringChildToFront(sorted[i]);
  }
}

// --- Animation ---

IAnimationManager* TContainer::GetAnimationManager()
{
  assertControlThread();
  // Without an installed maker the link stays null, and the next call asks again.
  if (!fAnimationManager)
    if (TAnimationManagerMaker make = ControlClasses::AnimationManagerMaker())
      fAnimationManager = make(*this);
  return fAnimationManager;
}

void TContainer::StopAnimation()
{
  assertControlThread();
  if (fAnimationManager)
    fAnimationManager->Stop();
}

void TContainer::ClearAnimationManager()
{
  assertControlThread();
  // Drops the link without deleting, because the manager frees itself.
  fAnimationManager = nullptr;
}

// --- Flexbox container properties ---

TFlexDirection TContainer::FlexDirection() const
{
  return FlexBox()->FlexDirection();
}

void TContainer::SetFlexDirection(TFlexDirection aValue)
{
  assertControlThread();
  FlexBox()->SetFlexDirection(aValue);
}

TWrap TContainer::FlexWrap() const
{
  return FlexBox()->FlexWrap();
}

void TContainer::SetFlexWrap(TWrap aValue)
{
  assertControlThread();
  FlexBox()->SetFlexWrap(aValue);
}

TJustify TContainer::JustifyContent() const
{
  return FlexBox()->JustifyContent();
}

void TContainer::SetJustifyContent(TJustify aValue)
{
  assertControlThread();
  FlexBox()->SetJustifyContent(aValue);
}

TAlign TContainer::AlignItems() const
{
  return FlexBox()->AlignItems();
}

void TContainer::SetAlignItems(TAlign aValue)
{
  assertControlThread();
  FlexBox()->SetAlignItems(aValue);
}

TAlign TContainer::AlignContent() const
{
  return FlexBox()->AlignContent();
}

void TContainer::SetAlignContent(TAlign aValue)
{
  assertControlThread();
  FlexBox()->SetAlignContent(aValue);
}

float TContainer::Padding(TEdge aEdge) const
{
  // The stored number: 0 while the edge was never set.
  switch (aEdge) {
  case TEdge::Left:
  case TEdge::Top:
  case TEdge::Right:
  case TEdge::Bottom:
  case TEdge::Start:
  // Returns the number without its unit, so it reads as points only for padding stored that way,
  // as SetPadding does.
  case TEdge::Stop: return FlexBox()->Style().Padding[aEdge].FValue;
  // Horizontal, Vertical and All have no single number to report and give the undefined marker.
  default: return kFlexUndefined;
  }
}

void TContainer::SetPadding(TEdge aEdge, float aValue)
{
  assertControlThread();
  TFlexBox& node = *FlexBox();
  // This constructor keeps the Point unit even for a number that counts as undefined, where
  // SetPoint would switch to Undefined; Resolve gives undefined in both cases.
  const TValue value(aValue, TUnit::Point);
  switch (aEdge) {
  case TEdge::Left: node.SetPaddingLeft(value); return;
  case TEdge::Top: node.SetPaddingTop(value); return;
  case TEdge::Right: node.SetPaddingRight(value); return;
  case TEdge::Bottom: node.SetPaddingBottom(value); return;
  case TEdge::Start: node.SetPaddingStart(value); return;
  case TEdge::Stop: node.SetPaddingStop(value); return;
  // The combined edges are ignored: setting All changes no padding, so a caller sets each side
  // separately.
  default: return;
  }
}
