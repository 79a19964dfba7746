// TPopupMenu: the rebuild of the native popup, opening it at the control, and its script class
// (the table at the end).
#include "cross_controls/menus/PopupMenu.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/base/CustomControl.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/menus/Menus_p.h"
#include "scripter/ClassBuilder.h"

#include <QPoint>

#include <cmath>

using namespace Qt::StringLiterals;
using menus_p::assertMainThread;

// Ties a native popup to a control and opens it at a screen point, but only when the native popup
// has items. The control is held by a live reference, so it is looked up anew each time the menu
// opens. Show works out the point and reports whether there was something to open; Popup does the
// opening.
TPopupMenu::TPopupMenu(TCustomControl* aOwnerControl,
                       IControlScreen* aInterf,
                       std::unique_ptr<TNativeMenu> aNativePopup)
    : TCustomMenu(aInterf, std::move(aNativePopup)), fOwnerControl(aOwnerControl)
{}

TCustomControl* TPopupMenu::OwnerControl() const
{
  return fOwnerControl.get();
}

void TPopupMenu::Update()
{
  Rebuild();
}

TObject* TPopupMenu::ItemList() const
{
  return Items();
}

int TPopupMenu::ItemCount() const
{
  return Items()->Count();
}

void TPopupMenu::Popup(int x, int y)
{
  assertMainThread();
  if (TNativeMenu* popup = NativeMenu(); popup && popup->itemCount() > 0)
    popup->popup(nullptr, QPoint(x, y));
}

bool TPopupMenu::Show()
{
  assertMainThread();
  const TNativeMenu* popup = NativeMenu();
  // Tested here as well as in Popup, which returns nothing and so could not tell the caller that
  // no menu was shown.
  if (!popup || popup->itemCount() < 1)
    return false;
  const TCustomControl* control = OwnerControl();
  // Truncation goes towards zero: 12.9 gives 12 and -3.7 gives -3. Without a control the popup
  // opens at 0, 0.
  Popup(control ? int(std::trunc(control->Left())) : 0, control ? int(std::trunc(control->Top())) : 0);
  return true;
}

const TClassInfo& TPopupMenu::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TPopupMenu>(u"TPopupMenu"_s, u"cross_controls"_s, &TCustomMenu::ScriptClassInfo())
          .Property(u"Items"_s, u"TMenuItemList"_s, onMainThread<&TCustomMenu::ReadItems>, nullptr)
          .Build());
  return filed.Info;
}
