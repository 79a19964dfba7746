// The keycodes of a keysym on an X connection, as the keyboard mapping gives them now: shared by
// the global hot keys (XcbHotKeys.cpp) and the modifier sides (QtModifierKeys.cpp).
#pragma once

#include <xcb/xcb.h>

#include <QtGlobal>

#include <vector>

// Every keycode whose first two keysyms (plain and shifted) include the keysym; none for 0 or
// when the mapping cannot be read.
std::vector<xcb_keycode_t> xcbKeycodesFor(xcb_connection_t* connection, quint32 keysym);
