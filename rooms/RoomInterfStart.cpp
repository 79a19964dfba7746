// TCustomRoomInterf: the start sequence with the start request "get", the development client's
// start, the start reply with its header and lines, the reply of a "synch" request, and the
// activation of the room once both its program and its reply are there. See RoomInterf.h.
//
// An "err:" reply line hands applyReply only the "t" text met before it: the "c" and "p" lines
// before it were already stored (and applied when the caller asked), and the lines after it
// are left alone.
//
// Deviation: an offline custom room makes its own user a member of its control at activation,
// as the other kinds do. It serves its own requests, which name the user as their requester:
// with the user's parameters alone every synchronisation was answered "user_not_found".
#include "rooms/RoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigSection.h"
#include "core/Dirs.h"
#include "core/Exception.h"
#include "lang/CustomLang.h"
#include "media/AudioManager.h"
#include "net/Request.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "rooms/RoomControl_p.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/main/MainInterf.h"
#include "screens/package_text/PackageText.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using room_control::isTerm;

namespace {

using S = TInterfaceCreationState;

constexpr QStringView kErrorPrefix = u"err:";
constexpr QStringView kOutdatedKey = u"outdated_version_of_app";
constexpr QStringView kChangeHistoryDialog = u"changehistory";
// The package cache's file extension (as the screens name it).
constexpr QStringView kPackageCacheExt = u".cin";

} // namespace

// --- The start ---

QString TCustomRoomInterf::UserDescriptor() const
{
  // A development client describes itself with its whole serialised user, or an empty string when
  // it has no user. Any other start sends a short word with flags added: fDefChat off and
  // fDefInvisible on give "hello/cd/ri".
  if (fDev)
    return fUser ? fUser->Serialize() : QString();
  QString descriptor = u"hello"_s;
  if (!fDefChat)
    descriptor += u"/cd"_s;
  if (fDefInvisible)
    descriptor += u"/ri"_s;
  return descriptor;
}

// The start runs in a fixed order: the state of an earlier start is reset, the own user is made,
// the room's identity is settled, and only then are the request parameters built, because they
// carry the user's descriptor and the server id. The program's hash must also be known before the
// request is sent, since the request includes it.
void TCustomRoomInterf::startRoom(TControlRequestMode aMode,
                                  const QString& /*aKind*/,
                                  const QString& /*aName*/,
                                  quint32 aServerID,
                                  const TVariantDynArray& aParams,
                                  int aCntGenParams)
{
  // 1.
  fLastRequest = Loop().now();
  fConnected = true;
  fRestored = false;
  // 2.
  fNotificationList = std::make_unique<TStringList>();
  fNotificationList->OwnsObjects = true;
  fIncludes.clear();
  fSyncing = false;
  fShouldIncreaseID = false;
  fRoomState = TRoomState::rsNone;
  // 3.
  SetdataCacheEnabled(aMode == TControlRequestMode::crmOffline);
  // 4.
  fDescription.clear();
  fSynchSaved.clear();
  // 5.
  makeOwnUser();
  // 6.
  if (aMode == TControlRequestMode::crmOffline) {
    fLocalNumber = LocalRoomNumber();
    fServerID = 0;
    fIsManager = true;
  } else {
    // A server id of 0 asks for a new room, which the starter manages; any other id joins an
    // existing one. So 0 leads to the parameter "new", while 57 leads to "open" followed by 57.
    fServerID = aServerID;
    fIsManager = aServerID == 0;
    // Online development instances take their user id and name from the local room number, so
    // local number 2 gives user 2, named with the language's word for a user and a 2. makeOwnUser
    // has to come first, as fUser is used here without a check.
    if (fDev) {
      fLocalNumber = LocalRoomNumber();
      fUser->SetID(fLocalNumber);
      fUser->SetName(LangGet(u"userrole_user"_s) + QString::number(fLocalNumber));
    }
  }
  // 7.
  const bool developmentClient = fDev && !fIsManager;
  fStartParams.clear();
  // A development client that joins a room leaves its parameters empty and sends no request from
  // here. ClientDevelopmentStart fills them in and sends the request later.
  if (!developmentClient) {
    fStartParams.append(TVariant(UserDescriptor()));
    if (aMode == TControlRequestMode::crmOffline) {
      fStartParams.append(TVariant(u"offline"_s));
    } else if (fIsManager) {
      fStartParams.append(TVariant(u"new"_s));
    } else {
      fStartParams.append(TVariant(u"open"_s));
      fStartParams.append(TVariant(fServerID));
    }
    QStringList texts;
    PrepareParams(texts, fIDSuffix, true, aParams, aCntGenParams);
    for (const QString& text : texts)
      fStartParams.append(TVariant(text));
  }
  // 8.
  if (TCustomRoomDev* dev = RoomDev()) {
    // A development room compiles and runs its program from the source folder at once, before any
    // request is sent. A missing folder or a source that does not load throws, so the start ends
    // here without a request. The no-cache hash goes out with the request in place of a package's
    // hash.
    dev->Load();
    fContentHash = kNoCacheHash.toString();
    PrepareWindow();
    setStateDirectly(S::icsInitialization);
    if (!QDir(dev->SourcePath()).exists() || !LoadSource(scriptName(), true))
      throw Exception(kDevelopmentError.toString());
    compileAndRun(false);
  } else {
    fContentDir = Dirs.Data + u"/content/"_s + Id();
    const QString cache = cacheFile(Id(), kPackageCacheExt);
    // The hash of the cached package goes out with the start request. Without a cache file the
    // no-cache hash is sent in its place.
    fContentHash = !cache.isEmpty() && QFile::exists(cache) ? loadCache(scriptName()) : kNoCacheHash.toString();
  }
  // 9.
  if (!developmentClient)
    sendStartRequest();
  // 10.
  if (TMainInterf* main = MainScreen())
    main->CloseOtherPendingRooms(this);
}

