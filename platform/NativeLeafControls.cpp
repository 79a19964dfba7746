// The leaf kinds' views: see NativeLeafControls.h.
#include "platform/NativeLeafControls.h"

// Finds the view a leaf control offers beyond the common native control by run-time cast. The
// result is nullptr for a null pointer or a control without that view, so callers test it before
// use.
INativeCheckBox* checkBoxOf(TNativeControl* control)
{
  return dynamic_cast<INativeCheckBox*>(control);
}

INativeButton* buttonOf(TNativeControl* control)
{
  return dynamic_cast<INativeButton*>(control);
}

INativeTrackBar* trackBarOf(TNativeControl* control)
{
  return dynamic_cast<INativeTrackBar*>(control);
}

const INativeTrackBar* trackBarOf(const TNativeControl* control)
{
  return dynamic_cast<const INativeTrackBar*>(control);
}

INativeDateEdit* dateEditOf(TNativeControl* control)
{
  return dynamic_cast<INativeDateEdit*>(control);
}
