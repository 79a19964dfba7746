// Qt's keys as the Windows virtual-key codes and shift states scripts know (platform/
// VirtualKeys.h), through one table of virtual-key codes, X11 keysyms, Qt keys and the X11
// keycodes of the physical keys. A key that types a Latin letter in the active layout is that
// letter; any other key that types a character (digits, punctuation, the letters of non-Latin
// layouts) is the key in its physical place on a US keyboard, so Ctrl with the key that types
// "ы" in a Russian layout is Ctrl+S; keys that type nothing are named by Qt alike in every
// layout. Keypad keys are the VK_NUMPAD codes with Num Lock on and the navigation keys without.
//
// Any thread.
#pragma once

#include "platform/NativeControl.h"

#include <QKeyCombination>
#include <Qt>

class QKeyEvent;

// The virtual-key code of a Qt key (`nativeScanCode`: the X11 keycode, 0 when unknown); 0 for
// a key without one.
quint16 virtualKeyForQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
quint16 virtualKeyOf(const QKeyEvent& event);

// The shift state of held keys and mouse buttons.
TShiftState shiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});

// The Qt key combination of a shortcut word (VirtualKeys.h); an empty one when its key has no
// Qt key.
QKeyCombination qtKeyCombinationOf(quint16 shortCut);

// The X11 keysym a US keyboard types with the key of a virtual-key code (letters unshifted,
// keypad keys with Num Lock on); 0 when the key has no mapping.
quint32 keysymForVirtualKey(quint32 virtualKey);
