// TCollection and TCollectionItem: ownership, item making, and their descriptions.
#include "scripter/lib/ScriptCollection.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"
#include "scripter/ScriptClass.h"

#include <mutex>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Keeps collections and their items consistent with each other, and maps item classes to the
// functions that make them. A collection looks up its maker once, when constructed, so a class
// other than TCollectionItem has to be registered before that. Items join and leave through
// SetCollection, which calls insertItem and removeItem; these two change the list and the item's
// back pointer together. Freeing an item therefore also takes it out of its collection, which
// Delete and Clear rely on. The maker table is shared by all collections and guarded by its lock.
struct TItemClasses {
  std::mutex Lock;
  std::unordered_map<const TClassInfo*, TMakeCollectionItem> Makers;
};

TItemClasses& itemClasses()
{
  static TItemClasses classes;
  return classes;
}

TMakeCollectionItem makerOf(const TClassInfo* itemClass)
{
  // The base item class is answered without the table, so it needs no registration.
  if (itemClass == &TCollectionItem::ScriptClassInfo())
    return [](TCollection* collection) { return new TCollectionItem(collection); };
  TItemClasses& classes = itemClasses();
  const std::lock_guard guard(classes.Lock);
  const auto found = classes.Makers.find(itemClass);
  // Null tells the TCollection constructor to refuse the class; the result is copied out while the
  // lock is still held.
  return found == classes.Makers.end() ? nullptr : found->second;
}

} // namespace

// --- TCollectionItem ---------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* collection)
{
  SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
  // Leaving here keeps the collection from holding a pointer to a freed item.
  SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
  // Without this return, setting the same collection again would move the item to the end and give
  // it a new ID.
  if (collection == fCollection)
    return;
  // Leaving comes before joining: removeItem clears fCollection, which would undo the pointer
  // insertItem sets.
  if (fCollection)
    fCollection->removeItem(this);
  if (collection)
    collection->insertItem(this, collection->Count());
}

qint32 TCollectionItem::Index() const
{
  // Found by a linear search each time, so it needs no upkeep when items move; -1 means the item
  // is in no collection.
  return fCollection ? qint32(fCollection->fItems.indexOf(this)) : -1;
}

void TCollectionItem::SetIndex(qint32 index)
{
  const qint32 current = Index();
  // A current index below 0 means there is no collection to reorder, and fCollection is
  // dereferenced below.
  if (current < 0 || index == current)
    return;
  QList<TCollectionItem*>& items = fCollection->fItems;
  // The target is clamped, not refused: among three items, 10 moves the item to index 2 and -5 to
  // index 0.
  items.move(current, qBound(0, index, qint32(items.size()) - 1));
}

QString TCollectionItem::DisplayName() const
{
  return fDisplayName.isEmpty() ? ClassInfoOf(this)->Name : fDisplayName;
}

// --- TCollection -------------------------------------------------------------------------------

TCollection::TCollection(const TClassInfo* itemClass) : fItemClass(itemClass), fMake(makerOf(itemClass))
{
  // Also reached with a null class, which is how a script argument that is no class ends up here.
  if (!fMake)
    throw EHtScriptException(u"Collection item class expected"_s);
}

TCollection::~TCollection()
{
  Clear();
}

void TCollection::RegisterItemClass(const TClassInfo* itemClass, TMakeCollectionItem make)
{
  TItemClasses& classes = itemClasses();
  const std::lock_guard guard(classes.Lock);
  // Registering a class again replaces its maker for later collections; existing ones keep the
  // maker they took at construction.
  classes.Makers[itemClass] = make;
}

TCollectionItem* TCollection::Item(qint32 index) const
{
  if (index < 0 || index >= Count())
    EListError::IndexError(index);
  return fItems[index];
}

TCollectionItem* TCollection::Add()
{
  // Nothing is inserted here, because the item's own constructor joins the collection it is given.
  return fMake(this);
}

