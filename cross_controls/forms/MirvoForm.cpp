// The base window of every screen: see MirvoForm.h.
#include "cross_controls/forms/MirvoForm.h"

#include "appcore/CoreGlobals.h"
#include "appcore/CoreScreen.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/MainInterf.h"
#include "core/VariantConvert.h"
#include "cross_controls/base/CustomControl.h"
#include "cross_controls/forms/FormScreen.h"
#include "media/SpeechBridge.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeForm.h"
#include "platform/ShortCutText.h"
#include "platform/VirtualKeys.h"
#include "scripter/ScriptStrings.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Carries a window from its native form to its deferred deletion. The constructors take or create
// the form, note its size and bind its notifications to handlers, which pass shortcuts, resizes
// and close requests to the screen in fInterf. A close query with a live screen is refused while
// that screen is asked to close; once the window closes, FormClose cuts the link on both sides,
// posts the deletion and may bring the main screen back. The activation and close handlers also
// depend on the global shutdown flags.
void assertMainThread()
{
  Q_ASSERT_X(TGuiPlatform::installed() && TGuiPlatform::installed()->mainLoop().isMainThread(),
             "TMirvoForm",
             "windows are used on the main thread only");
}

TGuiPlatform& platform()
{
  Q_ASSERT_X(TGuiPlatform::installed(), "TMirvoForm", "windows need an installed platform");
  return *TGuiPlatform::installed();
}

// The main screen, unless there is none or it is being torn down.
IMainInterf* liveMainScreen()
{
  if (!MainInterf)
    return nullptr;
  // A main screen that does not implement ICoreScreen cannot report its teardown and counts as
  // live.
  const auto* screen = dynamic_cast<const ICoreScreen*>(MainInterf);
  return screen && screen->Destroyed() ? nullptr : MainInterf;
}

// Whether any open screen's window is visible.
bool screenWindowVisible()
{
  if (!InterfaceList)
    return false;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i) {
    const auto* screen = dynamic_cast<const IFormScreen*>(InterfaceList->GetObject(i));
    // ScreenForm is null for a screen whose window has closed, so a window inside FormClose, which
    // clears the link first, no longer counts as visible.
    if (screen && screen->ScreenForm() && screen->ScreenForm()->Visible())
      return true;
  }
  return false;
}

// Closing or hiding a window: the main screen comes back when no screen window is left to
// reach, except while the program shuts down.
void showMainScreenWhenNoneVisible()
{
  if (Closing || screenWindowVisible())
    return;
  if (IMainInterf* main = liveMainScreen())
    main->Show();
}

// init.close_on_back; true (the close proceeds) when the setting is not there.
bool closeOnBack()
{
  // Conf is dereferenced unchecked; FormCloseQuery tests it before calling.
  const TConfigSection* init = Conf->findSection(u"init");
  const TConfigParam* param = init ? init->find(u"close_on_back") : nullptr;
  return !param || varToBoolean(param->GetValue());
}

} // namespace

TMirvoForm::TMirvoForm() : TMirvoForm(TLiveRegionSetup::AtConstruction) {}

TMirvoForm::TMirvoForm(TLiveRegionSetup aSetup) : TMirvoForm(platform().createNativeControl(TNativeKind::Form), aSetup)
{}

// fNative is declared before fForm and so initialised first, which lets nativeFormOf read it.
// Passing Later is also what marks the main window.
TMirvoForm::TMirvoForm(std::unique_ptr<TNativeControl> aNative, TLiveRegionSetup aSetup)
    : fNative(std::move(aNative)), fForm(nativeFormOf(fNative.get())), fMainForm(aSetup == TLiveRegionSetup::Later)
{
  assertMainThread();
  Q_ASSERT_X(fForm, "TMirvoForm", "the platform's form is a native form");
  fNative->setComponentName(u"MirvoForm"_s);
  fForm->setClientSize(kInitialClientSize);
  fOldWidth = fForm->clientSize().width();
  fOldHeight = fForm->clientSize().height();
  if (aSetup == TLiveRegionSetup::AtConstruction)
    InitLiveRegions();
  // Bound last, so the initial sizing above reaches no handler and FormResize starts with a known
  // old size.
  BindEvents();
}

TMirvoForm::~TMirvoForm()
{
  // Drops work still posted for this window, such as a pending Release, which would otherwise
  // delete it a second time.
  platform().mainLoop().removePosted(this);
  // The handlers capture this, and the native form outlives this body as a member, so they are
  // emptied before it goes.
  fForm->formEvents() = {};
  // Another window may have been activated since and taken the regions over; those pointers must
  // stay.
  if (gPoliteRegion == &AccessibilityPolite())
    gPoliteRegion = nullptr;
  if (gAssertiveRegion == &AccessibilityAssertive())
    gAssertiveRegion = nullptr;
}

