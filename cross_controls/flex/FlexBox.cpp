// TFlexBox: tree operations, dirtiness and the write rules of the style properties.
#include "cross_controls/flex/FlexBox.h"

#include "cross_controls/flex/FlexAssertion.h"
#include "cross_controls/flex/FlexAxis_p.h"

namespace {

// Growth of the child list: by 4 while below 9 slots, by 16 up to 64, then by half.
int GrownCapacity(int ACapacity)
{
  // Starting from an empty list the capacities run 4, 8, 12, 28, 44, 60, 76, 114. The
  // multiplication comes before the integer division so that the half is not lost.
  if (ACapacity > 64)
    return ACapacity * 3 / 2;
  return ACapacity < 9 ? ACapacity + 4 : ACapacity + 16;
}

} // namespace

bool TFlexBox::TEnumerator::MoveNext()
{
  // The count is read again at each step, so a child appended during a walk is still visited.
  if (FIndex >= FNode->ChildCount() - 1)
    return false;
  ++FIndex;
  return true;
}

TFlexBox* TFlexBox::TEnumerator::Current() const
{
  return FNode->GetChild(FIndex);
}

TFlexBox::TIterator TFlexBox::begin() const
{
  TIterator it{GetEnumerator(), false};
  // The enumerator has to be moved once before Current has a child to return, so the first step is
  // taken here.
  ++it;
  return it;
}

TFlexBox::TFlexBox()
{
  FStyle.Init();
  FLayout.Init();
  FResolvedDimensions[TDimension::Width].SetUndefined();
  FResolvedDimensions[TDimension::Height].SetUndefined();
}

TFlexBox::~TFlexBox()
{
  // Handles a node that is destroyed directly while still in a tree. Extract and Clear reset
  // FParent first, so nodes freed through them skip this block.
  if (FParent) {
    // Taken out of the parent's list without being freed a second time.
    const int index = FParent->IndexOf(this);
    if (index >= 0) {
      // The slot must give up ownership before DetachChildAt overwrites or resets it, otherwise
      // this node would be deleted again inside its own destructor.
      FParent->FChildren[index].release();
      FParent->DetachChildAt(index);
      FParent->MarkDirtyChain();
    }
    FParent = nullptr;
  }
  Clear();
}

// Closes the gap at AIndex and keeps the order of the rest. Callers empty the slot beforehand, as
// a child still owned there would be freed, and they mark the tree dirty themselves.
void TFlexBox::DetachChildAt(int AIndex)
{
  for (int i = AIndex; i < FChildCount - 1; ++i)
    FChildren[i] = std::move(FChildren[i + 1]);
  FChildren[FChildCount - 1].reset();
  --FChildCount;
}

// Takes ownership of AChild. The checks run before anything is changed, so after a failed one the
// tree is as it was and the child still belongs to the caller.
void TFlexBox::Insert(int AIndex, TFlexBox* AChild)
{
  FlexAssert(AChild != nullptr, "Assertion failure", "TFlexBox.Insert: child is nil");
  FlexAssert(AIndex >= 0 && AIndex <= FChildCount, "Assertion failure", "TFlexBox.Insert: index in 0..ChildCount");
  FlexAssert(AChild->FParent == nullptr,
             "Child already has a owner, it must be removed first.",
             "TFlexBox.Insert: child has no parent");
  FlexAssert(!FOnMeasure,
             "Cannot add child: Nodes with measure functions cannot have children.",
             "TFlexBox.Insert: no measure function");
  // The size of FChildren is the capacity; only the first FChildCount slots hold children, which
  // is why loops run to FChildCount.
  if (FChildCount == ChildCapacity())
    FChildren.resize(GrownCapacity(ChildCapacity()));
  // Shifting from the end moves each child into an empty slot. Going forward would overwrite, and
  // so free, the next child.
  for (int i = FChildCount; i > AIndex; --i)
    FChildren[i] = std::move(FChildren[i - 1]);
  FChildren[AIndex].reset(AChild);
  ++FChildCount;
  AChild->FParent = this;
  MarkDirtyChain();
}

void TFlexBox::Delete(int AIndex)
{
  FlexAssert(AIndex >= 0 && AIndex < FChildCount && FChildren[AIndex],
             "Assertion failure",
             "TFlexBox.Delete: index in 0..ChildCount-1");
  // Extracting first clears the child's FParent, so its destructor does not try to leave this list
  // a second time.
  Extract(AIndex).reset();
}

