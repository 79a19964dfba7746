// The script members the lists publish alike (the combo box, the list box, the list view),
// each over the class's own method of that name: the item methods, addItems from an array
// or a string list, the index, count, select mode and per-item properties, and the making of
// a list with its minimum size.
//
// Main thread only (the class tables wrap each in onMainThread).
#pragma once

#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/CustomControl.h"
#include "cross_controls/lists/ListSelectMode.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptStrings.h"

#include <QStringList>

namespace list_scripts {

using namespace Qt::StringLiterals;

// The lines of a string list, and the texts of values.
inline QStringList linesOf(const TStrings& strings)
{
  QStringList lines;
  for (qint32 k = 0; k < strings.Count(); ++k)
    lines.append(strings.Get(k));
  return lines;
}
inline QStringList textsOf(const QList<TVariant>& values)
{
  QStringList texts;
  for (const TVariant& value : values)
    texts.append(varToStr(value));
  return texts;
}

// A list a container's factory makes: named by argument 0, with MinHeight and MinWidth from
// the arguments at widthAt + 1 and widthAt when they are above 0.
template <class C>
std::unique_ptr<TCustomControl> createSized(TContainer& owner, const TControlArgs& args, qsizetype widthAt)
{
  auto list = std::make_unique<C>(&owner, varToStr(args.value(0)));
  if (const qint32 height = varToInteger(args.value(widthAt + 1)); height > 0)
    list->SetSizeLimit(TSizeLimit::MinHeight, float(height));
  if (const qint32 width = varToInteger(args.value(widthAt)); width > 0)
    list->SetSizeLimit(TSizeLimit::MinWidth, float(width));
  return list;
}

// The member handler's "addItems" with arguments, by its last one: an array of values, or a
// string list; the list. Any other name or argument goes on to the class's members.
template <class C> bool answerAddItems(C& list, TMemberCall& call)
{
  if (call.IsSetter || call.Args.Count() < 1 || call.Name.trimmed().compare(u"additems"_s, Qt::CaseInsensitive) != 0)
    return false;
  const TVariant last = call.Args.Value(call.Args.Count() - 1);
  if (last.isArray()) {
    list.AddItems(textsOf(last.items()));
  } else if (const auto* strings = last.isObject() ? dynamic_cast<const TStrings*>(VarToObject(last)) : nullptr) {
    list.AddItems(linesOf(*strings));
  } else {
    return false;
  }
  call.Result = VarFromObject(&list);
  return true;
}

template <class C> C* addItemsMethod(C* list, const QStringList& items)
{
  list->AddItems(items);
  return list;
}
template <class C> C* addStringsMethod(C* list, TStrings* strings)
{
  if (strings)
    list->AddItems(linesOf(*strings));
  return list;
}
template <class C> void deleteMethod(C* list, qint32 index)
{
  list->Delete(index);
}
template <class C> void clearMethod(C* list)
{
  list->Clear();
}
template <class C> void selectAllMethod(C* list)
{
  list->SelectAll();
}
template <class C> void clearSelectionMethod(C* list)
{
  list->ClearSelection();
}
template <class C> void deleteSelectionMethod(C* list)
{
  list->DeleteSelection();
}
template <class C> void beginUpdateMethod(C* list)
{
  list->BeginUpdate();
}
template <class C> void endUpdateMethod(C* list)
{
  list->EndUpdate();
}

template <class C> TVariant readItemIndex(TObject* object)
{
  return TVariant(static_cast<C*>(object)->GetItemIndex());
}
template <class C> void writeItemIndex(TObject* object, const TVariant& value)
{
  static_cast<C*>(object)->SetItemIndex(varToInteger(value));
}
template <class C> TVariant readCount(TObject* object)
{
  return TVariant(static_cast<C*>(object)->Count());
}
template <class C> TVariant readSelectMode(TObject* object)
{
  return TVariant(qint32(static_cast<C*>(object)->GetselectMode()));
}
template <class C> void writeSelectMode(TObject* object, const TVariant& value)
{
  static_cast<C*>(object)->SetselectMode(ListItemSelectModeOf(varToInt64(value)));
}
template <class C> TVariant readItem(TObject* object, const TVariant& index)
{
  return TVariant(static_cast<C*>(object)->GetItem(varToInteger(index)));
}
template <class C> void writeItem(TObject* object, const TVariant& index, const TVariant& value)
{
  static_cast<C*>(object)->SetItem(varToInteger(index), varToStr(value));
}
template <class C> TVariant readObject(TObject* object, const TVariant& index)
{
  return VarFromObject(static_cast<C*>(object)->GetObject(varToInteger(index)));
}
template <class C> void writeObject(TObject* object, const TVariant& index, const TVariant& value)
{
  static_cast<C*>(object)->SetObject(varToInteger(index), VarToObject(value));
}
template <class C> TVariant readSelected(TObject* object, const TVariant& index)
{
  return TVariant(static_cast<C*>(object)->GetSelected(varToInteger(index)));
}
template <class C> void writeSelected(TObject* object, const TVariant& index, const TVariant& value)
{
  static_cast<C*>(object)->SetSelected(varToInteger(index), varToBoolean(value));
}

} // namespace list_scripts
