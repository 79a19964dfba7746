// TFlexBox: one layout node of the flexbox engine (style, computed layout, parent and ordered
// children), its tree operations, its style properties and the layout entry points.
//
// Ownership: a node owns its children. Insert adopts the given node; Delete, Clear and the
// destructor free children with their subtrees. Destroying a node that still has a parent first
// takes it out of the parent's list, so a control may free its own node directly.
//
// Dirtiness: a style change that alters the stored value marks the node and its ancestors dirty
// (up to the first one already dirty) and discards their flex bases; the next layout recomputes
// exactly that chain and serves the rest from the per-node caches.
//
// Main thread only: the layout uses a process-wide generation counter.
#pragma once

#include "cross_controls/flex/FlexStyle.h"

#include <functional>
#include <memory>
#include <vector>

class TFlexBox;

struct TFlexSize {
  float Width = 0;
  float Height = 0;
};

// Measure function of a leaf: (node, width, width mode, height, height mode) -> size.
using TMeasureEvent = std::function<TFlexSize(TFlexBox*, float, TMeasureMode, float, TMeasureMode)>;
// Baseline function: (node, width, height) -> baseline.
using TBaselineEvent = std::function<float(TFlexBox*, float, float)>;

class TFlexBox {
public:
  using TStyle = TFlexStyle;
  using TLayout = TFlexLayout;
  using TCachedMeasurement = TFlexCachedMeasurement;
  using TDimension = TFlexDimension;
  using TEdgeValues = TFlexEdgeValues;
  using TDimensionValues = TFlexDimensionValues;

  // Iterates over the children (range-for).
  struct TEnumerator {
    const TFlexBox* FNode;
    int FIndex;
    bool MoveNext();
    TFlexBox* Current() const;
  };
  struct TIterator {
    TEnumerator FEnum;
    bool FAtEnd;
    TFlexBox* operator*() const { return FEnum.Current(); }
    TIterator& operator++()
    {
      FAtEnd = !FEnum.MoveNext();
      return *this;
    }
    bool operator!=(const TIterator& AOther) const { return FAtEnd != AOther.FAtEnd; }
  };
  TEnumerator GetEnumerator() const { return {this, -1}; }
  TIterator begin() const;
  TIterator end() const { return {{this, 0}, true}; }

  TFlexBox();
  ~TFlexBox();
  TFlexBox(const TFlexBox&) = delete;
  TFlexBox& operator=(const TFlexBox&) = delete;

  // Tree operations. Failures raise EFlexAssertion and change nothing.
  void Insert(int AIndex, TFlexBox* AChild); // adopts AChild
  void Add(TFlexBox* AChild) { Insert(FChildCount, AChild); }
  void Delete(int AIndex); // frees the child
  // Takes the child out without freeing it: it keeps its style and subtree, and the caller
  // owns it (a control that moves to another container keeps its node this way).
  std::unique_ptr<TFlexBox> Extract(int AIndex);
  void Remove(TFlexBox* AChild);
  void Clear();
  int IndexOf(const TFlexBox* AChild) const;
  void bringToFront();
  TFlexBox* GetChild(int AIndex) const;
  void CopyStyle(const TFlexBox* ASourceNode);
  // Slots of the child list; it grows by 4 up to 8, by 16 up to 64, then by half.
  int ChildCapacity() const { return static_cast<int>(FChildren.size()); }

  // For a leaf whose content changed outside the style; only nodes with a measure function.
  void MarkDirty();

  // Lays out the tree below this node as a root. Undefined sizes (1e21) leave the root to its
  // content; the direction defaults to the node's own style Direction.
  void CalculateLayout();
  void CalculateLayout(float AAvailableWidth, float AAvailableHeight);
  void CalculateLayout(TDirection ADirection);
  void CalculateLayout(float AAvailableWidth, float AAvailableHeight, TDirection ADirection);

