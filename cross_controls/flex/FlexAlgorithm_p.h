// The flexbox layout algorithm, private to the engine. One file per step:
//   FlexAxis_p.h      axes, edges, margins, paddings, positions, bounds, item factors, baselines
//   FlexLayout.cpp    entry (CalculateLayout) and the per-node routine that runs the steps
//   FlexBasis.cpp     flex basis of every child
//   FlexLine.cpp      collection of children into flex lines
//   FlexFlexible.cpp  resolution of flexible lengths (grow and shrink within min and max)
//   FlexJustify.cpp   main-axis justification of a line
//   FlexCrossAxis.cpp cross size of lines, item placement and stretching, alignment of lines
//   FlexAbsolute.cpp  absolutely positioned children
//   FlexMeasure.cpp   early ends: measured leaves, empty containers, sizes fixed by their modes
//   FlexCache.cpp     the layout cache in front of every per-node computation
//   FlexRounding.cpp  rounding of the laid-out tree to whole pixels
//
// Sizes handed between steps are outer sizes (margins included) unless named inner; "owner"
// sizes are the bases of percentages. 1e21 travels as undefined and makes modes Undefined.
#pragma once

#include "cross_controls/flex/FlexBox.h"

// State of one flex line while it is built and laid out.
struct TCollectFlexItemsRowValues {
  int ItemsOnLine = 0;
  float SizeConsumedOnCurrentLine = 0;
  float TotalFlexGrowFactors = 0;
  float TotalFlexShrinkScaledFactors = 0; // 0 or negative
  int EndOfLineIndex = 0;
  std::vector<TFlexBox*> RelativeChildren; // RelativeChildCount is its size
  float RemainingFreeSpace = 0;
  float MainDim = 0;
  float CrossDim = 0;

  // Starts the next line; keeps the child array's storage.
  void Reset();
};

// Running values of one ComputeNodeLayout call that the steps share.
struct TFlexPass {
  TFlexBox* Node = nullptr;
  bool Performing = false;
  TDirection Direction = TDirection::LTR;
  TFlexDirection MainAxis = TFlexDirection::Row;
  TFlexDirection CrossAxis = TFlexDirection::Column;
  bool IsMainRow = true;
  bool Wrap = false;
  float OwnerWidth = kFlexUndefined;
  float OwnerHeight = kFlexUndefined;
  float MainOwner = kFlexUndefined;
  float CrossOwner = kFlexUndefined;
  TMeasureMode ModeMain = TMeasureMode::Undefined;
  TMeasureMode ModeCross = TMeasureMode::Undefined;
  float LeadingPadCross = 0;
  float PadMain = 0;
  float PadCross = 0;
  float InnerWidth = kFlexUndefined;
  float InnerHeight = kFlexUndefined;
  float InnerMain = kFlexUndefined;
  float InnerCross = kFlexUndefined;
  bool BasisOverflows = false;
  // A wrapping column of several lines under an upper bound: InnerMain is its longest line
  // (within its own minimum and maximum), the height it takes, so every line is flexed and
  // justified in it.
  bool LinesInLongest = false;
  int LineCount = 0;
  float TotalLineCross = 0;
  float MaxLineMain = 0;
  float MaxLineCross = 0;
};

struct TFlexAlgorithm {
  // FlexLayout.cpp. ARound false leaves the result unrounded (the browser goldens compare
  // before rounding).
  static void CalculateLayout(TFlexBox* ANode, float AWidth, float AHeight, TDirection ADirection, bool ARound = true);
  static void ComputeNodeLayout(TFlexBox* ANode,
                                float AAvailableWidth,
                                float AAvailableHeight,
                                TDirection AParentDirection,
                                TMeasureMode AWidthMeasureMode,
                                TMeasureMode AHeightMeasureMode,
                                float AOwnerWidth,
                                float AOwnerHeight,
                                bool APerformLayout);
  static void ZeroLayoutTree(TFlexBox* ANode);

