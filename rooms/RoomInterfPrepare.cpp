// TCustomRoomInterf: the settings panel before a room starts and its two handlers, the refresh
// of a running room with the request "info", the restart of the room program, the saved state
// of offline rooms, the configuration kept with the screen's data cache, and the room's end.
// See RoomInterf.h.
//
// Deviations:
//  - A saved offline room is set aside as "<file>.bak" before it is read and deleted only once
//    it restored; a file that fails stays there (its name logged) and is never read again,
//    since the offline games are listed and restored from ".dat" files only. A saved room
//    that cannot even be set aside is left alone and the room starts afresh without it (a
//    restart would meet it again and never end).
//  - Line 2 of a refresh reply reaches the main screen's UpdateMe only for an online instance
//    that is not a development instance, as for the start reply (a development instance's
//    record is a made-up one).
//  - The one-second guard of the refresh runs on the main loop's clock.
//  - A saved room whose state names no server id of this room (another room's state, or one
//    cut short) fails to restore like a corrupt one, instead of restoring as an empty room and
//    deleting the saved one; a failed restore leaves the room not restored, so that its
//    settings panel leads to Done.
#include "rooms/RoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ShellHelpers.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/SettingsFile.h"
#include "core/Codecs.h"
#include "core/Exception.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"
#include "core/Log.h"
#include "core/MainLoop.h"
#include "core/VariantConvert.h"
#include "cross_controls/menus/MenuItemList.h"
#include "media/AudioManager.h"
#include "net/Request.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/gui/ScreenFileNames.h"
#include "screens/main/MainInterf.h"
#include "screens/package_text/PackageText.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

using S = TInterfaceCreationState;

constexpr QStringView kInfoSection = u"i__";
constexpr QStringView kPrivateRoomSetting = u"default_room_private";
constexpr QStringView kSavedRoomExt = u".dat";
constexpr QStringView kSetAsideExt = u".bak";

// The sound of a refused or failed action, through the main screen's sound store.
void playMainSound(TMainInterf* aMain, const QString& aFile)
{
  if (aMain)
    aMain->playSound(aFile);
}

// The general setting games.default_room_private.
bool defaultRoomPrivate()
{
  TConfigParam* param = Conf ? Conf->get(u"games")->find(kPrivateRoomSetting.toString()) : nullptr;
  return param && varToBoolean(param->GetValue());
}

} // namespace

// --- The settings panel ---

void TCustomRoomInterf::Prepare()
{
  if (fRoomState == TRoomState::rsPrepare || !fRoom)
    return;
  // 1.
  fRoomState = TRoomState::rsPrepare;
  Hide();
  FreeMenu();
  ResetMenus();
  Clear();
  titleUpdate();
  // 2.
  synchPrepare(!fWindowShown);
  // 3.
  fRoom->SetLocked(false);
  try {
    TSettingsFile::Load(*fRoom, false);
  } catch (const std::exception& e) {
    writeLog(u"Room "_s + fullID() + u": its settings file cannot be read: "_s + QString::fromUtf8(e.what()));
  }
  fRoom->SetLocked(true);
  // 4.
  const bool hidden = defaultRoomPrivate();
  const TLiveRef<TCustomRoomInterf> self(this);
  TObject* first = fRoom->ShowPanel(this,
                                    TConfigNotifyEvent([self](TObject* aSender) {
                                      if (TCustomRoomInterf* room = self.get())
                                        room->confirmPreparation(aSender);
                                    }),
                                    TConfigNotifyEvent([self](TObject* aSender) {
                                      if (TCustomRoomInterf* room = self.get())
                                        room->cancelPreparation(aSender);
                                    }),
                                    hidden);
  fRoom->Prepare();
  if (auto* control = dynamic_cast<TCustomControl*>(first))
    SetFocusControl(control);
  // 5.
  fRoom->SetMode(hidden ? TRoomMode::rmHidden : TRoomMode::rmWaiting);
  // 6.
  if (fDev) {
    if (TMenuItemList* items = ScreenMenuItems())
      fDev->SetMenu(items->addList(u"development"_s));
    fTitle = fDev->GetTitle();
    fDescription = fDev->GetDescription();
  }
  // 7.
  CreateAnnounceMenu();
  addLanguageItem();
  // 8.
  if (formIsVisible()) {
    Realign();
    OnShow(this);
    if (TGuiInterf* main = mainScreen(); main && main != this)
      main->Hide();
  } else {
    ShowWhenReady();
  }
  // 9.
  setStatusBar(LangGet(u"request_for_additional_parameters"_s));
  // 10.
  if (!fRestarting && !fDev)
    fireOffline();
  else
    fireOnline();
}