  // Enumeration properties: a write that changes the value marks the node dirty.
  TDirection Direction() const { return FStyle.Direction; }
  void SetDirection(TDirection AValue) { SetEnum(FStyle.Direction, AValue); }
  TFlexDirection FlexDirection() const { return FStyle.FlexDirection; }
  void SetFlexDirection(TFlexDirection AValue) { SetEnum(FStyle.FlexDirection, AValue); }
  TJustify JustifyContent() const { return FStyle.JustifyContent; }
  void SetJustifyContent(TJustify AValue) { SetEnum(FStyle.JustifyContent, AValue); }
  TAlign AlignContent() const { return FStyle.AlignContent; }
  void SetAlignContent(TAlign AValue) { SetEnum(FStyle.AlignContent, AValue); }
  TAlign AlignItems() const { return FStyle.AlignItems; }
  void SetAlignItems(TAlign AValue) { SetEnum(FStyle.AlignItems, AValue); }
  TAlign AlignSelf() const { return FStyle.AlignSelf; }
  void SetAlignSelf(TAlign AValue) { SetEnum(FStyle.AlignSelf, AValue); }
  TPositionType PositionType() const { return FStyle.PositionType; }
  void SetPositionType(TPositionType AValue) { SetEnum(FStyle.PositionType, AValue); }
  TWrap FlexWrap() const { return FStyle.FlexWrap; }
  void SetFlexWrap(TWrap AValue) { SetEnum(FStyle.FlexWrap, AValue); }
  TOverflow Overflow() const { return FStyle.Overflow; }
  void SetOverflow(TOverflow AValue) { SetEnum(FStyle.Overflow, AValue); }
  TDisplay Display() const { return FStyle.Display; }
  void SetDisplay(TDisplay AValue) { SetEnum(FStyle.Display, AValue); }

  // Factors: unset reads 1e21 (Flex, AspectRatio), 0 (FlexGrow) or 1 (FlexShrink).
  float Flex() const { return FStyle.Flex.Unwrap(); }
  void SetFlex(float AValue) { SetOptional(FStyle.Flex, AValue); }
  float FlexGrow() const { return FStyle.FlexGrow.FIsUndefined ? 0.0f : FStyle.FlexGrow.FValue; }
  void SetFlexGrow(float AValue) { SetOptional(FStyle.FlexGrow, AValue); }
  float FlexShrink() const { return FStyle.FlexShrink.FIsUndefined ? 1.0f : FStyle.FlexShrink.FValue; }
  void SetFlexShrink(float AValue) { SetOptional(FStyle.FlexShrink, AValue); }
  float AspectRatio() const { return FStyle.AspectRatio.Unwrap(); }
  void SetAspectRatio(float AValue) { SetOptional(FStyle.AspectRatio, AValue); }

  // Lengths read 1e21 whenever their unit is Undefined or Auto.
  TValue FlexBasis() const { return ReadLength(FStyle.FlexBasis); }
  void SetFlexBasis(const TValue& AValue);
  TValue Width() const { return ReadLength(FStyle.Dimensions[TDimension::Width]); }
  void SetWidth(const TValue& AValue) { SetDimension(FStyle.Dimensions[TDimension::Width], AValue, true); }
  TValue Height() const { return ReadLength(FStyle.Dimensions[TDimension::Height]); }
  void SetHeight(const TValue& AValue) { SetDimension(FStyle.Dimensions[TDimension::Height], AValue, true); }
  TValue MinWidth() const { return ReadLength(FStyle.MinDimensions[TDimension::Width]); }
  void SetMinWidth(const TValue& AValue) { SetDimension(FStyle.MinDimensions[TDimension::Width], AValue, false); }
  TValue MinHeight() const { return ReadLength(FStyle.MinDimensions[TDimension::Height]); }
  void SetMinHeight(const TValue& AValue) { SetDimension(FStyle.MinDimensions[TDimension::Height], AValue, false); }
  TValue MaxWidth() const { return ReadLength(FStyle.MaxDimensions[TDimension::Width]); }
  void SetMaxWidth(const TValue& AValue) { SetDimension(FStyle.MaxDimensions[TDimension::Width], AValue, false); }
  TValue MaxHeight() const { return ReadLength(FStyle.MaxDimensions[TDimension::Height]); }
  void SetMaxHeight(const TValue& AValue) { SetDimension(FStyle.MaxDimensions[TDimension::Height], AValue, false); }

