// Kept quirks of the script menus: behaviour that looks wrong but scripts rely on, each tested
// by its name (tests/cross_controls/menus/MenuTest.cpp).
#pragma once

#include <QtGlobal>

enum class TMenuQuirk : quint8 {
  // A disabled item's global hot key still runs its onClick: the hot-key road never looks at
  // Enabled (click() and the native click do).
  DisabledItemHotKeyRuns,
  // An item of a control's popup menu registers its global hot key, but the key is never
  // delivered to it: the screens offer hot keys to their main menus only.
  PopupItemHotKeyUnreached,
};
