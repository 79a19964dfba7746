// TMenuItemList: its entries, their native items, the hot-key offer, and its script class
// (the table at the end).
#include "cross_controls/menus/MenuItemList.h"

#include "appcore/MainThreadCall.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/Menus_p.h"
#include "cross_controls/menus/PopupMenu.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using menus_p::assertMainThread;

// Owns its entries through a vector of unique pointers and carries building, freeing and hot keys
// down the menu tree by calling the same method on each entry. Both ways of adding take the same
// steps: construct the entry with this list as parent, store its caption, build its native item,
// append it. Removal goes the other way, taking the entry out of the vector before freeing it.
TMenuItemList::TMenuItemList(TCustomMenu* aOwnerMenu, TMenuItemList* aMenuItemList, const QString& aName)
    : TCustomMenuItem(aOwnerMenu, aMenuItemList, aName)
{}

TMenuItemList::~TMenuItemList()
{
  // The entries go first because the native items of a submenu's entries hang on the submenu's own
  // native item.
  Clear();
  TMenuItemList::nativeFree();
}

TMenuItemList* TMenuItemList::addList(const QString& aName)
{
  assertMainThread();
  auto list = std::make_unique<TMenuItemList>(Owner(), this, aName);
  // The parent is already set, so the computed caption is shortened against this list. It must be
  // stored before nativeCreate, which shows the stored text only.
  list->fCaption = list->GetCaption();
  list->nativeCreate(false);
  fItems.push_back(std::move(list));
  // The local pointer is empty after the move, so the entry is read back from the vector. The list
  // keeps ownership; later growth moves the pointers, not the entries, so the returned address
  // holds until the entry is freed.
  return static_cast<TMenuItemList*>(fItems.back().get());
}

TMenuItem* TMenuItemList::addItem(const QString& aName, const QString& aShortCut, bool addAct, bool aGlobalKey)
{
  assertMainThread();
  auto item = std::make_unique<TMenuItem>(Owner(), this, aName, aShortCut, addAct, aGlobalKey);
  item->fCaption = item->GetCaption();
  // With aGlobalKey set this also tries to register the hot key, before the item is listed.
  item->nativeCreate(false);
  fItems.push_back(std::move(item));
  return static_cast<TMenuItem*>(fItems.back().get());
}

void TMenuItemList::Clear()
{
  assertMainThread();
  // Each entry leaves the list before it is freed, so that nothing it runs as it goes finds it
  // listed.
  while (!fItems.empty()) {
    std::unique_ptr<TCustomMenuItem> last = std::move(fItems.back());
    fItems.pop_back();
    last.reset();
  }
}

bool TMenuItemList::Show()
{
  assertMainThread();
  // The cast gives nullptr for a list without an owner and for a menu of another kind, and Show
  // then returns false.
  auto* popup = dynamic_cast<TPopupMenu*>(Owner());
  return popup && popup->Show();
}

TCustomMenuItem* TMenuItemList::Item(int aIndex) const
{
  return aIndex >= 0 && aIndex < Count() ? fItems[size_t(aIndex)].get() : nullptr;
}

int TMenuItemList::IndexOf(const TCustomMenuItem* aItem) const
{
  // Compares addresses among the direct entries only; an entry of a nested submenu is not found
  // here.
  const auto found =
      std::find_if(fItems.begin(), fItems.end(), [aItem](const auto& item) { return item.get() == aItem; });
  return found == fItems.end() ? -1 : int(found - fItems.begin());
}

void TMenuItemList::Delete(int aIndex)
{
  assertMainThread();
  if (aIndex < 0 || aIndex >= Count())
    return;
  std::unique_ptr<TCustomMenuItem> entry = std::move(fItems[size_t(aIndex)]);
  // Later entries move down by one: after Delete(0) on three entries, the former 1 and 2 are at 0
  // and 1. Indexes held by a caller must be read again.
  fItems.erase(fItems.begin() + aIndex);
  entry.reset();
}

void TMenuItemList::nativeFree()
{
  // The entries stay listed and lose only their native items, so nativeCreate(true) can build them
  // again.
  for (const auto& item : fItems)
    item->nativeFree();
  TCustomMenuItem::nativeFree();
}

void TMenuItemList::nativeCreate(bool createChilds)
{
  // The list's own item must exist before its entries are built, since the entries of a submenu
  // are added under it.
  CreateNativeItem();
  ShowOnNativeItem();
  if (createChilds)
    for (const auto& item : fItems)
      item->nativeCreate(createChilds);
}

bool TMenuItemList::ApplyHotKey(quint16 aAtom)
{
  // Stops at the first entry that takes the key, so later ones are not asked. Nested lists search
  // their own entries in the same way, and an empty list gives false.
  return std::any_of(fItems.begin(), fItems.end(), [aAtom](const auto& item) { return item->ApplyHotKey(aAtom); });
}

// --- Script class ---

namespace {

using L = TMenuItemList;

TVariant readCount(TObject* object)
{
  return TVariant(qint32(static_cast<L*>(object)->Count()));
}

// list[i]: the i-th entry, from 0; outside the list the lists' index error.
TVariant itemsGet(TObject* object, const TVariant& index)
{
  TVariant result;
  callOnMainThread(runningEngine(), [&] {
    const qint32 i = varToInteger(index);
    TCustomMenuItem* item = static_cast<L*>(object)->Item(i);
    if (!item)
      EListError::IndexError(i);
    result = VarFromObject(item);
  });
  return result;
}

TMenuItemList* addListMethod(L* list, const QString& aName)
{
  return list->addList(aName);
}
TMenuItem* addItemMethod(L* list, const QString& aName, const QString& aShortCut, bool addAct, bool aGlobalKey)
{
  return list->addItem(aName, aShortCut, addAct, aGlobalKey);
}
void clearMethod(L* list)
{
  list->Clear();
}
bool showMethod(L* list)
{
  return list->Show();
}

L* createForScript()
{
  // Entries added to such a list get no native item, as there is no owner menu to make one. They
  // have this list as parent, so the list frees them, not the script.
  return new L(nullptr, nullptr, QString());
}

} // namespace

const TClassInfo& TMenuItemList::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<L>(u"TMenuItemList"_s, u"cross_controls"_s, &TCustomMenuItem::ScriptClassInfo())
      .Factory<onMainThread<&createForScript>>(u"Create()"_s)
      .Method<onMainThread<&addListMethod>>(u"addList(aName: String = ''): TMenuItemList"_s)
      .Method<onMainThread<&addItemMethod>>(
          u"addItem(aName: String = ''; aShortCut: String = ''; addAct: Boolean = false; aGlobalKey: boolean=false): TMenuItem"_s)
      .Method<onMainThread<&clearMethod>>(u"Clear()"_s)
      .Method<onMainThread<&showMethod>>(u"Show(): boolean"_s)
      .Indexed(u"items"_s, u"TCustomMenuItem"_s, u"integer"_s, &itemsGet, nullptr, true)
      .Property(u"Count"_s, u"Integer"_s, onMainThread<&readCount>, nullptr)
      .Build());
  // clang-format on
  return filed.Info;
}