  TValue Margin() const { return MarginOf(TEdge::All); }
  void SetMargin(const TValue& AValue) { SetMarginOf(TEdge::All, AValue); }
  TValue MarginLeft() const { return MarginOf(TEdge::Left); }
  void SetMarginLeft(const TValue& AValue) { SetMarginOf(TEdge::Left, AValue); }
  TValue MarginTop() const { return MarginOf(TEdge::Top); }
  void SetMarginTop(const TValue& AValue) { SetMarginOf(TEdge::Top, AValue); }
  TValue MarginRight() const { return MarginOf(TEdge::Right); }
  void SetMarginRight(const TValue& AValue) { SetMarginOf(TEdge::Right, AValue); }
  TValue MarginBottom() const { return MarginOf(TEdge::Bottom); }
  void SetMarginBottom(const TValue& AValue) { SetMarginOf(TEdge::Bottom, AValue); }
  TValue MarginStart() const { return MarginOf(TEdge::Start); }
  void SetMarginStart(const TValue& AValue) { SetMarginOf(TEdge::Start, AValue); }
  TValue MarginStop() const { return MarginOf(TEdge::Stop); }
  void SetMarginStop(const TValue& AValue) { SetMarginOf(TEdge::Stop, AValue); }
  TValue MarginHorizontal() const { return MarginOf(TEdge::Horizontal); }
  void SetMarginHorizontal(const TValue& AValue) { SetMarginOf(TEdge::Horizontal, AValue); }
  TValue MarginVertical() const { return MarginOf(TEdge::Vertical); }
  void SetMarginVertical(const TValue& AValue) { SetMarginOf(TEdge::Vertical, AValue); }

  TValue Padding() const { return PaddingOf(TEdge::All); }
  void SetPadding(const TValue& AValue) { SetPaddingOf(TEdge::All, AValue); }
  TValue PaddingLeft() const { return PaddingOf(TEdge::Left); }
  void SetPaddingLeft(const TValue& AValue) { SetPaddingOf(TEdge::Left, AValue); }
  TValue PaddingTop() const { return PaddingOf(TEdge::Top); }
  void SetPaddingTop(const TValue& AValue) { SetPaddingOf(TEdge::Top, AValue); }
  TValue PaddingRight() const { return PaddingOf(TEdge::Right); }
  void SetPaddingRight(const TValue& AValue) { SetPaddingOf(TEdge::Right, AValue); }
  TValue PaddingBottom() const { return PaddingOf(TEdge::Bottom); }
  void SetPaddingBottom(const TValue& AValue) { SetPaddingOf(TEdge::Bottom, AValue); }
  TValue PaddingStart() const { return PaddingOf(TEdge::Start); }
  void SetPaddingStart(const TValue& AValue) { SetPaddingOf(TEdge::Start, AValue); }
  TValue PaddingStop() const { return PaddingOf(TEdge::Stop); }
  void SetPaddingStop(const TValue& AValue) { SetPaddingOf(TEdge::Stop, AValue); }
  TValue PaddingHorizontal() const { return PaddingOf(TEdge::Horizontal); }
  void SetPaddingHorizontal(const TValue& AValue) { SetPaddingOf(TEdge::Horizontal, AValue); }
  TValue PaddingVertical() const { return PaddingOf(TEdge::Vertical); }
  void SetPaddingVertical(const TValue& AValue) { SetPaddingOf(TEdge::Vertical, AValue); }

  TValue Left() const { return PositionOf(TEdge::Left); }
  void SetLeft(const TValue& AValue) { SetPositionOf(TEdge::Left, AValue); }
  TValue Top() const { return PositionOf(TEdge::Top); }
  void SetTop(const TValue& AValue) { SetPositionOf(TEdge::Top, AValue); }
  TValue Right() const { return PositionOf(TEdge::Right); }
  void SetRight(const TValue& AValue) { SetPositionOf(TEdge::Right, AValue); }
  TValue Bottom() const { return PositionOf(TEdge::Bottom); }
  void SetBottom(const TValue& AValue) { SetPositionOf(TEdge::Bottom, AValue); }
  TValue Start() const { return PositionOf(TEdge::Start); }
  void SetStart(const TValue& AValue) { SetPositionOf(TEdge::Start, AValue); }
  TValue Stop() const { return PositionOf(TEdge::Stop); }
  void SetStop(const TValue& AValue) { SetPositionOf(TEdge::Stop, AValue); }

