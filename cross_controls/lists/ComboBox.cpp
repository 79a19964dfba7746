// TComboBox: construction, the items and the chosen index, its key wiring, measurement, and its
// script class (the table at the end).
#include "cross_controls/lists/ComboBox.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlClasses.h"
#include "cross_controls/base/ControlThread_p.h"
#include "cross_controls/base/LeafScripts_p.h"
#include "cross_controls/forms/Container.h"
#include "cross_controls/lists/ListScripts_p.h"
#include "platform/NativeEdits.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ListError.h"
#include "scripter/MemberCall.h"
#include "scripter/ScriptStrings.h"

using namespace Qt::StringLiterals;

namespace {

// What the width measures beside the longest item (the drop-down button), and the extra
// pixels.
const QString kButtonText = u"123456"_s;
constexpr int kWidthExtra = 10;
constexpr int kHeightExtra = 8;

} // namespace

TComboBox::TComboBox(TObject* aOwner, const QString& aName)
    : TLeafControl(aOwner, aName, TNativeKind::ComboBox, u"TComboBox"_s, false)
{
  fNoPressHandling = true;
  Obj()->events().onChange = [this] { Changed(); };
  // The onClick reset has to follow this call, which would otherwise bind the click again.
  FinishConstruction();
  // A combo box binds no native click (FinishConstruction binds one for every leaf).
  Obj()->events().onClick = nullptr;
}

INativeComboBox& TComboBox::NativeComboBox() const
{
  return *comboBoxOf(Obj());
}

// Valid indexes run from 0 to Count() - 1, so an empty list rejects 0 too. The callers go straight
// on to the native list afterwards and so rely on IndexError not returning.
void TComboBox::CheckIndex(qint32 aIndex) const
{
  if (aIndex < 0 || aIndex >= Count())
    EListError::IndexError(aIndex);
}

qint32 TComboBox::Count() const
{
  return NativeComboBox().count();
}

QString TComboBox::GetItem(qint32 aIndex) const
{
  CheckIndex(aIndex);
  return NativeComboBox().item(aIndex);
}

void TComboBox::SetItem(qint32 aIndex, const QString& aValue)
{
  assertControlThread();
  CheckIndex(aIndex);
  NativeComboBox().setItem(aIndex, aValue);
}

// The text is stored as given, whereas AddItems passes each item through LangCaption.
qint32 TComboBox::Add(const QString& aValue)
{
  assertControlThread();
  return NativeComboBox().addItem(aValue);
}

void TComboBox::AddItems(const QStringList& aItems)
{
  assertControlThread();
  // An empty list returns before beginUpdate, so the native list is not touched at all.
  if (aItems.isEmpty())
    return;
  INativeComboBox& list = NativeComboBox();
  // The whole batch sits inside one update, which endUpdate must close.
  list.beginUpdate();
  for (const QString& item : aItems)
    list.addItem(LangCaption(item));
  list.endUpdate();
}

void TComboBox::Delete(qint32 aIndex)
{
  assertControlThread();
  CheckIndex(aIndex);
  NativeComboBox().deleteItem(aIndex);
}

void TComboBox::Clear()
{
  assertControlThread();
  NativeComboBox().clear();
}

// Each call needs a matching EndUpdate; AddItems opens and closes a pair of its own, which nests
// inside this one.
void TComboBox::BeginUpdate()
{
  assertControlThread();
  NativeComboBox().beginUpdate();
}

void TComboBox::EndUpdate()
{
  assertControlThread();
  NativeComboBox().endUpdate();
}

qint32 TComboBox::GetItemIndex() const
{
  return NativeComboBox().itemIndex();
}

// -1 means no chosen item and skips the range check, so it is accepted even on an empty list; -2
// is rejected like any other index out of range.
void TComboBox::SetItemIndex(qint32 aIndex)
{
  assertControlThread();
  if (aIndex != -1)
    CheckIndex(aIndex);
  NativeComboBox().setItemIndex(aIndex);
  // Changed is called here without comparing indexes, so writing the current index again still
  // runs the event. A rejected index never gets this far.
  Changed();
}

// A handler in onChanged replaces the parameter event. Both the native onChange and SetItemIndex
// arrive here.
void TComboBox::Changed()
{
  if (onChanged.Assigned())
    onChanged(this);
  else
    RunParamEvent();
}

// The items "Red" and "Green" measure "Green123456" for the width and "Green" for the height. An
// empty list still measures "123456" for the width, which keeps room for the button.
void TComboBox::UpdateSize()
{
  assertControlThread();
  QString longest;
  const INativeComboBox& list = NativeComboBox();
  // Length is counted in characters, not pixels, and the strict comparison keeps the first of
  // several equally long items.
  for (int k = 0; k < list.count(); ++k)
    if (const QString item = list.item(k); item.size() > longest.size())
      longest = item;
  // TComboBoxQuirk::MeasuresInTheDefaultFont.
  MeasureText(longest + kButtonText, kWidthExtra, longest, kHeightExtra, TMeasureFont::Default);
}

