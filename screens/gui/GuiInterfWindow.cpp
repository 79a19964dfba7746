// TGuiInterf: what the window, the controls, the tray window and game screens use of a
// screen: title and caption, focus, menus, message boxes, status bar and keys, activation,
// animation, game data refresh, announcement history, the parameters' suffix.
#include "screens/gui/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "appcore/Platform.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Hashes.h"
#include "core/ObjectValue.h"
#include "core/ServiceConfig.h"
#include "core/VariantConvert.h"
#include "core/VariantUtils.h"
#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/menus/MainMenu.h"
#include "cross_controls/menus/MenuItem.h"
#include "cross_controls/menus/MenuItemList.h"
#include "cross_controls/menus/PopupMenu.h"
#include "lang/Lang.h"
#include "media/AnimationManager.h"
#include "media/AudioManager.h"
#include "net/Request.h"
#include "net/User.h"
#include "platform/DesktopDialogs.h"
#include "platform/GuiPlatform.h"
#include "platform/NativeForm.h"
#include "platform/ShortCutText.h"
#include "screens/dialogs/CustomDev.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptErrorReport.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// Reads a yes/no setting. A missing configuration, section or parameter counts as false, so
// callers can ask without checking whether any of them exists.
bool setting(const QString& section, const QString& name)
{
  if (!Conf)
    return false;
  TConfigSection* s = Conf->get(section);
  TConfigParam* p = s ? s->find(name) : nullptr;
  return p && varToBoolean(p->GetValue());
}

// The dialog whose item shows a screen's language constants, and the first parameters that
// mark screens which must not offer it (the languages dialog itself, the program's own).
constexpr QStringView kLanguagesDialog = u"languages";
constexpr QStringView kNoLanguageItemParams[] = {u"dlgs_languages", u"app"};
// The sound of the language-constants item when there is no main screen to open the dialog.
constexpr QStringView kNoDialogBeep = u"beep_short.ogg";
// The info dialog passes its first parameter on to the languages dialog.
constexpr QStringView kInfoDialogId = u"dlgs_info";

} // namespace

TVariant TScriptFuncSlot::operator()(const QList<TVariant>& aArgs) const
{
  // The result stays a default TVariant when runnable() gives no function, so calling an empty
  // slot is allowed and does nothing. Callers that use the result must cope with that, as
  // DoShortCut does.
  TVariant result;
  if (TScriptFunc* func = runnable())
    RunScriptHandler(*func->Owner, [&] { result = func->Owner->RunFunction(func, aArgs); });
  return result;
}

// --- Title and caption ---

QString TGuiInterf::GetTitle() const
{
  // The title as it was set, without the language lookup that GetCaption adds. The name stands in
  // when it is empty.
  return fTitle.isEmpty() ? Name : fTitle;
}

void TGuiInterf::SetTitle(const QString& aValue)
{
  fTitle = aValue;
  titleUpdate();
}

QString TGuiInterf::GetSubtitle() const
{
  return LangGet(fSubtitle);
}

void TGuiInterf::SetSubtitle(const QString& aValue)
{
  fSubtitle = aValue;
  titleUpdate();
}

QString TGuiInterf::GetCaption() const
{
  // Only a title that was set goes through LangGet; the fallback name is shown as it is.
  return fTitle.isEmpty() ? Name : LangGet(fTitle);
}

void TGuiInterf::titleUpdate()
{
  // Without a form there is no window text to change, and the setters have already stored their
  // values. A subtitle that is blank after trimming leaves the joint out too, so the caption never
  // ends in a bare joint.
  TMirvoForm* form = ScreenForm();
  if (!form)
    return;
  QString caption = GetCaption().trimmed();
  if (const QString subtitle = GetSubtitle().trimmed(); !subtitle.isEmpty())
    caption += kSubtitleJoint.toString() + subtitle;
  form->NativeWindow().setText(caption);
}

// --- Focus ---

TCustomControl* TGuiInterf::FocusControl() const
{
  return ScreenForm() ? ScreenForm()->FirstControl() : nullptr;
}

void TGuiInterf::SetFocusControl(TCustomControl* aControl)
{
  TMirvoForm* form = ScreenForm();
  if (!form)
    return;
  // The soft first control is recorded even while the form is hidden, and a null control clears
  // it. The real focus moves only when the form is visible and there is a control to take it.
  form->setSoftFirstControl(aControl);
  if (aControl && form->Visible())
    form->SetFirstControl(aControl);
}

