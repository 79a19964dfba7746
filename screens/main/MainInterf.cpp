// TMainInterf: construction and the start-up choice, the script starts, the window's
// preparation and show, the completion of the main package, Show, Close and the values
// scripts read. See MainInterf.h.
#include "screens/main/MainInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/OpenScreenList.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Dirs.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "core/Process.h"
#include "core/UrlScheme.h"
#include "core/VariantConvert.h"
#include "media/AudioManager.h"
#include "net/DownloaderForm.h"
#include "net/Rating.h"
#include "net/RequestQueue.h"
#include "net/User.h"
#include "platform/GuiPlatform.h"
#include "screens/base/ScreenThread_p.h"
#include "screens/main/MainInterf_p.h"
#include "screens/rea/ReaManager.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptStrings.h"

#include <QCoreApplication>
#include <QFile>

using namespace Qt::StringLiterals;

using main_screen::initSetting;
using main_screen::offlineSetting;

namespace {

// Whether the cached data text has a "$ni$" line with a value that is not blank.
bool hasSignedInLine(const QString& aData)
{
  const QString key = TMainInterf::kSignedInLine.toString() + u'=';
  for (QStringView line : QStringView(aData).split(u'\n')) {
    line = line.trimmed();
    if (line.startsWith(key) && !line.mid(key.size()).trimmed().isEmpty())
      return true;
  }
  return false;
}

// Writes the handler's entry of the program's addresses; xdg-mime, a shell script that runs
// several programs, is reaped on a worker that logs its failure, so that neither the start nor
// the end waits for it. Runs on a worker of its own: the entry is flushed to disk and xdg-mime
// started, which the first window need not wait for.
void registerUrlHandler(const QString& program)
{
  const pid_t pid = startUrlProtocolRegistration(
      TMainInterf::kUrlScheme.toString(), TMainInterf::kUrlSchemeName.toString(), QString(), program);
  if (pid < 0) {
    writeLog(u"The URL protocol was not registered"_s);
    return;
  }
  reapInBackground(pid, [](int exitCode) {
    if (exitCode != 0)
      writeLog(u"The URL protocol was not registered"_s);
  });
}

} // namespace

TMainInterf::TMainInterf(TMirvoForm* aForm, TNativeControl& aHost, IMainWindow& aWindow, IMainNetwork& aNetwork)
    : TGuiInterf(aForm, aHost, kMainScreenId.toString()), fWindow(aWindow), fNetwork(aNetwork),
      fMainLoop(TGuiPlatform::installed()->mainLoop())
{
  // 1, 2.
  clearUpdater();
  fFreshStart = true;
  // 3.
  if (TConfigParam* filters = initSetting(u"friendfilters"_s))
    SetfriendFilters(varToInt64(filters->GetValue()));
  // 4.
  fRating = std::make_unique<TRating>();
  MainScreenValues.betAllowed = false;
  // 5.
  if (auto* me = dynamic_cast<TUser*>(Me))
    me->InvisibleChangedHandler = [this](TUser& aUser) { InvisibleChanged(&aUser); };
  // 6, 7.
  chooseStart();
  // 8. A failed registration only leaves the links to the program unhandled.
  // Without an application object there is no program file to name (a test's host).
  const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  if (!program.isEmpty())
    fUrlRegistration = std::thread([program] { registerUrlHandler(program); });
}

TMainInterf::~TMainInterf()
{
  if (MainInterf == this)
    MainInterf = nullptr;
  dropAltAuths();
  if (auto* me = dynamic_cast<TUser*>(Me))
    me->InvisibleChangedHandler = nullptr;
  fMainLoop.removePosted(this);
  fRating.reset();
  fReaper.reset();
  if (fUrlRegistration.joinable())
    fUrlRegistration.join();
}

TReaManager* TMainInterf::reaper()
{
  assertScreenThread();
  if (!fReaper)
    fReaper = std::make_unique<TReaManager>();
  return fReaper.get();
}

void TMainInterf::chooseStart()
{
  // 1. Working offline, even with a saved key.
  if (offlineSetting()) {
    if (auto* me = dynamic_cast<TUser*>(Me)) {
      me->SetID(1);
      me->SetRating(QList<quint16>{1});
      me->SetRole(1);
    }
    Start(kOfflineScript.toString(), TVariantDynArray());
    return;
  }
  // 2. The cached main package with its data: it runs online when it was signed in.
  const QString package = cacheFile(Id(), u".cin");
  const QString data = cacheFile(Id(), u".cda");
  if (!package.isEmpty() && !data.isEmpty() && QFile::exists(package) && QFile::exists(data)) {
    if (!fNetwork.Exists() || !savedKey()) {
      Start(kLoginScript.toString(), TVariantDynArray());
      return;
    }
    if (loadCache(kMainScriptName.toString()) != u"*" && hasSignedInLine(fLastData)) {
      SetIWM(TInterfaceWorkingMode::iwmOnline);
      return;
    }
    startWaiting();
    return;
  }
  // 3. No usable cache.
  if (fNetwork.Exists() && savedKey())
    startWaiting();
  else
    Start(kLoginScript.toString(), TVariantDynArray());
}

bool TMainInterf::savedKey()
{
  return fNetwork.ReadLoginToken() >= kMinSavedKey;
}

void TMainInterf::startWaiting()
{
  Start(kWaitScript.toString(), TVariantDynArray());
  fNetwork.SetAccount(LastAuth, 0);
}

// --- Script starts and the window ---

void TMainInterf::Start(const QString& aName)
{
  Start(aName, TVariantDynArray());
}

