// The layout cache in front of every per-node computation. A node remembers its last full
// layout and up to sixteen measurements (request and result); a node that has not changed since
// (and whose parent direction is the same) is served from them when asked the same question, or,
// for a leaf with a measure function, a compatible one.
//
// A dirty node is computed at its first visit in a generation; later visits in the same
// generation may use what that visit remembered. Only a full layout clears the dirty flag, so a
// node that was only measured is computed again at its first visit in the next generation.
//
// An empty node (no children, no measure function) whose margins, paddings and bounds hold no
// percentage has a size that each axis's request alone fixes: a content-sized axis (AtMost or
// Undefined) is its padding within its bounds whatever the size offered, an exact one the size
// less the margin within its bounds. Such a node answers a request that no entry answers as a
// whole from the entries that answer each axis, and remembers it as a computation would, so the
// cache holds what it would hold had the node been computed; LayoutNode reports it as computed.
// When no entry answers an axis, such a node once computed works out only its size: the margins,
// paddings and direction that the per-node routine would write again are those its last
// computation wrote (no percentage, the same parent direction). A row of such leaves is
// measured, flexed and stretched with one computation a leaf instead of five.
#include "cross_controls/flex/FlexAxis_p.h"

#include <cmath>

namespace {

bool SameRequest(const TFlexCachedMeasurement& AEntry,
                 float AWidth,
                 float AHeight,
                 TMeasureMode AWidthMode,
                 TMeasureMode AHeightMode)
{
  return AEntry.WidthMeasureMode == AWidthMode && AEntry.HeightMeasureMode == AHeightMode
         && FlexFloatsEqual(AEntry.AvailableWidth, AWidth) && FlexFloatsEqual(AEntry.AvailableHeight, AHeight);
}

// One axis of a measuring request as a leaf's entries are compared with it (CanReuseMeasurement
// steps 2-4). The request's size on the pixel grid and the node's margin on the axis are worked
// out at their first use: most lookups are answered by an entry of the same request, which
// needs neither. An entry's size is rounded only when the modes match, the one case that
// compares it, and not at all when it is the request's own number.
class TReuseAxis {
public:
  TReuseAxis(TMeasureMode AMode, float ASize, const TFlexBox* ANode, TFlexDirection AAxis, float AOwnerWidth)
      : fMode(AMode), fSize(ASize), fNode(ANode), fAxis(AAxis), fOwnerWidth(AOwnerWidth)
  {}
  TReuseAxis(TMeasureMode AMode, float ASize, float AMargin)
      : fMode(AMode), fSize(ASize), fMargin(AMargin), fHaveMargin(true)
  {}

  // Same request, or a request that the remembered size answers. The same number in the same
  // mode, the answer of most lookups, is tested here; the rest is worked out out of line.
  bool Compatible(TMeasureMode AEntryMode, float AEntrySize, float AComputed) const
  {
    return (AEntryMode == fMode && AEntrySize == fSize) || CompatibleOtherwise(AEntryMode, AEntrySize, AComputed);
  }

private:
  [[gnu::noinline]] bool CompatibleOtherwise(TMeasureMode AEntryMode, float AEntrySize, float AComputed) const
  {
    if (AEntryMode == fMode && !ApartOnTheGrid(AEntrySize, fSize)
        && FlexFloatsEqual(TFlexAlgorithm::RoundToGrid(AEntrySize, false, false), Rounded()))
      return true;
    if (fMode == TMeasureMode::Undefined)
      return false;
    const float inner = fSize - Margin();
    if (fMode == TMeasureMode::Exactly)
      return FlexFloatsEqual(inner, AComputed);
    if (AEntryMode == TMeasureMode::Undefined)
      return inner >= AComputed || FlexFloatsEqual(inner, AComputed);
    return AEntryMode == TMeasureMode::AtMost && !FlexIsUndefined(AEntrySize) && !FlexIsUndefined(inner)
           && !FlexIsUndefined(AComputed) && AEntrySize > inner
           && (AComputed <= inner || FlexFloatsEqual(AComputed, inner));
  }

  float Rounded() const
  {
    if (!fHaveRounded) {
      fRounded = TFlexAlgorithm::RoundToGrid(fSize, false, false);
      fHaveRounded = true;
    }
    return fRounded;
  }
  // Sizes more than three units apart never round to the same pixel: rounding moves a defined
  // size by one unit at most.
  static bool ApartOnTheGrid(float A, float B)
  {
    return !FlexIsUndefined(A) && !FlexIsUndefined(B) && std::fabs(double(A) - double(B)) > 3;
  }
  float Margin() const
  {
    if (!fHaveMargin) {
      fMargin = TFlexAlgorithm::MarginForAxis(fNode, fAxis, fOwnerWidth).Unwrap();
      fHaveMargin = true;
    }
    return fMargin;
  }

