// The script members every leaf control publishes alike: setFocus, Menu, the background
// colour, the font size and the press events' writers.
//
// Main thread only (the class tables wrap each in onMainThread).
#pragma once

#include "core/VariantConvert.h"
#include "cross_controls/base/LeafControl.h"

namespace leaf_scripts {
// Internal linkage: the class tables test the writers' addresses at compile time; each table
// uses some of them.
namespace {

[[maybe_unused]] TLeafControl* leaf(TObject* object)
{
  return static_cast<TLeafControl*>(object);
}
[[maybe_unused]] void setFocusMethod(TLeafControl* control)
{
  control->setFocus();
}
[[maybe_unused]] TObject* menuMethod(TLeafControl* control)
{
  return control->Menu();
}
[[maybe_unused]] TVariant readFontSize(TObject* object)
{
  return TVariant(qint32(leaf(object)->GetfontSize()));
}
[[maybe_unused]] void writeFontSize(TObject* object, const TVariant& value)
{
  leaf(object)->SetfontSize(varToInteger(value));
}
[[maybe_unused]] TVariant readBackgroundColor(TObject* object)
{
  return TVariant(qint32(leaf(object)->GetbackgroundColor()));
}
[[maybe_unused]] void writeBackgroundColor(TObject* object, const TVariant& value)
{
  leaf(object)->SetbackgroundColor(TColor(varToInteger(value)));
}
[[maybe_unused]] void writeOnStartLongClick(TLeafControl* control, TScriptFunc* handler)
{
  control->SetonStartLongClick(handler);
}
[[maybe_unused]] void writeOnDoubleClick(TLeafControl* control, TScriptFunc* handler)
{
  control->SetonDoubleClick(handler);
}

} // namespace
} // namespace leaf_scripts
