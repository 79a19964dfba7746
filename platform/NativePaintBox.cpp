// The paint box and image kinds' views: see NativePaintBox.h.
#include "platform/NativePaintBox.h"

INativePaintBox* paintBoxOf(TNativeControl* control)
{
  return dynamic_cast<INativePaintBox*>(control);
}

INativeImage* imageOf(TNativeControl* control)
{
  return dynamic_cast<INativeImage*>(control);
}
