// The real desktop over Qt Widgets: the application object, the Qt-driven main loop and
// top-level windows.
#pragma once

#include "platform/GuiPlatform.h"

#include <memory>

// Creates the Qt application of this process; `argc` must outlive the platform.
std::unique_ptr<TGuiPlatform> createQtGuiPlatform(int& argc, char** argv);
