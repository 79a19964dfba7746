// TCustomRoomInterf: construction and destruction, the identifiers, the local room numbers,
// the script's variables and source, the teardown of the script, and the readers backed by
// the room program's functions. See RoomInterf.h.
#include "rooms/RoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigSection.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "cross_controls/forms/MirvoForm.h"
#include "lang/LangMissRecorder.h"
#include "net/Request.h"
#include "net/User.h"
#include "platform/GuiPlatform.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "screens/dialogs/RoomDev.h"
#include "screens/main/MainInterf.h"
#include "scripter/ScriptEngine.h"
#include "scripter/ScriptParser.h"
#include "scripter/lib/ScriptStringList.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// The window's container the screen lives in: the start's, else the window's own.
TNativeControl& hostOf(const TRoomStart& aStart)
{
  // The container wins even when a form is given too. This runs while the base class is still
  // being initialised, so the exception leaves before any member of the room exists.
  if (aStart.Container)
    return *aStart.Container;
  if (!aStart.Form)
    throw Exception(u"A room screen needs a window or a container"_s);
  return aStart.Form->NativeWindow();
}

// The version text's four numbers as one: 0 unless there are exactly four whole numbers.
quint32 versionNumber(const QString& aText)
{
  const QStringList parts = aText.split(u'.');
  // split keeps empty parts, so "1..2.3" passes this count as four parts and is then refused in
  // the loop, where the empty part is not a number.
  if (parts.size() != 4)
    return 0;
  quint32 result = 0;
  for (const QString& part : parts) {
    bool ok = false;
    const uint value = part.trimmed().toUInt(&ok);
    if (!ok)
      return 0;
    result = (result << 8) + (value & 0xFFu);
  }
  return result;
}

} // namespace

// --- Construction and destruction ---

TCustomRoomInterf::TCustomRoomInterf(const TRoomStart& aStart) : TCustomRoomInterf(aStart, kKind)
{
  // The delegated constructor has completed by now, so an exception from constructRoom still runs
  // the destructor. endRoom may then meet a null fControl.
  constructRoom(aStart, aStart.Params, aStart.Count);
}

// The identifier handed to the base class is provisional. For the name "@demo" and server id 7 it
// is "rcus_@demo_7"; step 5 of constructRoom replaces it with "rcus_demo", without the markers and
// the server id.
TCustomRoomInterf::TCustomRoomInterf(const TRoomStart& aStart, QStringView aKind)
    // 1.
    : TGuiInterf(aStart.Form, hostOf(aStart), aKind + u'_' + aStart.Name + u'_' + QString::number(aStart.ServerId))
{
  fKindPrefix = aKind.toString();
  // 2.
  fStatus.BindStatusBarMouse();
}

void TCustomRoomInterf::constructRoom(const TRoomStart& aStart, const TVariantDynArray& aParams, int aCount)
{
  const QString kind = KindPrefix();
  // 3.
  QString name = aStart.Name;
  TControlRequestMode mode = aStart.Mode;
  // A leading "@" asks for a development instance: "@demo" becomes "demo", fDev gets a loader, and
  // crmDevel replaces the mode given in aStart. The marker has to go before parseRoomName and the
  // identifiers use the name.
  if (name.startsWith(u'@')) {
    name.remove(0, 1);
    fDev = createRoomDev(name);
    mode = TControlRequestMode::crmDevel;
  }
  // 4.
  parseRoomName(name);
  // 5. The room's program parts are named after the room: its name is the script name.
  setInterfID(kind + u'_' + name);
  Name = name;
  SetscriptName(name);
  // 6.
  fRoom = createRoomConfig();
  // The lambda asks fRoom at each call, so the answer follows the configuration's present state
  // and is false once the destructor has moved fRoom away.
  fProgramTexts = std::make_unique<TRoomStoreTexts>(Text(), [this] { return fRoom && fRoom->isServer(); });
  fRoom->fOnChanged = TConfigNotifyEvent(
      [this](TObject*) {
        if (updateExData(false))
          UpdateExPanels();
      },
      this);
  // 7.
  fControl = createRoomControl(mode, aStart.ServerId);
  // 8.
  SetPredecessor(aStart.Replaced);
  // 9.
  startRoom(mode, kind, name, aStart.ServerId, aParams, aCount);
}

