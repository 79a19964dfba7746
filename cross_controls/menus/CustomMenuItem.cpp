// TCustomMenuItem: the caption, the state shown on the native item, the place in the menu,
// and its script class (the table at the end).
#include "cross_controls/menus/CustomMenuItem.h"

#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "cross_controls/base/ControlScreen.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/menus/Menus_p.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;
using menus_p::assertMainThread;

// Holds an entry's caption, visibility and enabled state in its own fields and passes them on to
// the native item while there is one, so a rebuilt native item can be given the same state. The
// constructor builds no native item: the code that adds an entry stores its caption, then calls
// nativeCreate, which makes the item and shows the stored fields on it. Owner and parent, set at
// construction, decide where the entry is looked up, whose captions shorten its own and where its
// native item hangs. The script functions end in these same methods.
TCustomMenuItem::TCustomMenuItem(TCustomMenu* aOwnerMenu, TMenuItemList* aMenuItemList, const QString& aName)
    : fOwner(aOwnerMenu), fParent(aMenuItemList), fName(aName)
{
  assertMainThread();
}

TCustomMenuItem::~TCustomMenuItem()
{
  assertMainThread();
  TCustomMenuItem::nativeFree();
}

int TCustomMenuItem::Index() const
{
  // The parent list comes first; the owner's top list serves only an entry without a parent. An
  // entry with neither, such as one made by a script, gets -1.
  const TMenuItemList* list = fParent ? fParent : fOwner ? fOwner->Items() : nullptr;
  return list ? list->IndexOf(this) : -1;
}

void TCustomMenuItem::SetVisible(bool aValue)
{
  assertMainThread();
  if (fVisible == aValue)
    return;
  fVisible = aValue;
  if (fNativeItem)
    fNativeItem->setVisible(aValue);
}

void TCustomMenuItem::SetEnabled(bool aValue)
{
  assertMainThread();
  if (fEnabled == aValue)
    return;
  fEnabled = aValue;
  if (fNativeItem)
    fNativeItem->setEnabled(aValue);
}

bool TCustomMenuItem::Delete()
{
  assertMainThread();
  TMenuItemList* list = fParent ? fParent : fOwner ? fOwner->Items() : nullptr;
  const int index = list ? list->IndexOf(this) : -1;
  if (index < 0)
    return false;
  // This destroys the object whose method is running, so nothing after it may touch a member; only
  // a constant is returned.
  list->Delete(index);
  return true;
}

void TCustomMenuItem::nativeFree()
{
  // Resetting an empty pointer does nothing, so the call may be repeated, as happens when derived
  // destructors free the native part before this one does.
  fNativeItem.reset();
}

void TCustomMenuItem::nativeCreate(bool)
{
  CreateNativeItem();
  ShowOnNativeItem();
}

bool TCustomMenuItem::ApplyHotKey(quint16)
{
  return false;
}

QString TCustomMenuItem::GetCaption() const
{
  // A stored caption is returned as it is, without a new translation. The fallback is worked out
  // on every call and so follows the screen's current language.
  if (!fCaption.isEmpty())
    return fCaption;
  return fName.isEmpty() ? QString() : ShortenedCaption(fName);
}

void TCustomMenuItem::SetCaption(const QString& aValue)
{
  assertMainThread();
  if (aValue.isEmpty())
    return;
  fCaption = ShortenedCaption(aValue);
  if (fNativeItem)
    fNativeItem->setCaption(fCaption);
}

QString TCustomMenuItem::ShortenedCaption(const QString& key) const
{
  const IControlScreen* screen = fOwner ? fOwner->Interf() : nullptr;
  const QString text = screen ? screen->LangGet(key) : key;
  // The walk goes from the parent outwards and ends at the first match, so at most one prefix is
  // cut off. An entry without a parent keeps its full text.
  for (const TMenuItemList* list = fParent; list; list = list->Parent()) {
    // The blank makes only a whole leading caption count: under "File", the text "Filename" is
    // kept. The comparison is case-sensitive.
    const QString prefix = list->GetCaption() + u' ';
    if (!text.startsWith(prefix))
      continue;
    // Under a list captioned "File", "File open" loses the 5 characters of "File " and becomes
    // "Open", while "File x" becomes "x" and stays in lower case.
    QString rest = text.mid(prefix.size()).trimmed();
    if (rest.size() > 1)
      rest[0] = rest[0].toUpper();
    return rest;
  }
  return text;
}