void TCustomRoomInterf::ClientDevelopmentStart()
{
  // The inherited start runs first, then the request is built afresh: this side is never the
  // manager and always opens the room under fServerID, with none of the general parameters
  // startRoom would add.
  TGuiInterf::ClientDevelopmentStart();
  fIsManager = false;
  fStartParams = {TVariant(UserDescriptor()), TVariant(u"open"_s), TVariant(fServerID)};
  fContentHash = kNoCacheHash.toString();
  sendStartRequest();
}

void TCustomRoomInterf::sendStartRequest()
{
  // The reply comes to RequestCompleted. The working mode turns online only once the request is
  // accepted; a request that is not accepted closes the room, as no reply would follow.
  const bool accepted = sendRoomGet(fStartParams, fContentHash, &TCustomRoomInterf::RequestCompleted);
  if (accepted)
    SetIWM(TInterfaceWorkingMode::iwmOnline);
  else
    Close(false);
}

// --- The start reply ---

void TCustomRoomInterf::takeTitle(const QString& aTitle)
{
  // The first title that is not empty wins, so a later reply cannot rename the room.
  if (fTitle.isEmpty() && !aTitle.isEmpty())
    fTitle = aTitle;
}

void TCustomRoomInterf::takeDescription(const QString& aDescription)
{
  if (!fDescription.isEmpty() || aDescription.isEmpty())
    return;
  // The room's name with "#desc" is a key of the screen's language, kept as the key (what shows
  // it translates it) and only when the language has it.
  if (aDescription == Name + u"#desc"_s && !(fLang && fLang->exists(aDescription, this)))
    return;
  fDescription = aDescription;
}

