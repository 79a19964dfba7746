// TCustomMenuItem, one entry of a script menu (an item or a list of entries): its name, the
// caption shown (the name translated in the screen's language and shortened where it repeats
// an ancestor's caption), its visibility and enabled state, and the native menu item that
// shows it while the menu has built one.
//
// An entry belongs to its parent list (the menu's top list has none) and through it to its
// owner menu; a list frees its entries, a menu its top list. An entry a script creates on its
// own has neither and is the script's to free.
//
// Main thread only: the entry points that change an entry assert it.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"
#include "platform/NativeMenu.h"

#include <memory>

class TCustomMenu;
class TMenuItemList;
struct TClassInfo;

class TCustomMenuItem : public TObject {
public:
  TCustomMenuItem(TCustomMenu* aOwnerMenu, TMenuItemList* aMenuItemList, const QString& aName);
  TCustomMenuItem(const TCustomMenuItem&) = delete;
  TCustomMenuItem& operator=(const TCustomMenuItem&) = delete;
  // The native item goes first (each class frees its own native part in its destructor).
  ~TCustomMenuItem() override;

  // The script class TCustomMenuItem.
  static const TClassInfo& ScriptClassInfo();

  TCustomMenu* Owner() const { return fOwner; }
  TMenuItemList* Parent() const { return fParent; }
  const QString& Name() const { return fName; }
  // The position in the parent list (in the menu's top list without one); -1 when there is no
  // menu or the entry is not listed.
  int Index() const;
  bool Visible() const { return fVisible; }
  // Stored, and set on the native item when there is one; the value held already changes
  // nothing.
  void SetVisible(bool aValue);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool aValue);
  const TVariant& Data() const { return fData; }
  void SetData(const TVariant& aValue) { fData = aValue; }
  TNativeMenuItem* NativeItem() const { return fNativeItem.get(); }

  // Removes the entry from its parent list (or the menu's top list) and frees it; false, and
  // nothing happens, when it is not found there. The entry must not be used after true.
  bool Delete();

  // --- Virtual operations, in slot order ---
  // Frees the native item (and what hangs on it).
  virtual void nativeFree();
  // Builds the native item (and, for a list with createChilds, its entries' items); here the
  // native item alone, with the caption, Visible and Enabled.
  virtual void nativeCreate(bool createChilds);
  // Whether the entry takes the hot key of that atom (and queues its click); never here.
  virtual bool ApplyHotKey(quint16 aAtom);
  // The stored caption; without one, the name translated and shortened (see ShortenedCaption).
  virtual QString GetCaption() const;
  // An empty text changes nothing; otherwise the text, translated and shortened like a name,
  // is stored and shown on the native item.
  virtual void SetCaption(const QString& aValue);

protected:
  // The text of a language key, shortened: when it begins with an ancestor list's caption and
  // a blank (the nearest such ancestor counts), the rest, trimmed, with its first letter in
  // upper case when it is longer than one character.
  QString ShortenedCaption(const QString& key) const;
  // Step 1 of building a native item: under the parent list's native item for an entry of a
  // submenu, or a new item of the owner menu for a top entry; nullptr when neither exists.
  void CreateNativeItem();
  // Shows the stored caption, Visible and Enabled on the native item.
  void ShowOnNativeItem();

  std::unique_ptr<TNativeMenuItem> fNativeItem;
  QString fCaption;

private:
  // Stores the caption of its new entries.
  friend class TMenuItemList;

  bool fVisible = true;
  bool fEnabled = true;
  TCustomMenu* fOwner;
  TMenuItemList* fParent;
  QString fName;
  TVariant fData;
};
