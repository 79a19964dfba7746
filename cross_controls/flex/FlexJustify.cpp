// Main-axis justification of one line: the free space goes to automatic margins when the line
// has any, else to the container's JustifyContent; the items are placed one after another and
// the line's main and cross extents are summed up (with baselines when the container aligns
// on them).
#include "cross_controls/flex/FlexAxis_p.h"

void TFlexAlgorithm::JustifyLine(TFlexPass& APass, TCollectFlexItemsRowValues& ALine, int AStart)
{
  TFlexBox* node = APass.Node;
  const TFlexDirection main = APass.MainAxis;
  const TFlexDirection cross = APass.CrossAxis;
  const TEdge mainLeading = LeadingEdge(main);

  // 1-2. Under an upper bound the node takes its content's size, so only its own minimum can
  // leave free space; but a wrapping column of several lines takes its longest line's, which
  // leaves the shorter lines the rest of it.
  const float leadPad = LeadingPadding(node, main, APass.OwnerWidth);
  const float trailPad = TrailingPadding(node, main, APass.OwnerWidth);
  if (APass.ModeMain == TMeasureMode::AtMost && ALine.RemainingFreeSpace > 0 && !APass.LinesInLongest) {
    const TValue& minDim = node->FStyle.MinDimensions[DimensionOf(main)];
    const TFloatOptional min = minDim.Resolve(APass.MainOwner);
    if (minDim.FUnits != TUnit::Undefined && !min.FIsUndefined)
      ALine.RemainingFreeSpace =
          FlexFloatMax(0, (min.FValue - leadPad - trailPad) - (APass.InnerMain - ALine.RemainingFreeSpace));
    else
      ALine.RemainingFreeSpace = 0;
  }
  const float remaining = ALine.RemainingFreeSpace;

  // 3. Automatic main margins of the line's relative items.
  int autoMargins = 0;
  for (int i = AStart; i < ALine.EndOfLineIndex; ++i) {
    const TFlexBox* child = node->FChildren[i].get();
    if (child->FStyle.PositionType != TPositionType::Relative || child->FStyle.Display == TDisplay::None)
      continue;
    autoMargins += RawLeadingMargin(child, main).FUnits == TUnit::Auto;
    autoMargins += RawTrailingMargin(child, main).FUnits == TUnit::Auto;
  }

  // 4. Leading space and space between items. A line without relative items gets none.
  float leading = 0;
  float between = 0;
  const int items = ALine.ItemsOnLine;
  if (autoMargins == 0) {
    switch (node->FStyle.JustifyContent) {
    case TJustify::Center: leading = remaining / 2; break;
    case TJustify::FlexEnd: leading = remaining; break;
    case TJustify::SpaceBetween:
      if (items > 1)
        between = FlexFloatMax(remaining, 0) / static_cast<float>(items - 1);
      break;
    case TJustify::SpaceAround: // negative space too (TFlexQuirk::NegativeSpaceSpread)
      if (items > 0) {
        between = remaining / static_cast<float>(items);
        leading = between / 2;
      }
      break;
    case TJustify::SpaceEvenly:
      leading = remaining / static_cast<float>(items + 1);
      between = leading;
      break;
    case TJustify::FlexStart: break;
    }
  }

  // 5-6. Place the items; the spacing goes between them, none after the last.
  ALine.MainDim = leadPad + leading;
  bool first = true;
  // Flexing was skipped: the bases stand for the sizes (and no spacing is counted).
  const bool basesOnly = !APass.Performing && APass.ModeCross == TMeasureMode::Exactly;
  ALine.CrossDim = 0;
  const bool baseline = HasBaselineLayout(node);
  float maxAscent = 0;
  float maxDescent = 0;
  for (int i = AStart; i < ALine.EndOfLineIndex; ++i) {
    TFlexBox* child = node->FChildren[i].get();
    if (child->FStyle.Display == TDisplay::None)
      continue;
    float& position = child->FLayout.Position[mainLeading];
    if (child->FStyle.PositionType == TPositionType::Absolute) {
      if (!APass.Performing)
        continue;
      if (IsLeadingPosSet(child, main))
        position = LeadingPosition(child, main, APass.InnerMain).Unwrap()
                   + LeadingMargin(child, main, APass.InnerWidth).Unwrap();
      else
        position += leading;
      continue;
    }
    if (!first && !basesOnly)
      ALine.MainDim += between;
    first = false;
    // An automatic margin takes its share of the free space, negative or not
    // (TFlexQuirk::AutoMarginTakesNegativeSpace).
    if (RawLeadingMargin(child, main).FUnits == TUnit::Auto)
      ALine.MainDim += remaining / static_cast<float>(autoMargins);
    if (APass.Performing)
      position += ALine.MainDim;
    if (RawTrailingMargin(child, main).FUnits == TUnit::Auto)
      ALine.MainDim += remaining / static_cast<float>(autoMargins);

    const float marginMain = MarginForAxis(child, main, APass.InnerWidth).Unwrap();
    if (basesOnly) {
      // Flexing was skipped: the basis within the item's bounds stands for its size, as in the
      // line break and in flexing (the raw basis would measure a bounded item larger than it
      // is laid out).
      ALine.MainDim +=
          marginMain + ClampToMinMax(child, main, child->FLayout.ComputedFlexBasis.Unwrap(), APass.MainOwner).Unwrap();
      ALine.CrossDim = APass.InnerCross;
      continue;
    }
    const TFlexDimensionFloats& measured = child->FLayout.MeasuredDimensions;
    ALine.MainDim += measured[DimensionOf(main)] + marginMain;
    if (baseline) {
      const float ascent = BaselineOf(child) + LeadingMargin(child, TFlexDirection::Column, APass.InnerWidth).Unwrap();
      const float descent = measured[TFlexDimension::Height]
                            + MarginForAxis(child, TFlexDirection::Column, APass.InnerWidth).Unwrap() - ascent;
      maxAscent = FlexFloatMax(maxAscent, ascent);
      maxDescent = FlexFloatMax(maxDescent, descent);
    } else {
      ALine.CrossDim = FlexFloatMax(
          ALine.CrossDim, measured[DimensionOf(cross)] + MarginForAxis(child, cross, APass.InnerWidth).Unwrap());
    }
  }

  // 7.
  ALine.MainDim += trailPad;
  if (baseline)
    ALine.CrossDim = maxAscent + maxDescent;
}
