// TCustomMenu: the top list over the native menu, the hot-key offer, and its script class
// (the table at the end).
#include "cross_controls/menus/CustomMenu.h"

#include "core/ObjectValue.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/menus/Menus_p.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;
using menus_p::assertMainThread;

// The screen is kept as a live reference to its TObject side, hence the cast across from the
// interface. The native menu is initialised before the top list because members follow declaration
// order, so the list receives a menu that already holds its native menu.
TCustomMenu::TCustomMenu(IControlScreen* aInterf, std::unique_ptr<TNativeMenu> aNativeMenu)
    : fInterf(dynamic_cast<TObject*>(aInterf)), fNativeMenu(std::move(aNativeMenu)),
      fMenuItemList(std::make_unique<TMenuItemList>(this, nullptr, QString()))
{
  assertMainThread();
}

TCustomMenu::~TCustomMenu()
{
  assertMainThread();
  // While the entries are being destroyed, NativeMenu() still returns a live menu.
  fMenuItemList.reset();
  fNativeMenu.reset();
}

IControlScreen* TCustomMenu::Interf() const
{
  return fInterf.get();
}

std::unique_ptr<TNativeMenuItem> TCustomMenu::NewNativeItem()
{
  return fNativeMenu ? fNativeMenu->addItem() : nullptr;
}

std::unique_ptr<TNativeMenuItem> TCustomMenu::InsertNativeItem(int aIndex)
{
  return fNativeMenu ? fNativeMenu->insertItem(aIndex) : nullptr;
}

std::unique_ptr<TNativeAction> TCustomMenu::NewAction()
{
  return fNativeMenu ? fNativeMenu->createAction() : nullptr;
}

bool TCustomMenu::ApplyHotKey(quint16 aAtom)
{
  assertMainThread();
  return fMenuItemList->ApplyHotKey(aAtom);
}

void TCustomMenu::Rebuild()
{
  assertMainThread();
  // Only the native items go; the entries themselves stay and are what the loop below builds from.
  // Skipping this step would build new items while the old ones still exist.
  fMenuItemList->nativeFree();
  for (int i = 0; i < fMenuItemList->Count(); ++i)
    fMenuItemList->Item(i)->nativeCreate(true);
}

TVariant TCustomMenu::ReadItems(TObject* object)
{
  // The script receives a reference to the menu's own list, which lives no longer than the menu.
  return VarFromObject(static_cast<TCustomMenu*>(object)->Items());
}

const TClassInfo& TCustomMenu::ScriptClassInfo()
{
  // Menus belong to their screen window or control: scripts reach them but never free them.
  static const TFiledClass filed(
      TClassBuilder<TCustomMenu>(u"TCustomMenu"_s, u"cross_controls"_s, &TObjectClassInfo()).NotFreeable().Build());
  return filed.Info;
}
