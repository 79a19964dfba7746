// TListBox: construction, the items and their objects, the selection, the click with
// OnSelectItem, and its script class (the table at the end).
#include "cross_controls/lists/ListBox.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/lists/ListScripts_p.h"
#include "platform/NativeLists.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"
#include "scripter/MemberCall.h"

using namespace Qt::StringLiterals;

namespace {

// Any value other than Multi or Extended leaves the switch and ends as Single, so even an ordinal
// cast from outside the enumeration gives a valid native selection.
TNativeListSelection nativeSelectionOf(TListItemSelectMode aMode)
{
  switch (aMode) {
  case TListItemSelectMode::Multi: return TNativeListSelection::Multiple;
  case TListItemSelectMode::Extended: return TNativeListSelection::Extended;
  case TListItemSelectMode::Single: break;
  }
  return TNativeListSelection::Single;
}

} // namespace

TListBox::TListBox(TObject* aOwner, const QString& aName)
    : TLeafControl(aOwner, aName, TNativeKind::ListBox, u"TListBox"_s, true)
{
  fClickAfterForeignKey = false;
  FinishConstruction();
  SetselectMode(TListItemSelectMode::Single);
  // The size comes from the layout and addlistbox's limits, never from a measurement.
  SetAutosize(false);
}

INativeListBox& TListBox::NativeListBox() const
{
  // The native list is looked up through Obj() at each call and dereferenced without a null check,
  // so the native object must exist whenever a member of this class is used.
  return *listBoxOf(Obj());
}

void TListBox::CheckIndex(qint32 aIndex) const
{
  // With 3 items, 0 to 2 pass, while -1 and 3 raise; an empty list refuses every index. The
  // callers index fObjects unchecked after this test, which holds only while fObjects is as long
  // as the native list.
  if (aIndex < 0 || aIndex >= Count())
    EListError::IndexError(aIndex);
}

qint32 TListBox::Count() const
{
  // The native list keeps the count; whatever adds or removes a native item must do the same to
  // fObjects.
  return NativeListBox().count();
}

qint32 TListBox::GetItemIndex() const
{
  return NativeListBox().itemIndex();
}

void TListBox::SetItemIndex(qint32 aValue)
{
  assertControlThread();
  // -1 stands for no item and skips the check, so it can be written even to an empty list.
  if (aValue != -1)
    CheckIndex(aValue);
  NativeListBox().setItemIndex(aValue);
}

TListItemSelectMode TListBox::GetselectMode() const
{
  // The inverse of nativeSelectionOf: the mode is read back from the native list, not from a field
  // of its own.
  switch (NativeListBox().selection()) {
  case TNativeListSelection::Multiple: return TListItemSelectMode::Multi;
  case TNativeListSelection::Extended: return TListItemSelectMode::Extended;
  case TNativeListSelection::Single: break;
  }
  return TListItemSelectMode::Single;
}

void TListBox::SetselectMode(TListItemSelectMode aValue)
{
  assertControlThread();
  NativeListBox().setSelection(nativeSelectionOf(aValue));
}

qint32 TListBox::GetColumns() const
{
  return NativeListBox().columns();
}

void TListBox::SetColumns(qint32 aValue)
{
  assertControlThread();
  // A negative number of columns is raised to 0 before it reaches the native list, so -2 is
  // written as 0.
  NativeListBox().setColumns(std::max(aValue, 0));
}

qint32 TListBox::Add(const QString& aText, TObject* aObject)
{
  assertControlThread();
  NativeListBox().addItem(aText);
  // The object goes to the end of fObjects just as the text goes to the end of the native list;
  // without this entry, even for a nil object, later indexes would point at the wrong object.
  fObjects.emplace_back(aObject);
  // Read after the append: a list that held 3 items now counts 4 and returns 3.
  return Count() - 1;
}

void TListBox::AddItems(const QStringList& aItems)
{
  assertControlThread();
  if (aItems.isEmpty())
    return;
  INativeListBox& list = NativeListBox();
  list.beginUpdate();
  for (const QString& item : aItems) {
    list.addItem(LangCaption(item));
    // An empty reference takes the item's place, so that objects added later by Add still line up
    // with their texts.
    fObjects.emplace_back();
  }
  list.endUpdate();
}

