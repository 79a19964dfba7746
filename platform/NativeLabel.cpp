// The label kind's view: see NativeLabel.h.
#include "platform/NativeLabel.h"

INativeLabel* labelOf(TNativeControl* control)
{
  return dynamic_cast<INativeLabel*>(control);
}
