// TStringList: storage, sorting and duplicates, and its description for scripts.
//
// Decisions: lines compare by code units (case-folded unless CaseSensitive), the same on
// every machine, rather than by the user's locale.
#include "scripter/lib/ScriptStringList.h"

#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Stores lines with their objects in one list, in insertion order or kept sorted. While fSorted is
// set, Add places a line where Find's binary search points, and calls that choose a position or
// replace a text are refused through checkUnsorted. Sort and Find both rely on CompareStrings, so
// a change of case sensitivity has to sort again. Lines that go away pass through release, which
// frees their objects if the list owns them; the destructor, like Clear, empties the list before
// it does so.
TStringList::~TStringList()
{
  const TFreeingOwner freeing(this);
  const QList<TItem> items = std::move(fItems);
  fItems.clear();
  for (const TItem& item : items)
    release(item);
}

void TStringList::release(const TItem& item) const
{
  // A line may carry the list itself as its object; freeing that here would destroy the list in
  // the middle of its own call.
  if (OwnsObjects && item.Object.Object != this)
    FreeOwnedObject(item.Object);
}

void TStringList::checkUnsorted() const
{
  if (fSorted)
    throw EListError(u"Operation not allowed on sorted list"_s);
}

QString TStringList::Get(qint32 index) const
{
  checkIndex(index);
  return fItems[index].Text;
}

void TStringList::Put(qint32 index, const QString& s)
{
  checkUnsorted();
  checkIndex(index);
  fItems[index].Text = s;
}

TObject* TStringList::GetObject(qint32 index) const
{
  checkIndex(index);
  return fItems[index].Object.Live();
}

void TStringList::PutObject(qint32 index, TObject* object)
{
  checkIndex(index);
  fItems[index].Object = TObjectRef(object);
}

void TStringList::Insert(qint32 index, const QString& s)
{
  InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(qint32 index, const QString& s, TObject* object)
{
  checkUnsorted();
  // An index equal to Count() is valid and appends.
  if (index < 0 || index > Count())
    EListError::IndexError(index);
  insertItem(index, {s, TObjectRef(object)});
}

void TStringList::insertItem(qint32 index, TItem item)
{
  fItems.insert(index, std::move(item));
}

void TStringList::Delete(qint32 index)
{
  checkIndex(index);
  // The line leaves the list before its object is freed, so a destructor that looks at the list no
  // longer finds it.
  const TItem item = fItems.takeAt(index);
  release(item);
}

void TStringList::Clear()
{
  // The lines are moved out first, so that freeing an object cannot disturb the list being walked.
  const QList<TItem> items = std::move(fItems);
  fItems.clear();
  for (const TItem& item : items)
    release(item);
}

void TStringList::Exchange(qint32 index1, qint32 index2)
{
  checkIndex(index1);
  checkIndex(index2);
  fItems.swapItemsAt(index1, index2);
}

void TStringList::Move(qint32 curIndex, qint32 newIndex)
{
  if (curIndex == newIndex)
    return;
  checkUnsorted();
  checkIndex(curIndex);
  checkIndex(newIndex);
  // newIndex counts after the line is taken out: moving 0 to 2 in a, b, c gives b, c, a.
  fItems.move(curIndex, newIndex);
}

// Duplicates matters only on a sorted list; an unsorted one appends whatever it gets. With
// dupIgnore the result is the index of the line already there, and with dupAccept the new line
// goes in front of its equals.
qint32 TStringList::Add(const QString& s)
{
  if (!fSorted) {
    insertItem(Count(), {s, {}});
    return Count() - 1;
  }
  qint32 index = 0;
  if (Find(s, index)) {
    if (fDuplicates == TDuplicates::dupIgnore)
      return index;
    if (fDuplicates == TDuplicates::dupError)
      throw EListError(u"String list does not allow duplicates"_s);
  }
  insertItem(index, {s, {}});
  return index;
}

// A sorted list gives the first of equal lines by binary search.
qint32 TStringList::IndexOf(const QString& s) const
{
  if (!fSorted)
    return TStrings::IndexOf(s);
  qint32 index = 0;
  return Find(s, index) ? index : -1;
}

qint32 TStringList::CompareStrings(const QString& a, const QString& b) const
{
  return a.compare(b, fCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

// An equal line does not stop the search, which goes on to the left. In a, b, b, d, looking for b
// meets index 1, then a at 0, and ends with index 1 and true; c ends with index 3 and false, the
// place to insert it. An empty list gives 0 and false.
bool TStringList::Find(const QString& s, qint32& index) const
{
  // The first of equal lines, so that dupAccept inserts before them.
  qint32 low = 0;
  qint32 high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const qint32 middle = low + (high - low) / 2;
    const qint32 order = CompareStrings(fItems[middle].Text, s);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0)
        found = true;
    }
  }
  index = low;
  return found;
}

void TStringList::Sort()
{
  // Stable, so lines that compare equal keep their order: without case, b, B, a becomes a, b, B.
  std::stable_sort(fItems.begin(), fItems.end(), [this](const TItem& a, const TItem& b) {
    return CompareStrings(a.Text, b.Text) < 0;
  });
}

// Sorts only when switched on; switching off keeps the present order and lifts the limits on
// inserting.
void TStringList::SetSorted(bool value)
{
  if (value && !fSorted)
    Sort();
  fSorted = value;
}

void TStringList::SetCaseSensitive(bool value)
{
  fCaseSensitive = value;
  // The old order may be wrong under the new comparison, and Find would then miss lines.
  if (fSorted)
    Sort();
}

void TStringList::SetDuplicates(qint32 value)
{
  // Checked before the cast, so fDuplicates always holds a named value: 0 to 2 pass, 3 raises.
  if (value < qint32(TDuplicates::dupIgnore) || value > qint32(TDuplicates::dupError))
    throw EListError(u"Invalid property value"_s);
  fDuplicates = TDuplicates(value);
}

const TClassInfo& TStringList::ScriptClassInfo()
{
  // Scripts see Duplicates as an integer, so the names given to Enum must keep the order of
  // TDuplicates.
  static const TFiledClass filed(
      TClassBuilder<TStringList>(u"TStringList"_s, u"scripter"_s, &TStrings::ScriptClassInfo())
          .Constructor<>(u"Create()"_s)
          .Method<&TStringList::Sort>(u"Sort()"_s)
          .Method<&TStringList::Find>(u"Find(S: string; var Index: integer): boolean"_s)
          .Property<&TStringList::Sorted, &TStringList::SetSorted>(u"Sorted"_s, u"boolean"_s)
          .Property<&TStringList::CaseSensitive, &TStringList::SetCaseSensitive>(u"CaseSensitive"_s, u"boolean"_s)
          .Property<&TStringList::Duplicates, &TStringList::SetDuplicates>(u"Duplicates"_s, u"integer"_s)
          .Field<&TStringList::OwnsObjects>(u"OwnsObjects"_s, u"boolean"_s)
          .Enum(u"TDuplicates"_s, {u"dupIgnore"_s, u"dupAccept"_s, u"dupError"_s})
          .Build());
  return filed.Info;
}
