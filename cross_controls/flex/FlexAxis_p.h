// Axis and edge resolution: the small pure rules the layout steps ask instead of reading the
// style directly (directions, axes, edge fallbacks, margins, paddings, insets, dimensions and
// their bounds, item factors and alignment, baselines) and the two position setters.
//
// Defined inline here, in the one header every step includes: they run several times per node
// and visit, and most return optional numbers, which cost far more through a call than inline.
#pragma once

#include "cross_controls/flex/FlexAlgorithm_p.h"
#include "cross_controls/flex/FlexAssertion.h"

#include <limits>

// Answers the layout steps' questions about a node's style. ResolveDirection and ResolveMainAxis
// turn style directions into a concrete axis, which the other rules take and map to a physical
// edge. EdgeValueFor supplies the shared edge fallback that margins, paddings and insets build on.
// Dimension rules read FResolvedDimensions, so ResolveDimensions has to run on a node before
// IsDimensionSet. SetInitialPosition writes the starting edge offsets, while SetTrailingPosition
// derives an end offset from sizes already measured and a leading offset already stored.
inline TEdge TFlexAlgorithm::LeadingEdge(TFlexDirection AAxis)
{
  switch (AAxis) {
  case TFlexDirection::Column: return TEdge::Top;
  case TFlexDirection::ColumnReverse: return TEdge::Bottom;
  case TFlexDirection::Row: return TEdge::Left;
  case TFlexDirection::RowReverse: return TEdge::Right;
  }
  return TEdge::Left;
}

// Gives the edge opposite to LeadingEdge for the same axis. The two switches must stay mirrored,
// because SetInitialPosition and SetTrailingPosition use them as a pair to address both ends of an
// axis.
inline TEdge TFlexAlgorithm::TrailingEdge(TFlexDirection AAxis)
{
  switch (AAxis) {
  case TFlexDirection::Column: return TEdge::Bottom;
  case TFlexDirection::ColumnReverse: return TEdge::Top;
  case TFlexDirection::Row: return TEdge::Right;
  case TFlexDirection::RowReverse: return TEdge::Left;
  }
  return TEdge::Right;
}

// Never returns Inherit: the node's own direction wins, then the parent's, and LTR is used when
// both inherit.
inline TDirection TFlexAlgorithm::ResolveDirection(const TFlexBox* ANode, TDirection AParentDirection)
{
  if (ANode->FStyle.Direction != TDirection::Inherit)
    return ANode->FStyle.Direction;
  return AParentDirection != TDirection::Inherit ? AParentDirection : TDirection::LTR;
}

// Expects the direction as written in the style. Applying it to an axis that is already resolved
// would undo the mirroring: under RTL, Row becomes RowReverse, and a second pass turns that back
// into Row. Columns are unaffected.
inline TFlexDirection TFlexAlgorithm::ResolveMainAxis(TFlexDirection AFlexDirection, TDirection ADirection)
{
  if (ADirection == TDirection::RTL) {
    if (AFlexDirection == TFlexDirection::Row)
      return TFlexDirection::RowReverse;
    if (AFlexDirection == TFlexDirection::RowReverse)
      return TFlexDirection::Row;
  }
  return AFlexDirection;
}

// Accepts a resolved main axis, since only its being a column matters. The cross axis of a column
// still has to be mirrored, so under RTL it is RowReverse; the cross axis of a row is Column in
// both directions.
inline TFlexDirection TFlexAlgorithm::ResolveCrossAxis(TFlexDirection AMainAxis, TDirection ADirection)
{
  return IsColumn(AMainAxis) ? ResolveMainAxis(TFlexDirection::Row, ADirection) : TFlexDirection::Column;
}

