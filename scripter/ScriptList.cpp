// TList: its operations and its description for scripts.
#include "scripter/ScriptList.h"

#include "core/ObjectValue.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"

using namespace Qt::StringLiterals;

TList::~TList()
{
  // The explicit Clear empties the list while this guard is still in scope. Left to the member's
  // own destructor, the items would go only after the guard had ended.
  const TFreeingOwner freeing(this);
  fItems.Clear();
}

qint32 TList::Remove(TObject* item)
{
  const qint32 index = IndexOf(item);
  if (index >= 0)
    Delete(index);
  // The index the item had before the deletion, negative when it was not in the list.
  return index;
}

TObject* TList::Extract(TObject* item)
{
  const qint32 index = IndexOf(item);
  return index >= 0 ? fItems.Take(index) : nullptr;
}

void TList::Pack()
{
  // Runs from the end because each deletion shifts the later items down: with [A, nil, nil, B], a
  // forward walk would step over the second nil.
  for (qint32 i = Count() - 1; i >= 0; --i)
    if (!Get(i))
      Delete(i);
}

void TList::Assign(TList* source, qint32 op, TList* second)
{
  // The code may come from a script as a plain integer, so it is checked before anything changes,
  // the copy for second included.
  if (op < qint32(TListAssignOp::laCopy) || op > qint32(TListAssignOp::laDestUnique))
    throw EListError(u"Invalid list operation (%1)"_s.arg(op));
  if (second) {
    // Passing nullptr for second ends the recursion after one level.
    Assign(source, qint32(TListAssignOp::laCopy), nullptr);
    source = second;
  }
  // A nil source changes nothing. In the nested copy this means that op then combines the present
  // items with second.
  if (!source)
    return;
  // A snapshot of the source, so that a list combined with itself reads what it held.
  QList<TObject*> from;
  for (qint32 i = 0; i < source->Count(); ++i)
    from.append(source->Get(i));
  switch (TListAssignOp(op)) {
  case TListAssignOp::laCopy:
    Clear();
    for (TObject* item : from)
      Add(item);
    break;
  // Keeps this list's order and its duplicates: [A, B] with [B, C] gives [B].
  case TListAssignOp::laAnd:
    for (qint32 i = Count() - 1; i >= 0; --i)
      if (!from.contains(Get(i)))
        Delete(i);
    break;
  // IndexOf searches the growing list, so an item repeated in the source is added once: [A] with
  // [B, B] gives [A, B].
  case TListAssignOp::laOr:
    for (TObject* item : from)
      if (IndexOf(item) < 0)
        Add(item);
    break;
  // The additions are collected before the deletions, otherwise a shared item just deleted would
  // count as missing and come back. [A, B] with [B, C] gives [A, C]; an item new to this list but
  // repeated in the source is added each time.
  case TListAssignOp::laXor: {
    QList<TObject*> unique;
    for (TObject* item : from)
      if (IndexOf(item) < 0)
        unique.append(item);
    for (qint32 i = Count() - 1; i >= 0; --i)
      if (from.contains(Get(i)))
        Delete(i);
    for (TObject* item : unique)
      Add(item);
    break;
  }
  // Collected before Clear, since the test needs the old items: [A, B] with [B, C] gives [C].
  case TListAssignOp::laSrcUnique: {
    QList<TObject*> unique;
    for (TObject* item : from)
      if (IndexOf(item) < 0)
        unique.append(item);
    Clear();
    for (TObject* item : unique)
      Add(item);
    break;
  }
  case TListAssignOp::laDestUnique:
    for (qint32 i = Count() - 1; i >= 0; --i)
      if (from.contains(Get(i)))
        Delete(i);
    break;
  }
}

namespace {

TVariant itemAt(TList& list, qint32 index)
{
  return VarFromObject(list.Get(index));
}

// for x in list: the items as object values.
using TListEnumerator = TIndexEnumerator<TList, &itemAt>;

// With the script defaults i=0 and o=nil this replaces the content by a copy of source and does
// not append.
void addList(TList* self, TList* source, qint32 op, TList* second)
{
  self->Assign(source, op, second);
}

} // namespace

const TClassInfo& TList::ScriptClassInfo()
{
  // Built on the first call and kept, so the returned reference stays valid.
  static const TFiledClass filed(
      TClassBuilder<TList>(u"TList"_s, u"scripter"_s, &TObjectClassInfo())
          .Constructor<>(u"Create()"_s)
          .Enumerator<TListEnumerator>()
          .Method<&addList>(u"addList(aList: TList; i: integer=0; o: TList=nil)"_s)
          .Method<&TList::Add>(u"Add(Item: TObject): integer"_s)
          .Method<&TList::Insert>(u"Insert(Index: integer; Item: TObject)"_s)
          .Method<&TList::Delete>(u"Delete(Index: integer)"_s)
          .Method<&TList::Remove>(u"Remove(Item: TObject): integer"_s)
          .Method<&TList::Extract>(u"Extract(Item: TObject): TObject"_s)
          .Method<&TList::Clear>(u"Clear()"_s)
          .Method<&TList::IndexOf>(u"IndexOf(Item: TObject): integer"_s)
          .Method<&TList::Exchange>(u"Exchange(Index1, Index2: integer)"_s)
          .Method<&TList::Move>(u"Move(CurIndex, NewIndex: integer)"_s)
          .Method<&TList::Pack>(u"Pack()"_s)
          .Method<&TList::First>(u"First(): TObject"_s)
          .Method<&TList::Last>(u"Last(): TObject"_s)
          .Property<&TList::Count, &TList::SetCount>(u"Count"_s, u"integer"_s)
          .Property<&TList::Capacity, &TList::SetCapacity>(u"Capacity"_s, u"integer"_s)
          .Indexed(
              u"Items"_s,
              u"TObject"_s,
              u"integer"_s,
              [](TObject* o, const TVariant& i) { return itemAt(*static_cast<TList*>(o), varToInteger(i)); },
              [](TObject* o, const TVariant& i, const TVariant& v) {
                static_cast<TList*>(o)->Put(varToInteger(i), VarToObject(v));
              },
              true)
          .Enum(u"TListAssignOp"_s,
                {u"laCopy"_s, u"laAnd"_s, u"laOr"_s, u"laXor"_s, u"laSrcUnique"_s, u"laDestUnique"_s})
          .Build());
  return filed.Info;
}