// Sorts the start reply: an ignored reply or a status that is neither success nor failure changes
// nothing, while a failure or a blank reply closes the room. An "err:" reply is handled here, and
// anything else is split into lines for offlineReply or roomReply.
void TCustomRoomInterf::RequestCompleted(TRequestStatus aStatus, const QString& aId, const QString& aReply)
{
  // 1.
  if (aReply == kIgnoreReply)
    return;
  // 2.
  if (aStatus == TRequestStatus::rsFail) {
    Close(false);
    return;
  }
  if (aStatus != TRequestStatus::rsSuccess)
    return;
  // 3.
  const QString reply = aReply.trimmed();
  if (reply.isEmpty()) {
    Close(false);
    return;
  }
  // 4.
  if (reply.startsWith(kErrorPrefix)) {
    // When Cached() holds, the error is dropped here, before the caches are cleared and the room
    // is closed.
    if (Cached())
      return;
    ClearCaches();
    SetdataCacheEnabled(false);
    if (reply.startsWith(kErrorPrefix + kOutdatedKey)) {
      fFreshPackage = false;
      if (TMainInterf* main = MainScreen())
        main->startDialog(kChangeHistoryDialog.toString(),
                          {TVariant(main->Version()), TVariant(kOutdatedKey.toString()), TVariant(Id())},
                          0);
    } else {
      // The message key is the rest of the first line: "err:room_full\r\nmore" gives "room_full".
      // An empty key shows no message, but the room is closed all the same.
      QString key = reply.mid(kErrorPrefix.size());
      if (const qsizetype end = key.indexOf(QRegularExpression(u"[\r\n]"_s)); end >= 0)
        key.truncate(end);
      key = key.trimmed();
      if (!key.isEmpty())
        showMessageErr(LangGet(key));
    }
    Close(false);
    return;
  }
  // 5. Lines end at CR, LF or CR LF (a member line's key must not keep the LF of a CR LF).
  QStringList lines = splitTextLines(reply);
  // The "offline" mark is tested before the line count, because an offline reply may be shorter
  // than three lines. A room reply needs at least three, as takeReplyHead takes that many without
  // checking.
  if (!lines.isEmpty() && lines.first().trimmed() == u"offline")
    offlineReply(lines, aId, reply);
  else if (lines.size() >= 3)
    roomReply(lines, aId, reply);
  else
    Close(false);
  titleUpdate();
}

void TCustomRoomInterf::offlineReply(QStringList& aLines, const QString& aId, const QString& aReply)
{
  // The mark goes first, then the title and the description, both optional: "offline" alone is a
  // valid reply and leaves them unchanged.
  aLines.removeFirst();
  if (!aLines.isEmpty())
    takeTitle(aLines.takeFirst().trimmed());
  if (!aLines.isEmpty())
    takeDescription(aLines.takeFirst().trimmed());
  if (InterfaceUpdated() && !fWindowShown && ICS() == S::icsDone)
    SetICS(S::icsDownloaded);
  else
    TGuiInterf::RequestCompleted(TRequestStatus::rsSuccess, aId, aReply);
}

void TCustomRoomInterf::takeReplyHead(QStringList& aLines)
{
  // The caller must have made sure of three lines: the common configuration, the user's record,
  // and the title with the description. Only the first bar splits the last one, so
  // "Chess|Fast|fun" gives the title "Chess" and the description "Fast|fun".
  fCommonConf = aLines.takeFirst().trimmed();
  const QString record = aLines.takeFirst().trimmed();
  if (IWM() == TInterfaceWorkingMode::iwmOnline && !fDev && RequestMode() == TControlRequestMode::crmInternet)
    if (TMainInterf* main = MainScreen())
      main->UpdateMe(record);
  const QString texts = aLines.takeFirst();
  const qsizetype bar = texts.indexOf(u'|');
  takeTitle((bar < 0 ? texts : texts.left(bar)).trimmed());
  if (bar >= 0)
    takeDescription(texts.mid(bar + 1).trimmed());
}

void TCustomRoomInterf::roomReply(QStringList& aLines, const QString& aId, const QString& aReply)
{
  takeReplyHead(aLines);
  parseRoomHeader(fCommonConf);
  if (fServerID == 0) {
    Close(false);
    return;
  }
  // The "c" and "p" values are only stored at this point; activateRoom hands the private one to
  // the control later. The lines taken are removed from the list, so Data below gets just the
  // remaining ones.
  parseReplyLines(aLines, false);
  // activateRoom refuses a room with a non-zero server id unless this flag is set, so it must be
  // set before the call below.
  fRestarting = true;
  Data = aLines.join(u'\r').trimmed();
  if (fDev || GetinterfInitialized()) {
    // 1.
    if (ICS() == S::icsDone) {
      if (!GetinterfInitialized())
        DoInitialized();
      activateRoom();
    }
  } else if (!fRestartPending) {
    // 2.
    DoInitialized();
    if (GetinterfInitialized())
      ShowWhenReady();
  }
  // 3.
  if (InterfaceUpdated() && !fWindowShown && ICS() == S::icsDone) {
    SetICS(S::icsDownloaded);
    return;
  }
  if (!Id().startsWith(u"rgam_") && fDataCachePending && GetdataCacheEnabled() && ICS() == S::icsDone
      && cacheLoginAllowed()) {
    // The configuration is loaded into the room early here, and the changed marks are then reset
    // so that loading does not count as a change.
    fRoom->Unserialize(fCommonConf, true);
    fRoom->resetChanged();
  }
  TGuiInterf::RequestCompleted(TRequestStatus::rsSuccess, aId, aReply);
}