  TMeasureMode fMode;
  float fSize;
  const TFlexBox* fNode = nullptr;
  TFlexDirection fAxis = TFlexDirection::Row;
  float fOwnerWidth = kFlexUndefined;
  mutable float fRounded = 0;
  mutable bool fHaveRounded = false;
  mutable float fMargin = 0;
  mutable bool fHaveMargin = false;
};

// A measuring request as the entries of a leaf's cache are compared with it.
struct TReuseRequest {
  TReuseAxis Width;
  TReuseAxis Height;

  // CanReuseMeasurement of this request.
  bool Reuses(const TFlexCachedMeasurement& AEntry) const
  {
    // 1. Empty entries (computed size -1) are never reused.
    if ((!FlexIsUndefined(AEntry.ComputedHeight) && AEntry.ComputedHeight < 0)
        || (!FlexIsUndefined(AEntry.ComputedWidth) && AEntry.ComputedWidth < 0))
      return false;
    // 2-5.
    return Width.Compatible(AEntry.WidthMeasureMode, AEntry.AvailableWidth, AEntry.ComputedWidth)
           && Height.Compatible(AEntry.HeightMeasureMode, AEntry.AvailableHeight, AEntry.ComputedHeight);
  }
};

// Whether an empty node's size is fixed by its requests alone: no percentage in the lengths
// that size it (its margins, paddings, minimum and maximum), whose bases are the owner sizes
// that the entries do not remember.
bool SizedByRequestAlone(const TFlexBox* ANode)
{
  const TFlexStyle& style = ANode->Style();
  for (const TFlexEdgeValues* edges : {&style.Margin, &style.Padding})
    for (const TValue& value : edges->FValues)
      if (value.FUnits == TUnit::Percent)
        return false;
  for (const TFlexDimensionValues* bounds : {&style.MinDimensions, &style.MaxDimensions})
    for (const TValue& value : bounds->FValues)
      if (value.FUnits == TUnit::Percent)
        return false;
  return true;
}

// Whether an entry's request on one axis gives an empty node the same size as this one: both
// sized by content, or both exact at the same size (the same number, so the same result).
bool SameAxisAnswer(TMeasureMode AMode, float ASize, TMeasureMode AEntryMode, float AEntrySize)
{
  if (AMode == TMeasureMode::Exactly)
    return AEntryMode == TMeasureMode::Exactly && AEntrySize == ASize;
  return AEntryMode == TMeasureMode::AtMost || AEntryMode == TMeasureMode::Undefined;
}

// The size of an empty node sized by its requests alone, put together from the measurements
// that answer each axis; false when an axis has none. The remembered full layout is not asked:
// a hidden subtree's all-zero record leaves a stale one there, while the measurements in use
// were all taken since the cache was last emptied.
bool AnswerByAxes(const TFlexLayout& ALayout,
                  float AWidth,
                  float AHeight,
                  TMeasureMode AWidthMode,
                  TMeasureMode AHeightMode,
                  float& AMeasuredWidth,
                  float& AMeasuredHeight)
{
  const TFlexCachedMeasurement* widthFrom = nullptr;
  const TFlexCachedMeasurement* heightFrom = nullptr;
  for (int i = 0; i < ALayout.NextCachedMeasurementsIndex && !(widthFrom && heightFrom); ++i) {
    const TFlexCachedMeasurement& entry = ALayout.CachedMeasurements[i];
    if (!widthFrom && SameAxisAnswer(AWidthMode, AWidth, entry.WidthMeasureMode, entry.AvailableWidth))
      widthFrom = &entry;
    if (!heightFrom && SameAxisAnswer(AHeightMode, AHeight, entry.HeightMeasureMode, entry.AvailableHeight))
      heightFrom = &entry;
  }
  if (!widthFrom || !heightFrom)
    return false;
  AMeasuredWidth = widthFrom->ComputedWidth;
  AMeasuredHeight = heightFrom->ComputedHeight;
  return true;
}

} // namespace

bool TFlexAlgorithm::CanReuseMeasurement(TMeasureMode AWidthMode,
                                         float AWidth,
                                         TMeasureMode AHeightMode,
                                         float AHeight,
                                         const TFlexCachedMeasurement& AEntry,
                                         float AMarginRow,
                                         float AMarginColumn)
{
  const TReuseRequest request{TReuseAxis(AWidthMode, AWidth, AMarginRow),
                              TReuseAxis(AHeightMode, AHeight, AMarginColumn)};
  return request.Reuses(AEntry);
}

