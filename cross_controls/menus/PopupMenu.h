// TPopupMenu, the popup menu of a control, over a native popup menu whose actions belong to
// the screen's window. It opens at the screen point given by the control's own Left and Top.
//
// Main thread only.
#pragma once

#include "cross_controls/base/ControlPopupMenu.h"
#include "cross_controls/menus/CustomMenu.h"

class TCustomControl;

class TPopupMenu : public TCustomMenu, public IControlPopupMenu {
public:
  TPopupMenu(TCustomControl* aOwnerControl, IControlScreen* aInterf, std::unique_ptr<TNativeMenu> aNativePopup);

  static const TClassInfo& ScriptClassInfo();

  // The owning control; nullptr once it is gone.
  TCustomControl* OwnerControl() const;

  void Update() override;
  TObject* ItemList() const override;
  int ItemCount() const override;
  // Shows the native popup at the screen point when it has items.
  void Popup(int x, int y) override;
  // Opens the native popup at the screen point of the owning control's Left and Top,
  // truncated to whole pixels; false, showing nothing, when the native popup has no items.
  bool Show();

private:
  TLiveRef<TCustomControl> fOwnerControl;
};
