// Flex basis of every child: hidden children are zeroed, absolute ones only get their initial
// position, a lone flexible child of an exactly sized container gets a zero basis without being
// measured, and every other child takes its basis from its style or from a measurement.
#include "cross_controls/flex/FlexAxis_p.h"

void TFlexAlgorithm::ComputeChildrenFlexBasis(TFlexPass& APass,
                                              TMeasureMode AWidthMode,
                                              TMeasureMode AHeightMode,
                                              float& ATotalOuterBasis)
{
  TFlexBox* node = APass.Node;
  // 1-2. The single flexible child, when the main size is exact.
  const TMeasureMode modeMain = APass.IsMainRow ? AWidthMode : AHeightMode;
  TFlexBox* singleFlexChild = nullptr;
  if (modeMain == TMeasureMode::Exactly) {
    for (int i = 0; i < node->FChildCount; ++i) {
      TFlexBox* child = node->FChildren[i].get();
      if (!IsFlexible(child))
        continue;
      if (singleFlexChild || FlexFloatsEqual(ResolvedGrow(child), 0) || FlexFloatsEqual(ResolvedShrink(child), 0)) {
        singleFlexChild = nullptr;
        break;
      }
      singleFlexChild = child;
    }
  }

  // 3. Each child in order.
  for (int i = 0; i < node->FChildCount; ++i) {
    TFlexBox* child = node->FChildren[i].get();
    ResolveDimensions(child);
    if (child->FStyle.Display == TDisplay::None) {
      ZeroLayoutTree(child);
      child->FHasNewLayout = true;
      child->FIsDirty = false;
      continue;
    }
    if (APass.Performing)
      SetInitialPosition(child, APass.Direction, APass.InnerMain, APass.InnerCross, APass.InnerWidth);
    if (child->FStyle.PositionType == TPositionType::Absolute)
      continue;
    if (child == singleFlexChild) { // TFlexQuirk::SingleFlexChildZeroBasis
      child->FLayout.ComputedFlexBasisGeneration = LayoutGeneration;
      child->FLayout.ComputedFlexBasis = TFloatOptional(0.0f);
    } else {
      ComputeChildFlexBasis(node,
                            child,
                            APass.InnerWidth,
                            AWidthMode,
                            APass.InnerHeight,
                            APass.InnerWidth,
                            APass.InnerHeight,
                            AHeightMode,
                            APass.Direction);
    }
    // The basis within the child's bounds, as the line break counts it: with the raw basis a
    // wrapping container could break into several lines while believing its items fit, and
    // stretch them across its whole cross size.
    ATotalOuterBasis +=
        (ClampToMinMax(child, APass.MainAxis, child->FLayout.ComputedFlexBasis.Unwrap(), APass.MainOwner)
         + MarginForAxis(child, APass.MainAxis, APass.InnerWidth))
            .Unwrap();
  }
}

