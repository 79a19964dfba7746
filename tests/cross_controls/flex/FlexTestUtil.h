// Small helpers for the flexbox engine's tests: building trees and reading boxes.
#pragma once

#include "cross_controls/flex/FlexAxis_p.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

// A box as the layout left it: position within the parent and size.
struct TBox {
  float left, top, width, height;
};

inline TBox BoxOf(const TFlexBox* ANode)
{
  const TFlexLayout& layout = ANode->Layout();
  return {layout.Position[TEdge::Left],
          layout.Position[TEdge::Top],
          layout.Dimensions[TFlexDimension::Width],
          layout.Dimensions[TFlexDimension::Height]};
}

// Boxes compare within 0.01, which is what these tests compute by hand.
MATCHER_P4(IsBox, left, top, width, height, "")
{
  const float want[4] = {float(left), float(top), float(width), float(height)};
  const float got[4] = {arg.left, arg.top, arg.width, arg.height};
  for (int i = 0; i < 4; ++i)
    if (std::fabs(got[i] - want[i]) > 0.01f) {
      *result_listener << "box is " << got[0] << " " << got[1] << " " << got[2] << " " << got[3];
      return false;
    }
  return true;
}

// A root of the given exact size (set through its minimum and maximum, as containers do).
inline std::unique_ptr<TFlexBox> MakeRoot(float AWidth, float AHeight, TFlexDirection ADirection = TFlexDirection::Row)
{
  auto root = std::make_unique<TFlexBox>();
  root->SetFlexDirection(ADirection);
  if (!FlexIsUndefined(AWidth)) {
    root->SetMinWidth(AWidth);
    root->SetMaxWidth(AWidth);
  }
  if (!FlexIsUndefined(AHeight)) {
    root->SetMinHeight(AHeight);
    root->SetMaxHeight(AHeight);
  }
  return root;
}

inline TFlexBox* AddChild(TFlexBox* AParent, const std::function<void(TFlexBox*)>& AStyle = {})
{
  auto* child = new TFlexBox;
  if (AStyle)
    AStyle(child);
  AParent->Add(child);
  return child;
}

// A leaf of a fixed size, set through its minimum and maximum.
inline TFlexBox*
AddSized(TFlexBox* AParent, float AWidth, float AHeight, const std::function<void(TFlexBox*)>& AStyle = {})
{
  return AddChild(AParent, [&](TFlexBox* ANode) {
    ANode->SetMinWidth(AWidth);
    ANode->SetMaxWidth(AWidth);
    ANode->SetMinHeight(AHeight);
    ANode->SetMaxHeight(AHeight);
    if (AStyle)
      AStyle(ANode);
  });
}

// Lays the tree out and leaves the result unrounded.
inline void LayoutUnrounded(TFlexBox* ARoot, TDirection ADirection = TDirection::LTR)
{
  TFlexAlgorithm::CalculateLayout(ARoot, kFlexUndefined, kFlexUndefined, ADirection, false);
}
