// Layout entry and the per-node routine: sizes and modes of the root, then, for each node, the
// steps in order (flex basis, lines with flexing, justification and cross placement, alignment
// of lines, the node's own size, wrap reversal, absolute children, trailing positions).
//
// Deviations from CSS flexbox are kept on purpose and named in FlexQuirks.h. Choices where the
// algorithm leaves room: a line sized by its content leaves the inner main size unchanged, and
// a line without relative items gets no space-around spacing.
#include "cross_controls/flex/FlexAssertion.h"
#include "cross_controls/flex/FlexAxis_p.h"

void TCollectFlexItemsRowValues::Reset()
{
  ItemsOnLine = 0;
  SizeConsumedOnCurrentLine = 0;
  TotalFlexGrowFactors = 0;
  TotalFlexShrinkScaledFactors = 0;
  EndOfLineIndex = 0;
  RelativeChildren.clear();
  RemainingFreeSpace = 0;
  MainDim = 0;
  CrossDim = 0;
}

void TFlexAlgorithm::CalculateLayout(TFlexBox* ANode, float AWidth, float AHeight, TDirection ADirection, bool ARound)
{
  // 1. A new generation; the root's own dimensions.
  ++LayoutGeneration;
  ResolveDimensions(ANode);

  // 2-3. Root sizes and modes: a set dimension is exact, a maximum bounds, else the given size.
  float sizes[2];
  TMeasureMode modes[2];
  const float available[2] = {AWidth, AHeight};
  const TFlexDirection axes[2] = {TFlexDirection::Row, TFlexDirection::Column};
  for (int i = 0; i < 2; ++i) {
    const TFlexDimension dim = static_cast<TFlexDimension>(i);
    const TFloatOptional max = ANode->FStyle.MaxDimensions[dim].Resolve(available[i]);
    if (IsDimensionSet(ANode, axes[i], available[i])) {
      sizes[i] = (ANode->FResolvedDimensions[dim].Resolve(available[i]) + MarginForAxis(ANode, axes[i], available[i]))
                     .Unwrap();
      modes[i] = TMeasureMode::Exactly;
    } else if (!max.FIsUndefined) {
      sizes[i] = max.FValue;
      modes[i] = TMeasureMode::AtMost;
    } else {
      sizes[i] = available[i];
      modes[i] = FlexIsUndefined(available[i]) ? TMeasureMode::Undefined : TMeasureMode::Exactly;
    }
  }

  // 4-5. Lay out; position and round only when the root was actually computed.
  if (LayoutNode(ANode, sizes[0], sizes[1], ADirection, modes[0], modes[1], AWidth, AHeight, true)) {
    SetInitialPosition(ANode, ANode->FLayout.Direction, AWidth, AHeight, AWidth);
    if (ARound)
      RoundTreeToGrid(ANode, 0, 0);
  }
}

void TFlexAlgorithm::ZeroLayoutTree(TFlexBox* ANode)
{
  ANode->FLayout = TFlexLayout{};
  ANode->FHasNewLayout = true;
  for (int i = 0; i < ANode->FChildCount; ++i)
    ZeroLayoutTree(ANode->FChildren[i].get());
}

