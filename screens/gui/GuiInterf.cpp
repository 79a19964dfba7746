// TGuiInterf: construction and destruction, close and restart, the state steps, the window's
// preparation and showing, the script's set-up and teardown, and the language constants.
#include "screens/gui/GuiInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "appcore/TextManager.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/ArrivalText.h"
#include "cross_controls/forms/MirvoForm.h"
#include "cross_controls/menus/CustomMenu.h"
#include "cross_controls/menus/MenuItemList.h"
#include "lang/Lang.h"
#include "media/AudioManager.h"
#include "media/BitMapImage.h"
#include "media/ImageManager.h"
#include "media/Speech.h"
#include "net/DownloaderForm.h"
#include "net/Request.h"
#include "platform/NativeForm.h"
#include "screens/dialogs/CustomDev.h"
#include "scripter/ScriptEngine.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

namespace {

using S = TInterfaceCreationState;

// Speech in progress stops (a screen coming or going changes what is said).
void cancelSpeech()
{
  if (auto* speech = dynamic_cast<TSpeech*>(GlobalSpeech))
    speech->Cancel();
}

// The value of aKey in the section aSection of an ini text (names in any case, blanks around
// them and the value ignored); a null text when there is none.
QString iniValue(const QStringList& aIni, QStringView aSection, QStringView aKey)
{
  // Each header line switches this on or off, so keys above the first header never match and a
  // section that appears twice is searched both times. The first matching key wins.
  bool inSection = false;
  for (const QString& raw : aIni) {
    const QString line = raw.trimmed();
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      inSection = QStringView(line).mid(1, line.size() - 2).trimmed().compare(aSection, Qt::CaseInsensitive) == 0;
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    // At least one character must stand before the "=". The value starts after the first "=", so
    // "a=b=c" gives "b=c" for the key "a".
    if (inSection && eq >= 1 && QStringView(line).left(eq).trimmed().compare(aKey, Qt::CaseInsensitive) == 0)
      return line.mid(eq + 1).trimmed();
  }
  return {};
}

// An integer key of main.ini's section "window": decimal or with a "0x" prefix hexadecimal;
// aDefault when missing or no number.
int windowKey(const QStringList& aIni, const QString& aKey, int aDefault)
{
  const QString value = iniValue(aIni, u"window", aKey);
  bool ok = false;
  // The whole value must be a number: "0x280" gives 640, "640" gives 640, and "640px" gives
  // aDefault.
  const int number = value.startsWith(u"0x"_s, Qt::CaseInsensitive) ? value.mid(2).toInt(&ok, 16) : value.toInt(&ok);
  return ok ? number : aDefault;
}

} // namespace

TGuiInterf::TGuiInterf(TMirvoForm* aForm, TObject* aOwner, const QString& aName) : TCustomInterf(aOwner, aName)
{
  init(aForm);
}

TGuiInterf::TGuiInterf(TMirvoForm* aForm, TNativeControl& aHost, const QString& aName) : TCustomInterf(aHost, aName)
{
  init(aForm);
}

// Shared by both constructors. A null form is allowed: the screen is then set up without a window.
void TGuiInterf::init(TMirvoForm* aForm)
{
  // 2.
  if (!isMWNDTS())
    if (TGuiInterf* main = mainScreen())
      fOrientation = main->fOrientation;
  // 3.
  cancelSpeech();
  // 4.
  addOpenScreen(fullID(), this);
  // 5.
  if (aForm)
    aForm->setInterf(this);
  SetForm(aForm);
  // 6.
  ClearEvents();
  fContentDir = Dirs.Data + u"/content/"_s + Id();
  // 7.
  if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
    fLogin = thread->Login();
  // 8.
  fAudio = std::make_unique<TAudioManager>();
  // Without a configuration or a stored volume the audio manager keeps the volume it was created
  // with.
  if (Conf)
    if (TConfigParam* volume = Conf->get(u"init")->find(u"audiodevice_out_volume"))
      fAudio->SetVolume(varToDouble(volume->GetValue()));
  fImage = std::make_unique<TImageManager>();
  fText = std::make_unique<TTextManager>();
  fOwnLang = std::make_unique<TLang>(GlobalLang, this);
  // fOwnLang owns the table, while fLang is the plain pointer that LangGet and the script's "Lang"
  // object use. It must be cleared whenever the owner is reset.
  fLang = fOwnLang.get();
  // 9, and the owner key is live from now on.
  beginRequests();
}

