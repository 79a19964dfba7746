// TCollection and TCollectionItem: a collection owns items of one item class, which it makes
// itself (Add, Insert); an item knows its collection and index, and an item freed first leaves
// its collection.
#pragma once

#include "core/Object.h"
#include "scripter/ScriptClassInfo.h"

#include <QList>
#include <QString>

class TCollection;

class TCollectionItem : public TObject {
public:
  // Joins collection (none: stands alone).
  explicit TCollectionItem(TCollection* collection = nullptr);
  ~TCollectionItem() override;
  TCollectionItem(const TCollectionItem&) = delete;
  TCollectionItem& operator=(const TCollectionItem&) = delete;

  TCollection* Collection() const { return fCollection; }
  // Moves the item to the end of another collection (none: leaves its collection).
  void SetCollection(TCollection* collection);
  qint32 Index() const;
  void SetIndex(qint32 index);
  qint32 ID() const { return fID; }
  // The class name unless set.
  QString DisplayName() const;
  void SetDisplayName(const QString& name) { fDisplayName = name; }

  static const TClassInfo& ScriptClassInfo();

private:
  friend class TCollection;
  TCollection* fCollection = nullptr;
  qint32 fID = 0;
  QString fDisplayName;
};

// Makes an item of one item class in a collection.
using TMakeCollectionItem = TCollectionItem* (*)(TCollection* collection);

class TCollection : public TObject {
public:
  // itemClass: the class of the items Add makes; "Collection item class expected" unless it
  // is TCollectionItem or a class filed with RegisterItemClass.
  explicit TCollection(const TClassInfo* itemClass);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  // Lets a descendant of TCollectionItem serve as an item class.
  static void RegisterItemClass(const TClassInfo* itemClass, TMakeCollectionItem make);

  qint32 Count() const { return qint32(fItems.size()); }
  // "List index out of bounds (%d)".
  TCollectionItem* Item(qint32 index) const;
  TCollectionItem* Add();
  TCollectionItem* Insert(qint32 index);
  void Delete(qint32 index);
  void Clear();
  TCollectionItem* FindItemID(qint32 id) const;
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate()
  {
    if (fUpdateCount > 0)
      --fUpdateCount;
  }
  QString ItemClassName() const { return fItemClass->Name; }

  static const TClassInfo& ScriptClassInfo();

private:
  friend class TCollectionItem;
  void insertItem(TCollectionItem* item, qint32 index);
  void removeItem(TCollectionItem* item);

  const TClassInfo* fItemClass;
  TMakeCollectionItem fMake;
  QList<TCollectionItem*> fItems; // owned; each leaves the list when freed
  qint32 fNextID = 0;
  qint32 fUpdateCount = 0;
};