void TCustomRoomInterf::confirmPreparation(TObject*)
{
  if (!fRoom || !fControl)
    return;
  fRoom->setApplyMode(1);
  fRoom->setSender(fUser);
  const auto toZero = qScopeGuard([this] {
    if (fRoom)
      fRoom->setApplyMode(0);
  });
  try {
    fRoom->SetLocked(false);
    TConfigSection* info = fRoom->get(kInfoSection);
    TConfigParam* done = info->find(u"done"_s);
    const bool wasDone = done && varToBoolean(done->GetValue());
    info->pSetParamValue(u"done"_s, TVariant(true));
    synchDone(false);
    if (wasDone && fServerID != 0 && fRoomState == TRoomState::rsPrepare && fUser && isUserDone(*fUser)) {
      fControl->userDone(fUser);
      PostDone();
    }
  } catch (const std::exception& e) {
    playMainSound(MainScreen(), u"error.ogg"_s);
    Announcement(QString::fromUtf8(e.what()), kPleaseWaitMs, false);
    fRoom->SetLocked(true);
    fRoom->resetSynchResult();
    fRoom->setApplyMode(1);
    fRoom->setSender(fUser);
  }
}

void TCustomRoomInterf::cancelPreparation(TObject*)
{
  Close(false);
}

// --- Refresh ---

bool TCustomRoomInterf::sendRoomGet(const TVariantDynArray& aParams,
                                    const QString& aHash,
                                    TRoomGetCompletion aCompletion)
{
  const TLiveRef<TCustomRoomInterf> self(this);
  return fControl->sendRequest(
      u"get"_s,
      aParams,
      nullptr,
      true,
      [self, aCompletion](TRequestStatus aStatus, const QString& aId, const QString& aReply) {
        if (TCustomRoomInterf* room = self.get())
          (room->*aCompletion)(aStatus, aId, aReply);
      },
      [self](QString& aReply) {
        if (TCustomRoomInterf* room = self.get())
          room->ParsePackageReply(aReply);
      },
      aHash);
}

void TCustomRoomInterf::refreshRoom(bool aAnnounce)
{
  if (!fConnected || !fControl)
    return;
  if (aAnnounce && (ICS() != S::icsDone || !requestGuardPassed())) {
    playMainSound(MainScreen(), u"error.ogg"_s);
    Announcement(LangGet(u"please_wait"_s), kPleaseWaitMs, false);
    return;
  }
  // 1.
  fCommonConf.clear();
  fPrivateConf.clear();
  fLastRequest = Loop().now();
  // 2. A room served here has nobody to ask: it starts again from what it has.
  const std::optional<bool> offline = RoomFlag(u"i__.offline"_s);
  if ((fDev && fControl->isServer()) || (offline && *offline)) {
    SetCached(true);
    fWindowShown = false;
    SetInterfaceUpdated(false);
    Restart();
    return;
  }
  // 3.
  if (aAnnounce)
    playMainSound(MainScreen(), u"request.ogg"_s);
  const TVariantDynArray params{TVariant(UserDescriptor()), TVariant(u"info"_s), TVariant(fServerID)};
  SetCached(true);
  fWindowShown = false;
  SetInterfaceUpdated(false);
  fTitle.clear();
  fDescription.clear();
  const bool accepted = sendRoomGet(params, fCacheHash, &TCustomRoomInterf::refreshCompleted);
  if (accepted)
    SetIWM(TInterfaceWorkingMode::iwmOnline);
  else
    Restart();
}