// Looks from the most specific edge to the least: the edge itself, then Vertical or Horizontal,
// then All. With Horizontal 8 and All 4, Left gives 8 and Top gives 4. The unit decides whether an
// edge is given, so an explicit 0 stops the search too.
inline TValue TFlexAlgorithm::EdgeValueFor(const TFlexEdgeValues& AEdges, TEdge AEdge, const TValue& ADefault)
{
  if (AEdges[AEdge].FUnits != TUnit::Undefined)
    return AEdges[AEdge];
  if ((AEdge == TEdge::Top || AEdge == TEdge::Bottom) && AEdges[TEdge::Vertical].FUnits != TUnit::Undefined)
    return AEdges[TEdge::Vertical];
  const bool horizontal =
      AEdge == TEdge::Left || AEdge == TEdge::Right || AEdge == TEdge::Start || AEdge == TEdge::Stop;
  if (horizontal && AEdges[TEdge::Horizontal].FUnits != TUnit::Undefined)
    return AEdges[TEdge::Horizontal];
  if (AEdges[TEdge::All].FUnits != TUnit::Undefined)
    return AEdges[TEdge::All];
  // Start and Stop ignore ADefault and report undefined, which lets the inset rules go on to the
  // physical edge when no logical one applies.
  if (AEdge == TEdge::Start || AEdge == TEdge::Stop)
    return TValue::Undefined();
  return ADefault;
}

namespace flex_axis_detail {

// Whether no edge of the set is given: every edge then falls back to its default (a margin's
// and an inset's resolve to 0 on every axis, whatever the base).
inline bool NoEdgeSet(const TFlexEdgeValues& AEdges)
{
  // The units of all nine edges are or-ed together, without a branch per edge: this runs
  // several times per node and visit, and for most nodes every edge is unset.
  static_assert(static_cast<unsigned>(TUnit::Undefined) == 0, "an unset edge must have unit 0");
  unsigned units = 0;
  for (const TValue& value : AEdges.FValues)
    units |= static_cast<unsigned>(value.FUnits);
  return units == 0;
}

// A margin value: Auto counts as 0, anything else is resolved.
inline TFloatOptional ResolveMargin(const TValue& AValue, float ABase)
{
  return AValue.FUnits == TUnit::Auto ? TFloatOptional(0.0f) : AValue.Resolve(ABase);
}

} // namespace flex_axis_detail

// Start and Stop follow the row axis in use (TFlexQuirk::StartFollowsRowAxis).
inline TFloatOptional TFlexAlgorithm::LeadingMargin(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  const TFlexEdgeValues& margin = ANode->FStyle.Margin;
  // Start is read directly here, without its fallbacks, so Horizontal and All are reached only
  // after Left or Right has been tried. A Start margin of 0 still wins, because the unit is tested
  // and not the number.
  if (IsRow(AAxis) && margin[TEdge::Start].FUnits != TUnit::Undefined)
    return flex_axis_detail::ResolveMargin(margin[TEdge::Start], ABase);
  return flex_axis_detail::ResolveMargin(EdgeValueFor(margin, LeadingEdge(AAxis), TValue(0, TUnit::Point)), ABase);
}

// Mirrors LeadingMargin with Stop in place of Start. An edge that is not given ends at the default
// of 0 point, while a negative margin is kept as it is.
inline TFloatOptional TFlexAlgorithm::TrailingMargin(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  const TFlexEdgeValues& margin = ANode->FStyle.Margin;
  if (IsRow(AAxis) && margin[TEdge::Stop].FUnits != TUnit::Undefined)
    return flex_axis_detail::ResolveMargin(margin[TEdge::Stop], ABase);
  return flex_axis_detail::ResolveMargin(EdgeValueFor(margin, TrailingEdge(AAxis), TValue(0, TUnit::Point)), ABase);
}

inline TFloatOptional TFlexAlgorithm::MarginForAxis(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  // Most nodes have no margin: both edges are then 0 without their fallbacks being resolved.
  if (flex_axis_detail::NoEdgeSet(ANode->FStyle.Margin))
    return TFloatOptional(0.0f);
  // Both edges use the same base. Unlike paddings, margins are not held at 0 or above, so the sum
  // can be negative and enlarge the space left in InnerAvailableSize.
  return LeadingMargin(ANode, AAxis, ABase) + TrailingMargin(ANode, AAxis, ABase);
}

