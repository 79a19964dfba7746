// Flexbox style and computed layout records of one node: edge and dimension arrays, the style
// with its defaults, one remembered measurement and the layout with its cache slots. Plain
// values: copied, never shared, owning nothing.
#pragma once

#include "cross_controls/flex/FlexValues.h"

#include <array>

// Nine lengths indexed by TEdge.
struct TFlexEdgeValues {
  std::array<TValue, 9> FValues{};
  TValue& operator[](TEdge AEdge) { return FValues[static_cast<int>(AEdge)]; }
  const TValue& operator[](TEdge AEdge) const { return FValues[static_cast<int>(AEdge)]; }
  friend bool operator==(const TFlexEdgeValues& A, const TFlexEdgeValues& B) { return A.FValues == B.FValues; }
};

// Width and height lengths indexed by TFlexDimension.
struct TFlexDimensionValues {
  std::array<TValue, 2> FValues{};
  TValue& operator[](TFlexDimension ADim) { return FValues[static_cast<int>(ADim)]; }
  const TValue& operator[](TFlexDimension ADim) const { return FValues[static_cast<int>(ADim)]; }
  friend bool operator==(const TFlexDimensionValues& A, const TFlexDimensionValues& B)
  {
    return A.FValues == B.FValues;
  }
};

// Singles indexed by the first N edges: 4 for positions (Left..Bottom), 6 for margins and
// paddings (Left..Stop), 2 for dimensions (indexed by TFlexDimension).
template <int N, typename TIndex> struct TFlexFloats {
  std::array<float, N> FValues{};
  float& operator[](TIndex AIndex) { return FValues[static_cast<int>(AIndex)]; }
  float operator[](TIndex AIndex) const { return FValues[static_cast<int>(AIndex)]; }
};
using TFlexPositionFloats = TFlexFloats<4, TEdge>;
using TFlexMarginFloats = TFlexFloats<6, TEdge>;
using TFlexDimensionFloats = TFlexFloats<2, TFlexDimension>;

// The style of one node. Init gives the style of a new node.
struct TFlexStyle {
  TDirection Direction = TDirection::Inherit;
  TFlexDirection FlexDirection = TFlexDirection::Column;
  TJustify JustifyContent = TJustify::FlexStart;
  TAlign AlignContent = TAlign::Auto;
  TAlign AlignItems = TAlign::Auto;
  TAlign AlignSelf = TAlign::Auto;
  TPositionType PositionType = TPositionType::Relative;
  TWrap FlexWrap = TWrap::NoWrap;
  TOverflow Overflow = TOverflow::Visible;
  TDisplay Display = TDisplay::Flex;
  TFloatOptional Flex;
  TFloatOptional FlexGrow;   // unset acts as 0
  TFloatOptional FlexShrink; // unset acts as 1
  TValue FlexBasis;
  TFlexEdgeValues Margin;
  TFlexEdgeValues Position;
  TFlexEdgeValues Padding;
  TFlexDimensionValues Dimensions;
  TFlexDimensionValues MinDimensions;
  TFlexDimensionValues MaxDimensions;
  TFloatOptional AspectRatio;

  // Sets FlexDirection, AlignContent, AlignItems and every field from Flex on; the other
  // enumerations keep the first value of their type, as in a new node.
  void Init();

  // Enumerations equal, lengths equal as TValue, factors of the same definedness and exactly
  // the same number, and the aspect-ratio numbers exactly equal unless both are undefined.
  friend bool operator==(const TFlexStyle& A, const TFlexStyle& B);
};

// One remembered measurement: the request (available sizes and modes) and its result, with
// the overflow flag the computation left, which an answer from the entry gives back (a parent
// takes it up from each child it lays out or measures).
struct TFlexCachedMeasurement {
  float AvailableWidth = 0;
  float AvailableHeight = 0;
  float ComputedWidth = 0;
  float ComputedHeight = 0;
  TMeasureMode WidthMeasureMode = TMeasureMode::Undefined;
  TMeasureMode HeightMeasureMode = TMeasureMode::Undefined;
  bool HadOverflow = false;

  // Marks the entry empty: modes 255, computed sizes -1.
  void Init();
};

// Measurement entries remembered per node; the seventeenth different request overwrites the
// oldest. Held inline so the cache never allocates.
constexpr int kFlexMaxCachedMeasurements = 16;

// The computed layout of one node. A value-initialised record is the all-zero record that
// hidden subtrees get; Init gives the record of a new node.
struct TFlexLayout {
  TFlexPositionFloats Position;    // box offsets within the parent's box, margins excluded
  TFlexDimensionFloats Dimensions; // final (rounded) width and height
  TFlexMarginFloats Margin;        // Start/Stop: row-axis margins; Top/Bottom: column-axis ones
  TFlexMarginFloats Padding;       // filled like Margin
  uint32_t ComputedFlexBasisGeneration = 0;
  TFloatOptional ComputedFlexBasis = TFloatOptional(0.0f);
  uint32_t GenerationCount = 0;
  int NextCachedMeasurementsIndex = 0;
  std::array<TFlexCachedMeasurement, kFlexMaxCachedMeasurements> CachedMeasurements{};
  TFlexDimensionFloats MeasuredDimensions; // size before rounding
  TFlexCachedMeasurement CachedLayout;
  TDirection Direction = TDirection::Inherit;
  TDirection LastParentDirection = TDirection::Inherit;
  bool HadOverflow = false;

  void Init();
};
