// Resolution of flexible lengths: the free space of a line is shared out by grow factors (or
// taken back by shrink factors scaled by the bases) in two passes. The first freezes the items
// that their minimum or maximum stops and removes them from the totals; the second sizes every
// item and lays it out (or measures it) at its main size with the cross size it can know now.
//
// Items flex from their bounded basis (TFlexQuirk::BasisClampedBeforeFlexing), shrinking is
// scaled by that whole basis (ShrinkScaledByPaddedBasis), and there is one freezing round
// (OneFreezingRound).
#include "cross_controls/flex/FlexAxis_p.h"

void TFlexAlgorithm::ResolveFlexibleLengths(TFlexPass& APass, TCollectFlexItemsRowValues& ALine)
{
  TFlexBox* node = APass.Node;
  const TFlexDirection main = APass.MainAxis;
  const TFlexDirection cross = APass.CrossAxis;
  const float before = ALine.RemainingFreeSpace;
  auto basisOf = [&](const TFlexBox* AChild) {
    return ClampToMinMax(AChild, main, AChild->FLayout.ComputedFlexBasis.Unwrap(), APass.MainOwner).Unwrap();
  };
  auto bounded = [&](const TFlexBox* AChild, float ASize) {
    return ClampToMinMaxAndPadding(AChild, main, ASize, APass.InnerMain, APass.InnerWidth);
  };

  // Pass 1: freeze the items whose bounds stop them. Every item is sized against the totals
  // the line started with; the frozen items' factors come out of the totals only for pass 2, so
  // the items frozen do not depend on the order of the children.
  float delta = 0;
  const float shrinkTotal = ALine.TotalFlexShrinkScaledFactors;
  const float growTotal = ALine.TotalFlexGrowFactors;
  for (TFlexBox* child : ALine.RelativeChildren) {
    if (ALine.RemainingFreeSpace < 0) {
      const float basis = basisOf(child);
      const float scaled = -ResolvedShrink(child) * basis;
      if (!FlexIsUndefined(scaled) && scaled != 0) {
        const float size = basis + ALine.RemainingFreeSpace / shrinkTotal * scaled;
        const float clamped = bounded(child, size);
        if (!FlexIsUndefined(size) && !FlexIsUndefined(clamped) && size != clamped) {
          delta += clamped - basis;
          ALine.TotalFlexShrinkScaledFactors -= scaled;
        }
      }
    } else if (!FlexIsUndefined(ALine.RemainingFreeSpace) && ALine.RemainingFreeSpace > 0) {
      const float grow = ResolvedGrow(child);
      if (!FlexIsUndefined(grow) && grow != 0) {
        const float basis = basisOf(child);
        const float size = basis + ALine.RemainingFreeSpace / growTotal * grow;
        const float clamped = bounded(child, size);
        if (!FlexIsUndefined(size) && !FlexIsUndefined(clamped) && size != clamped) {
          delta += clamped - basis;
          ALine.TotalFlexGrowFactors -= grow;
        }
      }
    }
  }
  ALine.RemainingFreeSpace -= delta;

  // Pass 2: size and lay out every item.
  float distributed = 0;
  const float remaining = ALine.RemainingFreeSpace;
  for (TFlexBox* child : ALine.RelativeChildren) {
    const float basis = basisOf(child);
    float updated = basis;
    if (!FlexIsUndefined(remaining) && remaining < 0) {
      const float scaled = -ResolvedShrink(child) * basis;
      if (scaled != 0) {
        const float total = ALine.TotalFlexShrinkScaledFactors;
        const float size =
            !FlexIsUndefined(total) && total == 0 ? basis + scaled : basis + scaled * (remaining / total);
        updated = bounded(child, size);
      }
    } else if (!FlexIsUndefined(remaining) && remaining > 0) {
      const float grow = ResolvedGrow(child);
      if (!FlexIsUndefined(grow) && grow != 0)
        updated = bounded(child, basis + grow * (remaining / ALine.TotalFlexGrowFactors));
    }
    distributed += updated - basis;

    const float marginMain = MarginForAxis(child, main, APass.InnerWidth).Unwrap();
    const float marginCross = MarginForAxis(child, cross, APass.InnerWidth).Unwrap();
    float childMain = updated + marginMain;
    TMeasureMode childMainMode = TMeasureMode::Exactly;

    // Cross size: from the aspect ratio, stretched to the line's known size, bounded by the
    // space, or the item's own cross dimension.
    float childCross;
    TMeasureMode childCrossMode;
    const bool crossSet = IsDimensionSet(child, cross, APass.InnerCross);
    const bool stretch = ItemAlignment(node, child) == TAlign::Stretch && !HasAutoCrossMargin(child, cross);
    const TFloatOptional& ratio = child->FStyle.AspectRatio;
    if (!ratio.FIsUndefined) {
      childCross = (APass.IsMainRow ? (childMain - marginMain) / ratio.FValue : (childMain - marginMain) * ratio.FValue)
                   + marginCross;
      childCrossMode = TMeasureMode::Exactly;
    } else if (!FlexIsUndefined(APass.InnerCross) && !crossSet && APass.ModeCross == TMeasureMode::Exactly
               && !(APass.Wrap && APass.BasisOverflows) && stretch) {
      childCross = APass.InnerCross;
      childCrossMode = TMeasureMode::Exactly;
    } else if (!crossSet) {
      childCross = APass.InnerCross;
      childCrossMode = FlexIsUndefined(APass.InnerCross) ? TMeasureMode::Undefined : TMeasureMode::AtMost;
    } else {
      const TValue& dim = child->FResolvedDimensions[DimensionOf(cross)];
      childCross = (dim.Resolve(APass.InnerCross) + TFloatOptional(marginCross)).Unwrap();
      const bool percent = dim.FUnits == TUnit::Percent;
      childCrossMode = FlexIsUndefined(childCross) || (percent && APass.ModeCross != TMeasureMode::Exactly)
                           ? TMeasureMode::Undefined
                           : TMeasureMode::Exactly;
    }
    ConstrainToMaxSize(child, main, APass.InnerMain, APass.InnerWidth, childMainMode, childMain);
    ConstrainToMaxSize(child, cross, APass.InnerCross, APass.InnerWidth, childCrossMode, childCross);

    const bool needsStretch = !crossSet && stretch;
    const float width = APass.IsMainRow ? childMain : childCross;
    const float height = APass.IsMainRow ? childCross : childMain;
    const TMeasureMode widthMode = APass.IsMainRow ? childMainMode : childCrossMode;
    const TMeasureMode heightMode = APass.IsMainRow ? childCrossMode : childMainMode;
    LayoutNode(child,
               width,
               height,
               node->FLayout.Direction,
               widthMode,
               heightMode,
               APass.InnerWidth,
               APass.InnerHeight,
               APass.Performing && !needsStretch);
    node->FLayout.HadOverflow = node->FLayout.HadOverflow || child->FLayout.HadOverflow;
  }
  ALine.RemainingFreeSpace = before - distributed;
}