bool TFlexAlgorithm::LayoutNode(TFlexBox* ANode,
                                float AAvailableWidth,
                                float AAvailableHeight,
                                TDirection AParentDirection,
                                TMeasureMode AWidthMeasureMode,
                                TMeasureMode AHeightMeasureMode,
                                float AOwnerWidth,
                                float AOwnerHeight,
                                bool APerformLayout)
{
  TFlexLayout& layout = ANode->FLayout;
  // 1-2. A changed node empties its cache at its first visit in a generation.
  const bool mustCompute =
      (ANode->FIsDirty && layout.GenerationCount != LayoutGeneration) || layout.LastParentDirection != AParentDirection;
  if (mustCompute) {
    layout.NextCachedMeasurementsIndex = 0;
    layout.CachedLayout.Init();
  }

  // 3. Lookup.
  const TFlexCachedMeasurement* found = nullptr;
  if (!mustCompute) {
    if (ANode->FOnMeasure) {
      const TReuseRequest request{
          TReuseAxis(AWidthMeasureMode, AAvailableWidth, ANode, TFlexDirection::Row, AOwnerWidth),
          TReuseAxis(AHeightMeasureMode, AAvailableHeight, ANode, TFlexDirection::Column, AOwnerWidth)};
      if (request.Reuses(layout.CachedLayout)) {
        found = &layout.CachedLayout;
      } else {
        for (int i = 0; i < layout.NextCachedMeasurementsIndex && !found; ++i)
          if (request.Reuses(layout.CachedMeasurements[i]))
            found = &layout.CachedMeasurements[i];
      }
    } else if (APerformLayout) {
      if (SameRequest(layout.CachedLayout, AAvailableWidth, AAvailableHeight, AWidthMeasureMode, AHeightMeasureMode))
        found = &layout.CachedLayout;
    } else {
      for (int i = 0; i < layout.NextCachedMeasurementsIndex && !found; ++i)
        if (SameRequest(
                layout.CachedMeasurements[i], AAvailableWidth, AAvailableHeight, AWidthMeasureMode, AHeightMeasureMode))
          found = &layout.CachedMeasurements[i];
    }
  }

  // 4-5. Compute (an empty node sized by its requests alone puts its size together from its
  // entries, or works out only its size) and remember, or take the remembered size.
  if (!found) {
    // The entries are looked at before the style, which takes longer to read.
    const bool emptySinceComputed = !mustCompute && ReuseEmptyNodeAxes && !ANode->FOnMeasure && ANode->FChildCount == 0
                                    && layout.NextCachedMeasurementsIndex > 0;
    float width = 0;
    float height = 0;
    if (emptySinceComputed
        && AnswerByAxes(layout, AAvailableWidth, AAvailableHeight, AWidthMeasureMode, AHeightMeasureMode, width, height)
        && SizedByRequestAlone(ANode)) {
      layout.MeasuredDimensions[TFlexDimension::Width] = width;
      layout.MeasuredDimensions[TFlexDimension::Height] = height;
    } else if (emptySinceComputed && SizedByRequestAlone(ANode)) {
      MeasureEmpty(
          ANode, AAvailableWidth, AAvailableHeight, AWidthMeasureMode, AHeightMeasureMode, AOwnerWidth, AOwnerHeight);
    } else {
      ComputeNodeLayout(ANode,
                        AAvailableWidth,
                        AAvailableHeight,
                        AParentDirection,
                        AWidthMeasureMode,
                        AHeightMeasureMode,
                        AOwnerWidth,
                        AOwnerHeight,
                        APerformLayout);
    }
    layout.LastParentDirection = AParentDirection;
    if (layout.NextCachedMeasurementsIndex == kFlexMaxCachedMeasurements)
      layout.NextCachedMeasurementsIndex = 0;
    TFlexCachedMeasurement* entry = &layout.CachedLayout;
    if (!APerformLayout)
      entry = &layout.CachedMeasurements[layout.NextCachedMeasurementsIndex++];
    entry->AvailableWidth = AAvailableWidth;
    entry->AvailableHeight = AAvailableHeight;
    entry->WidthMeasureMode = AWidthMeasureMode;
    entry->HeightMeasureMode = AHeightMeasureMode;
    entry->ComputedWidth = layout.MeasuredDimensions[TFlexDimension::Width];
    entry->ComputedHeight = layout.MeasuredDimensions[TFlexDimension::Height];
    entry->HadOverflow = layout.HadOverflow;
  } else {
    layout.MeasuredDimensions[TFlexDimension::Width] = found->ComputedWidth;
    layout.MeasuredDimensions[TFlexDimension::Height] = found->ComputedHeight;
    layout.HadOverflow = found->HadOverflow;
  }

  // 6-7.
  if (APerformLayout) {
    layout.Dimensions[TFlexDimension::Width] = layout.MeasuredDimensions[TFlexDimension::Width];
    layout.Dimensions[TFlexDimension::Height] = layout.MeasuredDimensions[TFlexDimension::Height];
    ANode->FHasNewLayout = true;
    ANode->FIsDirty = false;
  }
  layout.GenerationCount = LayoutGeneration;
  return !found;
}
