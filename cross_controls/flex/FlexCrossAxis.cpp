// Cross axis: the cross size of each line and the placement and stretching of its items, then
// the alignment of several lines within the container (AlignContent) with baseline alignment.
#include "cross_controls/flex/FlexAxis_p.h"

void TFlexAlgorithm::PlaceLineCross(TFlexPass& APass, TCollectFlexItemsRowValues& ALine, int AStart)
{
  TFlexBox* node = APass.Node;
  const TFlexDirection main = APass.MainAxis;
  const TFlexDirection cross = APass.CrossAxis;

  // 1-3. The space items align in, and the line's own cross size.
  float containerCross = APass.InnerCross;
  if (APass.ModeCross == TMeasureMode::Undefined || APass.ModeCross == TMeasureMode::AtMost)
    containerCross =
        ClampToMinMaxAndPadding(node, cross, ALine.CrossDim + APass.PadCross, APass.CrossOwner, APass.OwnerWidth)
        - APass.PadCross;
  // The node's own minimum and maximum bound the line only when it is the node's one line:
  // bounding each line of several would make every line at least as tall as the whole node (a
  // root sized by its minimum and maximum, as every container's is, would stack lines of its
  // full height).
  bool onlyLine = APass.LineCount == 0;
  for (int i = ALine.EndOfLineIndex; onlyLine && i < node->FChildCount; ++i) {
    const TFlexBox* child = node->FChildren[i].get();
    onlyLine = child->FStyle.Display == TDisplay::None || child->FStyle.PositionType == TPositionType::Absolute;
  }
  if (!APass.Wrap && APass.ModeCross == TMeasureMode::Exactly)
    ALine.CrossDim = APass.InnerCross;
  if (onlyLine) {
    ALine.CrossDim =
        ClampToMinMaxAndPadding(node, cross, ALine.CrossDim + APass.PadCross, APass.CrossOwner, APass.OwnerWidth)
        - APass.PadCross;
  }
  if (!APass.Performing)
    return;

  // 4. Items.
  const TEdge crossLeading = LeadingEdge(cross);
  const TFlexDimension crossDim = DimensionOf(cross);
  const TFlexDimension mainDim = DimensionOf(main);
  for (int i = AStart; i < ALine.EndOfLineIndex; ++i) {
    TFlexBox* child = node->FChildren[i].get();
    if (child->FStyle.Display == TDisplay::None)
      continue;
    float& position = child->FLayout.Position[crossLeading];
    if (child->FStyle.PositionType == TPositionType::Absolute) {
      const TFloatOptional margin = LeadingMargin(child, cross, APass.InnerWidth);
      TFloatOptional value;
      if (IsLeadingPosSet(child, cross))
        value = LeadingPosition(child, cross, APass.InnerCross) + margin;
      position = value.FIsUndefined ? margin.Unwrap() : value.FValue;
      continue;
    }
    const TAlign align = ItemAlignment(node, child);
    const bool autoLeading = RawLeadingMargin(child, cross).FUnits == TUnit::Auto;
    const bool autoTrailing = RawTrailingMargin(child, cross).FUnits == TUnit::Auto;
    float leadingCross;
    if (align == TAlign::Stretch && !autoLeading && !autoTrailing) {
      if (!IsDimensionSet(child, cross, APass.InnerCross)) {
        // Laid out again at the line's cross size.
        float childMain = child->FLayout.MeasuredDimensions[mainDim];
        const TFloatOptional& ratio = child->FStyle.AspectRatio;
        float childCross = ALine.CrossDim;
        if (!ratio.FIsUndefined)
          childCross = MarginForAxis(child, cross, APass.InnerWidth).Unwrap()
                       + (APass.IsMainRow ? childMain / ratio.FValue : childMain * ratio.FValue);
        childMain += MarginForAxis(child, main, APass.InnerWidth).Unwrap();
        TMeasureMode mainMode = TMeasureMode::Exactly;
        TMeasureMode crossMode = TMeasureMode::Exactly;
        ConstrainToMaxSize(child, main, APass.InnerMain, APass.InnerWidth, mainMode, childMain);
        ConstrainToMaxSize(child, cross, APass.InnerCross, APass.InnerWidth, crossMode, childCross);
        const float width = APass.IsMainRow ? childMain : childCross;
        const float height = APass.IsMainRow ? childCross : childMain;
        const TMeasureMode widthMode = FlexIsUndefined(width) ? TMeasureMode::Undefined : TMeasureMode::Exactly;
        const TMeasureMode heightMode = FlexIsUndefined(height) ? TMeasureMode::Undefined : TMeasureMode::Exactly;
        LayoutNode(
            child, width, height, APass.Direction, widthMode, heightMode, APass.InnerWidth, APass.InnerHeight, true);
      }
      leadingCross = APass.LeadingPadCross;
    } else {
      const float remaining =
          containerCross
          - (child->FLayout.MeasuredDimensions[crossDim] + LeadingMargin(child, cross, APass.InnerWidth).Unwrap()
             + TrailingMargin(child, cross, APass.InnerWidth).Unwrap());
      if (autoLeading && autoTrailing)
        leadingCross = APass.LeadingPadCross + FlexFloatMax(0, remaining / 2);
      else if (autoTrailing)
        leadingCross = APass.LeadingPadCross;
      else if (autoLeading)
        leadingCross = APass.LeadingPadCross + FlexFloatMax(0, remaining);
      else if (align == TAlign::FlexStart)
        leadingCross = APass.LeadingPadCross;
      else if (align == TAlign::Center)
        leadingCross = APass.LeadingPadCross + remaining / 2;
      else
        leadingCross = APass.LeadingPadCross + remaining;
    }
    position += APass.TotalLineCross + leadingCross;
  }
}