std::unique_ptr<TCustomRoomConfig> TCustomRoomInterf::createRoomConfig()
{
  return std::make_unique<TCustomRoomConfig>(this, Id());
}

std::unique_ptr<TCustomRoomCtrl> TCustomRoomInterf::createRoomControl(TControlRequestMode aMode, quint32 aServerID)
{
  // The control is given a plain pointer to the configuration. The configuration must therefore be
  // created first and freed last, the order constructRoom and the destructor keep.
  return std::make_unique<TCustomRoomCtrl>(this, aMode, Id(), aServerID, fRoom.get());
}

std::unique_ptr<TCustomDev> TCustomRoomInterf::createRoomDev(const QString& aName)
{
  return std::make_unique<TCustomRoomDev>(this, aName);
}

TCustomRoomInterf::~TCustomRoomInterf()
{
  // 1-3.
  endRoom();
  // 4. Each field is cleared before its object goes; the user goes after the control that
  // listed it.
  std::unique_ptr<TCustomRoomCtrl> control = std::move(fControl);
  // The move has already left fControl null, so a call back into the room during the control's
  // destruction finds no control instead of a half-destroyed one.
  control.reset();
  std::unique_ptr<TCustomRoomConfig> room = std::move(fRoom);
  room.reset();
  fUser = nullptr;
  fOwnedUser.reset();
  fNotificationList.reset();
  // 5.
  SetCancelRequestsOnDestroy(false);
}

void TCustomRoomInterf::endRoom()
{
  if (fRoomEnded)
    return;
  // Set before the work starts, so that a nested call returns at once as well as a later one.
  fRoomEnded = true;
  // 1.
  if (fControl && !fReplaced) {
    // Cancelling comes first so that it cannot catch the "out" sent next. A replaced room skips
    // both steps, because SetReplaced has already cancelled its requests and sent "out" with
    // "deferreddestruct".
    cancelOwnRequests();
    if (!BeSureToClose())
      sendOut(u"user"_s);
  }
  // 2-3. The room's cache data and its end.
  storeRoomCache();
  finishRoom();
}

void TCustomRoomInterf::cancelOwnRequests()
{
  if (!CancelRequestsOnDestroy() || Closing || Quitting)
    return;
  if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
    if (TRequestQueue* queue = thread->requestQueue())
      queue->CancelRequests(InterfIDNum());
}

void TCustomRoomInterf::sendOut(const QString& aParam)
{
  if (!fControl || IWM() != TInterfaceWorkingMode::iwmOnline || BeSureToClose()
      || fControl->CRM() == TControlRequestMode::crmOffline || isManagingDevelopment())
    return;
  fControl->sendRequest(u"out"_s, {TVariant(aParam)}, nullptr, false, nullptr, nullptr, QString());
}

void TCustomRoomInterf::SetReplaced(bool aValue)
{
  TGuiInterf::SetReplaced(aValue);
  if (!aValue)
    return;
  cancelOwnRequests();
  sendOut(u"deferreddestruct"_s);
  // Must stay after cancelOwnRequests, which does nothing once this setting is off.
  SetCancelRequestsOnDestroy(false);
}

// --- Identifiers and local numbers ---

quint32& TCustomRoomInterf::LocalRoomCounter()
{
  // One counter serves the whole process. It is handed out by reference so that drawing a number
  // raises it in place.
  static quint32 counter = 0;
  return counter;
}

quint32 TCustomRoomInterf::LocalRoomNumber()
{
  return drawLocalRoomNumber(LocalRoomCounter());
}