TGuiInterf::~TGuiInterf()
{
  // 1.
  StopAnimation();
  cancelSpeech();
  // 2.
  endRequests();
  // An archive whose unpacking was still to be tried again goes with the screen.
  if (!fUnpackingFile.isEmpty())
    deleteFile(fUnpackingFile);
  // 3. A predecessor freed meanwhile is only forgotten.
  if (TCustomInterf* predecessor = fPredecessor.get())
    predecessor->Close(false);
  fPredecessor.reset();
  // 4.
  if (ICS() < S::icsDone && !fReplaced && !fRestartPending) {
    // This branch is for a screen that goes before reaching the done state and is neither replaced
    // nor waiting for a restart. It counts as failed: its caches are cleared, and the error sound
    // plays only for a fresh package.
    if (fFreshPackage && GlobalSounds)
      GlobalSounds->playFromStart(u"error.ogg"_s);
    ClearCaches();
  }
  removeOpenScreen(this);
  // Must come before the language, audio, image and text objects go: PrepareParser published plain
  // pointers to them, and the script may use them until it is gone.
  DestroyScript();
  // 5. The loaders the script made and left go with it.
  fDev.reset();
  // Loaders the script has already freed give null here, and deleting null does nothing.
  for (const TLiveRef<TCustomDev>& dev : fScriptDevs)
    delete dev.get();
  fScriptDevs.clear();
  // A replaced screen no longer owns the window, so it neither detaches from it nor closes it.
  TMirvoForm* form = ScreenForm();
  if (form && !fReplaced)
    form->setInterf(nullptr);
  // 6.
  fMenu.reset();
  // Cleared before its owner, so LangGet returns the key itself from here on instead of reading a
  // freed table.
  fLang = nullptr;
  fOwnLang.reset();
  // 7. The base's teardown follows; the window closes now, its free is posted.
  if (form && !fReplaced && !Closing)
    form->NativeForm().close();
  // 8.
  if (CoreStarted && !Closing)
    if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
      thread->QueueUpdatePresence();
}

// --- Close and restart ---

void TGuiInterf::Close(bool aBeSureToClose)
{
  // Stored before the early return below, so the value is kept when a download has to end first
  // and this call closes nothing.
  fBeSureToClose = aBeSureToClose;
  // A running download of this screen's window ends first: its dialog ends with cancel and
  // the step that waits for it decides.
  if (TDownloaderForm* dialog = OpenDownloadDialog;
      dialog && !dialog->Finished() && ScreenForm() && OpenDownloadDialogOwner == Form()) {
    dialog->Cancel();
    return;
  }
  TCustomInterf::Close(aBeSureToClose);
}

void TGuiInterf::Restart(const TVariantDynArray& aParams)
{
  // Data still waiting for the cache is written before the base starts the restart.
  if (fDataCachePending)
    saveDataCache(fLastData);
  TCustomInterf::Restart(aParams);
}

// --- State steps ---

void TGuiInterf::ProcessState()
{
  if (DestroyedFlag())
    return;
  // Only two states are handled here: initialized leads to the content, downloaded to the window
  // and the script. The others go to the base.
  switch (ICS()) {
  case S::icsInitialized: loadContent(); break;
  case S::icsDownloaded: downloadedStep(); break;
  default: TCustomInterf::ProcessState(); break;
  }
}