TObject* TComboBox::Menu()
{
  assertControlThread();
  // Called for its effects only, as its result is dropped. It comes before the test below so that
  // a popup menu it sets is seen by PopupMenu().
  TLeafControl::Menu();
  TNativeControl::TEvents& events = Obj()->events();
  // The key handlers are needed only for a long click, a double click or a popup. Both are bound
  // or cleared together, so a press that KeyDown sees also has its release seen by KeyUp.
  if (onStartLongClick.Assigned() || onDoubleClick.Assigned() || PopupMenu()) {
    events.onKeyDown = [this](quint16& key, TShiftState shift) { KeyDown(key, shift); };
    events.onKeyUp = [this](quint16& key, TShiftState shift) { KeyUp(key, shift); };
  } else {
    events.onKeyDown = nullptr;
    events.onKeyUp = nullptr;
  }
  return TControl::Menu();
}

// --- Factories and script class ---

TComboBox* TComboBox::createForScript(TObject* aOwner, const QString& aName)
{
  // The new box is released to the caller, with only its name set; a script adds the items
  // afterwards.
  return std::make_unique<TComboBox>(aOwner, aName).release();
}

void TComboBox::RegisterControlClass()
{
  // addcombobox's name; once appended, its items (each through the language) and the index
  // (0 when negative), when it has items.
  ControlClasses::Register(u"TComboBox"_s,
                           {[](TContainer& aOwner, const TControlArgs& aArgs) -> std::unique_ptr<TCustomControl> {
                              // Only the name is used at this step; the items and the index wait
                              // for the second function.
                              return std::make_unique<TComboBox>(&aOwner, varToStr(aArgs.value(0)));
                            },
                            [](TCustomControl& aControl, const TControlArgs& aArgs) {
                              const TVariant items = aArgs.value(1);
                              // Without items the index is ignored too: SetItemIndex(0) on an
                              // empty list would end in an index error.
                              if (!items.isArray() || items.items().isEmpty())
                                return;
                              // The unchecked cast holds because this function is registered
                              // together with the one above, which makes a TComboBox.
                              auto& box = static_cast<TComboBox&>(aControl);
                              QStringList texts;
                              for (const TVariant& item : items.items())
                                texts.append(varToStr(item));
                              // The items must be in place before the index is set, since
                              // SetItemIndex checks it against the count.
                              box.AddItems(texts);
                              // With three items, -1 becomes 0 and chooses the first, 2 chooses
                              // the last, and 3 raises the index error. Setting the index also
                              // runs Changed, so a box built with items reports a change at once.
                              box.SetItemIndex(std::max(varToInteger(aArgs.value(2)), 0));
                            }});
}

namespace {

using C = TComboBox;
using namespace leaf_scripts;
using namespace list_scripts;

// Wraps the member in a free function taking the box first, like the other methods in the table,
// and passes the result of Add back to the script.
qint32 addMethod(C* box, const QString& s)
{
  return box->Add(s);
}

} // namespace

// Count is given no writer, so scripts can only read it. addItems is listed twice, for an array
// and for a TStrings, and answerAddItems is installed as the class's handler beside them. The
// static builds the table once, on the first call.
const TClassInfo& TComboBox::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TComboBox"_s, u"cross_controls"_s, &TControl::ScriptClassInfo())
      .Factory<onMainThread<&C::createForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Handler(&mainThreadHandler<C, &answerAddItems<C>>)
      .Method<onMainThread<&setFocusMethod>>(u"setFocus()"_s)
      .Method<onMainThread<&addMethod>>(u"add(s: string): Integer"_s)
      .Method<onMainThread<&addItemsMethod<C>>>(u"addItems(aItems: array of string): TComboBox"_s)
      .Method<onMainThread<&addStringsMethod<C>>>(u"addItems(aItems: TStrings): TComboBox"_s)
      .Method<onMainThread<&deleteMethod<C>>>(u"delete(aIndex: Integer)"_s)
      .Method<onMainThread<&clearMethod<C>>>(u"Clear()"_s)
      .Method<onMainThread<&beginUpdateMethod<C>>>(u"beginUpdate()"_s)
      .Method<onMainThread<&endUpdateMethod<C>>>(u"endUpdate()"_s)
      .Indexed(u"items"_s, u"string"_s, u"integer"_s, onMainThread<&readItem<C>>, onMainThread<&writeItem<C>>, true)
      // The published members.
      .Property(u"backgroundColor"_s, u"Integer"_s, onMainThread<&readBackgroundColor>, onMainThread<&writeBackgroundColor>)
      .Property(u"fontSize"_s, u"Integer"_s, onMainThread<&readFontSize>, onMainThread<&writeFontSize>)
      .Property(u"ItemIndex"_s, u"Integer"_s, onMainThread<&readItemIndex<C>>, onMainThread<&writeItemIndex<C>>)
      .Property(u"Count"_s, u"Integer"_s, onMainThread<&readCount<C>>, nullptr)
      .Event<&C::onChanged>(u"onChanged"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
