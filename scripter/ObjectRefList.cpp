// The storage of the object lists: see ObjectRefList.h.
#include "scripter/ObjectRefList.h"

#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

// Looks for dead references only when the count of freed objects has moved since the last look,
// which keeps the frequent Count calls cheap. Nil items have no Object and keep their places.
void TObjectRefList::prune() const
{
  if (!OwnsObjects)
    return;
  const quint64 freed = TObject::freedObjectCount();
  if (freed == fFreedSeen)
    return;
  fFreedSeen = freed;
  fItems.removeIf([](const TObjectRef& ref) { return ref.Object && !ref.Live(); });
}

qint32 TObjectRefList::Count() const
{
  prune();
  return qint32(fItems.size());
}

// Count prunes first, so the index is checked against the list as it then stands. In an owning
// list of A, B, C where B was freed elsewhere, index 1 means C.
void TObjectRefList::CheckIndex(qint32 index) const
{
  if (index < 0 || index >= Count())
    EListError::IndexError(index);
}

TObject* TObjectRefList::At(qint32 index) const
{
  CheckIndex(index);
  return fItems[index].Live();
}

void TObjectRefList::Put(qint32 index, TObject* object)
{
  CheckIndex(index);
  const TObjectRef old = fItems[index];
  // The new reference is in place before the old object is freed, so a destructor that reaches
  // this list finds it consistent. Putting the same object again must not free it.
  fItems[index] = TObjectRef(object);
  if (OwnsObjects && old.Object != object)
    FreeOwnedObject(old);
}

qint32 TObjectRefList::Add(TObject* object)
{
  const qint32 index = Count();
  Insert(index, object);
  return index;
}

void TObjectRefList::Insert(qint32 index, TObject* object)
{
  // An index equal to Count is allowed and appends, which is how Add uses it.
  if (index < 0 || index > Count())
    EListError::IndexError(index);
  if (fItems.size() >= kMaxListCount)
    throw EListError(u"List capacity out of bounds (%1)"_s.arg(fItems.size() + 1));
  fItems.insert(index, TObjectRef(object));
}

void TObjectRefList::Delete(qint32 index)
{
  CheckIndex(index);
  const TObjectRef ref = fItems.takeAt(index);
  if (OwnsObjects)
    FreeOwnedObject(ref);
}

TObject* TObjectRefList::Take(qint32 index)
{
  CheckIndex(index);
  return fItems.takeAt(index).Live();
}

// Freed objects read as nil, so a search for nil finds the first item that is empty or whose
// object is gone.
qint32 TObjectRefList::IndexOf(const TObject* object) const
{
  const qint32 count = Count();
  for (qint32 i = 0; i < count; ++i)
    if (fItems[i].Live() == object)
      return i;
  return -1;
}

void TObjectRefList::Exchange(qint32 index1, qint32 index2)
{
  CheckIndex(index1);
  CheckIndex(index2);
  fItems.swapItemsAt(index1, index2);
}

void TObjectRefList::Move(qint32 curIndex, qint32 newIndex)
{
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  fItems.move(curIndex, newIndex);
}

void TObjectRefList::SetCount(qint32 count)
{
  if (count < 0 || count > kMaxListCount)
    throw EListError(u"List count out of bounds (%1)"_s.arg(count));
  // Count is read anew each time, since freeing one object may free others in the list. Should
  // that leave fewer than count, the resize fills up with nil items.
  while (Count() > count)
    Delete(Count() - 1);
  fItems.resize(count);
}

void TObjectRefList::SetCapacity(qint32 capacity)
{
  if (capacity < Count() || capacity > kMaxListCount)
    throw EListError(u"List capacity out of bounds (%1)"_s.arg(capacity));
  fItems.reserve(capacity);
}

void TObjectRefList::Clear()
{
  // The items leave first: an object's destructor may reach this list.
  const QList<TObjectRef> items = std::move(fItems);
  fItems.clear();
  if (OwnsObjects)
    for (const TObjectRef& ref : items)
      FreeOwnedObject(ref);
}
