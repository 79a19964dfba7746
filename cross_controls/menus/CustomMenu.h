// TCustomMenu, a script menu: a top list of entries over a native menu, and the screen whose
// language translates the captions. The two kinds are the screen window's main menu
// (TMainMenu) and a control's popup menu (TPopupMenu); the base has no native menu, so its
// entries build no native items.
//
// Main thread only.
#pragma once

#include "config/LiveRef.h"
#include "core/Object.h"
#include "core/Variant.h"
#include "platform/NativeMenu.h"

#include <memory>

class IControlScreen;
class TMenuItemList;
struct TClassInfo;

class TCustomMenu : public TObject {
public:
  // The menu takes the native menu (nullptr: none); the top list is created empty.
  TCustomMenu(IControlScreen* aInterf, std::unique_ptr<TNativeMenu> aNativeMenu);
  TCustomMenu(const TCustomMenu&) = delete;
  TCustomMenu& operator=(const TCustomMenu&) = delete;
  // Frees the top list (and so every entry), then the native menu.
  ~TCustomMenu() override;

  static const TClassInfo& ScriptClassInfo();

  // The screen; nullptr once it is gone.
  IControlScreen* Interf() const;
  TMenuItemList* Items() const { return fMenuItemList.get(); }
  TNativeMenu* NativeMenu() const { return fNativeMenu.get(); }

  // --- Virtual operations, in slot order ---
  // Rebuilds the native menu; nothing here.
  virtual void Update() {}
  // A new native item appended to the native menu, or inserted at the index; nullptr without a
  // native menu.
  virtual std::unique_ptr<TNativeMenuItem> NewNativeItem();
  virtual std::unique_ptr<TNativeMenuItem> InsertNativeItem(int aIndex);
  // A new action of the menu's window; nullptr without a native menu.
  virtual std::unique_ptr<TNativeAction> NewAction();

  // Offers the atom to each top entry in order; true at the first that takes it.
  bool ApplyHotKey(quint16 aAtom);

protected:
  // The published Items of the two kinds, as a script reads it.
  static TVariant ReadItems(TObject* object);
  // Frees the native items of the whole tree, then builds them again for every top entry with
  // its entries, in list order (Update of the two kinds).
  void Rebuild();

private:
  TLiveRef<IControlScreen> fInterf;
  // Declared first so that it goes last: the entries' native items leave it before.
  std::unique_ptr<TNativeMenu> fNativeMenu;
  std::unique_ptr<TMenuItemList> fMenuItemList;
};