// A screen passes here more than once. The first pass prepares the window, which sets
// fWindowPrepared; a later pass then loads the script. With a restart pending, the first branch
// prepares the window at once and sets fWindowShown, and further passes end at the check at the
// top.
void TGuiInterf::downloadedStep()
{
  if (fWindowShown)
    return;
  // 1.
  if (fRestartPending) {
    onSaveCacheData.Clear();
    if (IWM() == TInterfaceWorkingMode::iwmOnline)
      saveCache();
    PrepareWindowNow();
    return;
  }
  // 2.
  if (fWindowPrepared) {
    // A failed login shows a message and ends in the done state without loading the script.
    // Without a global language table the text key itself is shown.
    if (fUserID == kFailedAuthUserId) {
      showMessage(GlobalLang ? GlobalLang->get(u"_app_error_authentication"_s, 0, false)
                             : u"_app_error_authentication"_s);
      setStateDirectly(S::icsDone);
      return;
    }
    setStateDirectly(S::icsCompiling);
    LoadSource(scriptName(), true);
    SetICS(S::icsPreCompile);
    return;
  }
  // 3.
  setStateDirectly(S::icsPrepareWindow);
  try {
    PrepareWindow();
  } catch (const std::exception& e) {
    // A preparation that throws ends the screen: the error is logged, and the cached files are
    // deleted so that the package that failed is not kept.
    writeLog(u"Screen "_s + fullID() + u": "_s + QString::fromUtf8(e.what()));
    deleteCacheFiles();
    Close(false);
  }
}

void TGuiInterf::PrepareWindowNow()
{
  // The flags are set before the preparation. fFreshPackage makes DoInitialized save the cache,
  // the cleared fRestartPending lets it get past its first check, and fWindowShown stops further
  // downloaded steps.
  fFreshPackage = true;
  fRestartPending = false;
  fWindowShown = true;
  PrepareWindow();
}

void TGuiInterf::PrepareWindow()
{
  // 1.
  fWindowPrepared = true;
  // Emptied before the package is asked, so a package without main.ini leaves no values of an
  // earlier one behind. The window already counts as prepared, even if one of the early returns
  // below is taken.
  fMainIni.clear();
  // 2, 4.
  TMirvoForm* form = ScreenForm();
  TStringList* mainIni = packageText(u"main.ini"_s);
  if (!mainIni)
    return;
  fMainIni = mainIni->Text().split(u'\n');
  for (QString& line : fMainIni)
    if (line.endsWith(u'\r'))
      line.chop(1);
  if (!form)
    return;
  TNativeForm& native = form->NativeForm();
  const QSize current = native.clientSize();
  // Each side falls back on its own: with only width=800 in main.ini, a client area of 1024 by 768
  // becomes 800 by 768.
  native.setClientSize(
      QSize(windowKey(fMainIni, u"width"_s, current.width()), windowKey(fMainIni, u"height"_s, current.height())));
  // 3. A window at least as tall as wide is portrait; a wider one keeps the orientation.
  const QSize outer = form->NativeWindow().bounds().size();
  if (outer.height() >= outer.width())
    fOrientation = TInterfaceOrientationMode::omPortrait;
}

QString TGuiInterf::MainIniValue(QStringView aSection, QStringView aKey) const
{
  return iniValue(fMainIni, aSection, aKey);
}

void TGuiInterf::loadScriptOrClose()
{
  setStateDirectly(S::icsInitialization);
  // The state moves on to pre-compile only when the source was loaded; otherwise the screen closes
  // instead of compiling nothing.
  if (LoadSource(scriptName(), true))
    SetICS(S::icsPreCompile);
  else
    Close(false);
}

void TGuiInterf::ShowWhenReady()
{
  // An initialized screen shows at once. Otherwise the showing is stored for later, and a second
  // call before then replaces the stored one, so it is not shown twice.
  if (GetinterfInitialized())
    DoShow();
  else
    fOnReady = [this] { DoShow(); };
}

void TGuiInterf::DoShow()
{
  if (!GetinterfInitialized())
    return;
  // 1.
  TCustomInterf::DoShow();
  // 2.
  if (!Id().startsWith(u"rgam"_s))
    refreshExData(false);
  // 3. The texts no Tab stop reaches are read on the window's arrival, after its title.
  Realign();
  setVisible(true);
  TMirvoForm* form = ScreenForm();
  // Set before Show, because the window's arrival is the moment the text is read.
  if (form)
    form->SetArrivalText(ArrivalText(*this));
  // A window that is already visible and active is not shown again.
  if (form && (!form->Visible() || !form->Activated()))
    form->Show();
  // 4.
  if (OnShow.Assigned())
    OnShow(this);
  else
    setFocus();
  // 5.
  if (!isMWNDTS())
    if (TGuiInterf* main = mainScreen(); main && main != this)
      main->Hide();
}

