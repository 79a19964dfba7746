// What the settings panels need of the screen whose container they fill, beyond what every
// control needs of it (IControlScreen): its build flag and its menu, and for a room screen
// what the room settings panel adds (the game room's rules command and connection events).
// The screen base implements it beside IControlScreen; a screen without it gets panels
// without menu items and without the game room's rules.
//
// Main thread only.
#pragma once

#include "config/ConfigTypes.h"

#include <QString>

class TMenuItemList;

class IPanelScreen {
public:
  virtual ~IPanelScreen() = default;
  // The screen's build flag: raised while a settings panel builds its controls.
  virtual void SetBuildingControls(bool aValue) = 0;
  // The top list of the screen's menu, made on first use; nullptr when the screen has none.
  virtual TMenuItemList* ScreenMenuItems() = 0;
  // The screen's identifier (Id).
  virtual QString ScreenId() const = 0;
  // Whether the screen is a game room screen.
  virtual bool IsGameRoomScreen() const = 0;
  // Whether the screen has a development loader.
  virtual bool HasDevelopmentLoader() const = 0;
  // Binds the screen's onOffline and onOnline events; the screen runs them with itself as
  // the sender when its connection goes and comes back.
  virtual void SetConnectionEvents(TConfigNotifyEvent aOnOffline, TConfigNotifyEvent aOnOnline) = 0;
  // A game room screen's rules command: opens the room's "info" dialog.
  virtual void RulesCommand() = 0;
};