// Hands ownership to the caller; dropping the result destroys the child and its subtree.
std::unique_ptr<TFlexBox> TFlexBox::Extract(int AIndex)
{
  FlexAssert(AIndex >= 0 && AIndex < FChildCount && FChildren[AIndex],
             "Assertion failure",
             "TFlexBox.Extract: index in 0..ChildCount-1");
  std::unique_ptr<TFlexBox> child = std::move(FChildren[AIndex]);
  child->FParent = nullptr;
  DetachChildAt(AIndex);
  MarkDirtyChain();
  return child;
}

// Frees the child, so AChild must not be used afterwards. A node that is not in the list is
// ignored.
void TFlexBox::Remove(TFlexBox* AChild)
{
  const int index = IndexOf(AChild);
  if (index >= 0)
    Delete(index);
}

void TFlexBox::Clear()
{
  for (int i = 0; i < FChildCount; ++i) {
    std::unique_ptr<TFlexBox> child = std::move(FChildren[i]);
    // Cut before the child is destroyed at the end of this pass, or its destructor would call back
    // into the list being emptied.
    if (child)
      child->FParent = nullptr;
  }
  FChildCount = 0;
}

int TFlexBox::IndexOf(const TFlexBox* AChild) const
{
  for (int i = 0; i < FChildCount; ++i)
    if (FChildren[i].get() == AChild)
      return i;
  return -1;
}

void TFlexBox::bringToFront()
{
  FlexAssert(FParent != nullptr, "Assertion failure", "TFlexBox.bringToFront: node has a parent");
  const int index = FParent->IndexOf(this);
  FlexAssert(index >= 0, "Assertion failure", "TFlexBox.bringToFront: node is in its parent's list");
  // Held in a local while the others shift down, so that the move into this slot does not free the
  // node. The count and FParent stay unchanged.
  std::unique_ptr<TFlexBox> self = std::move(FParent->FChildren[index]);
  for (int i = index; i < FParent->FChildCount - 1; ++i)
    FParent->FChildren[i] = std::move(FParent->FChildren[i + 1]);
  FParent->FChildren[FParent->FChildCount - 1] = std::move(self);
  FParent->MarkDirtyChain();
}

TFlexBox* TFlexBox::GetChild(int AIndex) const
{
  FlexAssert(AIndex >= 0 && AIndex < FChildCount, "Assertion failure", "TFlexBox.GetChild: index in 0..ChildCount-1");
  return FChildren[AIndex].get();
}

void TFlexBox::CopyStyle(const TFlexBox* ASourceNode)
{
  FlexAssert(ASourceNode != nullptr, "Assertion failure", "TFlexBox.CopyStyle: source is nil");
  // An equal style is not copied again, which spares a new layout. Children and callbacks are not
  // part of the copy.
  if (!(ASourceNode->FStyle == FStyle)) {
    FStyle = ASourceNode->FStyle;
    MarkDirtyChain();
  }
}

void TFlexBox::MarkDirtyChain()
{
  // Stops at the first dirty node, relying on its ancestors being dirty already. Dropping the
  // stored basis matters as much as the flag, since ComputeChildFlexBasis reuses a style basis for
  // as long as one is stored.
  for (TFlexBox* node = this; node && !node->FIsDirty; node = node->FParent) {
    node->FIsDirty = true;
    node->FLayout.ComputedFlexBasis.Init();
  }
}

void TFlexBox::MarkDirty()
{
  FlexAssert(static_cast<bool>(FOnMeasure),
             "Only leaf nodes with custom measure functions should manually mark themselves as dirty",
             "TFlexBox.MarkDirty: measure function set");
  MarkDirtyChain();
}

void TFlexBox::SetOnMeasure(TMeasureEvent AValue)
{
  // Refused before storing, so a node with children never holds a measure function.
  if (AValue)
    FlexAssert(FChildCount == 0,
               "Cannot set measure function: Nodes with measure functions cannot have children.",
               "TFlexBox.OnMeasure: node has no children");
  FOnMeasure = std::move(AValue);
  // Tests the stored function, because AValue has been moved from by now.
  FNodeType = FOnMeasure ? TNodeType::Text : TNodeType::Default;
}

void TFlexBox::SetOptional(TFloatOptional& AField, float AValue)
{
  const TFloatOptional value(AValue);
  if (!(value == AField)) {
    AField = value;
    MarkDirtyChain();
  }
}

