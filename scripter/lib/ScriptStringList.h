// TStringList, the list of strings that stores its lines (each with an optional object):
// sorted or in insertion order, with or without duplicates, compared with or without case.
#pragma once

#include "scripter/OwnedObject.h"
#include "scripter/ScriptStrings.h"

#include <QList>

// What Add does with a line a sorted list already holds. ORDER TDUPLICATES: the script names.
enum class TDuplicates : qint32 { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
public:
  TStringList() = default;
  // With OwnsObjects the objects of its lines that still live are freed with it.
  ~TStringList() override;

  qint32 Count() const override { return qint32(fItems.size()); }
  QString Get(qint32 index) const override;
  void Put(qint32 index, const QString& s) override;
  TObject* GetObject(qint32 index) const override;
  void PutObject(qint32 index, TObject* object) override;
  void Insert(qint32 index, const QString& s) override;
  void InsertObject(qint32 index, const QString& s, TObject* object) override;
  void Delete(qint32 index) override;
  void Clear() override;
  void Exchange(qint32 index1, qint32 index2) override;
  // Moves the line with its object (never freed on the way); not on a sorted list.
  void Move(qint32 curIndex, qint32 newIndex) override;
  qint32 Add(const QString& s) override;
  qint32 IndexOf(const QString& s) const override;
  qint32 CompareStrings(const QString& a, const QString& b) const override;

  // Where s is or would go in the sorted order (binary search); meaningful on a sorted list.
  bool Find(const QString& s, qint32& index) const;
  void Sort();

  bool Sorted() const noexcept { return fSorted; }
  void SetSorted(bool value);
  bool CaseSensitive() const noexcept { return fCaseSensitive; }
  void SetCaseSensitive(bool value);
  qint32 Duplicates() const noexcept { return qint32(fDuplicates); }
  void SetDuplicates(qint32 value);
  bool OwnsObjects = false;

  static const TClassInfo& ScriptClassInfo();

private:
  struct TItem {
    QString Text;
    TObjectRef Object; // not owned unless OwnsObjects
  };
  // Frees the item's object when the list owns it (and it still lives).
  void release(const TItem& item) const;
  void insertItem(qint32 index, TItem item);
  void checkUnsorted() const;

  QList<TItem> fItems;
  bool fSorted = false;
  bool fCaseSensitive = false;
  TDuplicates fDuplicates = TDuplicates::dupIgnore;
};
