// Native menus over Qt Widgets: a menu bar is a QMenuBar that its form places along its top, a
// popup menu a QMenu opened with popup() (never exec()), an item a QAction in its menu (with a
// QMenu of its own once it has a submenu), and an action a QAction of the window with the
// window shortcut context.
//
// An item bound to an action shows the action's caption and the item's shortcut as text only:
// the action alone answers the key, so the two never make the shortcut ambiguous. Qt ticks a
// checkable entry by itself when it is chosen; the item puts back the mark it was given, as
// the program alone decides the check marks.
//
// Main thread only.
#pragma once

#include "platform/NativeMenu.h"

#include <memory>

std::unique_ptr<TNativeMenu> createQtNativeMenu(TNativeMenuKind kind, TNativeControl& window);
