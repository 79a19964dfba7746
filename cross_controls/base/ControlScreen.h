// What a control needs of the screen it belongs to: the screen's window, its focus control,
// its announcements, its language and whether it is being torn down. The screen base
// implements it beside ICoreScreen; the two share Destroyed.
//
// Main thread only.
#pragma once

#include <QString>

class TCustomControl;
class TImageManager;
class TNativeControl;
class TTextManager;
class QString;

class IControlScreen {
public:
  virtual ~IControlScreen() = default;
  // Set once the screen has started to be torn down: its controls run no focus or selection
  // events from then on.
  virtual bool Destroyed() const = 0;
  // Set once the screen's script has been initialised: lists run their selection events only
  // from then on. A screen that runs no script is initialised from the start.
  virtual bool InterfInitialized() const { return true; }
  // The screen's window; nullptr while it has none.
  virtual TNativeControl* Form() const = 0;
  // The control the screen's window gives the keyboard focus to (its first control); nullptr
  // when none.
  virtual TCustomControl* GetFocusControl() const = 0;
  // Makes aControl the focus control without moving the keyboard focus.
  virtual void setSoftFocusControl(TCustomControl* aControl) = 0;
  // The window's active control becomes none (the keyboard focus rests on the window).
  virtual void ClearActiveControl() = 0;
  // Speaks or shows aText for aLifetime ms; aInterupt cuts off what is being said.
  virtual void Announcement(const QString& aText, int aLifetime, bool aInterupt) = 0;
  // Set while the screen's window is deactivated (from its deactivation until its next
  // activation): its labels' announcements speak nothing.
  virtual bool Deactivated() const { return false; }
  // The text of a language key in the screen's language (its language object's lookup with
  // gender 0); the key itself, unchanged, when the language has no text for it.
  virtual QString LangGet(const QString& key) const { return key; }
  // The form's Container window, which hosts the screen's containers that have no owner;
  // nullptr when the form has none.
  virtual TNativeControl* ContainerWindow() const { return nullptr; }
  // Keeps a control that a script took out of its container without freeing it: the screen
  // frees it when the screen is destroyed, unless it was freed before.
  virtual void KeepDetached(TCustomControl& aControl) = 0;
  // The screen's store of named texts; nullptr while it has none (the web view then reads the
  // texts the program carries).
  virtual TTextManager* TextStore() const { return nullptr; }
  // The screen's store of pictures (the dice sheet's die pictures come from it); nullptr while
  // it has none.
  virtual TImageManager* ImageStore() const { return nullptr; }
};
