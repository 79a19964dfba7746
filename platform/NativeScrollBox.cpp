// The scroll box view: see NativeScrollBox.h.
#include "platform/NativeScrollBox.h"

INativeScrollBox* scrollBoxOf(TNativeControl* control)
{
  return dynamic_cast<INativeScrollBox*>(control);
}