QString TListBox::GetItem(qint32 aIndex) const
{
  CheckIndex(aIndex);
  return NativeListBox().item(aIndex);
}

void TListBox::SetItem(qint32 aIndex, const QString& aValue)
{
  assertControlThread();
  CheckIndex(aIndex);
  // Replaces the text alone; the item's object and its place stay as they are.
  NativeListBox().setItem(aIndex, aValue);
}

TObject* TListBox::GetObject(qint32 aIndex) const
{
  CheckIndex(aIndex);
  // operator[] does no range check of its own, so CheckIndex has to come first.
  return fObjects[aIndex].object();
}

void TListBox::SetObject(qint32 aIndex, TObject* aObject)
{
  assertControlThread();
  CheckIndex(aIndex);
  fObjects[aIndex].reset(aObject);
}

bool TListBox::GetSelected(qint32 aIndex) const
{
  CheckIndex(aIndex);
  return NativeListBox().isSelected(aIndex);
}

void TListBox::SetSelected(qint32 aIndex, bool aValue)
{
  assertControlThread();
  CheckIndex(aIndex);
  NativeListBox().setSelected(aIndex, aValue);
}

void TListBox::Delete(qint32 aIndex)
{
  assertControlThread();
  CheckIndex(aIndex);
  NativeListBox().deleteItem(aIndex);
  // Both lists drop the same position: deleting 1 from A, B, C moves C to 1 in the native list and
  // its object to 1 here.
  fObjects.erase(fObjects.begin() + aIndex);
}

void TListBox::Clear()
{
  assertControlThread();
  NativeListBox().clear();
  fObjects.clear();
}

void TListBox::SelectAll()
{
  assertControlThread();
  NativeListBox().selectAll();
}

void TListBox::ClearSelection()
{
  assertControlThread();
  NativeListBox().clearSelection();
}

void TListBox::DeleteSelection()
{
  assertControlThread();
  INativeListBox& list = NativeListBox();
  // Runs from the last item to the first, because a deletion shifts only the items behind it,
  // which have been visited. With 1 and 2 selected out of 4, it deletes 2, then 1; counting
  // upwards, deleting 1 would move the other selected item to 1 and the loop would step over it.
  for (qint32 k = Count() - 1; k >= 0; --k)
    if (list.isSelected(k)) {
      list.deleteItem(k);
      fObjects.erase(fObjects.begin() + k);
    }
}

void TListBox::BeginUpdate()
{
  assertControlThread();
  NativeListBox().beginUpdate();
}

void TListBox::EndUpdate()
{
  assertControlThread();
  NativeListBox().endUpdate();
}

void TListBox::ObjClick()
{
  assertControlThread();
  // Taken before the click, since a handler run by it may free this list. Afterwards the address
  // alone proves nothing, as a new object may occupy it; address and serial together identify this
  // one.
  const quint64 serial = objectSerial();
  TLeafControl::ObjClick();
  // The order of the two tests matters: OnSelectItem is a member and may be read only once the
  // list is known to be alive.
  if (!TObject::liveObject(reinterpret_cast<quintptr>(this), serial) || !OnSelectItem.Assigned())
    return;
  const IControlScreen* screen = Interf();
  // A list without a screen still runs the event; the screen's state counts only where there is a
  // screen.
  if (!screen || (screen->InterfInitialized() && !screen->Destroyed()))
    OnSelectItem(this);
}

// --- Factories and script class ---

TListBox* TListBox::createForScript(TObject* aOwner, const QString& aName)
{
  // release() hands the new list out as a plain pointer; nothing here frees it later.
  return std::make_unique<TListBox>(aOwner, aName).release();
}

void TListBox::RegisterControlClass()
{
  // addlistbox(aName, aItems, aItemIndex, aMinWidth, aMinHeight): the limits above 0 before it
  // joins the children; then, when there are items, each through the language inside one
  // update, and the index (0 when negative).
  ControlClasses::Register(u"TListBox"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) {
                              // 3 is the position of aMinWidth, and createSized takes aMinHeight
                              // from the one after it. Arguments 3 and 4 of 200 and 0 set a
                              // minimum width of 200 and no minimum height.
                              return list_scripts::createSized<TListBox>(aOwner, aArgs, 3);
                            },
                            [](TCustomControl& aControl, const TControlArgs& aArgs) {
                              // When argument 1 is no array or an empty one, aItemIndex is ignored
                              // too, and the list keeps the selection it was constructed with.
                              const TVariant items = aArgs.value(1);
                              if (!items.isArray() || items.items().isEmpty())
                                return;
                              auto& list = static_cast<TListBox&>(aControl);
                              list.AddItems(list_scripts::textsOf(items.items()));
                              // The items must be in before this, since SetItemIndex checks
                              // against Count. With three items, -4 chooses item 0, while 5 raises
                              // the index error with the items already added.
                              list.SetItemIndex(std::max(varToInteger(aArgs.value(2)), 0));
                            }});
}