void TCustomRoomInterf::parseRoomHeader(const QString& aConf)
{
  // With the id "chess", the text "{chess,[{i__,[{id,57},{done,false}" gives server id 57. Another
  // beginning, a missing brace or a number that does not fit 32 bits gives 0, on which roomReply
  // closes the room. The user is manager when the room already names them, or when {done,false}
  // directly follows the id.
  const QString head = u'{' + Id() + u",[{i__,[{id,"_s;
  if (!aConf.startsWith(head)) {
    fServerID = 0;
    fIsManager = true;
    return;
  }
  const qsizetype close = aConf.indexOf(u'}', head.size());
  bool ok = false;
  const quint32 id = close < 0 ? 0 : aConf.mid(head.size(), close - head.size()).toUInt(&ok);
  fServerID = ok ? id : 0;
  if (fUser && fRoom->Manager() == fUser->ID())
    fIsManager = true;
  else if (fServerID != 0)
    fIsManager = aConf.startsWith(head + QString::number(fServerID) + u"},{done,false}"_s);
  else
    fIsManager = true;
}

bool TCustomRoomInterf::parseReplyLines(QStringList& aLines, bool aApply)
{
  QString textBefore;
  bool textSeen = false;
  // The index moves on only past lines that stay; a "c", "p" or "h" line is removed, which brings
  // the next one to the same index. From "t=Hi", "c=X", "a=1" the list keeps "t=Hi" and "a=1".
  // Only the first "=" splits, so a value may contain more of them.
  for (qsizetype i = 0; i < aLines.size();) {
    const QString& line = aLines[i];
    if (line.startsWith(kErrorPrefix)) {
      applyReply(line.mid(kErrorPrefix.size()).trimmed(), QString(), QString(), textBefore);
      return false;
    }
    const qsizetype eq = line.indexOf(u'=');
    const QString name = eq < 0 ? QString() : line.left(eq);
    const QString value = line.mid(eq + 1);
    if (name == u"c") {
      fCommonConf = value;
      if (aApply)
        applyReply(QString(), value, QString(), QString());
    } else if (name == u"p") {
      fPrivateConf = value;
      if (aApply)
        applyReply(QString(), QString(), value, QString());
    } else if (name == u"h") {
      // An "h" value is applied even when the caller asked only for storing, and it does not
      // replace fCommonConf.
      applyReply(QString(), value, QString(), QString());
    } else {
      if (name == u"t" && !textSeen) {
        textBefore = value;
        textSeen = true;
      }
      ++i;
      continue;
    }
    aLines.removeAt(i);
  }
  return true;
}

void TCustomRoomInterf::applyReply(const QString& aError,
                                   const QString& aConf,
                                   const QString& aPrivate,
                                   const QString& /*aText*/)
{
  // 1.
  if (!aError.isEmpty()) {
    // The time shown sits in the low 16 bits and the delay above them: 3000 and 500 would pack to
    // 3000 + 500 * 65536 = 32771000. The time must stay below 65536, or it would run into the
    // delay.
    Announcement(aError, kErrorAnnounceMs | (kErrorAnnounceDelayMs << 16), false);
    Audio().playFromStart(u"error.ogg"_s);
  }
  // 2.
  if (!fRoom)
    return;
  // synchCompleted sets mode 2 and the lock for a whole reply. Finding mode 2 already set, this
  // call leaves both alone; resetting them after one line would change how the reply's later lines
  // are applied.
  const bool trusted = fRoom->ApplyMode() == 2;
  const bool wasLocked = fRoom->Locked();
  if (!trusted) {
    fRoom->setApplyMode(2);
    fRoom->SetLocked(true);
  }
  const auto restore = qScopeGuard([this, trusted, wasLocked] {
    if (trusted)
      return;
    fRoom->SetLocked(wasLocked);
    fRoom->setApplyMode(0);
  });
  // 3.
  if (isTerm(aConf))
    fRoom->Unserialize(aConf, false);
  // 4.
  if (isTerm(aPrivate) && fUser)
    if (TConfigSection* section = fUser->PrivateSection())
      section->UnserializeErlang(aPrivate, false);
}