void TFlexAlgorithm::ComputeNodeLayout(TFlexBox* ANode,
                                       float AAvailableWidth,
                                       float AAvailableHeight,
                                       TDirection AParentDirection,
                                       TMeasureMode AWidthMeasureMode,
                                       TMeasureMode AHeightMeasureMode,
                                       float AOwnerWidth,
                                       float AOwnerHeight,
                                       bool APerformLayout)
{
  ++NodeLayoutCount;
  // 1. An undefined size can only be asked for without a mode.
  FlexAssert(!FlexIsUndefined(AAvailableWidth) || AWidthMeasureMode == TMeasureMode::Undefined,
             "AAvailableWidth is indefinite so AWidthMeasureMode must be Undefined",
             "ComputeNodeLayout: width mode of an undefined width");
  FlexAssert(!FlexIsUndefined(AAvailableHeight) || AHeightMeasureMode == TMeasureMode::Undefined,
             "AAvailableHeight is indefinite so AHeightMeasureMode must be Undefined",
             "ComputeNodeLayout: height mode of an undefined height");

  // 2. Direction, computed margins and paddings.
  TFlexLayout& layout = ANode->FLayout;
  const TDirection direction = ResolveDirection(ANode, AParentDirection);
  layout.Direction = direction;
  const TFlexDirection rowAxis = direction == TDirection::RTL ? TFlexDirection::RowReverse : TFlexDirection::Row;
  layout.Margin[TEdge::Start] = LeadingMargin(ANode, rowAxis, AOwnerWidth).Unwrap();
  layout.Margin[TEdge::Stop] = TrailingMargin(ANode, rowAxis, AOwnerWidth).Unwrap();
  layout.Margin[TEdge::Top] = LeadingMargin(ANode, TFlexDirection::Column, AOwnerWidth).Unwrap();
  layout.Margin[TEdge::Bottom] = TrailingMargin(ANode, TFlexDirection::Column, AOwnerWidth).Unwrap();
  layout.Padding[TEdge::Start] = LeadingPadding(ANode, rowAxis, AOwnerWidth);
  layout.Padding[TEdge::Stop] = TrailingPadding(ANode, rowAxis, AOwnerWidth);
  layout.Padding[TEdge::Top] = LeadingPadding(ANode, TFlexDirection::Column, AOwnerWidth);
  layout.Padding[TEdge::Bottom] = TrailingPadding(ANode, TFlexDirection::Column, AOwnerWidth);

  // 3. Early ends.
  if (ANode->FOnMeasure) {
    MeasureLeaf(
        ANode, AAvailableWidth, AAvailableHeight, AWidthMeasureMode, AHeightMeasureMode, AOwnerWidth, AOwnerHeight);
    return;
  }
  if (ANode->FChildCount == 0) {
    MeasureEmpty(
        ANode, AAvailableWidth, AAvailableHeight, AWidthMeasureMode, AHeightMeasureMode, AOwnerWidth, AOwnerHeight);
    return;
  }
  if (!APerformLayout
      && MeasureFixed(
          ANode, AAvailableWidth, AAvailableHeight, AWidthMeasureMode, AHeightMeasureMode, AOwnerWidth, AOwnerHeight))
    return;

  // 4-7. Axes, modes, paddings and inner sizes.
  layout.HadOverflow = false;
  TFlexPass pass;
  pass.Node = ANode;
  pass.Performing = APerformLayout;
  pass.Direction = direction;
  pass.MainAxis = ResolveMainAxis(ANode->FStyle.FlexDirection, direction);
  pass.CrossAxis = ResolveCrossAxis(pass.MainAxis, direction);
  pass.IsMainRow = IsRow(pass.MainAxis);
  pass.Wrap = ANode->FStyle.FlexWrap != TWrap::NoWrap;
  pass.OwnerWidth = AOwnerWidth;
  pass.OwnerHeight = AOwnerHeight;
  pass.MainOwner = pass.IsMainRow ? AOwnerWidth : AOwnerHeight;
  pass.CrossOwner = pass.IsMainRow ? AOwnerHeight : AOwnerWidth;
  pass.LeadingPadCross = LeadingPadding(ANode, pass.CrossAxis, AOwnerWidth);
  pass.PadMain = PaddingForAxis(ANode, pass.MainAxis, AOwnerWidth);
  pass.PadCross = PaddingForAxis(ANode, pass.CrossAxis, AOwnerWidth);
  pass.ModeMain = pass.IsMainRow ? AWidthMeasureMode : AHeightMeasureMode;
  pass.ModeCross = pass.IsMainRow ? AHeightMeasureMode : AWidthMeasureMode;
  const float marginRow = MarginForAxis(ANode, TFlexDirection::Row, AOwnerWidth).Unwrap();
  const float marginColumn = MarginForAxis(ANode, TFlexDirection::Column, AOwnerWidth).Unwrap();

  const TFlexDimension mainDim = DimensionOf(pass.MainAxis);
  const float mainDimOwner = mainDim == TFlexDimension::Width ? AOwnerWidth : AOwnerHeight;
  TFloatOptional minInnerMain = ANode->FStyle.MinDimensions[mainDim].Resolve(mainDimOwner);
  TFloatOptional maxInnerMain = ANode->FStyle.MaxDimensions[mainDim].Resolve(mainDimOwner);
  if (!minInnerMain.FIsUndefined)
    minInnerMain = TFloatOptional(minInnerMain.FValue - pass.PadMain);
  if (!maxInnerMain.FIsUndefined)
    maxInnerMain = TFloatOptional(maxInnerMain.FValue - pass.PadMain);

  pass.InnerWidth = InnerAvailableSize(ANode, TFlexDirection::Row, AAvailableWidth, AOwnerWidth);
  pass.InnerHeight = InnerAvailableSize(ANode, TFlexDirection::Column, AAvailableHeight, AOwnerHeight);
  pass.InnerMain = pass.IsMainRow ? pass.InnerWidth : pass.InnerHeight;
  pass.InnerCross = pass.IsMainRow ? pass.InnerHeight : pass.InnerWidth;

  // 8. Flex basis of every child.
  float totalOuterBasis = 0;
  ComputeChildrenFlexBasis(pass, AWidthMeasureMode, AHeightMeasureMode, totalOuterBasis);

  // 9. Where lines break. A wrapping row whose items overflow an upper bound fills it exactly,
  // as a box sized to fit its content does. A wrapping column under an upper bound has no
  // definite height: its lines break only at its own maximum (not at the space its parent
  // leaves it), and it takes the size of its longest line.
  float lineBreak = pass.InnerMain;
  if (pass.Wrap && !pass.IsMainRow && pass.ModeMain == TMeasureMode::AtMost)
    lineBreak = maxInnerMain.FIsUndefined ? kFlexUndefined : maxInnerMain.FValue;
  pass.BasisOverflows = pass.ModeMain != TMeasureMode::Undefined && totalOuterBasis > lineBreak;
  if (pass.Wrap && pass.IsMainRow && pass.BasisOverflows && pass.ModeMain == TMeasureMode::AtMost)
    pass.ModeMain = TMeasureMode::Exactly;

  // 10. Lines.
  TCollectFlexItemsRowValues line;
  line.RelativeChildren.reserve(ANode->FChildCount);
  // A wrapping column of several lines under an upper bound is as high as its longest line
  // (within its own minimum and maximum), and every line is flexed in that height.
  float columnSpace = kFlexUndefined;
  if (pass.Wrap && !pass.IsMainRow && pass.ModeMain == TMeasureMode::AtMost && !FlexIsUndefined(lineBreak)) {
    float longest = 0;
    int lines = 0;
    for (int start = 0; start < ANode->FChildCount; ++lines) {
      line.Reset();
      CollectLine(ANode, AParentDirection, pass.MainOwner, pass.InnerWidth, lineBreak, start, lines, line);
      longest = FlexFloatMax(longest, line.SizeConsumedOnCurrentLine);
      start = line.EndOfLineIndex;
    }
    if (lines > 1) {
      pass.LinesInLongest = true;
      columnSpace = longest;
      if (!minInnerMain.FIsUndefined && longest < minInnerMain.FValue)
        columnSpace = minInnerMain.FValue;
      else if (!maxInnerMain.FIsUndefined && longest > maxInnerMain.FValue)
        columnSpace = maxInnerMain.FValue;
    }
  }
  for (int start = 0; start < ANode->FChildCount;) {
    line.Reset();
    CollectLine(ANode, AParentDirection, pass.MainOwner, pass.InnerWidth, lineBreak, start, pass.LineCount, line);
    const bool canSkipFlex = !APerformLayout && pass.ModeCross == TMeasureMode::Exactly;

    // 10.3 Without an exact main size the node's own minimum or maximum may set the space;
    // otherwise the line is sized by its content and the inner main size stays as it is.
    bool sizedByContent = false;
    const float consumed = line.SizeConsumedOnCurrentLine;
    if (pass.ModeMain != TMeasureMode::Exactly) {
      if (!FlexIsUndefined(columnSpace))
        pass.InnerMain = columnSpace;
      else if (!minInnerMain.FIsUndefined && consumed < minInnerMain.FValue)
        pass.InnerMain = minInnerMain.FValue;
      else if (!maxInnerMain.FIsUndefined && consumed > maxInnerMain.FValue)
        pass.InnerMain = maxInnerMain.FValue;
      else
        sizedByContent = true;
    }
    // 10.4 Free space.
    if (!sizedByContent && !FlexIsUndefined(pass.InnerMain))
      line.RemainingFreeSpace = pass.InnerMain - consumed;
    else
      line.RemainingFreeSpace = consumed < 0 ? -consumed : 0;

    // 10.5-10.8
    if (!canSkipFlex)
      ResolveFlexibleLengths(pass, line);
    layout.HadOverflow = layout.HadOverflow || line.RemainingFreeSpace < 0;
    JustifyLine(pass, line, start);
    PlaceLineCross(pass, line, start);

    // 10.9
    pass.TotalLineCross += line.CrossDim;
    pass.MaxLineMain = FlexFloatMax(pass.MaxLineMain, line.MainDim);
    pass.MaxLineCross = FlexFloatMax(pass.MaxLineCross, line.CrossDim);
    ++pass.LineCount;
    start = line.EndOfLineIndex;
  }

  // 11. Alignment of the lines.
  if (APerformLayout && (pass.LineCount > 1 || HasBaselineLayout(ANode)))
    AlignLines(pass);

  // Final size: bounded by the node's own minimum, maximum and padding.
  TFlexDimensionFloats& measured = layout.MeasuredDimensions;
  measured[TFlexDimension::Width] =
      ClampToMinMaxAndPadding(ANode, TFlexDirection::Row, AAvailableWidth - marginRow, AOwnerWidth, AOwnerWidth);
  measured[TFlexDimension::Height] = ClampToMinMaxAndPadding(
      ANode, TFlexDirection::Column, AAvailableHeight - marginColumn, AOwnerHeight, AOwnerWidth);
  // Under an upper bound a scroll container keeps within it (TFlexQuirk::ScrollWithinAvailableSpace).
  const bool scroll = ANode->FStyle.Overflow == TOverflow::Scroll;
  const TFlexDimension crossDim = DimensionOf(pass.CrossAxis);
  if (pass.ModeMain == TMeasureMode::Undefined || (pass.ModeMain == TMeasureMode::AtMost && !scroll)) {
    measured[mainDim] = ClampToMinMaxAndPadding(ANode, pass.MainAxis, pass.MaxLineMain, pass.MainOwner, AOwnerWidth);
  } else if (pass.ModeMain == TMeasureMode::AtMost) {
    measured[mainDim] =
        FlexFloatMax(FlexFloatMin(pass.InnerMain + pass.PadMain,
                                  ClampToMinMax(ANode, pass.MainAxis, pass.MaxLineMain, pass.MainOwner).Unwrap()),
                     pass.PadMain);
  }
  if (pass.ModeCross == TMeasureMode::Undefined || (pass.ModeCross == TMeasureMode::AtMost && !scroll)) {
    measured[crossDim] = CrossFromLines(pass);
  } else if (pass.ModeCross == TMeasureMode::AtMost) {
    measured[crossDim] = FlexFloatMax(
        FlexFloatMin(
            pass.InnerCross + pass.PadCross,
            ClampToMinMax(ANode, pass.CrossAxis, pass.TotalLineCross + pass.PadCross, pass.CrossOwner).Unwrap()),
        pass.PadCross);
  }

  if (!APerformLayout)
    return;

  // Wrap reversal: the first line goes to the far cross end, each border box mirrored within
  // the node's box (TFlexQuirk::WrapReverseMirrorsBorderBox); hidden children keep their
  // all-zero layout.
  if (ANode->FStyle.FlexWrap == TWrap::WrapReverse) {
    for (int i = 0; i < ANode->FChildCount; ++i) {
      TFlexBox* child = ANode->FChildren[i].get();
      if (child->FStyle.PositionType != TPositionType::Relative || child->FStyle.Display == TDisplay::None)
        continue;
      float& pos = child->FLayout.Position[LeadingEdge(pass.CrossAxis)];
      pos = measured[crossDim] - pos - child->FLayout.MeasuredDimensions[crossDim];
    }
  }

  // Absolute children (hidden ones keep their zeroed layout), then the trailing positions of
  // reversed axes.
  for (int i = 0; i < ANode->FChildCount; ++i) {
    TFlexBox* child = ANode->FChildren[i].get();
    if (child->FStyle.PositionType != TPositionType::Absolute || child->FStyle.Display == TDisplay::None)
      continue;
    LayoutAbsoluteChild(
        ANode, child, pass.InnerWidth, pass.IsMainRow ? pass.ModeMain : pass.ModeCross, pass.InnerHeight, direction);
  }
  const bool mainReverse = IsReverse(pass.MainAxis);
  const bool crossReverse = IsReverse(pass.CrossAxis);
  if (mainReverse || crossReverse) {
    for (int i = 0; i < ANode->FChildCount; ++i) {
      TFlexBox* child = ANode->FChildren[i].get();
      if (child->FStyle.Display == TDisplay::None)
        continue;
      if (mainReverse)
        SetTrailingPosition(ANode, child, pass.MainAxis);
      if (crossReverse)
        SetTrailingPosition(ANode, child, pass.CrossAxis);
    }
  }
}