// Returns the value unresolved so that the caller can still see Auto, which LeadingMargin turns
// into 0. The fallbacks of EdgeValueFor are not applied: an edge set only through Horizontal,
// Vertical or All comes back undefined.
inline TValue TFlexAlgorithm::RawLeadingMargin(const TFlexBox* ANode, TFlexDirection AAxis)
{
  const TFlexEdgeValues& margin = ANode->FStyle.Margin;
  if (IsRow(AAxis) && margin[TEdge::Start].FUnits != TUnit::Undefined)
    return margin[TEdge::Start];
  return margin[LeadingEdge(AAxis)];
}

inline TValue TFlexAlgorithm::RawTrailingMargin(const TFlexBox* ANode, TFlexDirection AAxis)
{
  const TFlexEdgeValues& margin = ANode->FStyle.Margin;
  if (IsRow(AAxis) && margin[TEdge::Stop].FUnits != TUnit::Undefined)
    return margin[TEdge::Stop];
  return margin[TrailingEdge(AAxis)];
}

// Sees Auto only on Start, Stop or the physical edge itself, as the raw margins skip the shorthand
// edges.
inline bool TFlexAlgorithm::HasAutoCrossMargin(const TFlexBox* ANode, TFlexDirection ACrossAxis)
{
  return RawLeadingMargin(ANode, ACrossAxis).FUnits == TUnit::Auto
         || RawTrailingMargin(ANode, ACrossAxis).FUnits == TUnit::Auto;
}

namespace flex_axis_detail {

// An edge padding: Auto counts as undefined, and an undefined or negative result gives 0.
inline float ResolvePadding(const TValue& AValue, float ABase)
{
  const TFloatOptional value = AValue.FUnits == TUnit::Auto ? TFloatOptional() : AValue.Resolve(ABase);
  return value.FIsUndefined || value.FValue < 0 ? 0.0f : value.FValue;
}

} // namespace flex_axis_detail

// A Start padding of 0 falls through (TFlexQuirk::ZeroStartPaddingFallsThrough).
inline float TFlexAlgorithm::LeadingPadding(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  const TFlexEdgeValues& padding = ANode->FStyle.Padding;
  if (IsRow(AAxis) && padding[TEdge::Start].FUnits != TUnit::Undefined) {
    const TFloatOptional start = padding[TEdge::Start].Resolve(ABase);
    if (!start.FIsUndefined && start.FValue > 0)
      return start.FValue;
  }
  // Reached for columns, and for rows whose Start is unset, unresolvable or not above 0. A Start
  // of 0 with a Left of 8 therefore gives 8 on a left-to-right row.
  return flex_axis_detail::ResolvePadding(EdgeValueFor(padding, LeadingEdge(AAxis), TValue(0, TUnit::Point)), ABase);
}

// Differs from LeadingPadding in its treatment of zero: a Stop of 0 is accepted as the answer.
// With Stop 0 and Right 8 on a left-to-right row the result is 0; only a negative or unresolvable
// Stop falls through to Right.
inline float TFlexAlgorithm::TrailingPadding(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  const TFlexEdgeValues& padding = ANode->FStyle.Padding;
  if (IsRow(AAxis) && padding[TEdge::Stop].FUnits != TUnit::Undefined) {
    const TFloatOptional stop = padding[TEdge::Stop].Resolve(ABase);
    if (!stop.FIsUndefined && stop.FValue >= 0)
      return stop.FValue;
  }
  return flex_axis_detail::ResolvePadding(EdgeValueFor(padding, TrailingEdge(AAxis), TValue(0, TUnit::Point)), ABase);
}

inline float TFlexAlgorithm::PaddingForAxis(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  // Most nodes have no padding: both edges then fall back to the default 0 point, so the sum is
  // 0 without their fallbacks being resolved.
  if (flex_axis_detail::NoEdgeSet(ANode->FStyle.Padding))
    return 0.0f;
  return LeadingPadding(ANode, AAxis, ABase) + TrailingPadding(ANode, AAxis, ABase);
}

namespace flex_axis_detail {

// An inset of an edge: an unset one is a defined 0.
inline TFloatOptional ResolveInset(const TValue& AValue, float ABase)
{
  return AValue.FUnits == TUnit::Undefined ? TFloatOptional(0.0f) : AValue.Resolve(ABase);
}

} // namespace flex_axis_detail

