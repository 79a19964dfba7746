// Early ends of the per-node routine: a leaf with a measure function, a node without children
// and a node whose size its modes already fix (only when measuring). Each sets the node's
// measured size, never below its padding.
#include "cross_controls/flex/FlexAssertion.h"
#include "cross_controls/flex/FlexAxis_p.h"

// Gives a node its MeasuredDimensions without visiting any children. The available sizes come in
// with the node's margins still included, and the stored sizes have the margins taken off but the
// padding kept in. An axis in Exactly mode takes the available size, while an axis sized by
// content takes the measure function's answer plus padding in MeasureLeaf, or the padding alone in
// MeasureEmpty. MeasureFixed can decline: it returns false and leaves the node untouched as long
// as either axis still depends on content.
void TFlexAlgorithm::MeasureLeaf(TFlexBox* ANode,
                                 float AAvailableWidth,
                                 float AAvailableHeight,
                                 TMeasureMode AWidthMode,
                                 TMeasureMode AHeightMode,
                                 float AOwnerWidth,
                                 float AOwnerHeight)
{
  FlexAssert(static_cast<bool>(ANode->FOnMeasure),
             "Expected node to have custom measure function",
             "MeasureLeaf: measure function set");
  // 1.
  const float padRow = PaddingForAxis(ANode, TFlexDirection::Row, AAvailableWidth);
  // The column axis is given the width as well, because percentages of vertical padding and margin
  // refer to the width, as in CSS.
  const float padColumn = PaddingForAxis(ANode, TFlexDirection::Column, AAvailableWidth);
  const float marginRow = MarginForAxis(ANode, TFlexDirection::Row, AAvailableWidth).Unwrap();
  const float marginColumn = MarginForAxis(ANode, TFlexDirection::Column, AAvailableWidth).Unwrap();
  TFlexDimensionFloats& measured = ANode->FLayout.MeasuredDimensions;

  // 2. The function is never given a negative size.
  const float innerW =
      FlexIsUndefined(AAvailableWidth) ? AAvailableWidth : FlexFloatMax(0, AAvailableWidth - marginRow - padRow);
  // An undefined size is passed on as it is. A defined one loses margin and padding: 20 available
  // with margin 10 and padding 16 would leave -6, so the function gets 0.
  const float innerH = FlexIsUndefined(AAvailableHeight) ? AAvailableHeight
                                                         : FlexFloatMax(0, AAvailableHeight - marginColumn - padColumn);

  // 3. Both sizes exact: no call.
  if (AWidthMode == TMeasureMode::Exactly && AHeightMode == TMeasureMode::Exactly) {
    // Only the margin comes off, since the stored size includes the padding: 200 available with a
    // margin of 20 gives 180 before the bounds are applied.
    measured[TFlexDimension::Width] =
        ClampToMinMaxAndPadding(ANode, TFlexDirection::Row, AAvailableWidth - marginRow, AOwnerWidth, AOwnerWidth);
    measured[TFlexDimension::Height] = ClampToMinMaxAndPadding(
        ANode, TFlexDirection::Column, AAvailableHeight - marginColumn, AOwnerHeight, AOwnerWidth);
    return;
  }

  // 4.
  const TFlexSize size = ANode->FOnMeasure(ANode, innerW, AWidthMode, innerH, AHeightMode);
  // The function answers for both axes at once, so it runs even if just one of them needs its
  // content. The answer for an axis in Exactly mode is then ignored.
  const bool widthFromContent = AWidthMode == TMeasureMode::Undefined || AWidthMode == TMeasureMode::AtMost;
  const bool heightFromContent = AHeightMode == TMeasureMode::Undefined || AHeightMode == TMeasureMode::AtMost;
  // The function was offered a size without padding, so the padding is added back to its answer: a
  // width of 80 with padRow 30 gives 110. An answer above innerW is not cut down to it here.
  measured[TFlexDimension::Width] =
      ClampToMinMaxAndPadding(ANode,
                              TFlexDirection::Row,
                              widthFromContent ? size.Width + padRow : AAvailableWidth - marginRow,
                              AOwnerWidth,
                              AOwnerWidth);
  measured[TFlexDimension::Height] =
      ClampToMinMaxAndPadding(ANode,
                              TFlexDirection::Column,
                              heightFromContent ? size.Height + padColumn : AAvailableHeight - marginColumn,
                              AOwnerHeight,
                              AOwnerWidth);
}