void TCustomRoomInterf::refreshCompleted(TRequestStatus aStatus, const QString&, const QString& aReply)
{
  // 1.
  if (aReply == kIgnoreReply)
    return;
  // 2.
  if (aStatus == TRequestStatus::rsWait) {
    fConnected = false;
    return;
  }
  fConnected = true;
  if (aStatus == TRequestStatus::rsFail) {
    Restart();
    return;
  }
  // 3.
  QStringList lines = aReply.trimmed().split(u'\r');
  if (lines.size() < 3) {
    Close(false);
    return;
  }
  takeReplyHead(lines);
  parseReplyLines(lines, false);
  Data = lines.join(u'\r').trimmed();
  titleUpdate();
  if (!InterfaceUpdated()) {
    Restart();
    return;
  }
  SetInterfaceUpdated(false);
  fWindowShown = true;
  if (contentAnnounced(fContent)) {
    SetICS(S::icsInitialized);
    return;
  }
  const TLiveRef<TCustomRoomInterf> self(this);
  Loop().post(static_cast<const TCustomInterf*>(this), [self] {
    if (TCustomRoomInterf* room = self.get())
      room->RestartScript();
  });
}

// --- Restart ---

void TCustomRoomInterf::RestartScript()
{
  if (DestroyedFlag() || !fRoom || !fControl)
    return;
  // 1.
  setStatusBar(QString());
  // 2. The room never started: its window is prepared again.
  if (!fControl->interfInitialized()) {
    SetInterfInitialized(false);
    fRoomState = TRoomState::rsNone;
    Clear();
    PrepareWindow();
    return;
  }
  // 3. A running room keeps its state across the run of its program.
  if (fRoomState == TRoomState::rsDone) {
    if (fFreshPackage)
      saveCache();
    Hide();
    Audio().SetEnabled(false);
    const auto soundsBack = qScopeGuard([this] { Audio().SetEnabled(true); });
    const std::optional<bool> offline = RoomFlag(u"i__.offline"_s);
    if (!(offline && *offline) && !(fDev && fControl->isServer()))
      applyStoredConfig();
    const QString state = fControl->serializeData();
    fRoomState = TRoomState::rsNone;
    Clear();
    fRoom->resetToDefaultValues();
    if (fWindowShown)
      runFromCache();
    else
      InterfaceRun(true);
    SetICS(S::icsDone);
    fControl->unserializeData(state);
    Done();
    UpdateExPanels();
    return;
  }
  // 4. A room not yet done shows its settings panel again.
  Hide();
  fRoom->SetMode(TRoomMode::rmNew);
  fRoomState = TRoomState::rsNone;
  Clear();
  InterfaceRun(true);
  SetICS(S::icsDone);
  Prepare();
}

void TCustomRoomInterf::PrepareWindowNow()
{
  const std::optional<bool> offline = RoomFlag(u"i__.offline"_s);
  if (offline && *offline) {
    TGuiInterf::PrepareWindowNow();
    return;
  }
  fFreshPackage = true;
  SetInterfaceUpdated(false);
  fWindowShown = true;
  Restart();
}

// --- Saved offline rooms ---

QString TCustomRoomInterf::dataFileName(bool aCreate) const
{
  const QString name = screenFileName(Id());
  if (name.isEmpty())
    return QString();
  const QString folder = getOfflineDir();
  if (aCreate)
    QDir().mkpath(folder);
  return folder + u'/' + name + kSavedRoomExt;
}