void TFlexAlgorithm::ComputeChildFlexBasis(TFlexBox* AContainer,
                                           TFlexBox* AChild,
                                           float AWidth,
                                           TMeasureMode AWidthMode,
                                           float AHeight,
                                           float AOwnerWidth,
                                           float AOwnerHeight,
                                           TMeasureMode AHeightMode,
                                           TDirection ADirection)
{
  // 1-2.
  const TFlexDirection mainAxis = ResolveMainAxis(AContainer->FStyle.FlexDirection, ADirection);
  const bool isMainRow = IsRow(mainAxis);
  const float mainSize = isMainRow ? AWidth : AHeight;
  const float mainOwner = isMainRow ? AOwnerWidth : AOwnerHeight;
  const TFloatOptional basis = ResolvedFlexBasis(AChild).Resolve(mainOwner);
  const bool rowSet = IsDimensionSet(AChild, TFlexDirection::Row, AOwnerWidth);
  const bool columnSet = IsDimensionSet(AChild, TFlexDirection::Column, AOwnerHeight);
  TFlexLayout& layout = AChild->FLayout;

  if (!basis.FIsUndefined && !FlexIsUndefined(mainSize)) {
    // 3. The style's basis, kept until the dirty chain discards it, as is one measured at an
    // earlier visit where the main size was undefined; it also stands for the item's content
    // size (TFlexQuirk::BasisNeedsDefinedMainSize, ContentSizeCountsBasis).
    if (layout.ComputedFlexBasis.FIsUndefined)
      layout.ComputedFlexBasis = TFloatOptional::Max(basis, PaddingForAxis(AChild, mainAxis, AOwnerWidth));
  } else if (isMainRow && rowSet) {
    // 4.
    layout.ComputedFlexBasis =
        TFloatOptional::Max(AChild->FResolvedDimensions[TFlexDimension::Width].Resolve(AOwnerWidth),
                            PaddingForAxis(AChild, TFlexDirection::Row, AOwnerWidth));
  } else if (!isMainRow && columnSet) {
    // 5.
    layout.ComputedFlexBasis =
        TFloatOptional::Max(AChild->FResolvedDimensions[TFlexDimension::Height].Resolve(AOwnerHeight),
                            PaddingForAxis(AChild, TFlexDirection::Column, AOwnerWidth));
  } else {
    // 6. Measured by its content, within the container's space
    // (TFlexQuirk::ContentBasisWithinContainer).
    float childWidth = kFlexUndefined;
    float childHeight = kFlexUndefined;
    TMeasureMode childWidthMode = TMeasureMode::Undefined;
    TMeasureMode childHeightMode = TMeasureMode::Undefined;
    const float marginRow = MarginForAxis(AChild, TFlexDirection::Row, AOwnerWidth).Unwrap();
    const float marginColumn = MarginForAxis(AChild, TFlexDirection::Column, AOwnerWidth).Unwrap();
    if (rowSet) {
      childWidth = (AChild->FResolvedDimensions[TFlexDimension::Width].Resolve(AOwnerWidth) + TFloatOptional(marginRow))
                       .Unwrap();
      childWidthMode = TMeasureMode::Exactly;
    }
    if (columnSet) {
      childHeight =
          (AChild->FResolvedDimensions[TFlexDimension::Height].Resolve(AOwnerHeight) + TFloatOptional(marginColumn))
              .Unwrap();
      childHeightMode = TMeasureMode::Exactly;
    }
    const bool scroll = AContainer->FStyle.Overflow == TOverflow::Scroll;
    if ((!scroll || !isMainRow) && FlexIsUndefined(childWidth) && !FlexIsUndefined(AWidth)) {
      childWidth = AWidth;
      childWidthMode = TMeasureMode::AtMost;
    }
    if ((!scroll || isMainRow) && FlexIsUndefined(childHeight) && !FlexIsUndefined(AHeight)) {
      childHeight = AHeight;
      childHeightMode = TMeasureMode::AtMost;
    }
    const TFloatOptional& ratio = AChild->FStyle.AspectRatio;
    if (!ratio.FIsUndefined) {
      if (!isMainRow && childWidthMode == TMeasureMode::Exactly) {
        childHeight = marginColumn + (childWidth - marginRow) / ratio.FValue;
        childHeightMode = TMeasureMode::Exactly;
      } else if (isMainRow && childHeightMode == TMeasureMode::Exactly) {
        childWidth = marginRow + (childHeight - marginColumn) * ratio.FValue;
        childWidthMode = TMeasureMode::Exactly;
      }
    }
    // Stretched across: the cross size is known before the item is measured.
    const bool stretch = ItemAlignment(AContainer, AChild) == TAlign::Stretch;
    if (!isMainRow && !rowSet && !FlexIsUndefined(AWidth) && AWidthMode == TMeasureMode::Exactly && stretch
        && childWidthMode != TMeasureMode::Exactly) {
      childWidth = AWidth;
      childWidthMode = TMeasureMode::Exactly;
      if (!ratio.FIsUndefined) {
        childHeight = (childWidth - marginRow) / ratio.FValue;
        childHeightMode = TMeasureMode::Exactly;
      }
    }
    if (isMainRow && !columnSet && !FlexIsUndefined(AHeight) && AHeightMode == TMeasureMode::Exactly && stretch
        && childHeightMode != TMeasureMode::Exactly) {
      childHeight = AHeight;
      childHeightMode = TMeasureMode::Exactly;
      if (!ratio.FIsUndefined) {
        childWidth = (childHeight - marginColumn) * ratio.FValue;
        childWidthMode = TMeasureMode::Exactly;
      }
    }
    ConstrainToMaxSize(AChild, TFlexDirection::Row, AOwnerWidth, AOwnerWidth, childWidthMode, childWidth);
    ConstrainToMaxSize(AChild, TFlexDirection::Column, AOwnerHeight, AOwnerWidth, childHeightMode, childHeight);
    LayoutNode(
        AChild, childWidth, childHeight, ADirection, childWidthMode, childHeightMode, AOwnerWidth, AOwnerHeight, false);
    layout.ComputedFlexBasis = TFloatOptional(
        FlexFloatMax(layout.MeasuredDimensions[DimensionOf(mainAxis)], PaddingForAxis(AChild, mainAxis, AOwnerWidth)));
  }
  // 7.
  layout.ComputedFlexBasisGeneration = LayoutGeneration;
}
