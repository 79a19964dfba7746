// Absolutely positioned children: sized by their own dimensions or by both insets of an axis
// (else measured), laid out exactly at that size, then placed from a trailing inset or by the
// container's justification and alignment when no leading inset is set
// (TFlexQuirk::AbsoluteFromLeadingInset).
#include "cross_controls/flex/FlexAxis_p.h"

// Lays out one out-of-flow child against its container's measured size, which must therefore be
// settled before the call. Each axis first gets an outer size or stays undefined, the marker for
// "still unknown" that the later steps test. An aspect ratio or a measuring pass fills the gaps,
// then a second pass lays the child out with both sizes exact. Placement comes last because it
// needs the child's final measured size.
void TFlexAlgorithm::LayoutAbsoluteChild(
    TFlexBox* AContainer, TFlexBox* AChild, float AWidth, TMeasureMode AWidthMode, float AHeight, TDirection ADirection)
{
  // 1.
  const TFlexDirection main = ResolveMainAxis(AContainer->FStyle.FlexDirection, ADirection);
  const TFlexDirection cross = ResolveCrossAxis(main, ADirection);
  const bool isMainRow = IsRow(main);
  const float marginRow = MarginForAxis(AChild, TFlexDirection::Row, AWidth).Unwrap();
  // Vertical margins also take the width as their percentage base, as in CSS: at a width of 200, a
  // 10% top margin is 20.
  const float marginColumn = MarginForAxis(AChild, TFlexDirection::Column, AWidth).Unwrap();
  const TFlexDimensionFloats& containerSize = AContainer->FLayout.MeasuredDimensions;

  // 2-3. Sizes from the child's dimensions or from both insets of an axis.
  auto sizeOf = [&](TFlexDirection AAxis, float ABase, float AMargin) {
    const TFlexDimension dim = DimensionOf(AAxis);
    // An explicit dimension wins over a pair of insets. Margins are added because LayoutNode
    // expects outer sizes: 100 wide with margins of 5 and 5 gives 110.
    if (IsDimensionSet(AChild, AAxis, ABase))
      return (AChild->FResolvedDimensions[dim].Resolve(ABase) + TFloatOptional(AMargin)).Unwrap();
    if (IsLeadingPosSet(AChild, AAxis) && IsTrailingPosSet(AChild, AAxis)) {
      // A container 300 wide with insets of 20 and 30 leaves 250. That is already the outer size,
      // so no margin is added.
      const float insets = (LeadingPosition(AChild, AAxis, ABase) + TrailingPosition(AChild, AAxis, ABase)).Unwrap();
      return ClampToMinMaxAndPadding(AChild, AAxis, containerSize[dim] - insets, ABase, AWidth);
    }
    return kFlexUndefined;
  };
  float childWidth = sizeOf(TFlexDirection::Row, AWidth, marginRow);
  float childHeight = sizeOf(TFlexDirection::Column, AHeight, marginColumn);

  // 4. One size from the other through the aspect ratio.
  const TFloatOptional& ratio = AChild->FStyle.AspectRatio;
  // Runs only when exactly one size is known. The ratio is width to height without margins: height
  // 60 with column margins of 10, ratio 2 and row margins of 4 gives 4 + 50 * 2 = 104.
  if (FlexIsUndefined(childWidth) != FlexIsUndefined(childHeight) && !ratio.FIsUndefined) {
    if (FlexIsUndefined(childWidth))
      childWidth = marginRow + (childHeight - marginColumn) * ratio.FValue;
    else
      childHeight = marginColumn + (childWidth - marginRow) / ratio.FValue;
  }

  // 5. Measure what is still unknown.
  if (FlexIsUndefined(childWidth) || FlexIsUndefined(childHeight)) {
    TMeasureMode widthMode = FlexIsUndefined(childWidth) ? TMeasureMode::Undefined : TMeasureMode::Exactly;
    const TMeasureMode heightMode = FlexIsUndefined(childHeight) ? TMeasureMode::Undefined : TMeasureMode::Exactly;
    // In a column container an unknown width is capped at the available width, so content can wrap
    // within it; in a row container it is measured unbounded.
    if (!isMainRow && FlexIsUndefined(childWidth) && AWidthMode != TMeasureMode::Undefined && !FlexIsUndefined(AWidth)
        && AWidth > 0) {
      childWidth = AWidth;
      widthMode = TMeasureMode::AtMost;
    }
    // The final false makes this a measurement only; the pass after it does the layout.
    LayoutNode(AChild, childWidth, childHeight, ADirection, widthMode, heightMode, childWidth, childHeight, false);
    // Measured dimensions exclude margins, so these are added back for the final pass. Both sizes
    // are replaced, including one that was known before.
    childWidth = AChild->FLayout.MeasuredDimensions[TFlexDimension::Width] + marginRow;
    childHeight = AChild->FLayout.MeasuredDimensions[TFlexDimension::Height] + marginColumn;
  }

  // 6.
  LayoutNode(AChild,
             childWidth,
             childHeight,
             ADirection,
             TMeasureMode::Exactly,
             TMeasureMode::Exactly,
             childWidth,
             childHeight,
             true);

  // 7-9. Placement; a set leading inset keeps the position written earlier.
  const TFlexDimensionFloats& childSize = AChild->FLayout.MeasuredDimensions;
  auto place = [&](TFlexDirection AAxis, float ATrailingBase, bool ACenter, bool AEnd) {
    const TFlexDimension dim = DimensionOf(AAxis);
    float& position = AChild->FLayout.Position[LeadingEdge(AAxis)];
    const bool leadingSet = IsLeadingPosSet(AChild, AAxis);
    // The trailing inset beats justification and alignment: container 300, child 100, trailing
    // margin 5 and inset 20 give 175. When no branch matches, the position keeps its earlier
    // value.
    if (IsTrailingPosSet(AChild, AAxis) && !leadingSet)
      position = containerSize[dim] - childSize[dim] - TrailingMargin(AChild, AAxis, AWidth).Unwrap()
                 - TrailingPosition(AChild, AAxis, ATrailingBase).Unwrap();
    else if (!leadingSet && ACenter)
      position = (containerSize[dim] - childSize[dim]) / 2;
    else if (!leadingSet && AEnd)
      position = containerSize[dim] - childSize[dim];
  };
  const TJustify justify = AContainer->FStyle.JustifyContent;
  // Other justifications, such as space between, match no case here and leave the position
  // unchanged.
  place(main, isMainRow ? AWidth : AHeight, justify == TJustify::Center, justify == TJustify::FlexEnd);
  const TAlign align = ItemAlignment(AContainer, AChild);
  // The inequality acts as an exclusive or: under WrapReverse, FlexEnd no longer moves the child
  // to the end, while the other alignments do. Center is unaffected, as place tests it first.
  place(cross,
        isMainRow ? AHeight : AWidth,
        align == TAlign::Center,
        (align == TAlign::FlexEnd) != (AContainer->FStyle.FlexWrap == TWrap::WrapReverse));
}
