// TList, the plain list of objects scripts use: it never frees what it holds, and an object
// freed elsewhere reads as nil where it stood. TObjectList (ScriptObjectList.h) is the owning
// kind.
#pragma once

#include "scripter/ObjectRefList.h"
#include "scripter/ScriptClassInfo.h"

// How Assign combines a list with its sources. ORDER TLISTASSIGNOP: the operation codes of
// addList.
enum class TListAssignOp : qint32 { laCopy, laAnd, laOr, laXor, laSrcUnique, laDestUnique };

class TList : public TObject {
public:
  TList() : fItems(false) {}
  ~TList() override;

  qint32 Count() const { return fItems.Count(); }
  void SetCount(qint32 count) { fItems.SetCount(count); }
  qint32 Capacity() const { return fItems.Capacity(); }
  void SetCapacity(qint32 capacity) { fItems.SetCapacity(capacity); }
  TObject* Get(qint32 index) const { return fItems.At(index); }
  void Put(qint32 index, TObject* item) { fItems.Put(index, item); }
  qint32 Add(TObject* item) { return fItems.Add(item); }
  void Insert(qint32 index, TObject* item) { fItems.Insert(index, item); }
  void Delete(qint32 index) { fItems.Delete(index); }
  qint32 Remove(TObject* item);
  TObject* Extract(TObject* item);
  void Clear() { fItems.Clear(); }
  qint32 IndexOf(TObject* item) const { return fItems.IndexOf(item); }
  void Exchange(qint32 index1, qint32 index2) { fItems.Exchange(index1, index2); }
  void Move(qint32 curIndex, qint32 newIndex) { fItems.Move(curIndex, newIndex); }
  // Removes the nil items.
  void Pack();
  TObject* First() const { return fItems.At(0); }
  TObject* Last() const { return fItems.At(Count() - 1); }
  // Combines this list with source by op (TListAssignOp); with second, this list first becomes
  // a copy of source and op then applies with second.
  void Assign(TList* source, qint32 op, TList* second);

  static const TClassInfo& ScriptClassInfo();

protected:
  // An owning list (TObjectList).
  explicit TList(bool owns) : fItems(owns) {}

  TObjectRefList fItems;
};