bool TCustomRoomInterf::AnswersLookupId(const QString& id) const
{
  return roomAnswersLookupId(id, RoomKind(), RequestMode(), Id(), GetuniqueID());
}

void TCustomRoomInterf::parseRoomName(QString& aName)
{
  fDefChat = true;
  if (const qsizetype caret = aName.indexOf(u'^'); caret >= 0) {
    fDefInvisible = true;
    aName.remove(caret, 1);
    return;
  }
  const auto* me = dynamic_cast<const TUser*>(Me);
  // Without a caret the signed-in user's own setting decides. When Me is null or not a TUser the
  // cast gives null, and the room defaults to visible.
  fDefInvisible = me && me->Invisible();
}

QString TCustomRoomInterf::RoomUniqueID(const QString& aId, quint32 aServerID, const QString& aSuffix)
{
  QString id = aId + u'_' + QString::number(aServerID);
  // With id "rcus_demo" and server id 7, the suffixes "a" and "_a" both give "rcus_demo_7_a",
  // while "", "_", "*" and "_*" give "rcus_demo_7".
  const QString suffix = aSuffix.startsWith(u'_') ? aSuffix.mid(1) : aSuffix;
  if (!suffix.isEmpty() && suffix != u"*")
    id += u'_' + suffix;
  return id;
}

QString TCustomRoomInterf::GetuniqueID() const
{
  // A server id of 0 means that the room has no number yet, so the base class's identifier stands
  // until one is set.
  return fServerID == 0 ? TGuiInterf::GetuniqueID() : RoomUniqueID(Id(), fServerID, fIDSuffix);
}

TCustomRoomDev* TCustomRoomInterf::RoomDev() const
{
  return dynamic_cast<TCustomRoomDev*>(fDev.get());
}

MainLoop& TCustomRoomInterf::Loop()
{
  return TGuiPlatform::installed()->mainLoop();
}

TMainInterf* TCustomRoomInterf::MainScreen() const
{
  return dynamic_cast<TMainInterf*>(mainScreen());
}

// --- The script ---

bool TCustomRoomInterf::LoadSource(const QString& aScriptName, bool aReset)
{
  TGuiInterf::LoadSource(aScriptName, aReset);
  fSource = RoomProgramSource(scriptProgram(), aScriptName);
  return true;
}

QString TCustomRoomInterf::scriptProgram()
{
  // The list is kept because GetUnitSource passes it on for each unit, so the program text has to
  // be built before its units are asked for.
  fIncludes = fControl ? fControl->getIncludeFiles(scriptName()) : QStringList();
  return RoomProgramTemplate(fIncludes);
}

bool TCustomRoomInterf::GetUnitSource(const QString& aUnitName, QString& aSource)
{
  // The initialiser goes by position, so its order must match the fields of TRoomProgramFlags.
  // Starting from the current values keeps what an earlier unit found when this one leaves a flag
  // alone.
  TRoomProgramFlags flags{fConfigExists,
                          fUserDoneExists,
                          fVersionExists,
                          fGetServerStrExists,
                          fTitleExists,
                          fDescriptionExists,
                          fUserPrivateExists};
  const bool found =
      fProgramTexts && RoomProgramUnit(*fProgramTexts, scriptName(), fIncludes, aUnitName, aSource, flags);
  fConfigExists = flags.ConfigExists;
  fUserDoneExists = flags.UserDoneExists;
  fVersionExists = flags.VersionExists;
  fGetServerStrExists = flags.GetServerStrExists;
  fTitleExists = flags.TitleExists;
  fDescriptionExists = flags.DescriptionExists;
  fUserPrivateExists = flags.UserPrivateExists;
  return found || TGuiInterf::GetUnitSource(aUnitName, aSource);
}