void TGuiInterf::setSoftFocusControl(TCustomControl* aControl)
{
  TCustomInterf::setSoftFocusControl(aControl);
}

void TGuiInterf::setFocus()
{
  // FocusControl() gives null when there is no form, so a control found here means ScreenForm()
  // can be used below.
  TCustomControl* first = FocusControl();
  if (first && first->Enabled() && first->Visible())
    ScreenForm()->SetFirstControl(first);
}

void TGuiInterf::Clear()
{
  // The earlier value is put back instead of false, because Clear can run while the controls are
  // already being built and must not end that state for its caller.
  const bool building = fBuildingControls;
  fBuildingControls = true;
  TCustomInterf::Clear();
  fBuildingControls = building;
  // The form would otherwise go on naming a first control from before the clearing.
  if (TMirvoForm* form = ScreenForm())
    form->setSoftFirstControl(nullptr);
}

void TGuiInterf::Realign()
{
  if (TMirvoForm* form = ScreenForm())
    form->Realign();
  TCustomInterf::Realign();
}

float TGuiInterf::GetWidth() const
{
  return float(Obj()->bounds().width());
}

float TGuiInterf::GetHeight() const
{
  return float(Obj()->bounds().height());
}

void TGuiInterf::Hide()
{
  TCustomInterf::Hide();
}

TNativeControl* TGuiInterf::ContainerWindow() const
{
  return ScreenForm() ? ScreenForm()->Container() : nullptr;
}

bool TGuiInterf::formIsVisible() const
{
  return ScreenForm() && ScreenForm()->Visible();
}

bool TGuiInterf::formIsActive() const
{
  TGuiPlatform* platform = TGuiPlatform::installed();
  // The order of the tests matters: formIsVisible() makes sure there is a form before ScreenForm()
  // is used.
  return platform && platform->applicationActive() && formIsVisible() && ScreenForm()->Activated();
}

bool TGuiInterf::isDestructible() const
{
  return fReplaced || fRestartPending || Destroyed();
}

void TGuiInterf::orientationChanged()
{
  onOrientation(this);
}

void TGuiInterf::setKeepScreenOn(bool aValue)
{
  // An unchanged value stops here, so openScreensChanged() runs only on a real change.
  if (aValue == fKeepScreenOn)
    return;
  fKeepScreenOn = aValue;
  openScreensChanged();
}

void TGuiInterf::SetdataCacheEnabled(bool aValue)
{
  if (aValue == fDataCacheEnabled)
    return;
  fDataCacheEnabled = aValue;
  // Switching the cache on marks the data as changed, unless the script itself came from the
  // cache. Switching it off leaves the mark as it was.
  if (aValue && !fScriptFromCache)
    fDataChanged = true;
}

// --- Menus ---

TObject* TGuiInterf::Menu()
{
  // The menu is built on first use and its kind is settled then: a main menu when the screen has a
  // form, a popup on Obj() otherwise. It keeps that kind until FreeMenu drops it.
  if (!fMenu) {
    if (TMirvoForm* form = ScreenForm())
      fMenu = std::make_unique<TMainMenu>(this, form->CreateNativeMenu());
    else
      fMenu = std::make_unique<TPopupMenu>(
          this, this, TGuiPlatform::installed()->createNativeMenu(TNativeMenuKind::Popup, *Obj()));
  }
  return fMenu->Items();
}

TMenuItemList* TGuiInterf::ScreenMenuItems()
{
  // The cast relies on Menu() returning the item list of fMenu, although its declared type is only
  // TObject.
  return static_cast<TMenuItemList*>(Menu());
}

void TGuiInterf::FreeMenu()
{
  // This has to come before the menu is freed, because announceMenu and fLanguageItem refer to
  // entries made inside it.
  ResetMenus();
  fMenu.reset();
}

void TGuiInterf::ResetMenus()
{
  announceMenu = nullptr;
  fLanguageItem = nullptr;
  fHistoryItem = nullptr;
  if (fDev)
    fDev->SetMenu(nullptr);
}

void TGuiInterf::CreateAnnounceMenu()
{
  if (!setting(u"accessibility"_s, u"blind_mode"_s))
    return;
  // A list made by an earlier call is used again, so repeated calls do not add a second one. It is
  // hidden before onCreateAnnounceMenu receives it.
  if (!announceMenu)
    announceMenu = ScreenMenuItems()->addList(u"announce"_s);
  announceMenu->SetVisible(false);
  onCreateAnnounceMenu(announceMenu);
}