  // FlexBasis.cpp
  static void ComputeChildrenFlexBasis(TFlexPass& APass,
                                       TMeasureMode AWidthMode,
                                       TMeasureMode AHeightMode,
                                       float& ATotalOuterBasis);
  static void ComputeChildFlexBasis(TFlexBox* AContainer,
                                    TFlexBox* AChild,
                                    float AWidth,
                                    TMeasureMode AWidthMode,
                                    float AHeight,
                                    float AOwnerWidth,
                                    float AOwnerHeight,
                                    TMeasureMode AHeightMode,
                                    TDirection ADirection);

  // FlexLine.cpp
  static void CollectLine(TFlexBox* AContainer,
                          TDirection AParentDirection,
                          float AMainOwner,
                          float AInnerWidth,
                          float AInnerMain,
                          int AStart,
                          int ALineIndex,
                          TCollectFlexItemsRowValues& ALine);

  // FlexFlexible.cpp
  static void ResolveFlexibleLengths(TFlexPass& APass, TCollectFlexItemsRowValues& ALine);

  // FlexJustify.cpp
  static void JustifyLine(TFlexPass& APass, TCollectFlexItemsRowValues& ALine, int AStart);

  // FlexCrossAxis.cpp
  static void PlaceLineCross(TFlexPass& APass, TCollectFlexItemsRowValues& ALine, int AStart);
  static void AlignLines(TFlexPass& APass);
  static float CrossFromLines(const TFlexPass& APass);

  // FlexAbsolute.cpp
  static void LayoutAbsoluteChild(TFlexBox* AContainer,
                                  TFlexBox* AChild,
                                  float AWidth,
                                  TMeasureMode AWidthMode,
                                  float AHeight,
                                  TDirection ADirection);

  // FlexMeasure.cpp
  static void MeasureLeaf(TFlexBox* ANode,
                          float AAvailableWidth,
                          float AAvailableHeight,
                          TMeasureMode AWidthMode,
                          TMeasureMode AHeightMode,
                          float AOwnerWidth,
                          float AOwnerHeight);
  static void MeasureEmpty(TFlexBox* ANode,
                           float AAvailableWidth,
                           float AAvailableHeight,
                           TMeasureMode AWidthMode,
                           TMeasureMode AHeightMode,
                           float AOwnerWidth,
                           float AOwnerHeight);
  static bool MeasureFixed(TFlexBox* ANode,
                           float AAvailableWidth,
                           float AAvailableHeight,
                           TMeasureMode AWidthMode,
                           TMeasureMode AHeightMode,
                           float AOwnerWidth,
                           float AOwnerHeight);

  // FlexCache.cpp
  static bool LayoutNode(TFlexBox* ANode,
                         float AAvailableWidth,
                         float AAvailableHeight,
                         TDirection AParentDirection,
                         TMeasureMode AWidthMeasureMode,
                         TMeasureMode AHeightMeasureMode,
                         float AOwnerWidth,
                         float AOwnerHeight,
                         bool APerformLayout);
  static bool CanReuseMeasurement(TMeasureMode AWidthMode,
                                  float AWidth,
                                  TMeasureMode AHeightMode,
                                  float AHeight,
                                  const TFlexCachedMeasurement& AEntry,
                                  float AMarginRow,
                                  float AMarginColumn);

  // FlexRounding.cpp
  static float RoundToGrid(double AValue, bool AForceUp, bool AForceDown);
  static void RoundTreeToGrid(TFlexBox* ANode, double AAbsLeft, double AAbsTop);

