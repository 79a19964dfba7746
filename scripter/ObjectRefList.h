// TObjectRefList, the storage of the object lists (TList, TObjectList, TObjectStack,
// TObjectQueue): object references in order, optionally owned. An owning list forgets an
// object freed elsewhere (through the live-object table) and frees each object it still holds
// once: when it removes it, is cleared or is freed itself.
#pragma once

#include "scripter/OwnedObject.h"

#include <QList>

// Lists grow only to this many items: far beyond what a script keeps, and small enough that a
// wrong Count or Capacity cannot exhaust memory.
inline constexpr qint32 kMaxListCount = 1 << 22;

class TObjectRefList {
public:
  explicit TObjectRefList(bool owns) : OwnsObjects(owns) {}
  TObjectRefList(const TObjectRefList&) = delete;
  TObjectRefList& operator=(const TObjectRefList&) = delete;
  ~TObjectRefList() { Clear(); }

  qint32 Count() const;
  // The object at index (nil when freed meanwhile); "List index out of bounds (%d)".
  TObject* At(qint32 index) const;
  void Put(qint32 index, TObject* object);
  qint32 Add(TObject* object);
  void Insert(qint32 index, TObject* object);
  // Removes the item; an owning list frees its object.
  void Delete(qint32 index);
  // Removes the item and gives its object, never freed.
  TObject* Take(qint32 index);
  qint32 IndexOf(const TObject* object) const;
  void Exchange(qint32 index1, qint32 index2);
  void Move(qint32 curIndex, qint32 newIndex);
  // Grows with nil items or shrinks (freeing what an owning list drops).
  void SetCount(qint32 count);
  qint32 Capacity() const { return qint32(fItems.capacity()); }
  // "List capacity out of bounds (%d)" below Count or above kMaxListCount.
  void SetCapacity(qint32 capacity);
  void Clear();
  void CheckIndex(qint32 index) const;

  bool OwnsObjects;

private:
  // Drops the references of objects freed since the last look (owning lists only).
  void prune() const;

  mutable QList<TObjectRef> fItems;
  mutable quint64 fFreedSeen = 0;
};
