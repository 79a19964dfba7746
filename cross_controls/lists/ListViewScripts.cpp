// TListView's script class: the factory of addlistview, the member handler ("variables",
// "subitems", "additems", "add", "insert") and the registration table at the end.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/lists/ListScripts_p.h"
#include "cross_controls/lists/ListView.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"

using namespace Qt::StringLiterals;

TListView* TListView::createForScript(TObject* aOwner, const QString& aName)
{
  // The new list leaves as a raw pointer, so from here on its lifetime is up to the caller and the
  // owner passed in.
  return std::make_unique<TListView>(aOwner, aName).release();
}

void TListView::RegisterControlClass()
{
  // addlistview(aName, aColumns, aItems, aItemIndex, aMinWidth, aMinHeight): the limits above
  // 0 before it joins the children; then the columns, and the items (untranslated) inside one
  // update with the index (0 when negative) when there are items.
  ControlClasses::Register(u"TListView"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) {
                              // 4 is the zero-based position of aMinWidth in the argument list,
                              // counting aName as 0; aMinHeight follows it at 5.
                              return list_scripts::createSized<TListView>(aOwner, aArgs, 4);
                            },
                            [](TCustomControl& aControl, const TControlArgs& aArgs) {
                              // The cast is unchecked and relies on the first callback, registered
                              // in the same entry, having created a TListView.
                              auto& list = static_cast<TListView&>(aControl);
                              // Anything but an array leaves the list with the single column and
                              // hidden header it was constructed with.
                              if (const TVariant columns = aArgs.value(1); columns.isArray())
                                list.SetColumns(columns.items());
                              const TVariant items = aArgs.value(2);
                              // Without items the requested index is ignored as well, so ItemIndex
                              // stays at -1.
                              if (!items.isArray() || items.items().isEmpty())
                                return;
                              list.BeginUpdate();
                              for (const TVariant& item : items.items())
                                list.Add(item);
                              list.EndUpdate();
                              // The rows must exist by now, because SetItemIndex selects natively
                              // only an index that is a row. With three rows, -1 becomes 0 and
                              // selects the first, while 7 is stored as ItemIndex but selects
                              // nothing.
                              list.SetItemIndex(std::max(varToInteger(aArgs.value(3)), 0));
                            }});
}