void TMainInterf::Start(const QString& aName, const TVariantDynArray& aParams)
{
  if (!scriptName().isEmpty()) {
    fCameFromScript = scriptName();
    fCameFromParams = Params();
  }
  CloseAllRooms();
  fFreshStart = true;
  fRestarting = false;
  fWindowShown = false;
  fWindow.ForgetFriendList();
  TGuiInterf::Start(aName, aParams);
  if (aName.trimmed().toLower() == kOfflineScript)
    workOffline();
}

void TMainInterf::CloseFromPage()
{
  assertScreenThread();
  if (Destroyed() || Quitting)
    return;
  if (OnCloseQuery.Assigned()) {
    bool canClose = true;
    OnCloseQuery(this, canClose);
    if (!canClose)
      return;
  }
  if (fCameFromScript.isEmpty()) {
    writeLog(u"The main screen's page asked to close, with no screen to go back to"_s);
    return;
  }
  // Copies: the start replaces both with the script it leaves.
  const QString script = fCameFromScript;
  Start(script, TVariantDynArray(fCameFromParams));
}

void TMainInterf::PrepareWindow()
{
  TGuiInterf::PrepareWindow();
  loadScriptOrClose();
}

void TMainInterf::DoShow()
{
  // 1.
  if (!GetinterfInitialized())
    return;
  TGuiInterf::DoShow();
  fWindow.HideTrayWindow();
  if (IWM() != TInterfaceWorkingMode::iwmOnline)
    return;
  // 2.
  if (scriptName() != kMainScriptName && scriptName() != kFrozenScriptName)
    return;
  // 3.
  if (fWindow.FriendListBound() && fNetwork.Exists() && !fNetwork.IsSignedIn()) {
    SignedIn = true;
    reconnect();
    return;
  }
  // 4.
  if (fFreshStart) {
    if (auto* me = dynamic_cast<TUser*>(Me); me && me->Invisible())
      playSound(u"cap_on.ogg"_s);
    StartOfflineGames();
  }
}

void TMainInterf::RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply)
{
  if (aStatus == TRequestStatus::rsSuccess && fNetwork.Exists() && fNetwork.ReadyState() == TXMPPReadyState::rsOnline
      && !RestoreRooms() && fFreshStart)
    StartOfflineGames();
  TGuiInterf::RequestCompleted(aStatus, aId, aReply);
}

void TMainInterf::PrepareParser(TScriptEngine& aParser)
{
  aParser.Publish(u"self"_s, this, u"TMainInterf"_s);
  TGuiInterf::PrepareParser(aParser);
}

bool TMainInterf::LoadSource(const QString& aScriptName, bool aReset)
{
  if (TGuiInterf::LoadSource(aScriptName, aReset))
    return true;
  writeLog(u"The main screen has no script "_s + (aScriptName.isEmpty() ? kMainScriptName.toString() : aScriptName));
  return false;
}

void TMainInterf::ClearEvents()
{
  TGuiInterf::ClearEvents();
  onNotification.Clear();
}

void TMainInterf::Show()
{
  assertScreenThread();
  if (OpenDownloadDialog && !OpenDownloadDialog->Finished() && ScreenForm() && OpenDownloadDialogOwner == Form())
    return;
  fWindow.ShowOrRaise();
}

void TMainInterf::Close(bool aBeSureToClose)
{
  assertScreenThread();
  Quitting = true;
  if (InterfaceList)
    for (qint32 i = InterfaceList->Count() - 1; i >= 0; --i)
      if (ICoreScreen* screen = coreScreenAt(i); screen && !screen->Destroyed())
        screen->Hide();
  TGuiInterf::Close(aBeSureToClose);
}

void TMainInterf::playSound(const QString& aFileName)
{
  Audio().playFromStart(aFileName);
}

void TMainInterf::PleaseWait()
{
  playSound(u"error.ogg"_s);
  Announcement(u"please_wait"_s, kPleaseWaitMs, false);
}

// --- Values scripts read ---

bool TMainInterf::betAllowed() const
{
  return MainScreenValues.betAllowed;
}

qint64 TMainInterf::gameIsFee() const
{
  return MainScreenValues.gameFee;
}

QString TMainInterf::Version() const
{
  const QString offered = Updater.version.trimmed();
  return Updater.Exists && !offered.isEmpty() ? offered : AppVersion;
}

bool TMainInterf::Logged() const
{
  return fNetwork.Exists() && fNetwork.IsConnectionActive();
}

void TMainInterf::SetfriendFilters(qint64 aValue)
{
  assertScreenThread();
  fFriendFilters = aValue & kFriendFilterMask;
  if (fNetwork.Exists())
    fNetwork.RefreshFriendList();
  if (TConfigParam* stored = initSetting(u"friendfilters"_s); stored && varToInt64(stored->GetValue()) != aValue) {
    stored->SetValue(TVariant(aValue));
    // A settings file that cannot be written keeps the set for this run only.
    try {
      TSettingsFile::Save(*Conf);
    } catch (const std::exception& e) {
      writeLog(u"Cannot save the general settings: "_s + QString::fromUtf8(e.what()));
    }
  }
}

quint32 TMainInterf::unreadNotifications() const
{
  return quint32(MainScreenValues.unreadNotifications);
}

void TMainInterf::SetunreadNotifications(quint32 aValue)
{
  assertScreenThread();
  if (unreadNotifications() == aValue)
    return;
  MainScreenValues.unreadNotifications = qint32(aValue);
  onNotification(this);
}

bool TMainInterf::isTester() const
{
  return fNetwork.Exists() && fNetwork.IsSharedLogin(fNetwork.Login());
}

bool TMainInterf::isFrozen() const
{
  return MainScreenValues.frozen;
}

bool TMainInterf::isShareFriend() const
{
  const QString own = LastAuth.trimmed();
  for (const QString& login : ShareFriendLogins)
    if (login.trimmed().compare(own, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}