namespace {

using C = TListBox;
using namespace leaf_scripts;
using namespace list_scripts;

// The cast is unchecked, so the object passed must be a TListBox.
C* self(TObject* object)
{
  return static_cast<C*>(object);
}

// The script signature defaults o to nil, so add with a text alone stores an empty reference and
// still returns the new index.
qint32 addMethod(C* list, const QString& s, TObject* o)
{
  return list->Add(s, o);
}
TVariant readColumns(TObject* object)
{
  return TVariant(self(object)->GetColumns());
}
void writeColumns(TObject* object, const TVariant& value)
{
  self(object)->SetColumns(varToInteger(value));
}

} // namespace

// The table is built at the first call and kept in a static, so later calls return the same
// description. addItems is answered in two ways: the handler, answerAddItems, decides by the last
// argument, and what it declines goes on to the two addItems methods. Count has no writer and so
// is read-only.
const TClassInfo& TListBox::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TListBox"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Handler(&mainThreadHandler<C, &answerAddItems<C>>)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&menuMethod>>(u"Menu(): TMenuItemList"_s)
      .Method<onMainThread<&addMethod>>(u"add(s: string; o: TObject=nil): Integer"_s)
      .Method<onMainThread<&addItemsMethod<C>>>(u"addItems(aItems: array of string): TListBox"_s)
      .Method<onMainThread<&addStringsMethod<C>>>(u"addItems(aItems: TStrings): TListBox"_s)
      .Method<onMainThread<&deleteMethod<C>>>(u"delete(aIndex: Integer)"_s)
      .Method<onMainThread<&clearMethod<C>>>(u"Clear()"_s)
      .Method<onMainThread<&selectAllMethod<C>>>(u"SelectAll()"_s)
      .Method<onMainThread<&clearSelectionMethod<C>>>(u"ClearSelection()"_s)
      .Method<onMainThread<&deleteSelectionMethod<C>>>(u"DeleteSelection()"_s)
      .Method<onMainThread<&beginUpdateMethod<C>>>(u"beginUpdate()"_s)
      .Method<onMainThread<&endUpdateMethod<C>>>(u"endUpdate()"_s)
      .Indexed(u"items"_s, u"string"_s, u"integer"_s, onMainThread<&readItem<C>>, onMainThread<&writeItem<C>>, true)
      .Indexed(u"objects"_s, u"tobject"_s, u"integer"_s, onMainThread<&readObject<C>>, onMainThread<&writeObject<C>>, false)
      .Indexed(u"selected"_s, u"boolean"_s, u"integer"_s, onMainThread<&readSelected<C>>, onMainThread<&writeSelected<C>>, false)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"ItemIndex"_s, u"Integer"_s, onMainThread<&readItemIndex<C>>, onMainThread<&writeItemIndex<C>>)
      .Property(u"Count"_s, u"Integer"_s, onMainThread<&readCount<C>>, nullptr)
      .Property(u"selectMode"_s, u"Integer"_s, onMainThread<&readSelectMode<C>>, onMainThread<&writeSelectMode<C>>)
      .Property(u"Columns"_s, u"Integer"_s, onMainThread<&readColumns>, onMainThread<&writeColumns>)
      .Event<&C::OnSelectItem>(u"OnSelectItem"_s, u"TNotifyEvent"_s)
      .Event<&C::onDoubleClick, onMainThread<&writeOnDoubleClick>>(u"onDoubleClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStartLongClick, onMainThread<&writeOnStartLongClick>>(u"onStartLongClick"_s, u"TNotifyEvent"_s)
      .Event<&C::onStopLongClick>(u"onStopLongClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
