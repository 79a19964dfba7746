// The controls' thread contract: every control is used on the main thread of the installed
// platform's loop (any thread before a platform is installed, as in tests of plain values).
#pragma once

#include "platform/GuiPlatform.h"

#include <QtGlobal>

inline bool isOnControlThread()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  return !platform || platform->mainLoop().isMainThread();
}

inline void assertControlThread()
{
  Q_ASSERT_X(isOnControlThread(), "controls", "controls are main thread only");
}
