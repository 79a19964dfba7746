// What the core and the shell windows need of an open screen: the list of open screens holds
// these, the hot-key offer, the suspend query and the shut-down go through them.
#pragma once

#include <QtGlobal>

class ICoreScreen {
public:
  virtual ~ICoreScreen() = default;
  // Set once the screen has started to be torn down.
  virtual bool Destroyed() const = 0;
  // Offers a global hot key to the screen's menus unless it is being destroyed; true when a
  // menu item took it.
  virtual bool ApplyHotKey(quint16 aAtom) = 0;
  // The screen's script asked to keep the screen on (setKeepScreenOn(true)).
  virtual bool keepScreenOn() const = 0;
  // Hides the screen's window.
  virtual void Hide() = 0;
  // The application became active: the screen's window takes its activation when it is the
  // active window and not yet marked activated, and gives the keyboard focus back to its web
  // views. Nothing by default.
  virtual void applicationActivated() {}
  // The application was deactivated: the screen's activated window takes its deactivation.
  virtual void applicationDeactivated() {}
  // Frees the screen (the shut-down's close of the open screens); it removes itself from the
  // list of open screens as it goes.
  virtual void Free() = 0;
};
