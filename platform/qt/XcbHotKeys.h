// Global hot keys on X11: each registration grabs its key combination on the root window of
// the X connection Qt uses, and the key presses are read from that connection through a
// native event filter. Elsewhere (Wayland, offscreen) every registration fails with a log
// line: such desktops offer no global grabs to ordinary programs.
#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/qt/QtVirtualKeys.h"

#include <memory>

std::unique_ptr<TGlobalHotKeys> createXcbHotKeys();
