// Rounding of a laid-out tree to whole pixels. Positions are rounded relative to the parent,
// sizes from the rounded absolute edges, so a box's right edge rounds like its neighbour's left
// edge and neighbours neither overlap nor leave gaps. A text node (one with a measure function)
// is never made narrower than its content: its left and top round down, its right and bottom
// up when its size has a fraction.
#include "cross_controls/flex/FlexAxis_p.h"

#include <cmath>

namespace {

// The signed fractional part (truncation toward zero), as fmod(AValue, 1) without its cost.
double Fraction(double AValue)
{
  return AValue - std::trunc(AValue);
}

} // namespace

float TFlexAlgorithm::RoundToGrid(double AValue, bool AForceUp, bool AForceDown)
{
  // 1. The fraction, negative for negative values.
  const double frac = Fraction(AValue);
  // 2.
  double result;
  if (FlexFloatsEqual(frac, 0))
    result = AValue - frac;
  else if (FlexFloatsEqual(frac, 1))
    result = AValue - frac + 1;
  else if (AForceUp)
    result = AValue - frac + 1;
  else if (AForceDown)
    result = AValue - frac;
  else
    result = AValue - frac + (!FlexIsUndefined(frac) && (frac > 0.5 || FlexFloatsEqual(frac, 0.5)) ? 1 : 0);
  // 3.
  return FlexToSingle(result);
}

void TFlexAlgorithm::RoundTreeToGrid(TFlexBox* ANode, double AAbsLeft, double AAbsTop)
{
  // 1-2.
  TFlexLayout& layout = ANode->FLayout;
  const double left = layout.Position[TEdge::Left];
  const double top = layout.Position[TEdge::Top];
  const double width = layout.Dimensions[TFlexDimension::Width];
  const double height = layout.Dimensions[TFlexDimension::Height];
  const double nodeLeft = AAbsLeft + left;
  const double nodeTop = AAbsTop + top;
  const double nodeRight = nodeLeft + width;
  const double nodeBottom = nodeTop + height;
  const bool text = ANode->FNodeType == TNodeType::Text;

  // 3.
  layout.Position[TEdge::Left] = RoundToGrid(left, false, text);
  layout.Position[TEdge::Top] = RoundToGrid(top, false, text);

  // 4-5.
  const double fracW = Fraction(width);
  const double fracH = Fraction(height);
  const bool hasFracW = !FlexFloatsEqual(fracW, 0) && !FlexFloatsEqual(fracW, 1);
  const bool hasFracH = !FlexFloatsEqual(fracH, 0) && !FlexFloatsEqual(fracH, 1);
  layout.Dimensions[TFlexDimension::Width] =
      FlexToSingle(static_cast<double>(RoundToGrid(nodeRight, text && hasFracW, text && !hasFracW))
                   - RoundToGrid(nodeLeft, false, text));
  layout.Dimensions[TFlexDimension::Height] =
      FlexToSingle(static_cast<double>(RoundToGrid(nodeBottom, text && hasFracH, text && !hasFracH))
                   - RoundToGrid(nodeTop, false, text));

  // 6. Children, with this node's unrounded absolute corner.
  for (int i = 0; i < ANode->FChildCount; ++i)
    RoundTreeToGrid(ANode->FChildren[i].get(), nodeLeft, nodeTop);
}
