// Flexbox style and layout records: defaults and style equality.
#include "cross_controls/flex/FlexStyle.h"

// Puts style and layout records into the state of a new node and decides whether two styles are
// equal. Style equality goes from the enumerations to the lengths and then to the optional
// numbers, returning at the first group that differs.
void TFlexStyle::Init()
{
  FlexDirection = TFlexDirection::Row;
  AlignContent = TAlign::Stretch;
  AlignItems = TAlign::Stretch;
  Flex.Init();
  FlexGrow.Init();
  FlexShrink.Init();
  FlexBasis.SetAuto();
  for (TFlexEdgeValues* edges : {&Margin, &Position, &Padding})
    for (TValue& v : edges->FValues)
      v = TValue(0, TUnit::Undefined);
  for (TValue& v : Dimensions.FValues)
    v = TValue::Auto();
  for (TFlexDimensionValues* dims : {&MinDimensions, &MaxDimensions})
    for (TValue& v : dims->FValues)
      v = TValue(0, TUnit::Undefined);
  AspectRatio.Init();
}

namespace {

bool SameFactor(const TFloatOptional& A, const TFloatOptional& B)
{
  // The number stored beside an undefined factor is ignored, so two undefined factors are equal
  // whatever they hold.
  return A.FIsUndefined == B.FIsUndefined && (A.FIsUndefined || A.FValue == B.FValue);
}

} // namespace

bool operator==(const TFlexStyle& A, const TFlexStyle& B)
{
  const bool enumsEqual = A.Direction == B.Direction && A.FlexDirection == B.FlexDirection
                          && A.JustifyContent == B.JustifyContent && A.AlignContent == B.AlignContent
                          && A.AlignItems == B.AlignItems && A.AlignSelf == B.AlignSelf
                          && A.PositionType == B.PositionType && A.FlexWrap == B.FlexWrap && A.Overflow == B.Overflow
                          && A.Display == B.Display;
  if (!enumsEqual)
    return false;
  if (!(A.FlexBasis == B.FlexBasis && A.Margin == B.Margin && A.Position == B.Position && A.Padding == B.Padding
        && A.Dimensions == B.Dimensions && A.MinDimensions == B.MinDimensions && A.MaxDimensions == B.MaxDimensions))
    return false;
  // An unset FlexGrow and a defined 0 act alike in layout but count as different here.
  if (!SameFactor(A.Flex, B.Flex) || !SameFactor(A.FlexGrow, B.FlexGrow) || !SameFactor(A.FlexShrink, B.FlexShrink))
    return false;
  // Only the stored numbers count here: an undefined ratio stores 0, so a defined 0 and an
  // undefined ratio compare equal.
  return (A.AspectRatio.FIsUndefined && B.AspectRatio.FIsUndefined) || A.AspectRatio.FValue == B.AspectRatio.FValue;
}

void TFlexCachedMeasurement::Init()
{
  // No real request has this mode, so an empty entry cannot pass for a remembered one. The
  // available sizes are left as they were.
  WidthMeasureMode = kNoMeasureMode;
  HeightMeasureMode = kNoMeasureMode;
  ComputedWidth = -1;
  ComputedHeight = -1;
  HadOverflow = false;
}

void TFlexLayout::Init()
{
  *this = TFlexLayout{};
  // Must follow the reset above, which would otherwise wipe these values back to 0, a size that
  // reads as already computed.
  Dimensions[TFlexDimension::Width] = kFlexUndefined;
  Dimensions[TFlexDimension::Height] = kFlexUndefined;
  MeasuredDimensions[TFlexDimension::Width] = kFlexUndefined;
  MeasuredDimensions[TFlexDimension::Height] = kFlexUndefined;
  ComputedFlexBasis.Init();
  CachedLayout.Init();
  for (TFlexCachedMeasurement& m : CachedMeasurements)
    m.Init();
}
