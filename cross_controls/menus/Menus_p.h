// What the script menu classes share: their thread check and the way a click is queued.
#pragma once

#include "platform/GuiPlatform.h"

namespace menus_p {

// The menus belong to the main thread, like every control (asserted at their entry points).
inline void assertMainThread()
{
  Q_ASSERT_X(!TGuiPlatform::installed() || TGuiPlatform::installed()->mainLoop().isMainThread(),
             "menus",
             "script menus are main thread only");
}

} // namespace menus_p