void TFlexAlgorithm::MeasureEmpty(TFlexBox* ANode,
                                  float AAvailableWidth,
                                  float AAvailableHeight,
                                  TMeasureMode AWidthMode,
                                  TMeasureMode AHeightMode,
                                  float AOwnerWidth,
                                  float AOwnerHeight)
{
  // The paddings are worked out once for both the content size and the lower bound (this runs
  // for every leaf at every visit).
  const float padRow = PaddingForAxis(ANode, TFlexDirection::Row, AOwnerWidth);
  const float padColumn = PaddingForAxis(ANode, TFlexDirection::Column, AOwnerWidth);
  const bool widthFromContent = AWidthMode == TMeasureMode::Undefined || AWidthMode == TMeasureMode::AtMost;
  const bool heightFromContent = AHeightMode == TMeasureMode::Undefined || AHeightMode == TMeasureMode::AtMost;
  // With no content, a content-sized axis is just its padding. An exact size smaller than the
  // margin goes negative here and is raised by the lower bound below.
  const float width =
      widthFromContent ? padRow : AAvailableWidth - MarginForAxis(ANode, TFlexDirection::Row, AOwnerWidth).Unwrap();
  const float height = heightFromContent
                           ? padColumn
                           : AAvailableHeight - MarginForAxis(ANode, TFlexDirection::Column, AOwnerWidth).Unwrap();
  TFlexDimensionFloats& measured = ANode->FLayout.MeasuredDimensions;
  // The padding is applied after the bounds and so wins over a maximum: padRow 30 with a maximum
  // width of 20 gives 30.
  measured[TFlexDimension::Width] =
      FlexFloatMax(ClampToMinMax(ANode, TFlexDirection::Row, width, AOwnerWidth).Unwrap(), padRow);
  measured[TFlexDimension::Height] =
      FlexFloatMax(ClampToMinMax(ANode, TFlexDirection::Column, height, AOwnerHeight).Unwrap(), padColumn);
}

bool TFlexAlgorithm::MeasureFixed(TFlexBox* ANode,
                                  float AAvailableWidth,
                                  float AAvailableHeight,
                                  TMeasureMode AWidthMode,
                                  TMeasureMode AHeightMode,
                                  float AOwnerWidth,
                                  float AOwnerHeight)
{
  // Zero or negative room under an upper bound fixes the axis without looking at the content.
  const bool widthZero =
      !FlexIsUndefined(AAvailableWidth) && AWidthMode == TMeasureMode::AtMost && AAvailableWidth <= 0;
  const bool heightZero =
      !FlexIsUndefined(AAvailableHeight) && AHeightMode == TMeasureMode::AtMost && AAvailableHeight <= 0;
  const bool widthExact = AWidthMode == TMeasureMode::Exactly;
  const bool heightExact = AHeightMode == TMeasureMode::Exactly;
  // No room on one axis says nothing of the other: an axis still measured by its content is
  // laid out as usual.
  if (!(widthExact || widthZero) || !(heightExact || heightZero))
    return false;
  const float marginRow = MarginForAxis(ANode, TFlexDirection::Row, AOwnerWidth).Unwrap();
  const float marginColumn = MarginForAxis(ANode, TFlexDirection::Column, AOwnerWidth).Unwrap();
  // Stricter than widthZero: a bound of exactly 0 is not caught here, so its margin is still
  // subtracted below, and the clamp then lifts the negative result. A negative bound, or an
  // undefined size in Exactly mode, counts as 0 instead.
  const bool noWidth = FlexIsUndefined(AAvailableWidth) || (AWidthMode == TMeasureMode::AtMost && AAvailableWidth < 0);
  const bool noHeight =
      FlexIsUndefined(AAvailableHeight) || (AHeightMode == TMeasureMode::AtMost && AAvailableHeight < 0);
  TFlexDimensionFloats& measured = ANode->FLayout.MeasuredDimensions;
  measured[TFlexDimension::Width] = ClampToMinMaxAndPadding(
      ANode, TFlexDirection::Row, noWidth ? 0.0f : AAvailableWidth - marginRow, AOwnerWidth, AOwnerWidth);
  measured[TFlexDimension::Height] = ClampToMinMaxAndPadding(
      ANode, TFlexDirection::Column, noHeight ? 0.0f : AAvailableHeight - marginColumn, AOwnerHeight, AOwnerWidth);
  return true;
}