namespace {

using C = TListView;
using namespace leaf_scripts;
using namespace list_scripts;

// The cast does not check the type: the accessors below are registered for this class alone, so
// the object handed in must be a TListView.
C* self(TObject* object)
{
  return static_cast<C*>(object);
}

// Each text becomes its own variant element, and a row without further cells gives an empty array,
// not Null.
TVariant stringArray(const QStringList& texts)
{
  QList<TVariant> items;
  for (const QString& text : texts)
    items.append(TVariant(text));
  return TVariant::array(varVariant, items);
}

// "subitems": (row) reads the further cells; (row, array) and (row, string) write them from
// the first; (row, position) reads one; (row, position, text) writes one, each "|" made "\".
bool answerSubItems(C& list, TMemberCall& call)
{
  const TScriptArgs& args = call.Args;
  // The 0 only avoids reading a missing argument; with no arguments the switch goes to its default
  // and the row is not used.
  const qint32 row = args.Count() > 0 ? varToInteger(args.Value(0)) : 0;
  switch (args.Count()) {
  case 1: call.Result = stringArray(list.SubItems(row)); return true;
  case 2: {
    // The type of the second argument decides between writing and reading. The string "1" is
    // therefore written as the text of further cell 0, while the number 1 reads further cell 1.
    // The two writing forms leave call.Result as it was.
    const TVariant second = args.Value(1);
    if (second.isArray())
      list.SetSubItems(row, textsOf(second.items()));
    else if (second.isString())
      list.SetSubItems(row, {varToStr(second)});
    else
      call.Result = TVariant(list.SubItem(row, varToInteger(second)));
    return true;
  }
  case 3: list.SetSubItem(row, varToInteger(args.Value(1)), varToStr(args.Value(2))); return true;
  // False means not answered, so the call goes on to the members registered for the class.
  default: return false;
  }
}

// "additems": each element of an array as a row, or each line of a string list split at "|"
// into the cells of one row; the list.
bool answerAddItems(C& list, TMemberCall& call)
{
  if (call.Args.Count() < 1)
    return false;
  // Only the last argument is looked at; earlier ones are ignored.
  const TVariant last = call.Args.Value(call.Args.Count() - 1);
  if (last.isArray()) {
    // An element that is itself an array fills several cells of its row, since Add takes one cell
    // per element; a plain value makes a row from that value.
    for (const TVariant& item : last.items())
      list.Add(item);
  } else if (const auto* strings = last.isObject() ? dynamic_cast<const TStrings*>(VarToObject(last)) : nullptr) {
    for (const QString& line : linesOf(*strings)) {
      QList<TVariant> cells;
      // Empty parts are kept so that the cells stay under their columns: "a||c" gives three cells
      // with an empty middle one, and an empty line still gives a row with one empty cell.
      for (const QString& cell : line.split(u'|'))
        cells.append(TVariant(cell));
      list.AddValues(cells, nullptr);
    }
  } else {
    // Neither an array nor a string list, which includes an object of another class: no row has
    // been added at this point.
    return false;
  }
  // Returning the list lets a script chain a further call onto this one.
  call.Result = VarFromObject(&list);
  return true;
}

// The names of ListViewHandler, without regard to case; anything else goes on to the class's
// members (never to the control base's handler).
bool answerListViewMember(C& list, TMemberCall& call)
{
  const QString name = call.Name.trimmed().toLower();
  const TScriptArgs& args = call.Args;
  // This name comes before the setter test below because it is the only one here that accepts a
  // write.
  if (name == u"variables"_s) {
    if (args.Count() < 1)
      return false;
    // The index is taken as 64 bits, so a huge value reaches the list's own range check instead of
    // being cut to a small, valid-looking index.
    const qint64 index = varToInt64(args.Value(args.Count() - 1));
    // In a write, call.Result carries the value coming in; in a read, it carries the answer going
    // out.
    if (call.IsSetter)
      list.SetVariable(index, call.Result);
    else
      call.Result = list.GetVariable(index);
    return true;
  }
  // Assignments to the names below are declined before any of them can run as a call and add rows
  // by mistake.
  if (call.IsSetter)
    return false;
  if (name == u"subitems"_s)
    return answerSubItems(list, call);
  if (name == u"additems"_s)
    return answerAddItems(list, call);
  // The argument count is part of the match: add with none or with three arguments falls through
  // and is reported as not answered.
  if (name == u"add"_s && (args.Count() == 1 || args.Count() == 2)) {
    // Without a second argument the row gets no object; with one, the list only refers to it and
    // does not take ownership.
    TObject* object = args.Count() == 2 ? VarToObject(args.Value(1)) : nullptr;
    call.Result = TVariant(list.Add(args.Value(0), object));
    return true;
  }
  if (name == u"insert"_s && (args.Count() == 2 || args.Count() == 3)) {
    TObject* object = args.Count() == 3 ? VarToObject(args.Value(2)) : nullptr;
    // The order differs from add: the position comes first, then the value, then the optional
    // object. With three rows, position 3 appends and 4 is out of range.
    call.Result = TVariant(list.Insert(varToInteger(args.Value(0)), args.Value(1), object));
    return true;
  }
  return false;
}

// Plain functions with the list as first parameter, like this one and the two after it, are what
// the registration table wraps and binds as script methods.
void exchangeMethod(C* list, qint32 index1, qint32 index2)
{
  list->Exchange(index1, index2);
}
void focusUpdateMethod(C* list)
{
  list->FocusUpdate();
}
// An unknown uid is an ordinary answer of -1, not an error, so scripts can test whether a row
// still exists.
qint32 uidToIndexMethod(C* list, qint64 uid)
{
  return list->UidToIndex(uid);
}

TVariant readCountColumns(TObject* object)
{
  return TVariant(self(object)->countColumns());
}
// Always one main column; a write changes nothing.
TVariant readCountMainColumns(TObject*)
{
  // The object is not touched, which is why this getter and its setter are registered without the
  // main-thread wrapper.
  return TVariant(qint32(1));
}
void writeIgnored(TObject*, const TVariant&) {}
TVariant readCaption(TObject* object)
{
  return TVariant(self(object)->Caption());
}
void writeCaption(TObject* object, const TVariant& value)
{
  self(object)->SetCaption(varToStr(value));
}

// Only converts; whether the index names a row or column is checked by the list method that
// receives it.
qint32 indexOf(const TVariant& index)
{
  return varToInteger(index);
}
TVariant readUid(TObject* object, const TVariant& index)
{
  // The table gives uids no setter: the list alone assigns them, and UidToIndex depends on that.
  return TVariant(self(object)->GetUid(indexOf(index)));
}
// Always 0; a write changes nothing.
TVariant readColumnFontSize(TObject*, const TVariant&)
{
  // The column index is not examined, so even a column that does not exist reads as 0, whereas the
  // flex-grow and width accessors raise an index error.
  return TVariant(qint32(0));
}
void writeColumnIgnored(TObject*, const TVariant&, const TVariant&) {}
TVariant readColumnFlexGrow(TObject* object, const TVariant& index)
{
  // The factor is stored as a float and widened here, so a script that writes 0.1 reads back about
  // 0.1000000015; comparing for equality is reliable only for values such as 0.5 or 2.
  return TVariant(double(self(object)->ColumnFlexGrow(indexOf(index))));
}
void writeColumnFlexGrow(TObject* object, const TVariant& index, const TVariant& value)
{
  self(object)->SetColumnFlexGrow(indexOf(index), float(varToDouble(value)));
}
TVariant readColumnMinWidth(TObject* object, const TVariant& index)
{
  return TVariant(self(object)->ColumnMinWidth(indexOf(index)));
}
void writeColumnMinWidth(TObject* object, const TVariant& index, const TVariant& value)
{
  self(object)->SetColumnMinWidth(indexOf(index), varToInteger(value));
}
TVariant readColumnMaxWidth(TObject* object, const TVariant& index)
{
  // A column without a maximum reads as 0, which here means no limit and not a width of zero.
  // Writing that 0 back would set a real limit of 0.
  return TVariant(self(object)->ColumnMaxWidth(indexOf(index)));
}
void writeColumnMaxWidth(TObject* object, const TVariant& index, const TVariant& value)
{
  self(object)->SetColumnMaxWidth(indexOf(index), varToInteger(value));
}

} // namespace