TCollectionItem* TCollection::Insert(qint32 index)
{
  // An index equal to Count is valid and appends. The check precedes Add so that a bad index
  // leaves no stray item behind.
  if (index < 0 || index > Count())
    EListError::IndexError(index);
  TCollectionItem* item = Add();
  // The item was appended by Add and is now moved into place: Insert(1) among three items creates
  // it at index 3, then moves it to 1.
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(qint32 index)
{
  // Item raises on a bad index before anything is freed; the item's destructor then removes it
  // from the list.
  delete Item(index);
}

void TCollection::Clear()
{
  // Each item leaves the list as it is freed.
  while (!fItems.isEmpty())
    delete fItems.last();
}

TCollectionItem* TCollection::FindItemID(qint32 id) const
{
  // Searches by ID, not by position, so the result does not depend on how items were reordered.
  for (TCollectionItem* item : fItems)
    if (item->fID == id)
      return item;
  return nullptr;
}

void TCollection::insertItem(TCollectionItem* item, qint32 index)
{
  fItems.insert(index, item);
  item->fCollection = this;
  // The counter moves on with each insertion, so a removed item's ID is not handed out again, and
  // an item that changes collection gets a new one.
  item->fID = fNextID++;
}

void TCollection::removeItem(TCollectionItem* item)
{
  // Only unlinks the item; freeing it is up to the caller.
  fItems.removeOne(item);
  item->fCollection = nullptr;
}

// --- Descriptions ------------------------------------------------------------------------------

namespace {

// TCollection.Create(ItemClass): the class given by name in the script.
TObject* newCollection(const TVariant& itemClass)
{
  // An object of another kind gives null here, and the TCollection constructor then raises its
  // error.
  const auto* cls = dynamic_cast<const TScriptClass*>(VarToObject(itemClass));
  return new TCollection(cls ? cls->ClassPtr : nullptr);
}

TVariant itemAt(TObject* self, const TVariant& index)
{
  return VarFromObject(static_cast<TCollection*>(self)->Item(varToInteger(index)));
}

} // namespace

const TClassInfo& TCollectionItem::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TCollectionItem>(u"TCollectionItem"_s, u"scripter"_s, &TObjectClassInfo())
          .Constructor<TCollection*>(u"Create(Collection: TCollection)"_s)
          .Property<&TCollectionItem::Collection, &TCollectionItem::SetCollection>(u"Collection"_s, u"TCollection"_s)
          .Property<&TCollectionItem::Index, &TCollectionItem::SetIndex>(u"Index"_s, u"integer"_s)
          .Property<&TCollectionItem::ID>(u"ID"_s, u"integer"_s)
          .Property<&TCollectionItem::DisplayName, &TCollectionItem::SetDisplayName>(u"DisplayName"_s, u"string"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TCollection::ScriptClassInfo()
{
  // Items is given a reader but a null writer, so scripts change the contents through Add, Insert,
  // Delete and Clear or through the item's own properties.
  static const TFiledClass filed(TClassBuilder<TCollection>(u"TCollection"_s, u"scripter"_s, &TObjectClassInfo())
                                     .Factory<&newCollection>(u"Create(ItemClass: TObject)"_s)
                                     .Method<&TCollection::Add>(u"Add(): TCollectionItem"_s)
                                     .Method<&TCollection::Insert>(u"Insert(Index: integer): TCollectionItem"_s)
                                     .Method<&TCollection::Delete>(u"Delete(Index: integer)"_s)
                                     .Method<&TCollection::Clear>(u"Clear()"_s)
                                     .Method<&TCollection::FindItemID>(u"FindItemID(ID: integer): TCollectionItem"_s)
                                     .Method<&TCollection::BeginUpdate>(u"BeginUpdate()"_s)
                                     .Method<&TCollection::EndUpdate>(u"EndUpdate()"_s)
                                     .Property<&TCollection::Count>(u"Count"_s, u"integer"_s)
                                     .Property<&TCollection::ItemClassName>(u"ItemClassName"_s, u"string"_s)
                                     .Indexed(u"Items"_s, u"TCollectionItem"_s, u"integer"_s, &itemAt, nullptr, true)
                                     .Build());
  return filed.Info;
}