void TCustomRoomInterf::synchCompleted(TRequestStatus aStatus, const QString& /*aId*/, const QString& aReply)
{
  if (aStatus != TRequestStatus::rsSuccess || !fRoom)
    return;
  QStringList lines = aReply.split(u'\r');
  const bool wasLocked = fRoom->Locked();
  fRoom->setApplyMode(2);
  fRoom->SetLocked(true);
  const auto restore = qScopeGuard([this, wasLocked] {
    fRoom->SetLocked(wasLocked);
    fRoom->setApplyMode(0);
  });
  // The leading "ok" is optional. The remaining lines are applied one by one in their order, and
  // those before an "err:" line stay applied.
  if (!lines.isEmpty() && lines.first() == u"ok")
    lines.removeFirst();
  parseReplyLines(lines, true);
}

// --- Activation ---

void TCustomRoomInterf::activateRoom()
{
  // Activation waits for a finished program and a control that is not yet initialised. It also
  // needs either no server id or a start reply, which roomReply marks with fRestarting.
  if (ICS() != S::icsDone || !fControl || fControl->interfInitialized() || !(fServerID == 0 || fRestarting))
    return;
  const TControlRequestMode mode = fControl->CRM();
  // 1.
  if ((mode == TControlRequestMode::crmOffline || mode == TControlRequestMode::crmDevel) && fServerID == 0)
    fServerID = fLocalNumber;
  // 2.
  ClearActiveControl();
  const bool wasLocked = fRoom->Locked();
  fRoom->SetLocked(true);
  fRoom->setApplyMode(2);
  // While this stays false, leaving early, by an exception too, puts the old lock back. Each
  // ending below sets it once the lock has the state it should keep; otherwise the guard would
  // undo that choice. The apply mode returns to 0 in every case.
  bool unlocked = false;
  const auto restore = qScopeGuard([this, &unlocked, wasLocked] {
    if (!unlocked)
      fRoom->SetLocked(wasLocked);
    fRoom->setApplyMode(0);
  });
  // 3.
  fControl->start();
  // An offline or development room that still had id 0 took its local number above, so local
  // number 3 reaches the control as server id 3.
  fControl->setServerID(fServerID);
  // 4.
  if (fIsManager && fRoom->Manager() == 0)
    fControl->setManager(fUser->ID());
  // 5. A custom room served elsewhere only needs the user's parameters; one this instance
  // serves (offline) answers the user's own requests, so the user is its member.
  if (RoomKind() == TRoomKind::Custom && !fDev && !fRoom->isServer()) {
    fControl->initUserParams(fUser, fPrivateConf, QString());
  } else {
    fControl->userConnect(QString::number(fUser->ID()), fUser, fPrivateConf, QString(), false);
    fUserInvolved = true;
  }
  // 6.
  if (fDev)
    fServerID = fUser->ID();
  // 7. A room restored from a saved file goes on from there.
  if (restoreSavedRoom()) {
    unlocked = true;
  } else if (fRoom->isDone() && isUserDone(*fUser)) {
    // With both the room and the user done there are no settings left to confirm, so the control
    // is prepared directly and the room unlocked.
    fControl->Prepare();
    if (fWindowShown && fRoomState == TRoomState::rsDone) {
      OnData.Clear();
      OnShow.Clear();
      fRoomState = TRoomState::rsNone;
      Done();
    }
    unlocked = true;
    fRoom->SetLocked(false);
  } else {
    // The settings panel keeps the configuration locked: its edits wait for the confirm.
    Prepare();
    unlocked = true;
  }
  // 8.
  titleUpdate();
}