  // FlexAxis_p.h (inline)
  static bool IsRow(TFlexDirection AAxis)
  {
    return AAxis == TFlexDirection::Row || AAxis == TFlexDirection::RowReverse;
  }
  static bool IsColumn(TFlexDirection AAxis) { return !IsRow(AAxis); }
  static bool IsReverse(TFlexDirection AAxis)
  {
    return AAxis == TFlexDirection::RowReverse || AAxis == TFlexDirection::ColumnReverse;
  }
  static TFlexDimension DimensionOf(TFlexDirection AAxis)
  {
    return IsRow(AAxis) ? TFlexDimension::Width : TFlexDimension::Height;
  }
  static TEdge LeadingEdge(TFlexDirection AAxis);
  static TEdge TrailingEdge(TFlexDirection AAxis);
  static TDirection ResolveDirection(const TFlexBox* ANode, TDirection AParentDirection);
  static TFlexDirection ResolveMainAxis(TFlexDirection AFlexDirection, TDirection ADirection);
  static TFlexDirection ResolveCrossAxis(TFlexDirection AMainAxis, TDirection ADirection);
  static TValue EdgeValueFor(const TFlexEdgeValues& AEdges, TEdge AEdge, const TValue& ADefault);

  static TFloatOptional LeadingMargin(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);
  static TFloatOptional TrailingMargin(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);
  static TFloatOptional MarginForAxis(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);
  static TValue RawLeadingMargin(const TFlexBox* ANode, TFlexDirection AAxis);
  static TValue RawTrailingMargin(const TFlexBox* ANode, TFlexDirection AAxis);
  static bool HasAutoCrossMargin(const TFlexBox* ANode, TFlexDirection ACrossAxis);

  static float LeadingPadding(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);
  static float TrailingPadding(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);
  static float PaddingForAxis(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);

  static TFloatOptional LeadingPosition(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);
  static TFloatOptional TrailingPosition(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);
  static bool IsLeadingPosSet(const TFlexBox* ANode, TFlexDirection AAxis);
  static bool IsTrailingPosSet(const TFlexBox* ANode, TFlexDirection AAxis);
  static TFloatOptional RelativeOffset(const TFlexBox* ANode, TFlexDirection AAxis, float ABase);

  static void ResolveDimensions(TFlexBox* ANode);
  static bool IsDimensionSet(const TFlexBox* ANode, TFlexDirection AAxis, float AOwnerSize);
  static TFloatOptional ClampToMinMax(const TFlexBox* ANode, TFlexDirection AAxis, float AValue, float AAxisBase);
  static float
  ClampToMinMaxAndPadding(const TFlexBox* ANode, TFlexDirection AAxis, float AValue, float AAxisBase, float AWidthBase);
  static void ConstrainToMaxSize(const TFlexBox* ANode,
                                 TFlexDirection AAxis,
                                 float AAxisBase,
                                 float AWidthBase,
                                 TMeasureMode& AMode,
                                 float& ASize);
  static float InnerAvailableSize(const TFlexBox* ANode, TFlexDirection AAxis, float AAvailable, float AOwnerSize);

  static TAlign ItemAlignment(const TFlexBox* AContainer, const TFlexBox* AChild);
  static float ResolvedGrow(const TFlexBox* ANode);
  static float ResolvedShrink(const TFlexBox* ANode);
  static TValue ResolvedFlexBasis(const TFlexBox* ANode);
  static bool IsFlexible(const TFlexBox* ANode);
  static bool HasBaselineLayout(const TFlexBox* ANode);
  static float BaselineOf(TFlexBox* ANode);

  static void
  SetInitialPosition(TFlexBox* ANode, TDirection ADirection, float AMainSize, float ACrossSize, float AOwnerWidth);
  static void SetTrailingPosition(const TFlexBox* AContainer, TFlexBox* AChild, TFlexDirection AAxis);

  // Process-wide layout generation, incremented at the start of every CalculateLayout.
  static inline uint32_t LayoutGeneration = 0;
  // Node layouts computed (ComputeNodeLayout calls, measurements included) since start; read by
  // the benchmark and the cache tests.
  static inline uint64_t NodeLayoutCount = 0;
  // Whether an empty node sized by its requests alone may answer from the entries of each axis
  // (FlexCache.cpp); the tests turn it off to compare with full computation.
  static inline bool ReuseEmptyNodeAxes = true;
};
