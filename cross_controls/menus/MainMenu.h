// TMainMenu, the main menu of a screen window over the window's native menu bar; the screen
// offers global hot keys to it (ApplyHotKey).
//
// Main thread only.
#pragma once

#include "cross_controls/menus/CustomMenu.h"

class TMainMenu : public TCustomMenu {
public:
  // aNativeMenu: the window's menu bar, whose window owns the actions.
  TMainMenu(IControlScreen* aInterf, std::unique_ptr<TNativeMenu> aNativeMenu);

  static const TClassInfo& ScriptClassInfo();

  void Update() override;
};
