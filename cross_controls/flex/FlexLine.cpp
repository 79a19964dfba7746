// Collection of children into one flex line: from a start index, the relative children that
// fit (all of them without wrapping), with the sums of their outer bases and flex factors.
#include "cross_controls/flex/FlexAxis_p.h"

void TFlexAlgorithm::CollectLine(TFlexBox* AContainer,
                                 TDirection AParentDirection,
                                 float AMainOwner,
                                 float AInnerWidth,
                                 float AInnerMain,
                                 int AStart,
                                 int ALineIndex,
                                 TCollectFlexItemsRowValues& ALine)
{
  // 1.
  const TDirection direction = ResolveDirection(AContainer, AParentDirection);
  const TFlexDirection mainAxis = ResolveMainAxis(AContainer->FStyle.FlexDirection, direction);
  const bool wrap = AContainer->FStyle.FlexWrap != TWrap::NoWrap;

  // 2. Hidden and absolute children are passed over and end no line.
  float consumed = 0;
  int index = AStart;
  for (; index < AContainer->FChildCount; ++index) {
    TFlexBox* child = AContainer->FChildren[index].get();
    if (child->FStyle.Display == TDisplay::None || child->FStyle.PositionType == TPositionType::Absolute)
      continue;
    child->FLineIndex = ALineIndex;
    // The basis within the child's bounds, for the line break and for the shrink total alike.
    // Flexing scales shrinking by this bounded basis and takes frozen items' shares out of the
    // total with it; a total summed from the raw basis could change sign there and make a
    // shrinking item grow.
    const float basis = ClampToMinMax(child, mainAxis, child->FLayout.ComputedFlexBasis.Unwrap(), AMainOwner).Unwrap();
    const float itemSize = basis + MarginForAxis(child, mainAxis, AInnerWidth).Unwrap();
    if (wrap && ALine.ItemsOnLine > 0 && consumed + itemSize > AInnerMain)
      break;
    consumed += itemSize;
    ++ALine.ItemsOnLine;
    if (IsFlexible(child)) {
      ALine.TotalFlexGrowFactors += ResolvedGrow(child);
      ALine.TotalFlexShrinkScaledFactors -= ResolvedShrink(child) * basis;
    }
    ALine.RelativeChildren.push_back(child);
  }

  // 3. Fractional totals count as one (TFlexQuirk::FractionalShrinkTakesAllOverflow: the
  // shrink total is never positive, so only the grow total is ever raised).
  if (ALine.TotalFlexGrowFactors > 0 && ALine.TotalFlexGrowFactors < 1)
    ALine.TotalFlexGrowFactors = 1;
  if (ALine.TotalFlexShrinkScaledFactors > 0 && ALine.TotalFlexShrinkScaledFactors < 1)
    ALine.TotalFlexShrinkScaledFactors = 1;

  // 4.
  ALine.EndOfLineIndex = index;
  ALine.SizeConsumedOnCurrentLine = consumed;
}