// An inset that is not given yields a defined 0, the same as an explicit 0. Callers that must tell
// them apart ask IsLeadingPosSet first, as RelativeOffset does.
inline TFloatOptional TFlexAlgorithm::LeadingPosition(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  const TFlexEdgeValues& position = ANode->FStyle.Position;
  if (IsRow(AAxis)) {
    // This lookup includes the fallbacks of Start, so on a row Horizontal and All are taken before
    // Left or Right is read. The margin rules differ, as they read Start alone.
    const TValue start = EdgeValueFor(position, TEdge::Start, TValue::Undefined());
    if (start.FUnits != TUnit::Undefined)
      return start.Resolve(ABase);
  }
  return flex_axis_detail::ResolveInset(EdgeValueFor(position, LeadingEdge(AAxis), TValue::Undefined()), ABase);
}

// The counterpart of LeadingPosition for Stop and the trailing edge; the number is returned with
// its own sign, and RelativeOffset does the negating.
inline TFloatOptional TFlexAlgorithm::TrailingPosition(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  const TFlexEdgeValues& position = ANode->FStyle.Position;
  if (IsRow(AAxis)) {
    const TValue stop = EdgeValueFor(position, TEdge::Stop, TValue::Undefined());
    if (stop.FUnits != TUnit::Undefined)
      return stop.Resolve(ABase);
  }
  return flex_axis_detail::ResolveInset(EdgeValueFor(position, TrailingEdge(AAxis), TValue::Undefined()), ABase);
}

// Follows the same lookups as LeadingPosition but looks only at units, so a percentage counts as
// set even when its base is undefined.
inline bool TFlexAlgorithm::IsLeadingPosSet(const TFlexBox* ANode, TFlexDirection AAxis)
{
  const TFlexEdgeValues& position = ANode->FStyle.Position;
  return (IsRow(AAxis) && EdgeValueFor(position, TEdge::Start, TValue::Undefined()).FUnits != TUnit::Undefined)
         || EdgeValueFor(position, LeadingEdge(AAxis), TValue::Undefined()).FUnits != TUnit::Undefined;
}

inline bool TFlexAlgorithm::IsTrailingPosSet(const TFlexBox* ANode, TFlexDirection AAxis)
{
  const TFlexEdgeValues& position = ANode->FStyle.Position;
  return (IsRow(AAxis) && EdgeValueFor(position, TEdge::Stop, TValue::Undefined()).FUnits != TUnit::Undefined)
         || EdgeValueFor(position, TrailingEdge(AAxis), TValue::Undefined()).FUnits != TUnit::Undefined;
}

// The leading inset wins whenever it is set, even at 0, and the trailing one is then ignored.
// Otherwise the trailing inset pushes the other way: a trailing 10 gives an offset of -10, and an
// unresolvable one stays undefined.
inline TFloatOptional TFlexAlgorithm::RelativeOffset(const TFlexBox* ANode, TFlexDirection AAxis, float ABase)
{
  if (IsLeadingPosSet(ANode, AAxis))
    return LeadingPosition(ANode, AAxis, ABase);
  const TFloatOptional trailing = TrailingPosition(ANode, AAxis, ABase);
  return trailing.FIsUndefined ? trailing : TFloatOptional(-trailing.FValue);
}

// An equal minimum and maximum fix the size and override the style's own dimension: with both at
// 50 and a width of 200, the resolved width is 50. The unit test keeps two unset bounds from
// replacing the dimension.
inline void TFlexAlgorithm::ResolveDimensions(TFlexBox* ANode)
{
  for (const TFlexDimension dim : {TFlexDimension::Width, TFlexDimension::Height}) {
    const TValue& max = ANode->FStyle.MaxDimensions[dim];
    if (max.FUnits != TUnit::Undefined && max == ANode->FStyle.MinDimensions[dim])
      ANode->FResolvedDimensions[dim] = max;
    else
      ANode->FResolvedDimensions[dim] = ANode->FStyle.Dimensions[dim];
  }
}

