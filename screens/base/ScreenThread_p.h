// The screens' thread contract: screens belong to the main thread.
#pragma once

#include "platform/GuiPlatform.h"

#include <QtGlobal>

inline void assertScreenThread()
{
  Q_ASSERT_X(TGuiPlatform::installed() && TGuiPlatform::installed()->mainLoop().isMainThread(),
             "screens",
             "screens are main thread only");
}