void TCustomRoomInterf::PrepareParser(TScriptEngine& aParser)
{
  if (DestroyedFlag())
    return;
  aParser.Publish(u"self"_s, this, u"TCustomRoomInterf"_s);
  aParser.Publish(u"control"_s, fControl.get());
  aParser.Publish(u"room"_s, fRoom.get());
  aParser.Publish(u"base"_s, fRoom->get(u"i__"));
  aParser.Publish(u"custom"_s, fRoom->get(u"c__"));
  aParser.Publish(u"server"_s, fRoom->get(u"s__"));
  aParser.Publish(u"me"_s, fUser);
  TGuiInterf::PrepareParser(aParser);
}

void TCustomRoomInterf::PrepareWindow()
{
  TGuiInterf::PrepareWindow();
  setStateDirectly(TInterfaceCreationState::icsInitialization);
  if (LoadSource(scriptName(), true))
    SetICS(TInterfaceCreationState::icsPreCompile);
  else
    Close(false);
}

void TCustomRoomInterf::DoInitialized()
{
  // 1.
  if (InterfaceUpdated() && !fWindowShown) {
    // An updated interface whose window is not shown yet steps back a state, and the rest waits
    // for a later call. The next test lets a room with server id 0 go on directly, but a numbered
    // one only when its window is shown or it is restarting.
    SetICS(TInterfaceCreationState::icsDownloaded);
    return;
  }
  // 2.
  if (ICS() != TInterfaceCreationState::icsDone || GetinterfInitialized()
      || !(fServerID == 0 || fWindowShown || fRestarting))
    return;
  // 3.
  if (TScriptFunc* handler = Scripter() ? Scripter()->Engine().FindFunction(u"___get_server_str"_s) : nullptr;
      handler && fGetServerStrExists)
    fControl->requestIntercept(u"getserverstr"_s)->onRequest.Bind(handler);
  // 4.
  TGuiInterf::DoInitialized();
  // 5.
  if (fControl && !fControl->interfInitialized())
    activateRoom();
}

void TCustomRoomInterf::makeOwnUser()
{
  auto user = std::make_unique<TUser>(true);
  user->SetRoomScreen(this);
  if (const auto* me = dynamic_cast<const TUser*>(Me))
    user->Unserialize(me->Serialize());
  // Done after the record is copied, so that the copy cannot undo it.
  if (fDefInvisible)
    user->SetInvisible(true);
  // The assignment frees an earlier own user, so fUser and the configuration's sender must be
  // pointed at the new one right after it.
  fOwnedUser = std::move(user);
  fUser = fOwnedUser.get();
  fUserInvolved = false;
  if (fRoom)
    fRoom->setSender(fUser);
}

void TCustomRoomInterf::DestroyScript()
{
  if (fControl && (fControl->interfInitialized() || InterfaceUpdated())) {
    if (fUserInvolved) {
      fControl->Clear();
      if (!DestroyedFlag())
        makeOwnUser();
      // makeOwnUser has already cleared this, but a destroyed screen skips that call and needs the
      // reset here.
      fUserInvolved = false;
    } else {
      // Here the screen still owns the user, who stays in use after Clear, so the user's
      // parameters are taken down first.
      if (fUser)
        fControl->deinitUserParams(fUser);
      fControl->Clear();
    }
  }
  TGuiInterf::DestroyScript();
}

void TCustomRoomInterf::ClearEvents()
{
  if (fUser)
    fUser->onRatingChanged.Clear();
  // Once the window has been shown, the configuration texts, the presence flags and the menus
  // survive a clearing of the events; before that they start again from nothing.
  if (!fWindowShown) {
    fCommonConf.clear();
    fPrivateConf.clear();
    fTitleExists = false;
    fDescriptionExists = fVersionExists = fConfigExists = false;
    fUserPrivateExists = fUserDoneExists = fGetServerStrExists = false;
    ResetMenus();
  }
  onDone.Clear();
  onSynchronized.Clear();
  onSynchDone.Clear();
  TGuiInterf::ClearEvents();
}