bool TCustomRoomInterf::writeRoomData(const QString& aDescription)
{
  const QString path = fControl ? dataFileName(true) : QString();
  if (path.isEmpty())
    return false;
  QString description = aDescription;
  description.replace(u'\r', u' ').replace(u'\n', u' ');
  try {
    const QString text = description + u'\r' + compressStr(fControl->serializeData());
    writeFileAtomically(path, text.toUtf8(), TFileAccess::Private);
    return true;
  } catch (const std::exception& e) {
    writeLog(u"Room "_s + fullID() + u": the room cannot be saved to "_s + path + u": "_s
             + QString::fromUtf8(e.what()));
    return false;
  }
}

bool TCustomRoomInterf::restoreSavedRoom()
{
  if (!fControl || !fRoom || fControl->CRM() != TControlRequestMode::crmOffline)
    return false;
  const QString path = dataFileName(false);
  if (path.isEmpty() || !QFile::exists(path))
    return false;
  // 1. Set aside before it is read: a file that fails is kept and never read again.
  const QString setAside = path + kSetAsideExt;
  QFile::remove(setAside);
  if (!QFile::rename(path, setAside)) {
    writeLog(u"Room "_s + fullID() + u": the saved room "_s + path + u" cannot be set aside; it is not restored"_s);
    return false;
  }
  bool restored = false;
  try {
    // 2.
    const QString text = decodeTextFile(readCappedFile(setAside, kMaxSavedRoomBytes));
    const qsizetype cr = text.indexOf(u'\r');
    if (cr < 0)
      throw Exception(u"the saved room has no state"_s);
    const QString state = decompressStr(text.mid(cr + 1)).trimmed();
    fRestored = true;
    // 3.
    fRoom->SetLocked(true);
    Audio().SetEnabled(false);
    const auto soundsBack = qScopeGuard([this] { Audio().SetEnabled(true); });
    fControl->Done(false, true);
    parseRoomHeader(state);
    // A saved room always holds its own number; a state that names none is not this room's
    // (or is cut short) and would restore as an empty room, losing the saved one.
    if (fServerID == 0)
      throw Exception(u"the saved state names no room of "_s + Id());
    for (bool taken = true; taken;) {
      taken = false;
      for (qint32 i = 0; InterfaceList && i < InterfaceList->Count() && !taken; ++i) {
        auto* other = dynamic_cast<TCustomRoomInterf*>(InterfaceList->GetObject(i));
        taken = other && other != this && !other->Destroyed() && other->ServerID() == fServerID;
      }
      if (taken)
        ++fServerID;
    }
    fControl->unserializeData(state);
    fControl->setServerID(fServerID);
    fRoom->SetLocked(false);
    // 4.
    Done();
    restored = true;
  } catch (const std::exception& e) {
    writeLog(u"Room "_s + fullID() + u": the saved room cannot be restored and stays in "_s + setAside + u": "_s
             + QString::fromUtf8(e.what()));
    // The room starts afresh: it is no restored room, whose settings panel would never end in
    // Done.
    fRestored = false;
  }
  if (restored) {
    QFile::remove(setAside);
    return true;
  }
  // 5.
  Restart();
  return false;
}

// --- Cache data ---

void TCustomRoomInterf::storeRoomCache()
{
  if (!fRoom || Id().startsWith(u"rgam_") || !GetdataCacheEnabled() || !CoreStarted || !cacheLoginAllowed())
    return;
  const QString conf = fRoom->Serialize(false, false, true, false, true);
  QStringList lines = splitTextLines(fLastData);
  if (lines.isEmpty())
    lines.append(conf);
  else
    lines.first() = conf;
  fLastData = joinPackageLines(lines);
}

// --- The end ---

void TCustomRoomInterf::finishRoom()
{
  StopAnimation();
  if (fControl && fUser && !fUserInvolved)
    fControl->userDestroy(fUser);
  fIncludes.clear();
  fNotificationList.reset();
}