void TCustomMenuItem::CreateNativeItem()
{
  // A parent that has a parent itself is a submenu. If that submenu has no native item, the entry
  // gets none either; it does not fall back to the owner menu.
  if (fParent && fParent->Parent()) {
    if (TNativeMenuItem* under = fParent->NativeItem())
      fNativeItem = under->addChild();
  } else if (fOwner) {
    fNativeItem = fOwner->NewNativeItem();
  }
}

void TCustomMenuItem::ShowOnNativeItem()
{
  if (!fNativeItem)
    return;
  // The stored caption is read here, not GetCaption, so it must be set before the native item is
  // built or the item shows an empty text.
  fNativeItem->setCaption(fCaption);
  fNativeItem->setVisible(fVisible);
  fNativeItem->setEnabled(fEnabled);
}

// --- Script class ---

namespace {

using E = TCustomMenuItem;

E* entry(TObject* object)
{
  return static_cast<E*>(object);
}

TVariant readOwner(TObject* object)
{
  return VarFromObject(entry(object)->Owner());
}
TVariant readParent(TObject* object)
{
  return VarFromObject(entry(object)->Parent());
}
TVariant readName(TObject* object)
{
  return TVariant(entry(object)->Name());
}
TVariant readIndex(TObject* object)
{
  return TVariant(qint32(entry(object)->Index()));
}
TVariant readCaption(TObject* object)
{
  return TVariant(entry(object)->GetCaption());
}
void writeCaption(TObject* object, const TVariant& value)
{
  // A null value becomes an empty text, which SetCaption ignores, so the caption stays as it was.
  entry(object)->SetCaption(value.isNull() ? QString() : varToStr(value));
}
TVariant readVisible(TObject* object)
{
  return TVariant(entry(object)->Visible());
}
void writeVisible(TObject* object, const TVariant& value)
{
  entry(object)->SetVisible(varToBoolean(value));
}
TVariant readEnabled(TObject* object)
{
  return TVariant(entry(object)->Enabled());
}
void writeEnabled(TObject* object, const TVariant& value)
{
  entry(object)->SetEnabled(varToBoolean(value));
}
TVariant readData(TObject* object)
{
  return entry(object)->Data();
}
void writeData(TObject* object, const TVariant& value)
{
  entry(object)->SetData(value);
}

bool deleteMethod(E* item)
{
  return item->Delete();
}

E* createForScript()
{
  // With neither owner nor parent the entry passes the test in menuEntryMayFree, so the script may
  // free it; Delete returns false for it.
  return new E(nullptr, nullptr, QString());
}

// Scripts free only the entries they created on their own; lists and menus free theirs.
bool menuEntryMayFree(const TObject* object)
{
  const auto* item = static_cast<const E*>(object);
  return !item->Owner() && !item->Parent();
}

} // namespace

const TClassInfo& TCustomMenuItem::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<E>(u"TCustomMenuItem"_s, u"cross_controls"_s, &TObjectClassInfo())
      .Factory<onMainThread<&createForScript>>(u"Create()"_s)
      .Method<onMainThread<&deleteMethod>>(u"Delete(): boolean"_s)
      // The published properties. The parent list is read-only: an entry moves only with its
      // list's consent.
      .Property(u"Owner"_s, u"TCustomMenu"_s, onMainThread<&readOwner>, nullptr)
      .Property(u"Parent"_s, u"TMenuItemList"_s, onMainThread<&readParent>, nullptr)
      .Property(u"Name"_s, u"String"_s, onMainThread<&readName>, nullptr)
      .Property(u"Index"_s, u"Integer"_s, onMainThread<&readIndex>, nullptr)
      .Property(u"Caption"_s, u"String"_s, onMainThread<&readCaption>, onMainThread<&writeCaption>)
      .Property(u"Visible"_s, u"Boolean"_s, onMainThread<&readVisible>, onMainThread<&writeVisible>)
      .Property(u"Enabled"_s, u"Boolean"_s, onMainThread<&readEnabled>, onMainThread<&writeEnabled>)
      .Property(u"Data"_s, u"Variant"_s, onMainThread<&readData>, onMainThread<&writeData>)
      .MayFree(&menuEntryMayFree)
      .Build());
  // clang-format on
  return filed.Info;
}