void TCustomRoomInterf::ResetMenus()
{
  TGuiInterf::ResetMenus();
  // Both are plain pointers that own nothing, so they are dropped together with the menus.
  fManageMenu = nullptr;
  fMenuHideShowRoom = nullptr;
}

void TCustomRoomInterf::AssignUser(TUser& aUser)
{
  TGuiInterf::AssignUser(aUser);
  // The record is copied into the existing object, so pointers to fUser held elsewhere stay valid.
  if (fUser)
    fUser->Unserialize(aUser.Serialize());
}

// --- Readers backed by script functions ---

std::optional<TVariant> TCustomRoomInterf::runScriptFunction(const QString& aName, const QList<TVariant>& aArgs) const
{
  TScriptEngine* engine = Scripter();
  if (!engine || engine->Closed() || !engine->Engine().FindFunction(aName))
    return std::nullopt;
  auto* self = const_cast<TCustomRoomInterf*>(this);
  try {
    return self->Call(aName, aArgs);
  } catch (const std::exception& e) {
    // The error is reported and then looks to the caller like a missing function, so each reader
    // falls back to its default.
    self->fsScriptError(u"Exception"_s, QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

bool TCustomRoomInterf::scriptReaderReady() const
{
  return GetinterfInitialized() && !DestroyedFlag();
}

QString TCustomRoomInterf::GetCaption() const
{
  const bool serving = fRoom && fRoom->isServer();
  // A serving room asks its script even before initialisation. Other rooms ask only between
  // initialisation and done, and otherwise use the base class's caption.
  if (serving || (GetinterfInitialized() && fRoom && !fRoom->isDone()))
    if (const std::optional<TVariant> title =
            runScriptFunction(u"___get_title"_s, {TVariant(fUser ? fUser->Lang() : QString())})) {
      // The package's routine gives a key or a text it translated itself.
      const TLangMissPause mayBeTranslated;
      return LangGet(varToStr(*title)).trimmed();
    }
  return TGuiInterf::GetCaption();
}

QString TCustomRoomInterf::GetDescription()
{
  if (scriptReaderReady() && fDescriptionExists)
    if (const std::optional<TVariant> text =
            runScriptFunction(u"___get_description"_s, {TVariant(fUser ? fUser->Lang() : QString())})) {
      // Has to live until LangGet returns, since a text that is already translated is not a known
      // key.
      const TLangMissPause mayBeTranslated;
      return LangGet(varToStr(*text)).trimmed();
    }
  return fDescription;
}

QString TCustomRoomInterf::VersionStr()
{
  if (scriptReaderReady() && fServerID != 0 && fVersionExists)
    if (const std::optional<TVariant> text = runScriptFunction(u"___get_version"_s, {}))
      return varToStr(*text).trimmed();
  // versionNumber turns this into 0, the same value it gives for a malformed version.
  return u"0.0.0.0"_s;
}

quint32 TCustomRoomInterf::Version()
{
  return versionNumber(VersionStr());
}

quint32 TCustomRoomInterf::Config()
{
  // The script's number is cut to 32 bits without a sign: -1 becomes 4294967295, which
  // ConfigNumber casts back to -1.
  if (scriptReaderReady() && fServerID != 0 && fConfigExists)
    if (const std::optional<TVariant> number = runScriptFunction(u"___get_config"_s, {}))
      return quint32(varToInt64(*number));
  return 0;
}

bool TCustomRoomInterf::isUserDone(const TUser& aUser) const
{
  if (scriptReaderReady() && fServerID != 0 && fUserDoneExists)
    if (const std::optional<TVariant> done =
            runScriptFunction(u"___get_user_done"_s, {VarFromObject(const_cast<TUser*>(&aUser))}))
      return varToBoolean(*done);
  // A room without its own check, one with server id 0, and a check that raised an exception all
  // count the user as done.
  return true;
}