// Tells whether a dimension can serve as a definite size. Zero counts as set and a negative number
// does not. A percentage also needs a defined owner size: 50% of an undefined owner is not set, so
// the caller goes on to measure the content.
inline bool TFlexAlgorithm::IsDimensionSet(const TFlexBox* ANode, TFlexDirection AAxis, float AOwnerSize)
{
  const TValue& dim = ANode->FResolvedDimensions[DimensionOf(AAxis)];
  switch (dim.FUnits) {
  case TUnit::Undefined:
  case TUnit::Auto: return false;
  case TUnit::Point: return FlexIsUndefined(dim.FValue) || dim.FValue >= 0;
  case TUnit::Percent: return FlexIsUndefined(dim.FValue) || (dim.FValue >= 0 && !FlexIsUndefined(AOwnerSize));
  }
  return false;
}

// Negative or unresolvable bounds are ignored. When the bounds contradict each other the incoming
// value decides: with a maximum of 50 and a minimum of 100, a value of 80 gives 50, while 30
// passes the maximum test and gives 100.
inline TFloatOptional
TFlexAlgorithm::ClampToMinMax(const TFlexBox* ANode, TFlexDirection AAxis, float AValue, float AAxisBase)
{
  const TFlexDimension dim = DimensionOf(AAxis);
  const TFloatOptional min = ANode->FStyle.MinDimensions[dim].Resolve(AAxisBase);
  const TFloatOptional max = ANode->FStyle.MaxDimensions[dim].Resolve(AAxisBase);
  // The maximum is looked at first (TFlexQuirk::MaxBeforeMin).
  if (!max.FIsUndefined && max.FValue >= 0 && max.FValue < AValue)
    return max;
  if (!min.FIsUndefined && min.FValue >= 0 && min.FValue > AValue)
    return min;
  return TFloatOptional(AValue);
}

// The padding is applied last and so beats the maximum: a maximum of 10 with paddings of 8 and 8
// gives 16. Bounds resolve against the size along the axis, but paddings against the width on both
// axes.
inline float TFlexAlgorithm::ClampToMinMaxAndPadding(
    const TFlexBox* ANode, TFlexDirection AAxis, float AValue, float AAxisBase, float AWidthBase)
{
  return FlexFloatMax(ClampToMinMax(ANode, AAxis, AValue, AAxisBase).Unwrap(),
                      PaddingForAxis(ANode, AAxis, AWidthBase));
}

inline void TFlexAlgorithm::ConstrainToMaxSize(
    const TFlexBox* ANode, TFlexDirection AAxis, float AAxisBase, float AWidthBase, TMeasureMode& AMode, float& ASize)
{
  // Without a maximum nothing changes, and the margins need not be worked out.
  const TFloatOptional bound = ANode->FStyle.MaxDimensions[DimensionOf(AAxis)].Resolve(AAxisBase);
  if (bound.FIsUndefined)
    return;
  // ASize includes the item's margins while the maximum does not, so they are added before
  // comparing. A maximum of 50 with margins of 5 and 5 limits an available 80 to 60.
  const TFloatOptional max = bound + MarginForAxis(ANode, AAxis, AWidthBase);
  switch (AMode) {
  case TMeasureMode::Exactly:
  case TMeasureMode::AtMost:
    // Written as a negated comparison so that a size that is NaN, for which every ordering test
    // fails, is replaced by the maximum as well. The mode is kept.
    if (!max.FIsUndefined && !(ASize < max.FValue))
      ASize = max.FValue;
    break;
  // An open-ended measurement becomes a bounded one, since the maximum is now a known upper limit.
  case TMeasureMode::Undefined:
    if (!max.FIsUndefined) {
      AMode = TMeasureMode::AtMost;
      ASize = max.FValue;
    }
    break;
  }
}