void TFlexBox::SetUnitValue(TValue& AField, float AValue, TUnit AUnit)
{
  const TValue value = FlexIsUndefined(AValue) ? TValue(0, TUnit::Undefined) : TValue(AValue, AUnit);
  // Two undefined values count as equal whatever their numbers, so clearing a cleared field does
  // not cause a new layout.
  if (AField.FUnits == value.FUnits && (AField.FValue == value.FValue || value.FUnits == TUnit::Undefined))
    return;
  AField = value;
  MarkDirtyChain();
}

void TFlexBox::SetDimension(TValue& AField, const TValue& AValue, bool AAllowAuto)
{
  if (AValue.FUnits == TUnit::Percent) {
    const float number = FlexIsUndefined(AValue.FValue) ? 0.0f : AValue.FValue;
    if (AField.FUnits == TUnit::Percent && AField.FValue == number)
      return;
    const TValue value = FlexIsUndefined(AValue.FValue) ? TValue::Auto() : TValue(AValue.FValue, TUnit::Percent);
    if (AField.FUnits == value.FUnits && AField.FValue == value.FValue)
      return;
    AField = value;
    MarkDirtyChain();
  } else if (AValue.FUnits == TUnit::Auto && AAllowAuto) {
    if (AField.FUnits != TUnit::Auto) {
      AField.SetAuto();
      MarkDirtyChain();
    }
  } else {
    SetUnitValue(AField, AValue.FValue, TUnit::Point);
  }
}

void TFlexBox::SetEdge(TValue& AField, const TValue& AValue, bool AAllowAuto)
{
  if (AValue.FUnits == TUnit::Percent) {
    SetUnitValue(AField, AValue.FValue, TUnit::Percent);
  } else if (AValue.FUnits == TUnit::Auto && AAllowAuto) {
    if (AField.FUnits != TUnit::Auto) {
      AField.SetAuto();
      MarkDirtyChain();
    }
  } else {
    SetUnitValue(AField, AValue.FValue, TUnit::Point);
  }
}

void TFlexBox::SetFlexBasis(const TValue& AValue)
{
  TValue& basis = FStyle.FlexBasis;
  if (AValue.FUnits == TUnit::Percent) {
    if (basis.FUnits == TUnit::Percent && basis.FValue == AValue.FValue)
      return;
    basis = AValue;
  } else if (AValue.FUnits == TUnit::Auto) {
    if (basis.FUnits == TUnit::Auto)
      return;
    basis.SetAuto();
  } else {
    // An undefined number is stored as 0 point here, whereas SetUnitValue would make the field
    // undefined.
    const float number = FlexIsUndefined(AValue.FValue) ? 0.0f : AValue.FValue;
    if (basis.FUnits == TUnit::Point && basis.FValue == number)
      return;
    basis = TValue(number, TUnit::Point);
  }
  MarkDirtyChain();
}

TValue TFlexBox::ReadLength(const TValue& AValue)
{
  // The number stored beside these units carries no length, so readers get an undefined one
  // together with the unit.
  if (AValue.FUnits == TUnit::Undefined || AValue.FUnits == TUnit::Auto)
    return {kFlexUndefined, AValue.FUnits};
  return AValue;
}

// The values are kept by Start and Stop, so the physical side is mapped back through the computed
// direction: under RTL, Left reads Stop. Any edge other than Left is treated as Right.
float TFlexBox::ReadComputedEdge(const TFlexMarginFloats& AFloats, TEdge AEdge) const
{
  const bool rtl = FLayout.Direction == TDirection::RTL;
  if (AEdge == TEdge::Left)
    return AFloats[rtl ? TEdge::Stop : TEdge::Start];
  return AFloats[rtl ? TEdge::Start : TEdge::Stop];
}

void TFlexBox::CalculateLayout()
{
  // Undefined sizes leave both axes unconstrained.
  CalculateLayout(kFlexUndefined, kFlexUndefined, FStyle.Direction);
}

void TFlexBox::CalculateLayout(float AAvailableWidth, float AAvailableHeight)
{
  CalculateLayout(AAvailableWidth, AAvailableHeight, FStyle.Direction);
}

void TFlexBox::CalculateLayout(TDirection ADirection)
{
  CalculateLayout(kFlexUndefined, kFlexUndefined, ADirection);
}

void TFlexBox::CalculateLayout(float AAvailableWidth, float AAvailableHeight, TDirection ADirection)
{
  TFlexAlgorithm::CalculateLayout(this, AAvailableWidth, AAvailableHeight, ADirection);
}