float TFlexAlgorithm::CrossFromLines(const TFlexPass& APass)
{
  // The cross size a node without an exact one takes from its lines, within its bounds. A row's
  // lines stack up to its height; a column's width fits them to the space it is offered, as
  // every width fits its content, but is never narrower than its widest line.
  float lines = APass.TotalLineCross;
  if (!APass.IsMainRow && APass.LineCount > 1 && !FlexIsUndefined(APass.InnerCross))
    lines = FlexFloatMax(FlexFloatMin(lines, APass.InnerCross), APass.MaxLineCross);
  return ClampToMinMaxAndPadding(
      APass.Node, APass.CrossAxis, lines + APass.PadCross, APass.CrossOwner, APass.OwnerWidth);
}

void TFlexAlgorithm::AlignLines(TFlexPass& APass)
{
  // Runs only for several lines or a baseline layout (TFlexQuirk::SingleLineNotAligned).
  TFlexBox* node = APass.Node;
  const TFlexDirection main = APass.MainAxis;
  const TFlexDirection cross = APass.CrossAxis;
  const TEdge crossLeading = LeadingEdge(cross);
  const TFlexDimension crossDim = DimensionOf(cross);
  const TFlexDimension mainDim = DimensionOf(main);
  const int lineCount = APass.LineCount;

  // 1-2. Space before the first line and added to every line. Without an exact cross size the
  // lines share the cross size the node is about to take from its lines (within its bounds),
  // not the upper bound it was offered: distributing that bound would place lines outside the
  // node's own box.
  float crossLead = 0;
  float currentLead = APass.LeadingPadCross;
  float innerCross = APass.InnerCross;
  if (APass.ModeCross != TMeasureMode::Exactly && !FlexIsUndefined(innerCross))
    innerCross = APass.IsMainRow ? FlexFloatMin(innerCross, CrossFromLines(APass) - APass.PadCross)
                                 : CrossFromLines(APass) - APass.PadCross;
  if (!FlexIsUndefined(innerCross)) {
    const float remaining = innerCross - APass.TotalLineCross;
    const bool room = innerCross > APass.TotalLineCross;
    switch (node->FStyle.AlignContent) {
    case TAlign::FlexEnd: currentLead += remaining; break;
    case TAlign::Center: currentLead += remaining / 2; break;
    case TAlign::Stretch:
      if (room)
        crossLead = remaining / static_cast<float>(lineCount);
      break;
    case TAlign::SpaceBetween:
      if (room && lineCount > 1)
        crossLead = remaining / static_cast<float>(lineCount - 1);
      break;
    case TAlign::SpaceAround:
      if (room) {
        currentLead += remaining / static_cast<float>(2 * lineCount);
        if (lineCount > 1)
          crossLead = remaining / static_cast<float>(lineCount);
      } else {
        currentLead += remaining / 2; // TFlexQuirk::SpaceAroundCentresOverflow
      }
      break;
    case TAlign::Auto:
    case TAlign::FlexStart:
    case TAlign::Baseline: break;
    }
  }

  // 3-5. Each line: its height, then its items.
  int endIndex = 0;
  for (int lineIndex = 0; lineIndex < lineCount; ++lineIndex) {
    const int startIndex = endIndex;
    float lineHeight = 0;
    float maxAscent = 0;
    float maxDescent = 0;
    int ii = startIndex;
    for (; ii < node->FChildCount; ++ii) {
      TFlexBox* child = node->FChildren[ii].get();
      if (child->FStyle.Display == TDisplay::None || child->FStyle.PositionType == TPositionType::Absolute)
        continue;
      if (child->FLineIndex != lineIndex)
        break;
      const float measuredCross = child->FLayout.MeasuredDimensions[crossDim];
      if (!FlexIsUndefined(measuredCross) && measuredCross >= 0)
        lineHeight = FlexFloatMax(lineHeight, measuredCross + MarginForAxis(child, cross, APass.InnerWidth).Unwrap());
      if (ItemAlignment(node, child) == TAlign::Baseline) {
        const float ascent =
            BaselineOf(child) + LeadingMargin(child, TFlexDirection::Column, APass.InnerWidth).Unwrap();
        const float descent = child->FLayout.MeasuredDimensions[TFlexDimension::Height]
                              + MarginForAxis(child, TFlexDirection::Column, APass.InnerWidth).Unwrap() - ascent;
        maxAscent = FlexFloatMax(maxAscent, ascent);
        maxDescent = FlexFloatMax(maxDescent, descent);
        lineHeight = FlexFloatMax(lineHeight, maxAscent + maxDescent);
      }
    }
    endIndex = ii;
    lineHeight += crossLead; // TFlexQuirk::LineSpacingWidensLines

    for (int i = startIndex; i < endIndex; ++i) {
      TFlexBox* child = node->FChildren[i].get();
      if (child->FStyle.Display == TDisplay::None || child->FStyle.PositionType != TPositionType::Relative)
        continue;
      float& position = child->FLayout.Position[crossLeading];
      const TFlexDimensionFloats& measured = child->FLayout.MeasuredDimensions;
      switch (ItemAlignment(node, child)) {
      case TAlign::FlexStart: position = currentLead + LeadingMargin(child, cross, APass.InnerWidth).Unwrap(); break;
      case TAlign::FlexEnd:
        position =
            currentLead + lineHeight - TrailingMargin(child, cross, APass.InnerWidth).Unwrap() - measured[crossDim];
        break;
      case TAlign::Center: // TFlexQuirk::CenterInLineIgnoresMargins
        position = currentLead + (lineHeight - measured[crossDim]) / 2;
        break;
      case TAlign::Stretch: {
        position = currentLead + LeadingMargin(child, cross, APass.InnerWidth).Unwrap();
        if (IsDimensionSet(child, cross, APass.InnerCross))
          break;
        const float outerMain = measured[mainDim] + MarginForAxis(child, main, APass.InnerWidth).Unwrap();
        const float width = APass.IsMainRow ? outerMain : lineHeight;
        const float height = APass.IsMainRow ? lineHeight : outerMain;
        if (!(FlexFloatsEqual(width, measured[TFlexDimension::Width])
              && FlexFloatsEqual(height, measured[TFlexDimension::Height])))
          LayoutNode(child,
                     width,
                     height,
                     APass.Direction,
                     TMeasureMode::Exactly,
                     TMeasureMode::Exactly,
                     APass.InnerWidth,
                     APass.InnerHeight,
                     true);
        break;
      }
      case TAlign::Baseline:
        child->FLayout.Position[TEdge::Top] =
            currentLead + maxAscent - BaselineOf(child)
            + LeadingPosition(child, TFlexDirection::Column, APass.InnerCross).Unwrap();
        break;
      case TAlign::Auto:
      case TAlign::SpaceBetween:
      case TAlign::SpaceAround: break;
      }
    }
    currentLead += lineHeight;
  }
}
