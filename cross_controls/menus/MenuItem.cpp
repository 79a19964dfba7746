// TMenuItem: its native item and action, the queued click, the global hot key, the check mark
// and its script class (the table at the end).
#include "cross_controls/menus/MenuItem.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "config/LiveRef.h"
#include "core/Log.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/menus/Menus_p.h"
#include "platform/ShortCutText.h"
#include "platform/VirtualKeys.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;
using menus_p::assertMainThread;

namespace {

// The safe form of a global hot key: Ctrl or Alt held, or a function key, so that no key the
// user types into other programs is taken from them.
bool globalKeyAllowed(quint16 shortCut)
{
  const quint16 key = shortCut & kShortCutKeyMask;
  if (key == 0)
    return false;
  return (shortCut & (kShortCutCtrl | kShortCutAlt)) != 0 || (key >= kVkF1 && key <= kVkF24);
}

// The hot keys' modifiers of a shortcut word: Shift, Ctrl and Alt, no others.
quint32 hotKeyModifiers(quint16 shortCut)
{
  quint32 modifiers = 0;
  if (shortCut & kShortCutShift)
    modifiers |= TGlobalHotKeys::kModShift;
  if (shortCut & kShortCutCtrl)
    modifiers |= TGlobalHotKeys::kModControl;
  if (shortCut & kShortCutAlt)
    modifiers |= TGlobalHotKeys::kModAlt;
  return modifiers;
}

} // namespace

TMenuItem::TMenuItem(TCustomMenu* aOwnerMenu,
                     TMenuItemList* aMenuItemList,
                     const QString& aName,
                     const QString& aShortCut,
                     bool addAct,
                     bool aGlobalKey)
    : TCustomMenuItem(aOwnerMenu, aMenuItemList, aName), fAddAct(addAct), fGlobalKey(aGlobalKey), fShortCut(aShortCut)
{}

TMenuItem::~TMenuItem()
{
  TMenuItem::nativeFree();
  releaseAtom();
}

void TMenuItem::SetChecked(bool aValue)
{
  assertMainThread();
  fCheckState = aValue ? kChecked : kUnchecked;
  if (fNativeItem)
    fNativeItem->setChecked(aValue);
}

void TMenuItem::click()
{
  assertMainThread();
  if (Enabled())
    QueueClick();
}

void TMenuItem::QueueClick()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    return;
  // The item may be gone when the loop comes to the call: it then runs nothing.
  platform->mainLoop().post(this, [item = TLiveRef<TMenuItem>(this)] {
    if (TMenuItem* live = item.get())
      live->runClick();
  });
}

void TMenuItem::runClick()
{
  if (onClick.Assigned())
    onClick(this);
  else if (ProgramClick)
    ProgramClick(this);
}

void TMenuItem::nativeFree()
{
  // The native item goes before the action it is bound to.
  TCustomMenuItem::nativeFree();
  fAction.reset();
}

void TMenuItem::nativeCreate(bool)
{
  // 1. and 2. The native item with the caption, Visible and Enabled.
  CreateNativeItem();
  ShowOnNativeItem();
  const quint16 shortCut = fShortCut.isEmpty() ? 0 : textToShortCut(fShortCut);
  // 3. The action, or the native item's own click and shortcut. An action runs the click
  // only while the item is enabled, as the item's own click does.
  if (fAddAct) {
    if (TCustomMenu* owner = Owner())
      fAction = owner->NewAction();
    if (fAction) {
      fAction->setOnExecute([this] {
        if (Enabled())
          QueueClick();
      });
      if (shortCut != 0)
        fAction->setShortCut(shortCut);
      const bool inTopList = Parent() && !Parent()->Parent();
      fAction->setCaption(inTopList && shortCut != 0 ? fCaption + u'\t' + shortCutToText(shortCut) : fCaption);
      if (fNativeItem) {
        if (shortCut != 0)
          fNativeItem->setShortCut(shortCut);
        fNativeItem->bindAction(*fAction);
      }
    }
  } else if (fNativeItem) {
    fNativeItem->setOnClick([this] { QueueClick(); });
    if (shortCut != 0)
      fNativeItem->setShortCut(shortCut);
  }
  // 4. The global hot key.
  if (fGlobalKey)
    registerGlobalKey();
  // 5. The check mark.
  if (fNativeItem && fCheckState != kNoCheck)
    fNativeItem->setChecked(fCheckState == kChecked);
}

void TMenuItem::registerGlobalKey()
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  if (!platform)
    return;
  TGlobalHotKeys& hotKeys = platform->globalHotKeys();
  THotKeyAtoms& atoms = platform->hotKeyAtoms();
  if (fAtom != 0)
    hotKeys.unregisterHotKey(fAtom);
  const quint16 shortCut = fShortCut.isEmpty() ? 0 : textToShortCut(fShortCut);
  if (!globalKeyAllowed(shortCut)) {
    writeLog(
        u"The menu item \"%1\" gets no global hot key: \"%2\" holds neither Ctrl nor Alt and is no function key"_s.arg(
            Name(), fShortCut));
    releaseAtom();
    return;
  }
  if (fAtom == 0) {
    fAtom = atoms.add(Name() + QLatin1String(kAtomSuffix));
    // Another item holds the atom and its key: the identifier is taken.
    if (fAtom != 0 && atoms.holders(fAtom) > 1) {
      atoms.remove(fAtom);
      fAtom = 0;
    }
  }
  if (fAtom != 0 && !hotKeys.registerHotKey(fAtom, hotKeyModifiers(shortCut), shortCut & kShortCutKeyMask)) {
    atoms.remove(fAtom);
    fAtom = 0;
  }
}

void TMenuItem::releaseAtom()
{
  if (fAtom == 0)
    return;
  if (TGuiPlatform* platform = TGuiPlatform::installed()) {
    platform->globalHotKeys().unregisterHotKey(fAtom);
    platform->hotKeyAtoms().remove(fAtom);
  }
  fAtom = 0;
}

bool TMenuItem::ApplyHotKey(quint16 aAtom)
{
  // TMenuQuirk::DisabledItemHotKeyRuns: Enabled is not consulted on this road.
  if (fAtom == 0 || fAtom != aAtom)
    return false;
  QueueClick();
  return true;
}

void TMenuItem::SetCaption(const QString& aValue)
{
  TCustomMenuItem::SetCaption(aValue);
  if (fAction && !aValue.isEmpty())
    fAction->setCaption(fCaption);
}

// --- Script class ---

namespace {

using I = TMenuItem;

// The by-name member `checked`; any other name is left to the normal lookup.
bool answerItemMember(I& item, TMemberCall& call)
{
  if (call.Name.compare(u"checked"_s, Qt::CaseInsensitive) != 0)
    return false;
  if (call.IsSetter)
    item.SetChecked(varToBoolean(call.Result));
  else
    call.Result = TVariant(item.Checked());
  return true;
}

void clickMethod(I* item)
{
  item->click();
}

I* createForScript()
{
  return new I(nullptr, nullptr, QString());
}

} // namespace

const TClassInfo& TMenuItem::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<I>(u"TMenuItem"_s, u"cross_controls"_s, &TCustomMenuItem::ScriptClassInfo())
      .Factory<onMainThread<&createForScript>>(u"Create()"_s)
      .Handler(&mainThreadHandler<I, &answerItemMember>)
      .Method<onMainThread<&clickMethod>>(u"click()"_s)
      .Event<&I::onClick>(u"onClick"_s, u"TNotifyEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