  // Results of the last layout, relative to the parent's box.
  float LayoutLeft() const { return FLayout.Position[TEdge::Left]; }
  float LayoutTop() const { return FLayout.Position[TEdge::Top]; }
  float LayoutRight() const { return FLayout.Position[TEdge::Right]; }
  float LayoutBottom() const { return FLayout.Position[TEdge::Bottom]; }
  float LayoutWidth() const { return FLayout.Dimensions[TDimension::Width]; }
  float LayoutHeight() const { return FLayout.Dimensions[TDimension::Height]; }
  // Left and Right read the Start and Stop entries, swapped under right-to-left.
  float LayoutMarginLeft() const { return ReadComputedEdge(FLayout.Margin, TEdge::Left); }
  float LayoutMarginTop() const { return FLayout.Margin[TEdge::Top]; }
  float LayoutMarginRight() const { return ReadComputedEdge(FLayout.Margin, TEdge::Right); }
  float LayoutMarginBottom() const { return FLayout.Margin[TEdge::Bottom]; }
  float LayoutMarginStart() const { return FLayout.Margin[TEdge::Start]; }
  float LayoutMarginStop() const { return FLayout.Margin[TEdge::Stop]; }
  float LayoutPaddingLeft() const { return ReadComputedEdge(FLayout.Padding, TEdge::Left); }
  float LayoutPaddingTop() const { return FLayout.Padding[TEdge::Top]; }
  float LayoutPaddingRight() const { return ReadComputedEdge(FLayout.Padding, TEdge::Right); }
  float LayoutPaddingBottom() const { return FLayout.Padding[TEdge::Bottom]; }
  float LayoutPaddingStart() const { return FLayout.Padding[TEdge::Start]; }
  float LayoutPaddingStop() const { return FLayout.Padding[TEdge::Stop]; }
  TDirection LayoutDirection() const { return FLayout.Direction; }
  bool LayoutHadOverflow() const { return FLayout.HadOverflow; }

  int ChildCount() const { return FChildCount; }
  TFlexBox* Parent() const { return FParent; }
  bool IsDirty() const { return FIsDirty; }
  TNodeType NodeType() const { return FNodeType; }
  void SetNodeType(TNodeType AValue) { FNodeType = AValue; }
  bool HasNewLayout() const { return FHasNewLayout; }
  void SetHasNewLayout(bool AValue) { FHasNewLayout = AValue; }
  bool IsMeasureDefined() const { return static_cast<bool>(FOnMeasure); }
  bool IsBaselineDefined() const { return static_cast<bool>(FOnBaseline); }
  const TMeasureEvent& OnMeasure() const { return FOnMeasure; }
  void SetOnMeasure(TMeasureEvent AValue);
  const TBaselineEvent& OnBaseline() const { return FOnBaseline; }
  void SetOnBaseline(TBaselineEvent AValue) { FOnBaseline = std::move(AValue); }

  const TStyle& Style() const { return FStyle; }
  const TLayout& Layout() const { return FLayout; }

private:
  friend struct TFlexAlgorithm;

  // Margins take points, percentages and Auto; paddings and positions points and percentages.
  TValue MarginOf(TEdge AEdge) const { return ReadLength(FStyle.Margin[AEdge]); }
  void SetMarginOf(TEdge AEdge, const TValue& AValue) { SetEdge(FStyle.Margin[AEdge], AValue, true); }
  TValue PaddingOf(TEdge AEdge) const { return ReadLength(FStyle.Padding[AEdge]); }
  void SetPaddingOf(TEdge AEdge, const TValue& AValue) { SetEdge(FStyle.Padding[AEdge], AValue, false); }
  TValue PositionOf(TEdge AEdge) const { return ReadLength(FStyle.Position[AEdge]); }
  void SetPositionOf(TEdge AEdge, const TValue& AValue) { SetEdge(FStyle.Position[AEdge], AValue, false); }

  template <typename T> void SetEnum(T& AField, T AValue)
  {
    if (AField != AValue) {
      AField = AValue;
      MarkDirtyChain();
    }
  }
  void SetOptional(TFloatOptional& AField, float AValue);
  void SetDimension(TValue& AField, const TValue& AValue, bool AAllowAuto);
  void SetEdge(TValue& AField, const TValue& AValue, bool AAllowAuto);
  void SetUnitValue(TValue& AField, float AValue, TUnit AUnit);
  static TValue ReadLength(const TValue& AValue);
  float ReadComputedEdge(const TFlexMarginFloats& AFloats, TEdge AEdge) const;
  void MarkDirtyChain();
  void DetachChildAt(int AIndex);

  TFlexBox* FParent = nullptr;
  std::vector<std::unique_ptr<TFlexBox>> FChildren; // length = capacity; first FChildCount used
  int FChildCount = 0;
  TStyle FStyle;
  TLayout FLayout;
  int FLineIndex = 0;
  TDimensionValues FResolvedDimensions;
  TNodeType FNodeType = TNodeType::Default;
  bool FHasNewLayout = true;
  bool FIsDirty = false;
  TMeasureEvent FOnMeasure;
  TBaselineEvent FOnBaseline;
};
