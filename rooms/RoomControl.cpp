// TCustomRoomCtrl: creation, the room's start and end, the base virtual operations, the room
// values and the request intercepts (the members: RoomControlMembers.cpp).
#include "rooms/RoomControl.h"

#include "appcore/CoreGlobals.h"
#include "config/ConfigParam.h"
#include "core/VariantConvert.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl_p.h"
#include "rooms/RoomHost.h"

#include <utility>

using room_control::isTerm;

namespace {

// A room name is its screen identifier without the kind prefix ("rcus_").
constexpr qsizetype kKindPrefixLength = 5;

// Removes the members, the last first. A removal may take others along (a handler may
// disconnect further members), so each step checks the list's current length.
void disconnectAll(TCustomRoomCtrl& aControl)
{
  for (qint32 i = aControl.countUsers() - 1; i >= 0; --i)
    if (i < aControl.countUsers())
      aControl.userDisconnect(aControl.getUser(i));
}

} // namespace

// --- TUserEnumerator ---

TUserEnumerator::TUserEnumerator(TCustomRoomCtrl* aControl) : fControl(aControl), fSerial(aControl->objectSerial()) {}

TCustomRoomCtrl& TUserEnumerator::control() const
{
  if (!TObject::liveObject(quintptr(static_cast<TObject*>(fControl)), fSerial))
    throw EHtScriptException(QStringLiteral("Object instance expected"));
  return *fControl;
}

bool TUserEnumerator::Next()
{
  ++fPosition;
  return fPosition < control().countUsers();
}

void TUserEnumerator::GetCurrent(TVariant& Value)
{
  Value = TVariant::object(control().getUser(fPosition));
}

// --- Creation and end ---

TCustomRoomCtrl::TCustomRoomCtrl(
    IRoomHost* aOwner, TControlRequestMode aCRM, const QString& aName, quint32 aServerID, TCustomRoomConfig* aRoom)
    : TCustomRoomCtrl(aOwner, aCRM, aName, aServerID, aRoom, [](TCustomRoomCtrl* aControl, const QString& aRoomName) {
        return std::make_unique<TCustomRoomConfig>(aControl, aRoomName);
      })
{}

TCustomRoomCtrl::TCustomRoomCtrl(IRoomHost* aOwner,
                                 TControlRequestMode aCRM,
                                 const QString& aName,
                                 quint32 aServerID,
                                 TCustomRoomConfig* aRoom,
                                 const TRoomConfigMaker& aMakeRoom)
    : fHost(aOwner), fLoop(aOwner->Loop()), fName(aName.mid(kKindPrefixLength)), fCRM(aCRM), fInterfIDStr(aName)
{
  // 1-2.
  TCustomRoomCtrl::init(aName, aServerID, aRoom);
  // 3. A control without a configuration makes its own, of its kind.
  if (!aRoom) {
    fOwnedRoom = aMakeRoom(this, aName);
    fRoom = fOwnedRoom.get();
    fRoom->fOnChanged = TConfigNotifyEvent([](TObject*) {}, this);
  }
  // 4.
  fRoom->SetControl(this);
}

TCustomRoomCtrl::~TCustomRoomCtrl()
{
  TCustomRoomCtrl::deinit();
}

void TCustomRoomCtrl::init(const QString& /*aName*/, quint32 aServerID, TCustomRoomConfig* aRoom)
{
  fLastSynch = QDateTime::currentDateTime();
  fAutoUpdateLastSynch = true;
  fNotifications.clear();
  fCommands.clear();
  fSendNotsTimer = 0; // made when a request arms it
  fInterfInitialized = false;
  fUsers.clear();
  const auto* me = dynamic_cast<const TUser*>(Me);
  fLang = me ? me->Lang() : QString();
  ClearScriptEvents();
  fRoom = aRoom;
  fServerID = aServerID;
  fRoomCrt = aRoom != nullptr;
  fCloseWhenAllUsersLeave = true;
  fRelatedRooms.clear();
  fRequestList.clear();
}

void TCustomRoomCtrl::deinit()
{
  if (fDeinitDone)
    return;
  fDeinitDone = true;
  freeIntercepts();
  fInterfInitialized = false;
  // A veto has no effect now: the room is no longer initialised.
  disconnectAll(*this);
  fUsers.clear();
  fOwnedRoom.reset();
  if (!fRoomCrt)
    fRoom = nullptr;
  stopFlushTimer();
}

void TCustomRoomCtrl::ClearScriptEvents()
{
  onInitialized.Clear();
  onSynchronized.Clear();
  onDone.Clear();
  onUserConnect.Clear();
  onUserDisconnect.Clear();
}

void TCustomRoomCtrl::Prepare()
{
  fRoom->Prepare();
}

