// Finds a headless native control by its component name under a native parent, depth first
// in the children's order: how the headless tests reach a screen's controls by name.
#pragma once

#include "platform/headless/HeadlessNativeControl.h"

#include <QString>

// The first control of that component name under parent (parent itself not included);
// nullptr when there is none.
inline THeadlessNativeControl* findHeadlessControl(const THeadlessNativeControl& parent, const QString& name)
{
  for (THeadlessNativeControl* child : parent.children()) {
    if (child->componentName() == name)
      return child;
    if (THeadlessNativeControl* inner = findHeadlessControl(*child, name))
      return inner;
  }
  return nullptr;
}