bool TGuiInterf::languageItemWanted(const TLanguageItemFacts& aFacts)
{
  if (!aFacts.Online || aFacts.Offline || !aFacts.LangOverload)
    return false;
  // The test for an empty shared login is needed: without it, an unknown login, which is empty as
  // well, would match it and the item would be refused.
  if (!aFacts.SharedLogin.isEmpty() && aFacts.Login == aFacts.SharedLogin)
    return false;
  // Only a text can match the excluded names; a first parameter of another type never rules the
  // item out.
  if (aFacts.FirstParam.isString())
    for (QStringView param : kNoLanguageItemParams)
      if (varToStr(aFacts.FirstParam) == param)
        return false;
  return true;
}

bool TGuiInterf::languageItemWanted() const
{
  TLanguageItemFacts facts;
  facts.Online = IWM() == TInterfaceWorkingMode::iwmOnline;
  // The login stays empty when GlobalRequest is null or is not a TRequest.
  if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
    facts.Login = thread->Login();
  facts.SharedLogin = serviceIniValue(serviceIniText(), u"service", u"shared_login");
  facts.Offline = setting(u"init"_s, u"offline"_s);
  facts.LangOverload = setting(u"development"_s, u"lang_overload"_s);
  // Param(0) is read only when there is a parameter; otherwise FirstParam keeps its initial value.
  if (countParams() > 0)
    facts.FirstParam = Param(0);
  return languageItemWanted(facts);
}

void TGuiInterf::addLanguageItem()
{
  if (!languageItemWanted())
    return;
  TMenuItem* item = ScreenMenuItems()->addItem(u"language_constants"_s, u"shift+ctrl+l"_s, false, false);
  fLanguageItem = item;
  if (TPlatform().isMultiWin())
    item->SetVisible(false);
  // The click handler holds a live reference instead of this, so a click that arrives after the
  // screen is gone finds null and does nothing. The main screen is looked up at the click for the
  // same reason.
  const TLiveRef<TGuiInterf> self(this);
  item->ProgramClick = TConfigNotifyEvent([self](TObject*) {
    TGuiInterf* screen = self.get();
    TGuiInterf* main = mainScreen();
    if (!screen)
      return;
    if (!main) {
      // Nothing can open the dialog: the short beep says so.
      if (GlobalSounds)
        GlobalSounds->playFromStart(kNoDialogBeep.toString());
      return;
    }
    // The dialog gets the screen's id first. For example, "dlgs_info" opened with "x" passes
    // "dlgs_info" and "x", while another screen passes its id alone.
    TVariantDynArray params{TVariant(screen->Id())};
    if (screen->Id() == kInfoDialogId && screen->countParams() > 0)
      params.append(screen->Param(0));
    main->openDialog(kLanguagesDialog.toString(), params);
  });
}

void TGuiInterf::SetHistoryItem(TCustomMenuItem* aItem)
{
  fHistoryItem = aItem;
  // A single entry offers nothing to go back to, so the item shows from two entries on.
  // addAnnouncementHistory applies the same rule.
  if (fHistoryItem)
    fHistoryItem->SetVisible(fHistory.size() > 1);
}

void TGuiInterf::clearAnnouncementHistory()
{
  fHistory.clear();
  fHistoryIndex = -1;
  if (fHistoryItem)
    fHistoryItem->SetVisible(false);
}

void TGuiInterf::addAnnouncementHistory(const QString& aText)
{
  if (aText.isEmpty())
    return;
  // The index is reset even when the text repeats the last entry and is not stored again.
  fHistoryIndex = -1;
  // Only a direct repeat is dropped: A, A keeps one entry, while A, B, A keeps three.
  if (fHistory.isEmpty() || fHistory.last() != aText)
    fHistory.append(aText);
  // Beyond the limit the oldest entries go first.
  while (fHistory.size() > kHistoryLimit)
    fHistory.removeFirst();
  if (fHistoryItem)
    fHistoryItem->SetVisible(fHistory.size() > 1);
}

// --- Message boxes ---

