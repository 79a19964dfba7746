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
// A popup menu is made for a control (the window given to it): its entries' keys run while
// that control or one of its children has the focus, as well as in the open menu; a hidden or
// disabled entry's key runs nothing.
//
// The keyboard reaches a menu bar as on every desktop: Alt pressed and released alone, or F10
// (the form offers it, openMenuBar), makes the bar's first item current and gives the bar the
// focus; the arrows move between its items and open their menus, Enter chooses, Escape
// leaves and gives the focus back to the control that had it. A bar with no item shown and
// enabled is never entered (it would hold the focus with nothing to read). An Alt shortcut
// (Alt+F2) never enters it, also where a screen reader's bridge hands the keys back late; nor
// does the release of an Alt that the program claimed for a gesture of its own while it was
// held (claimHeldAltFromMenuBar).
//
// Main thread only.
#pragma once

#include "platform/NativeMenu.h"

#include <memory>

class QWidget;

std::unique_ptr<TNativeMenu> createQtNativeMenu(TNativeMenuKind kind, TNativeControl& window);
// Enters the menu bar of that window for the keyboard, as Alt alone does; false when the
// window has no menu bar with an item shown and enabled.
bool openMenuBar(QWidget* window);
// The Alt key now held serves the program (TNativeForm::claimHeldAlt): the menu bar of that
// window, armed by its press, is disarmed, so that its release enters nothing. Nothing when
// the bar is not armed (no Alt held, or another key came after it).
void claimHeldAltFromMenuBar(QWidget* window);
