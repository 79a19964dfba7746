// TMenuItemList, a list of menu entries: a menu's top list or a submenu. It owns its entries,
// adds items and submenus by name, and offers hot keys to its entries in order.
//
// Main thread only.
#pragma once

#include "cross_controls/menus/CustomMenuItem.h"

#include <vector>

class TMenuItem;

class TMenuItemList : public TCustomMenuItem {
public:
  TMenuItemList(TCustomMenu* aOwnerMenu, TMenuItemList* aMenuItemList, const QString& aName);
  // Frees the entries, last first, then the native item.
  ~TMenuItemList() override;

  static const TClassInfo& ScriptClassInfo();

  // A new submenu of this list: caption computed and stored, native item built, appended.
  TMenuItemList* addList(const QString& aName);
  // A new item of this list with the shortcut text and the two flags, no onClick, check state
  // 0 and no atom: caption computed and stored, native item built, appended.
  TMenuItem* addItem(const QString& aName, const QString& aShortCut, bool addAct, bool aGlobalKey);
  // Frees the entries from the last to the first.
  void Clear();
  // Opens the owner menu's popup at its control when it is a popup menu whose native popup has
  // items; false, showing nothing, otherwise.
  bool Show();
  int Count() const { return int(fItems.size()); }
  // The entry at the index; nullptr outside the list.
  TCustomMenuItem* Item(int aIndex) const;
  // -1 when the entry is not in the list.
  int IndexOf(const TCustomMenuItem* aItem) const;
  // Removes and frees the entry at the index (nothing outside the list).
  void Delete(int aIndex);

  void nativeFree() override;
  void nativeCreate(bool createChilds) override;
  bool ApplyHotKey(quint16 aAtom) override;

private:
  std::vector<std::unique_ptr<TCustomMenuItem>> fItems;
};