namespace {

// The box over the screen's window with the caption "_app_title" in the screen's language;
// the calling engine's lock is let go while it is open.
TMessageAnswer screenBox(TGuiInterf& screen, const QString& text, TMessageIcon icon, TMessageButtons buttons)
{
  // The caption is fetched before the engine's lock is let go.
  const QString caption = screen.LangGet(u"_app_title"_s);
  THtScriptParser* engine = screen.Scripter() ? &screen.Scripter()->Engine() : nullptr;
  // The lock is released until this function returns, so callers have it back before they run a
  // script routine with the answer. A screen without a scripter passes null.
  const TEngineUnlock unlock(engine);
  return TGuiPlatform::installed()->desktopDialogs().messageBox(caption, text, icon, buttons, screen.Form());
}

} // namespace

void TGuiInterf::showMessage(const QString& aMsg)
{
  // Without a form there is no window to put the box over, so the message goes to ShowMessage,
  // whose name differs only in its first letter.
  if (!ScreenForm()) {
    ShowMessage(aMsg);
    return;
  }
  screenBox(*this, aMsg, TMessageIcon::Information, TMessageButtons::Ok);
}

void TGuiInterf::showMessageErr(const QString& aMsg)
{
  if (!ScreenForm()) {
    ShowMessageErr(aMsg);
    return;
  }
  screenBox(*this, aMsg, TMessageIcon::Error, TMessageButtons::Ok);
}

void TGuiInterf::showMessageYesNo(const QString& aMsg, TScriptFunc* aProc)
{
  // The routine is bound before the box opens, because scripts may run while the lock is let go.
  // The slot asks runnable() again when it is called afterwards.
  TScriptFuncSlot proc;
  proc.Bind(aProc);
  const TMessageAnswer answer = screenBox(*this, aMsg, TMessageIcon::Question, TMessageButtons::YesNo);
  // Yes gives 1 and every other answer gives 0.
  proc({TVariant(qint32(answer == TMessageAnswer::Yes ? 1 : 0))});
}

void TGuiInterf::showMessageYesNoCancel(const QString& aMsg, TScriptFunc* aProc)
{
  TScriptFuncSlot proc;
  proc.Bind(aProc);
  const TMessageAnswer answer = screenBox(*this, aMsg, TMessageIcon::Question, TMessageButtons::YesNoCancel);
  // The value -1 stands for Cancel and for any answer other than Yes or No.
  qint32 result = -1;
  if (answer == TMessageAnswer::Yes)
    result = 1;
  else if (answer == TMessageAnswer::No)
    result = 0;
  proc({TVariant(result)});
}

// --- Status bar and keys ---

void TGuiInterf::StatusBarMouseDown(TObject*, TMouseButton Button, quint16, qint32, qint32)
{
  // The button is noted at the press, and StatusBarMouseUp decides by this flag alone.
  fStatusBarLeftDown = Button == TMouseButton::mbLeft;
}

void TGuiInterf::StatusBarMouseUp(TObject*, TMouseButton, quint16, qint32, qint32)
{
  if (fStatusBarLeftDown && statusBarOnClick.Assigned())
    statusBarOnClick({TVariant(qint32(0))});
}

bool TGuiInterf::DoShortCut(quint16 aShortCut)
{
  if (!onShortCut.Assigned())
    return false;
  // The script gets the key both as a number and as text.
  const TVariant result = onShortCut({TVariant::word(aShortCut), TVariant(shortCutToText(aShortCut))});
  // A handler that returns nothing has not taken the key. This is settled before the conversion to
  // a boolean.
  if (result.isNull() || result.isEmpty())
    return false;
  return varToBoolean(result);
}

bool TGuiInterf::ApplyHotKey(quint16 aAtom)
{
  // fMenu is tested directly, since going through Menu() would build a menu just to look for a
  // key.
  if (Destroyed() || !fMenu)
    return false;
  return fMenu->ApplyHotKey(aAtom);
}

// --- Activation ---

void TGuiInterf::Activate()
{
  fDeactivated = false;
  fAudio->SetEnabled(true);
}

void TGuiInterf::Deactivate()
{
  // Activate enables the audio again but does not bring back what is cleared here.
  fAudio->SetEnabled(false);
  fAudio->Clear();
  fDeactivated = true;
}

void TGuiInterf::applicationActivated()
{
  // The form is activated only when its native window is the active one and it is not activated
  // yet, so the event does not activate it twice. The inherited handler runs in either case.
  TMirvoForm* form = ScreenForm();
  if (form && !Destroyed() && form->NativeForm().isActive() && !form->Activated())
    form->FormActivate();
  TCustomInterf::applicationActivated();
}

