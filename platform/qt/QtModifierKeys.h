// The sides of the modifier keys on the Qt desktop (ModifierKeys.h). On X11 the server's key
// map answers (xcb_query_keymap), with the keycodes of Alt_L, Alt_R, ISO_Level3_Shift (AltGr,
// counted as right Alt), Control_L, Control_R, Shift_L and Shift_R as the keyboard mapping
// gives them at the time of the query. Elsewhere (Wayland) the application's own key events
// are followed by their keysyms, and a window's deactivation forgets them.
//
// Main thread only.
#pragma once

#include "platform/ModifierKeys.h"

#include <memory>

class TModifierKeyTracker;

// The answer for the running QGuiApplication; tracker holds what key events told (it must
// outlive the result).
std::unique_ptr<TModifierKeys> createQtModifierKeys(TModifierKeyTracker& tracker);

// The side a keysym stands for; false for every other keysym.
bool modifierSideOfKeysym(quint32 keysym, TModifierSide& side);