void TMirvoForm::BindEvents()
{
  auto& events = fForm->formEvents();
  events.onActivate = [this] { FormActivate(); };
  events.onDeactivate = [this] { FormDeactivate(); };
  events.onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  events.onClose = [this] { FormClose(); };
  events.onHide = [this] { FormHide(); };
  events.onResize = [this] { FormResize(); };
  events.onKeyDown = [this](quint16& key, TShiftState shift) { FormKeyDown(key, shift); };
  events.onKeyUp = [this](quint16& key, TShiftState shift) { FormKeyUp(key, shift); };
}

TNativeControl& TMirvoForm::AccessibilityPolite() const
{
  return fForm->politeRegion();
}

TNativeControl& TMirvoForm::AccessibilityAssertive() const
{
  return fForm->assertiveRegion();
}

std::unique_ptr<TNativeMenu> TMirvoForm::CreateNativeMenu() const
{
  return platform().createNativeMenu(TNativeMenuKind::MenuBar, *fNative);
}

void TMirvoForm::InitLiveRegions()
{
  ::InitLiveRegions(&AccessibilityPolite(), &AccessibilityAssertive());
}

void TMirvoForm::FormActivate()
{
  assertMainThread();
  if (Closing || Quitting)
    return;
  if (fMainForm && InterfaceList && InterfaceList->Count() > 0)
    if (IMainInterf* main = liveMainScreen())
      main->Show();
  fActivated = true;
  gPoliteRegion = &AccessibilityPolite();
  gAssertiveRegion = &AccessibilityAssertive();
}

void TMirvoForm::FormDeactivate()
{
  fActivated = false;
}

void TMirvoForm::FormClose()
{
  assertMainThread();
  if (IFormScreen* screen = fInterf) {
    // Both links are cut before Close runs, so the screen cannot reach back into a closing window.
    // The local copy keeps the screen reachable after fInterf is cleared.
    screen->ClearScreenForm();
    fInterf = nullptr;
    screen->Close();
  }
  // The deletion is only posted, so the member access below is still valid.
  Release();
  fActivated = false;
  showMainScreenWhenNoneVisible();
}

void TMirvoForm::FormHide()
{
  if (!fMainForm)
    showMainScreenWhenNoneVisible();
}

void TMirvoForm::FormCloseQuery(bool& aCanClose)
{
  assertMainThread();
  // 1. The signed-in main window goes to the notification area unless the user chose that
  // closing it quits.
  if (!Quitting && CoreStarted && SignedIn && fMainForm && Visible() && Conf && !closeOnBack()) {
    // The close is refused even when there is no main screen to hide.
    aCanClose = false;
    if (MainInterf)
      MainInterf->Hide();
    return;
  }
  // 2. Otherwise the screen decides: the window closes with it.
  aCanClose = Closing || !fInterf || fInterf->Destroyed();
  if (!aCanClose)
    fInterf->Close();
}

void TMirvoForm::FormKeyDown(quint16& aKey, quint16 aShift)
{
  // A modifier pressed alone is no shortcut; it counts through aShift once another key follows.
  if (aKey == kVkShift || aKey == kVkControl || aKey == kVkMenu)
    return;
  // The key is passed by reference, and zero marks it as consumed.
  if (fInterf && fInterf->DoShortCut(shortCutOf(aKey, aShift)))
    aKey = 0;
}

void TMirvoForm::FormResize()
{
  const QSize size = fForm->clientSize();
  if (size.width() == fOldWidth && size.height() == fOldHeight)
    return;
  // Before the script is initialised the layout is skipped but the size is still recorded, so a
  // repeat notice of that size causes no layout later.
  if (fInterf && fInterf->ScriptInitialized())
    fInterf->Realign();
  fOldWidth = size.width();
  fOldHeight = size.height();
}

void TMirvoForm::Show()
{
  fNative->setVisible(true);
}

void TMirvoForm::Hide()
{
  fNative->setVisible(false);
}

bool TMirvoForm::Visible() const
{
  return fNative->isVisible();
}

bool TMirvoForm::RightToLeft() const
{
  return fForm->rightToLeft();
}

void TMirvoForm::SetRightToLeft(bool aValue)
{
  fForm->setRightToLeft(aValue);
}

void TMirvoForm::SetFirstControl(TCustomControl* aValue)
{
  setSoftFirstControl(aValue);
  if (aValue && aValue->Obj())
    aValue->Obj()->setFocus();
}

void TMirvoForm::SetArrivalText(const QString& aText)
{
  assertMainThread();
  // Setting the same text again would raise another change notification.
  if (fNative->accRecord().Description != aText)
    SetAccDescription(fNative.get(), aText, true);
}

void TMirvoForm::Release()
{
  // Posting under this as the key lets the destructor withdraw what is left: after two Release
  // calls the first deletion removes the second.
  platform().mainLoop().post(this, [this] { delete this; });
}