void TCustomRoomCtrl::start()
{
  // 1.
  fRoom->Clear(TVariantDynArray());
  const bool wasLocked = fRoom->Locked();
  fRoom->SetLocked(true);
  try {
    // 2-3.
    fHost->registerExDataParams();
    fRoom->prepareParams();
    // 4. The serving side makes its own parameters; a member takes the start reply's.
    if (isServer())
      fRoom->prepareServerParams();
    else if (const QString common = fHost->CommonConf(); isTerm(common))
      fRoom->Unserialize(common, false);
    // 5.
    fRoom->get(u"i__")->pSetParamValue(u"id", TVariant(fServerID));
    // 6. Members connected before the start get their terms now.
    if (!fInterfInitialized) {
      fInterfInitialized = true;
      onInitialized(this);
      for (size_t i = 0; i < fUsers.size(); ++i) {
        // Copies: the scripts initUserParams runs may grow the list, and it clears the
        // member's pending texts.
        TUser* u = fUsers[i].User;
        const QString pendingPrivate = fUsers[i].PendingPrivate;
        const QString pendingPublic = fUsers[i].PendingPublic;
        initUserParams(u, pendingPrivate, pendingPublic);
      }
    }
  } catch (...) {
    fRoom->SetLocked(wasLocked);
    throw;
  }
  // 7.
  fRoom->SetLocked(wasLocked);
}

void TCustomRoomCtrl::Clear()
{
  ClearScriptEvents();
  fInterfInitialized = false;
  disconnectAll(*this);
  freeIntercepts();
  fRoom->Clear(TVariantDynArray());
}

void TCustomRoomCtrl::freeIntercepts()
{
  fRequestList.clear();
}

// --- Virtual operations ---

void TCustomRoomCtrl::Done(bool afterrestart, bool /*started*/)
{
  if (!afterrestart && onDone.Assigned())
    onDone(this);
  fRoom->Done();
}

void TCustomRoomCtrl::userDone(TUser* u)
{
  if (onUserConnect.Assigned())
    onUserConnect(u);
}

TUser* TCustomRoomCtrl::UserSynchronized(const QString& aUser, bool aProhibitUpdateLastSynch)
{
  TConfigSection* custom = fRoom->get(u"c__");
  custom->pSetParamValue(u"id", TVariant(varToUInt64(custom->pGetParamValue(u"id")) + 1));
  updateLastSynch(false, aProhibitUpdateLastSynch);
  return findUserByName(aUser);
}

void TCustomRoomCtrl::doneSynchronized(const TVariant&) {}

void TCustomRoomCtrl::Log(const QString&) {}

void TCustomRoomCtrl::updateLastSynch(bool aUpdate, bool aProhibit)
{
  if (!aProhibit && (aUpdate || fAutoUpdateLastSynch))
    fLastSynch = QDateTime::currentDateTime();
}

bool TCustomRoomCtrl::checkDowntime()
{
  return false;
}

QString TCustomRoomCtrl::outProcessing(TUser*, const TVariantDynArray&)
{
  return QString();
}

QString TCustomRoomCtrl::privateData(TUser*, bool)
{
  return QString();
}

TUser* TCustomRoomCtrl::nextManager()
{
  return nullptr;
}

void TCustomRoomCtrl::logPrivateData() {}

// --- Room values ---

void TCustomRoomCtrl::SetrelatedRooms(const TVariant& Value)
{
  fRelatedRooms.clear();
  if (Value.isArray() && Value.elementType() == varVariant) {
    for (const TVariant& item : Value.items())
      fRelatedRooms.append(quint32(varToInt64(item)));
  } else {
    fRelatedRooms.append(quint32(varToInt64(Value)));
  }
}

void TCustomRoomCtrl::setManager(quint32 aValue)
{
  fRoom->get(u"i__")->pSetParamValue(u"manager", TVariant(aValue));
}

void TCustomRoomCtrl::setServerID(quint32 aValue)
{
  fServerID = aValue;
  fRoom->get(u"i__")->pSetParamValue(u"id", TVariant(aValue));
}

bool TCustomRoomCtrl::isServer() const
{
  return fRoom && fRoom->isServer();
}

QString TCustomRoomCtrl::titleByLang(const QString& /*aID*/) const
{
  return fHost->Title();
}

QString TCustomRoomCtrl::descriptionByLang(const QString& /*aID*/) const
{
  try {
    return fHost->Description();
  } catch (const Exception& e) {
    return e.message();
  }
}

QString TCustomRoomCtrl::roomRequest(const QString&, const QString&, const TVariantDynArray&)
{
  return QString();
}

void TCustomRoomCtrl::commandExecute(const QString& aCmd)
{
  if (fCommandRecorder)
    fCommandRecorder(aCmd);
}

QString TCustomRoomCtrl::userPropertiesChanged(
    const QString& aUser, const TVariant&, const TVariant&, const TVariant&, const TVariant&)
{
  return getAllUserNames(aUser);
}

// --- Request intercepts ---

TRequestIntercept* TCustomRoomCtrl::requestIntercept(const QString& aGet)
{
  // On an instance that does not serve the room, the key ends in "*", which no request name
  // does: the intercept never runs there.
  QString key = aGet.trimmed().toLower();
  if (!isServer())
    key += u'*';
  auto intercept = std::make_unique<TRequestIntercept>(this);
  TRequestIntercept* result = intercept.get();
  fRequestList.push_back({key, std::move(intercept)});
  return result;
}

TRequestIntercept* TCustomRoomCtrl::findIntercept(const QString& aKey) const
{
  for (const TIntercept& entry : fRequestList)
    if (entry.Key == aKey)
      return entry.Intercept.get();
  return nullptr;
}