// Converts an available size that includes margins into the space for the content. An available
// 100 with margins of 10 and paddings of 20 in total gives 70.
inline float
TFlexAlgorithm::InnerAvailableSize(const TFlexBox* ANode, TFlexDirection AAxis, float AAvailable, float AOwnerSize)
{
  const float margin = MarginForAxis(ANode, AAxis, AOwnerSize).Unwrap();
  const float padding = PaddingForAxis(ANode, AAxis, AOwnerSize);
  const float inner = FlexToSingle(static_cast<double>(AAvailable) - margin - padding);
  // An undefined size is returned before the bounds are applied, so that a minimum or maximum
  // cannot turn an unconstrained axis into a definite one.
  if (FlexIsUndefined(inner))
    return inner;
  const TFlexDimension dim = DimensionOf(AAxis);
  const TFloatOptional min = ANode->FStyle.MinDimensions[dim].Resolve(AOwnerSize);
  const TFloatOptional max = ANode->FStyle.MaxDimensions[dim].Resolve(AOwnerSize);
  // The bounds include padding but inner does not, hence the subtraction: with a padding of 20, a
  // maximum of 60 limits the content to 40.
  const float minInner = min.FIsUndefined ? 0.0f : min.FValue - padding;
  const float maxInner = max.FIsUndefined ? std::numeric_limits<float>::max() : max.FValue - padding;
  // The minimum is applied last and wins over a smaller maximum, unlike the order in
  // ClampToMinMax.
  return FlexFloatMax(FlexFloatMin(inner, maxInner), minInner);
}

inline TAlign TFlexAlgorithm::ItemAlignment(const TFlexBox* AContainer, const TFlexBox* AChild)
{
  const TAlign align =
      AChild->FStyle.AlignSelf == TAlign::Auto ? AContainer->FStyle.AlignItems : AChild->FStyle.AlignSelf;
  // Items in a column have no shared baseline to line up on, so Baseline becomes FlexStart. The
  // unresolved style direction suffices, because RTL never turns a row into a column.
  if (align == TAlign::Baseline && IsColumn(AContainer->FStyle.FlexDirection))
    return TAlign::FlexStart;
  return align;
}

// A root has no container to grow in, so its factor is 0. An explicit FlexGrow, even 0, hides the
// Flex shorthand, which counts only when positive.
inline float TFlexAlgorithm::ResolvedGrow(const TFlexBox* ANode)
{
  if (!ANode->FParent)
    return 0;
  if (!ANode->FStyle.FlexGrow.FIsUndefined)
    return ANode->FStyle.FlexGrow.FValue;
  if (!ANode->FStyle.Flex.FIsUndefined && ANode->FStyle.Flex.FValue > 0)
    return ANode->FStyle.Flex.FValue;
  return 0;
}

// Falls back to 1, not 0, and does not consult Flex; a child with no factors given can therefore
// shrink but not grow.
inline float TFlexAlgorithm::ResolvedShrink(const TFlexBox* ANode)
{
  if (!ANode->FParent)
    return 0;
  if (!ANode->FStyle.FlexShrink.FIsUndefined)
    return ANode->FStyle.FlexShrink.FValue;
  return 1;
}

// Every unit other than Point and Percent becomes Auto, which sends ComputeChildFlexBasis on to
// the item's dimension or its content.
inline TValue TFlexAlgorithm::ResolvedFlexBasis(const TFlexBox* ANode)
{
  const TValue& basis = ANode->FStyle.FlexBasis;
  if (basis.FUnits == TUnit::Point || basis.FUnits == TUnit::Percent)
    return basis;
  return TValue::Auto();
}

// As the shrink factor defaults to 1, a relatively positioned child is flexible unless both its
// factors resolve to 0.
inline bool TFlexAlgorithm::IsFlexible(const TFlexBox* ANode)
{
  return ANode->FStyle.PositionType == TPositionType::Relative
         && (ResolvedGrow(ANode) != 0 || ResolvedShrink(ANode) != 0);
}

// One relative child asking for Baseline is enough to turn it on for a row; absolute children are
// left out because they do not take part in the lines.
inline bool TFlexAlgorithm::HasBaselineLayout(const TFlexBox* ANode)
{
  if (IsColumn(ANode->FStyle.FlexDirection))
    return false;
  if (ANode->FStyle.AlignItems == TAlign::Baseline)
    return true;
  for (int i = 0; i < ANode->FChildCount; ++i) {
    const TFlexBox* child = ANode->FChildren[i].get();
    if (child->FStyle.PositionType == TPositionType::Relative && child->FStyle.AlignSelf == TAlign::Baseline)
      return true;
  }
  return false;
}

