// TGuiInterf: construction and destruction, the state steps, the window, the script's set-up
// and teardown.
#include "screens/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "appcore/TextManager.h"
#include "cross_controls/CustomMenu.h"
#include "cross_controls/MenuItemList.h"
#include "cross_controls/MirvoForm.h"
#include "lang/Lang.h"
#include "media/AudioManager.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "platform/NativeForm.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

// Builds and tears down a script-driven screen and ties it to its window. Both constructors run
// init, which lists the screen among the open ones, links it with the form and makes its own
// audio, image, text and language objects. The destructor takes the screen off the list and brings
// the script down before it lets go of the form. Many of the other methods pass straight to
// TCustomInterf, keep a value such as the title, or give a neutral answer (nothing, false, null).
TGuiInterf::TGuiInterf(TMirvoForm* aForm, TObject* aOwner, const QString& aName) : TCustomInterf(aOwner, aName)
{
  init(aForm);
}

// Differs from the other constructor only in the base class set-up: the screen is given a host
// control instead of an owner object.
TGuiInterf::TGuiInterf(TMirvoForm* aForm, TNativeControl& aHost, const QString& aName) : TCustomInterf(aHost, aName)
{
  init(aForm);
}

void TGuiInterf::init(TMirvoForm* aForm)
{
  // The list is handed this very object, so the destructor has to take it out again before the
  // screen is gone.
  addOpenScreen(fullID(), this);
  // The link runs both ways: the screen knows its form and the form its screen. A null form is
  // allowed and leaves the screen without a window.
  SetForm(aForm);
  if (aForm)
    aForm->setInterf(this);
  fAudio = std::make_unique<TAudioManager>();
  fImage = std::make_unique<TImageManager>();
  // packageText uses fText without testing it, so the store must exist before a script is loaded.
  fText = std::make_unique<TTextManager>();
  fOwnLang = std::make_unique<TLang>(GlobalLang, this);
  // fLang only points at the object fOwnLang owns; the destructor clears it before that object is
  // freed with the members.
  fLang = fOwnLang.get();
  beginRequests();
}

TGuiInterf::~TGuiInterf()
{
  endRequests();
  removeOpenScreen(this);
  // Inside a destructor this runs TGuiInterf's own DestroyScript, even for a derived class that
  // has another one; the form link and the menu still exist at this point.
  DestroyScript();
  TMirvoForm* form = ScreenForm();
  // With fReplaced set, the form is left alone altogether: its screen link stays as it is and its
  // window is not closed below.
  if (form && !fReplaced)
    form->setInterf(nullptr);
  fMenu.reset();
  fLang = nullptr;
  // Closing comes last, when the form no longer points at this screen. It is skipped while Closing
  // is set.
  if (form && !fReplaced && !Closing)
    form->NativeForm().close();
}

void TGuiInterf::AddPublishedMembers(TClassBuilder<TGuiInterf>&) {}

void TGuiInterf::Hide()
{
  TCustomInterf::Hide();
}