void TGuiInterf::applicationDeactivated()
{
  TMirvoForm* form = ScreenForm();
  if (form && !Destroyed() && form->Activated())
    form->FormDeactivate();
}

// --- Animation and game data ---

bool TGuiInterf::animationExists() const
{
  return AnimationManager() != nullptr;
}

void TGuiInterf::startAnimation()
{
  if (!GetinterfInitialized() || setting(u"accessibility"_s, u"prohibit_animation"_s))
    return;
  // The cast also covers a missing manager: null stays null and nothing starts.
  if (auto* manager = dynamic_cast<TAnimationManager*>(AnimationManager()))
    manager->Prepare()->Start();
}

void TGuiInterf::refreshExData(bool aResetChanged)
{
  // The old data is let go before the update, and the panels are redrawn only when updateExData
  // reports success.
  doneExData();
  if (updateExData(aResetChanged))
    UpdateExPanels();
}

void TGuiInterf::realignQuietly()
{
  // The destructor puts the sound back even when realigning raises. It restores the state read
  // here, before the sound is switched off, so a screen that was already silent stays silent.
  struct TSoundRestore {
    TAudioManager& audio;
    bool enabled;
    ~TSoundRestore() { audio.SetEnabled(enabled); }
  } restore{*fAudio, fAudio->Enabled()};
  fAudio->SetEnabled(false);
  StopAnimation();
  Realign();
  UpdateExPanels();
}

// --- Parameters and the unique id ---

void TGuiInterf::PrepareParams(
    QStringList& aTexts, QString& aSuffix, bool aKeep, const TVariantDynArray& aParams, int aCount)
{
  // aTexts receives every parameter, while aCount limits only how many go into the suffix.
  aTexts.clear();
  for (const TVariant& param : aParams)
    aTexts.append(varToStrEscaped(param, true));
  if (aKeep)
    setParams(aParams);
  QString joined;
  // A negative count means all, and a larger one is cut to what is there: with three parameters,
  // -1 and 5 both give 3, and 2 gives 2.
  const qsizetype count = aCount < 0 ? aTexts.size() : qMin<qsizetype>(aCount, aTexts.size());
  for (qsizetype i = 0; i < count; ++i)
    joined += u'_' + aTexts[i];
  // Parameters a and b are joined as "_a_b", and the suffix is "_" followed by the md5 of that
  // text. With nothing to join the suffix is empty, not the hash of an empty text.
  aSuffix = joined.isEmpty() ? QString() : u'_' + md5(joined);
}

QString TGuiInterf::ParamsSuffix(const TVariantDynArray& aParams, int aCount)
{
  // This must build the same text as PrepareParams, separators and escaping included, or the same
  // parameters would give two different suffixes.
  QString joined;
  const qsizetype count = aCount < 0 ? aParams.size() : qMin<qsizetype>(aCount, aParams.size());
  for (qsizetype i = 0; i < count; ++i)
    joined += u'_' + varToStrEscaped(aParams[i], true);
  return joined.isEmpty() ? QString() : u'_' + md5(joined);
}

QString TGuiInterf::GetuniqueID() const
{
  // Screens with the same id are told apart by the suffix; when it is empty, the id alone is the
  // unique id.
  return Id() + fIDSuffix;
}

void TGuiInterf::AssignUser(TUser& aUser)
{
  fUserID = aUser.ID();
}

// --- Settings panels ---

bool TGuiInterf::IsGameRoomScreen() const
{
  return isRoomScreen() && Id().startsWith(u"rgam"_s);
}

void TGuiInterf::SetConnectionEvents(TConfigNotifyEvent aOnOffline, TConfigNotifyEvent aOnOnline)
{
  // Both events are replaced together, so passing an empty one removes the earlier one.
  fPanelOffline = std::move(aOnOffline);
  fPanelOnline = std::move(aOnOnline);
}

void TGuiInterf::fireOffline()
{
  // The screen's own event runs before the settings panel's, which is optional. fireOnline keeps
  // the same order.
  onOffline(this);
  if (fPanelOffline)
    fPanelOffline(this);
}

void TGuiInterf::fireOnline()
{
  onOnline(this);
  if (fPanelOnline)
    fPanelOnline(this);
}
