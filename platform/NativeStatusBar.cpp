// The status bar kind's view: see NativeStatusBar.h.
#include "platform/NativeStatusBar.h"

INativeStatusBar* statusBarOf(TNativeControl* control)
{
  return dynamic_cast<INativeStatusBar*>(control);
}