// Returns the distance from the node's top edge to its baseline. It reads measured sizes, line
// indices and child positions, so the node's children must be laid out first.
inline float TFlexAlgorithm::BaselineOf(TFlexBox* ANode)
{
  const TFlexDimensionFloats& measured = ANode->FLayout.MeasuredDimensions;
  if (ANode->FOnBaseline) {
    const float baseline = ANode->FOnBaseline(ANode, measured[TFlexDimension::Width], measured[TFlexDimension::Height]);
    FlexAssert(!FlexIsUndefined(baseline),
               "Expect custom baseline function to not return NaN",
               "BaselineOf: baseline is defined");
    return baseline;
  }
  TFlexBox* chosen = nullptr;
  for (int i = 0; i < ANode->FChildCount; ++i) {
    TFlexBox* child = ANode->FChildren[i].get();
    // Only the first line supplies the baseline. Children are stored in line order, so the first
    // one with a higher index ends the search.
    if (child->FLineIndex > 0)
      break;
    if (child->FStyle.PositionType == TPositionType::Absolute)
      continue;
    if (ItemAlignment(ANode, child) == TAlign::Baseline) {
      chosen = child;
      break;
    }
    // The first child in the flow is remembered as a fallback, yet the search goes on, since a
    // later child aligned to the baseline takes precedence.
    if (!chosen)
      chosen = child;
  }
  if (!chosen)
    return measured[TFlexDimension::Height];
  // The child's baseline is relative to its own top, so its offset in this node is added: a
  // childless child of height 20 placed at 5 gives 25.
  return BaselineOf(chosen) + chosen->FLayout.Position[TEdge::Top];
}

inline void TFlexAlgorithm::SetInitialPosition(
    TFlexBox* ANode, TDirection ADirection, float AMainSize, float ACrossSize, float AOwnerWidth)
{
  TFlexPositionFloats& position = ANode->FLayout.Position;
  // Without a margin or an inset every edge starts at 0 (the margin's 0 plus the inset's 0).
  if (flex_axis_detail::NoEdgeSet(ANode->FStyle.Margin) && flex_axis_detail::NoEdgeSet(ANode->FStyle.Position)) {
    position.FValues.fill(0.0f);
    return;
  }
  // A root is placed as left-to-right whatever direction is passed in, so its offsets are not
  // mirrored.
  const TDirection direction = ANode->FParent ? ADirection : TDirection::LTR;
  const TFlexDirection main = ResolveMainAxis(ANode->FStyle.FlexDirection, direction);
  const TFlexDirection cross = ResolveCrossAxis(main, direction);
  // Insets resolve against the size of their own axis, whereas the margins below use the owner's
  // width on both axes.
  const TFloatOptional relMain = RelativeOffset(ANode, main, AMainSize);
  const TFloatOptional relCross = RelativeOffset(ANode, cross, ACrossSize);
  // The same signed offset is added at both ends. In a column with a top margin of 10 and a top
  // inset of 5, Top becomes 15 and Bottom becomes 5.
  position[LeadingEdge(main)] = (LeadingMargin(ANode, main, AOwnerWidth) + relMain).Unwrap();
  position[TrailingEdge(main)] = (TrailingMargin(ANode, main, AOwnerWidth) + relMain).Unwrap();
  position[LeadingEdge(cross)] = (LeadingMargin(ANode, cross, AOwnerWidth) + relCross).Unwrap();
  position[TrailingEdge(cross)] = (TrailingMargin(ANode, cross, AOwnerWidth) + relCross).Unwrap();
}

// Fills in what the leading offset leaves over: a container of 100, a child of 30 and a leading
// offset of 20 give 50. Both sizes must be measured and the leading offset final, or the result is
// stale.
inline void TFlexAlgorithm::SetTrailingPosition(const TFlexBox* AContainer, TFlexBox* AChild, TFlexDirection AAxis)
{
  const TFlexDimension dim = DimensionOf(AAxis);
  AChild->FLayout.Position[TrailingEdge(AAxis)] = AContainer->FLayout.MeasuredDimensions[dim]
                                                  - AChild->FLayout.MeasuredDimensions[dim]
                                                  - AChild->FLayout.Position[LeadingEdge(AAxis)];
}
