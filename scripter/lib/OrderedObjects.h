// TOrderedObjects, what TObjectStack and TObjectQueue share: objects in the order they came,
// owned unless told otherwise (OwnsObjects), taken from one end. Removing the next object
// frees it, Extract hands it over, and an object freed elsewhere leaves them.
#pragma once

#include "scripter/ObjectRefList.h"
#include "scripter/ScriptClassInfo.h"

#include <QString>

class TOrderedObjects : public TObject {
public:
  ~TOrderedObjects() override;

  qint32 Count() const { return fItems.Count(); }
  // The items from the first that came on.
  TObject* Get(qint32 index) const { return fItems.At(index); }
  void Add(TObject* item) { fItems.Add(item); }
  // The next object leaves (freed when owned); "Unbalanced stack or queue operation" when
  // empty, as for Extract and Peek.
  void Remove() { fItems.Delete(next()); }
  TObject* Extract() { return fItems.Take(next()); }
  TObject* Peek() const { return fItems.At(next()); }
  void Clear() { fItems.Clear(); }
  bool OwnsObjects() const noexcept { return fItems.OwnsObjects; }
  void SetOwnsObjects(bool value) { fItems.OwnsObjects = value; }

protected:
  // lastFirst: the last that came is the next to leave (a stack).
  explicit TOrderedObjects(bool lastFirst) : fItems(true), fLastFirst(lastFirst) {}

private:
  qint32 next() const;

  TObjectRefList fItems;
  bool fLastFirst;
};

class TObjectStack : public TOrderedObjects {
public:
  TObjectStack() : TOrderedObjects(true) {}
  static const TClassInfo& ScriptClassInfo();
};

class TObjectQueue : public TOrderedObjects {
public:
  TObjectQueue() : TOrderedObjects(false) {}
  static const TClassInfo& ScriptClassInfo();
};