void TGuiInterf::DoInitialized()
{
  // 1.
  if (fRestartPending && !fWindowShown) {
    // Going back to the downloaded state leads downloadedStep into its restart branch, which
    // prepares the window and clears fRestartPending. The script's events do not fire on this
    // pass.
    SetICS(S::icsDownloaded);
    return;
  }
  // The script of the window's package runs: a reload of the package has ended.
  fReloadingPackage = false;
  fInitializedScript = scriptName();
  // 2.
  if (isMWNDTS() && IWM() == TInterfaceWorkingMode::iwmOnline && updateForced()) {
    // A forced update hands over to the updater, so neither OnInitialized nor OnData fires on this
    // pass.
    startUpdater();
    return;
  }
  // 3.
  if (!GetinterfInitialized()) {
    // The block runs only while the screen is not initialized. Menus, announce menu, development
    // menu and language item are made before OnInitialized fires, so the script's handler can
    // already use them.
    SetInterfInitialized(true);
    ResetMenus();
    CreateAnnounceMenu();
    if (fDev)
      if (TMenuItemList* items = ScreenMenuItems())
        fDev->SetMenu(items->addList(u"development"_s));
    addLanguageItem();
    if (IWM() == TInterfaceWorkingMode::iwmOnline && (fRestartPending || fFreshPackage))
      saveCache();
    OnInitialized(this);
  }
  // 4.
  if ((fScriptFromCache || fDataChanged) && !fRestartPending)
    fireData();
}

void TGuiInterf::RequestCompleted(TRequestStatus aStatus, const QString&, const QString&)
{
  if (aStatus == TRequestStatus::rsFail) {
    // A failed request closes the screen in any state, before readiness is looked at.
    Close(false);
    return;
  }
  // The script can take events only when it is done and initialized and no restart will replace
  // it. The data event is also held back on a screen with a development loader; the online event
  // is not.
  const bool ready = ICS() == S::icsDone && GetinterfInitialized() && !fRestartPending;
  if (!fDev && ready && (fScriptFromCache || fDataChanged))
    fireData();
  if (ready && fDataCachePending)
    fireOnline();
}

void TGuiInterf::fireData()
{
  // The handler runs before the launch is counted, and each delivery of data through here counts
  // one.
  OnData(this);
  countLaunch();
}

// --- The script's run, restart and teardown ---

void TGuiInterf::InterfaceRun(bool aCompiled)
{
  // The predecessor stays open until this screen has a script to run, so a screen whose script
  // never came about does not close the one it was to replace.
  if (Scripter()) {
    if (TCustomInterf* predecessor = fPredecessor.get())
      predecessor->Close(false);
    fPredecessor.reset();
  }
  TCustomInterf::InterfaceRun(aCompiled);
  // Asked again after the base's run: a screen left without a script at this point has its caches
  // cleared.
  if (!Scripter())
    ClearCaches();
}

void TGuiInterf::RestartScript()
{
  Hide();
  FreeMenu();
  // The close event must fire before ClearEvents, which would remove its handler. Audio and images
  // are emptied but their managers stay, ready for the next script.
  FireOnClose();
  ClearEvents();
  fAudio->Clear();
  fImage->Clear();
  TCustomInterf::RestartScript();
}

void TGuiInterf::DestroyScript()
{
  Hide();
  // Pending data is saved under the old flag first. Only then is the flag worked out anew: it
  // stays set while a restart is pending or the package is fresh.
  if (fDataCachePending)
    saveDataCache(fLastData);
  fDataCachePending = fRestartPending || fFreshPackage;
  if (isMWNDTS() && Scripter() && scriptName() != kUpdaterScriptName && scriptName() != kMainScriptName
      && scriptName() != kFrozenScriptName)
    clearUpdater();
  TCustomInterf::DestroyScript();
  // loadLangConstants appends to this list, so without the reset the old script's constants would
  // remain among those of the next.
  fConsts = TNameValueList();
}

void TGuiInterf::ClearEvents()
{
  TCustomInterf::ClearEvents();
  // An event left out of this list would keep its handler after the script that set it is gone.
  // The two events cleared below are of other types and cannot stand in it.
  for (TNotifyEvent* event : {&OnData,
                              &onSaveCacheData,
                              &OnInitialized,
                              &OnShow,
                              &OnFailure,
                              &onOffline,
                              &onOnline,
                              &onOrientation,
                              &onShowKeyboard,
                              &onHideKeyboard,
                              &onCreateAnnounceMenu})
    event->Clear();
  statusBarOnClick.Clear();
  onShortCut.Clear();
  // init also comes through here, so the flag tells clearing a new screen from clearing one whose
  // window was already shown.
  fRestarting = fWindowShown;
  ResetMenus();
}

