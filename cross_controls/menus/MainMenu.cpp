// TMainMenu: the rebuild of the window's menu bar, and its script class (the table at the end).
#include "cross_controls/menus/MainMenu.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/menus/MenuItemList.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

TMainMenu::TMainMenu(IControlScreen* aInterf, std::unique_ptr<TNativeMenu> aNativeMenu)
    : TCustomMenu(aInterf, std::move(aNativeMenu))
{}

void TMainMenu::Update()
{
  Rebuild();
}

const TClassInfo& TMainMenu::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TMainMenu>(u"TMainMenu"_s, u"cross_controls"_s, &TCustomMenu::ScriptClassInfo())
          .Property(u"Items"_s, u"TMenuItemList"_s, onMainThread<&TCustomMenu::ReadItems>, nullptr)
          .Build());
  return filed.Info;
}