void TGuiInterf::Deactivate() {}
void TGuiInterf::Activate() {}
void TGuiInterf::titleUpdate() {}
void TGuiInterf::StatusBarMouseDown(TObject*, TMouseButton, quint16, qint32, qint32) {}
void TGuiInterf::StatusBarMouseUp(TObject*, TMouseButton, quint16, qint32, qint32) {}
void TGuiInterf::ResetMenus() {}
void TGuiInterf::PrepareParams(QStringList&, QString&, bool, const TVariantDynArray&, int) {}
void TGuiInterf::AssignUser(TUser&) {}
void TGuiInterf::RequestCompleted(TRequestStatus, const QString&, const QString&) {}
void TGuiInterf::PrepareWindowNow() {}
void TGuiInterf::PrepareWindow() {}
void TGuiInterf::CreateAnnounceMenu() {}
// The suffix tells apart screens that share an Id: Id "shop" with suffix "_2" gives "shop_2".
QString TGuiInterf::GetuniqueID() const
{
  return Id() + fIDSuffix;
}
QString TGuiInterf::GetCaption() const
{
  return fTitle;
}
// Only stores the text, without calling titleUpdate. GetCaption, GetTitle and title read the same
// field, so they change together.
void TGuiInterf::SetTitle(const QString& aValue)
{
  fTitle = aValue;
}
QString TGuiInterf::GetSubtitle() const
{
  return fSubtitle;
}
void TGuiInterf::SetSubtitle(const QString& aValue)
{
  fSubtitle = aValue;
}
void TGuiInterf::Close(bool aBeSureToClose)
{
  // Stored before the base class closes, so code that runs during the closing already sees the new
  // value.
  fBeSureToClose = aBeSureToClose;
  TCustomInterf::Close(aBeSureToClose);
}
void TGuiInterf::Restart(const TVariantDynArray& aParams)
{
  TCustomInterf::Restart(aParams);
}
void TGuiInterf::showMessage(const QString& aMsg)
{
  TCustomInterf::showMessage(aMsg);
}
void TGuiInterf::showMessageErr(const QString& aMsg)
{
  TCustomInterf::showMessageErr(aMsg);
}
void TGuiInterf::Clear()
{
  TCustomInterf::Clear();
}
void TGuiInterf::Realign()
{
  TCustomInterf::Realign();
}
void TGuiInterf::setFocus() {}
float TGuiInterf::GetWidth() const
{
  return TCustomInterf::GetWidth();
}
float TGuiInterf::GetHeight() const
{
  return TCustomInterf::GetHeight();
}
void TGuiInterf::SetscriptName(const QString& aValue)
{
  TCustomInterf::SetscriptName(aValue);
}
void TGuiInterf::showMessageYesNo(const QString&, TScriptFunc*) {}
void TGuiInterf::showMessageYesNoCancel(const QString&, TScriptFunc*) {}
void TGuiInterf::orientationChanged() {}
void TGuiInterf::setKeepScreenOn(bool aValue)
{
  fKeepScreenOn = aValue;
}
// One of the three conditions is enough: a screen waiting for a restart counts as destructible
// even when it is neither replaced nor destroyed.
bool TGuiInterf::isDestructible() const
{
  return fReplaced || fRestartPending || Destroyed();
}
bool TGuiInterf::formIsActive() const
{
  return false;
}
// A screen without a form counts as not visible.
bool TGuiInterf::formIsVisible() const
{
  return ScreenForm() && ScreenForm()->Visible();
}
// The key serves as its own text and fLang is not asked, so "ok" gives "ok".
QString TGuiInterf::LangGet(const QString& key) const
{
  return key;
}
TNativeControl* TGuiInterf::ContainerWindow() const
{
  return ScreenForm() ? ScreenForm()->Container() : nullptr;
}
void TGuiInterf::refreshExData(bool) {}
void TGuiInterf::realignQuietly() {}
void TGuiInterf::startAnimation() {}
bool TGuiInterf::animationExists() const
{
  return false;
}
void TGuiInterf::addAnnouncementHistory(const QString&) {}
void TGuiInterf::SetHistoryItem(TCustomMenuItem* aItem)
{
  fHistoryItem = aItem;
}
TObject* TGuiInterf::Menu()
{
  return nullptr;
}
void TGuiInterf::FreeMenu()
{
  fMenu.reset();
}
TCustomControl* TGuiInterf::FocusControl() const
{
  return nullptr;
}
void TGuiInterf::SetFocusControl(TCustomControl*) {}
void TGuiInterf::setSoftFocusControl(TCustomControl* aControl)
{
  TCustomInterf::setSoftFocusControl(aControl);
}
bool TGuiInterf::DoShortCut(quint16)
{
  return false;
}
bool TGuiInterf::ApplyHotKey(quint16)
{
  return false;
}
void TGuiInterf::applicationActivated()
{
  TCustomInterf::applicationActivated();
}
void TGuiInterf::applicationDeactivated() {}
bool TGuiInterf::isRoomScreen() const
{
  return false;
}
QString TGuiInterf::title() const
{
  return fTitle;
}
TMenuItemList* TGuiInterf::ScreenMenuItems()
{
  return nullptr;
}
bool TGuiInterf::IsGameRoomScreen() const
{
  return false;
}
// Replaces both handlers at once: to change one and keep the other, the caller has to pass the
// other again.
void TGuiInterf::SetConnectionEvents(TConfigNotifyEvent aOnOffline, TConfigNotifyEvent aOnOnline)
{
  fPanelOffline = std::move(aOnOffline);
  fPanelOnline = std::move(aOnOnline);
}
void TGuiInterf::SetdataCacheEnabled(bool aValue)
{
  fDataCacheEnabled = aValue;
}
QString TGuiInterf::GetTitle() const
{
  return fTitle;
}
void TGuiInterf::fireOffline() {}
void TGuiInterf::fireOnline() {}
TGuiInterf* TGuiInterf::FindInterfByUniqueID(const QString&)
{
  return nullptr;
}
QString TGuiInterf::ParamsSuffix(const TVariantDynArray&, int)
{
  return {};
}
int TGuiInterf::countVisibleInterfaces()
{
  return 0;
}
void TGuiInterf::ProcessState()
{
  TCustomInterf::ProcessState();
}
void TGuiInterf::PrepareParser(TScriptEngine& aParser)
{
  TCustomInterf::PrepareParser(aParser);
}
void TGuiInterf::InterfaceRun(bool aCompiled)
{
  TCustomInterf::InterfaceRun(aCompiled);
}
void TGuiInterf::RestartScript()
{
  TCustomInterf::RestartScript();
}
void TGuiInterf::DoShow()
{
  TCustomInterf::DoShow();
}
void TGuiInterf::ShowWhenReady() {}
void TGuiInterf::DoInitialized() {}
void TGuiInterf::DestroyScript()
{
  TCustomInterf::DestroyScript();
}
void TGuiInterf::ClearEvents()
{
  TCustomInterf::ClearEvents();
}
void TGuiInterf::loadLangConstants() {}
void TGuiInterf::addLanguageItem() {}
bool TGuiInterf::languageItemWanted() const
{
  return false;
}
TGuiInterf* TGuiInterf::mainScreen()
{
  return nullptr;
}
void TGuiInterf::fireData() {}