void TGuiInterf::SetscriptName(const QString& aValue)
{
  // Setting the same name again returns here, so it does not switch the working mode either.
  if (aValue == scriptName())
    return;
  TCustomInterf::SetscriptName(aValue);
  if (aValue == kMainScriptName || aValue == kFrozenScriptName)
    SetIWM(TInterfaceWorkingMode::iwmOnline);
}

void TGuiInterf::PrepareParser(TScriptEngine& aParser)
{
  FreeMenu();
  TCustomInterf::PrepareParser(aParser);
  // The parser gets plain pointers and the screen keeps ownership. These objects must outlive the
  // script, which is why the destructor calls DestroyScript before freeing them.
  aParser.Publish(u"Lang"_s, fLang);
  aParser.Publish(u"Audio"_s, fAudio.get());
  aParser.Publish(u"Image"_s, fImage.get());
  aParser.Publish(u"Text"_s, fText.get());
  loadLangConstants();
}

void TGuiInterf::loadLangConstants()
{
  // 1.
  TStringList* lng = packageText(u"lng"_s);
  if (!lng)
    return;
  const QStringList lines = lng->Text().split(u'\n');
  QString added;
  for (QString line : lines) {
    // 2.
    if (const qsizetype comment = line.indexOf(u"//"_s); comment >= 0)
      line = line.left(comment).trimmed();
    // 3. The first "=" at position 2 or later (one-based): a name of at least one character.
    const qsizetype eq = line.indexOf(u'=');
    // Lines without a name before the "=" are skipped. " Hello = World // note" loses its comment
    // and becomes "hello=World": names are lowered, values keep their case.
    if (eq < 1)
      continue;
    const QString name = line.left(eq).trimmed().toLower();
    const QString value = line.mid(eq + 1).trimmed();
    if (!name.isEmpty() && !value.isEmpty())
      added += name + u'=' + value + u'\n';
  }
  // The new lines follow those already there, and the list is parsed once for all of them instead
  // of once per line.
  if (!added.isEmpty())
    fConsts = TNameValueList::fromText(fConsts.text() + added);
}

// --- Language proxy ---

bool TGuiInterf::isRoomScreen() const
{
  return serverRoomId().has_value();
}

QString TGuiInterf::title() const
{
  return fTitle.isEmpty() ? Name : fTitle;
}

QString TGuiInterf::LangGet(const QString& key) const
{
  // Without a language table the key itself is returned, so the caller still has a text to show.
  return fLang ? fLang->get(key, 0, false) : key;
}

// --- Finders ---

void TGuiInterf::KeepScriptDev(TCustomDev* aDev)
{
  // Loaders the script freed meanwhile leave the list.
  std::erase_if(fScriptDevs, [](const TLiveRef<TCustomDev>& dev) { return !dev.object(); });
  // Loaders that stay in this list are deleted by the destructor, so a kept loader must have no
  // other owner that frees it without the live reference noticing.
  fScriptDevs.emplace_back(aDev);
}

TGuiInterf* TGuiInterf::mainScreen()
{
  // Null when no main screen is found or it is of another kind; callers such as init and DoShow
  // check for that.
  return dynamic_cast<TGuiInterf*>(findInterface(kMainScreenId.toString(), true));
}

TGuiInterf* TGuiInterf::FindInterfByUniqueID(const QString& aId)
{
  if (!InterfaceList)
    return nullptr;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (auto* screen = dynamic_cast<TGuiInterf*>(InterfaceList->GetObject(i)); screen && screen->GetuniqueID() == aId)
      return screen;
  return nullptr;
}

int TGuiInterf::countVisibleInterfaces()
{
  if (!InterfaceList)
    return 0;
  int count = 0;
  for (qint32 i = 0; i < InterfaceList->Count(); ++i)
    if (auto* screen = dynamic_cast<TGuiInterf*>(InterfaceList->GetObject(i)); screen && screen->formIsVisible())
      ++count;
  return count;
}
