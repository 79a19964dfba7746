// What the base window needs of the screen it shows: its shortcut handler, its close (and that
// of its web views' pages), its layout pass and its link back to the window. The screen base
// implements it.
//
// Main thread only.
#pragma once

#include <QtGlobal>

class TMirvoForm;

class IFormScreen {
public:
  virtual ~IFormScreen() = default;
  // Set once the screen has started to be torn down.
  virtual bool Destroyed() const = 0;
  // Offers a shortcut word (VirtualKeys.h) to the screen's menus and key handlers; true when
  // one took it.
  virtual bool DoShortCut(quint16 aShortCut) = 0;
  // Closes the screen without forcing; the screen closes its window in its own time.
  virtual void Close() = 0;
  // A page of one of the screen's web views asked to close its window (a page's script, the
  // fallback's link "about:close"). The screen closes as Close does; a screen whose window is
  // not the page's to close leaves the page instead.
  virtual void CloseFromPage() { Close(); }
  // The screen's layout pass (the window's Realign, then its containers').
  virtual void Realign() = 0;
  // The screen's script has been initialised.
  virtual bool ScriptInitialized() const = 0;
  // The window that shows the screen; nullptr once the link is cleared.
  virtual TMirvoForm* ScreenForm() const = 0;
  // The window is closing: the screen forgets it.
  virtual void ClearScreenForm() = 0;
};