// The static is built once, on the first call, and asks TControl for its class information while
// building, so the base description exists before this one. Later calls return the same object,
// whose address stays valid for the program's life. Each text in the table is what scripts see, so
// its parameters have to agree in order and type with the function bound beside it. A nullptr
// setter makes a member read-only, as with uids, Count and countColumns.
const TClassInfo& TListView::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TListView"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Handler(&mainThreadHandler<C, &answerListViewMember>)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      .Method<onMainThread<&deleteMethod<C>>>(u"delete(aIndex: Integer)"_s)
      .Method<onMainThread<&exchangeMethod>>(u"Exchange(aIndex1, aIndex2: Integer)"_s)
      .Method<onMainThread<&clearMethod<C>>>(u"Clear()"_s)
      .Method<onMainThread<&selectAllMethod<C>>>(u"SelectAll()"_s)
      .Method<onMainThread<&clearSelectionMethod<C>>>(u"ClearSelection()"_s)
      .Method<onMainThread<&deleteSelectionMethod<C>>>(u"DeleteSelection()"_s)
      .Method<onMainThread<&beginUpdateMethod<C>>>(u"beginUpdate()"_s)
      .Method<onMainThread<&endUpdateMethod<C>>>(u"endUpdate()"_s)
      .Method<onMainThread<&focusUpdateMethod>>(u"focusUpdate()"_s)
      .Method<onMainThread<&uidToIndexMethod>>(u"UidToIndex(uid: int64): Integer"_s)
      .Indexed(u"items"_s, u"string"_s, u"integer"_s, onMainThread<&readItem<C>>, onMainThread<&writeItem<C>>, true)
      .Indexed(u"uids"_s, u"int64"_s, u"integer"_s, onMainThread<&readUid>, nullptr, false)
      .Indexed(u"selected"_s, u"boolean"_s, u"integer"_s, onMainThread<&readSelected<C>>, onMainThread<&writeSelected<C>>, false)
      .Indexed(u"objects"_s, u"tobject"_s, u"integer"_s, onMainThread<&readObject<C>>, onMainThread<&writeObject<C>>, false)
      .Indexed(u"columnFontSize"_s, u"integer"_s, u"integer"_s, onMainThread<&readColumnFontSize>, onMainThread<&writeColumnIgnored>, false)
      .Indexed(u"columnFlexGrow"_s, u"extended"_s, u"integer"_s, onMainThread<&readColumnFlexGrow>, onMainThread<&writeColumnFlexGrow>, false)
      .Indexed(u"columnMinWidth"_s, u"integer"_s, u"integer"_s, onMainThread<&readColumnMinWidth>, onMainThread<&writeColumnMinWidth>, false)
      .Indexed(u"columnMaxWidth"_s, u"integer"_s, u"integer"_s, onMainThread<&readColumnMaxWidth>, onMainThread<&writeColumnMaxWidth>, false)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"fontSize"_s, u"Integer"_s, onMainThread<&readFontSize>, onMainThread<&writeFontSize>)
      .Property(u"ItemIndex"_s, u"Integer"_s, onMainThread<&readItemIndex<C>>, onMainThread<&writeItemIndex<C>>)
      .Property(u"Count"_s, u"Integer"_s, onMainThread<&readCount<C>>, nullptr)
      .Property(u"countColumns"_s, u"Integer"_s, onMainThread<&readCountColumns>, nullptr)
      .Property(u"countMainColumns"_s, u"Integer"_s, &readCountMainColumns, &writeIgnored)
      .Property(u"selectMode"_s, u"Integer"_s, onMainThread<&readSelectMode<C>>, onMainThread<&writeSelectMode<C>>)
      .Property(u"Caption"_s, u"string"_s, onMainThread<&readCaption>, onMainThread<&writeCaption>)
      .Event<&C::OnFocusItem>(u"OnFocusItem"_s, u"TNotifyEvent"_s)
      .Event<&C::OnSelectItem>(u"OnSelectItem"_s, u"TNotifyEvent"_s)
      .Event<&C::OnDeleteItem>(u"OnDeleteItem"_s, u"TNotifyEvent"_s)
      .Event<&C::onDoubleClick, onMainThread<&writeOnDoubleClick>>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
