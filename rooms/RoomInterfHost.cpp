// TCustomRoomInterf: what the room's configuration, its control and the main screen ask of the
// room screen (the room host and the room screen's interfaces), its requests with the server
// id in front, the timed functions of a served room and the game data's parameters. See
// RoomInterf.h.
#include "rooms/RoomInterf.h"

#include "appcore/CoreGlobals.h"
#include "appcore/TextManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "media/AudioManager.h"
#include "net/Request.h"
#include "net/User.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomControl.h"
#include "screens/base/ExData.h"
#include "screens/dialogs/RoomDev.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The parameters of a room request: the room's server id first.
TVariantDynArray withServerId(quint32 aServerID, const TVariantDynArray& aParams)
{
  TVariantDynArray params;
  params.reserve(aParams.size() + 1);
  params.append(TVariant(aServerID));
  params.append(aParams);
  return params;
}

} // namespace

// --- Requests ---

bool TCustomRoomInterf::SendRequest(const QString& aReq,
                                    const TVariantDynArray& aParams,
                                    TScriptFunc* aProc,
                                    bool aReplyOnFail)
{
  return TGuiInterf::SendRequest(aReq, withServerId(fServerID, aParams), aProc, aReplyOnFail);
}

bool TCustomRoomInterf::SendRequest(const QString& aReq,
                                    const TVariantDynArray& aParams,
                                    std::function<void(TRequestReply&)> aHandler,
                                    bool aReplyOnFail)
{
  return TGuiInterf::SendRequest(aReq, withServerId(fServerID, aParams), std::move(aHandler), aReplyOnFail);
}

bool TCustomRoomInterf::ControlSendRequest(const QString& aReq,
                                           const TVariantDynArray& aParams,
                                           TRequestReply::TReplyCallback aProc,
                                           bool aReplyOnFail)
{
  if (!fControl)
    return false;
  return fControl->sendRequest(aReq, aParams, std::move(aProc), aReplyOnFail, nullptr, nullptr, QString());
}

// The package request's completion is the one its sender gave (the start reply's or the
// refresh's handler), else the screen's RequestCompleted.
bool TCustomRoomInterf::QueuePackageRequest(const QString& path,
                                            const TVariantDynArray& params,
                                            const QString& hash,
                                            TGetInterfaceEvent onReply,
                                            TRequestEvent aOnDone)
{
  return TGuiInterf::QueuePackageRequest(path, params, hash, std::move(onReply), std::move(aOnDone));
}

std::optional<QString> TCustomRoomInterf::NetworkLogin() const
{
  if (const auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
    return thread->Login();
  return std::nullopt;
}

// --- Development links ---

bool TCustomRoomInterf::DevelopmentLoaderHasServer() const
{
  return fDev && fDev->Server();
}

QString TCustomRoomInterf::LoaderTitle()
{
  return fDev ? fDev->GetTitle() : QString();
}

QString TCustomRoomInterf::LoaderDescription()
{
  return fDev ? fDev->GetDescription() : QString();
}

IRoomHost* TCustomRoomInterf::DevelopmentServer()
{
  TCustomDev* server = fDev ? fDev->Server() : nullptr;
  TGuiInterf* screen = server ? server->Interf() : nullptr;
  if (!screen || screen->Destroyed())
    return nullptr;
  return dynamic_cast<IRoomHost*>(screen);
}

// --- Stores and posted work ---

bool TCustomRoomInterf::SoundsEnabled() const
{
  return Audio().Enabled();
}

bool TCustomRoomInterf::TextExists(const QString& aName) const
{
  TTextManager& store = Text();
  const bool resourceMode = store.resourceMode();
  store.setResourceMode(false);
  const bool exists = store.Exists(aName);
  store.setResourceMode(resourceMode);
  return exists;
}

void TCustomRoomInterf::PostPrepare()
{
  const TLiveRef<TCustomRoomInterf> self(this);
  Loop().post(static_cast<const TCustomInterf*>(this), [self] {
    if (TCustomRoomInterf* room = self.get())
      room->Prepare();
  });
}

void TCustomRoomInterf::PostDone()
{
  const TLiveRef<TCustomRoomInterf> self(this);
  Loop().post(static_cast<const TCustomInterf*>(this), [self] {
    if (TCustomRoomInterf* room = self.get())
      room->Done();
  });
}

void TCustomRoomInterf::PostChangeManager()
{
  const TLiveRef<TCustomRoomInterf> self(this);
  Loop().post(static_cast<const TCustomInterf*>(this), [self] {
    if (TCustomRoomInterf* room = self.get())
      room->changeManager();
  });
}

// --- The room's members and values ---

TUser* TCustomRoomInterf::findUserByID(quint32 aId)
{
  return fControl ? fControl->findUserByID(aId) : nullptr;
}

TUser* TCustomRoomInterf::findUserByName(const QString& aKey)
{
  return fControl ? fControl->findUserByName(aKey) : nullptr;
}

TUser* TCustomRoomInterf::userConnect(
    const QString& aKey, std::unique_ptr<TUser> aUser, const QString& aPrivate, const QString& aPublic, bool aControl)
{
  return fControl ? fControl->userConnect(aKey, std::move(aUser), aPrivate, aPublic, aControl) : nullptr;
}

void TCustomRoomInterf::userDisconnect(const QString& aKey)
{
  if (fControl)
    fControl->userDisconnect(aKey);
}

TControlRequestMode TCustomRoomInterf::RequestMode() const
{
  return fControl ? fControl->CRM() : TControlRequestMode::crmInternet;
}

quint32 TCustomRoomInterf::RoomConfigID() const
{
  TConfigSection* base = fRoom ? fRoom->findSection(u"i__") : nullptr;
  TConfigParam* id = base ? base->find(u"id"_s) : nullptr;
  return id ? quint32(varToInt64(id->GetValue())) : 0;
}

std::optional<bool> TCustomRoomInterf::RoomFlag(const QString& aName) const
{
  const qsizetype dot = aName.indexOf(u'.');
  TConfigSection* section = fRoom && dot > 0 ? fRoom->findSection(aName.left(dot)) : nullptr;
  TConfigParam* param = section ? section->find(aName.mid(dot + 1)) : nullptr;
  if (!param)
    return std::nullopt;
  return varToBoolean(param->GetValue());
}

TRoomMode TCustomRoomInterf::RoomMode() const
{
  return fRoom ? fRoom->GetMode() : TRoomMode::rmNew;
}

// --- Timed functions of a served room ---

void TCustomRoomInterf::ScriptTimeOut(THtScriptParser* aSender)
{
  timeOutEvent(aSender && aSender->beginTimeout);
}

void TCustomRoomInterf::timeOutEvent(bool aBefore)
{
  if (!fControl || !fRoom || !fControl->isServer())
    return;
  if (aBefore) {
    fRoom->resetChanged();
    fRoom->setApplyMode(2);
    fRoom->SetLocked(true);
    return;
  }
  // The change is one synchronisation of the room; whatever fails, the configuration is let go
  // and the members hear of it.
  try {
    fControl->UserSynchronized(QString(), false);
  } catch (const std::exception& e) {
    fsScriptError(u"Exception"_s, QString::fromUtf8(e.what()));
  }
  try {
    fRoom->SetLocked(false);
  } catch (const std::exception& e) {
    fsScriptError(u"Exception"_s, QString::fromUtf8(e.what()));
  }
  fRoom->setApplyMode(0);
  fControl->sendRoomConfigNotification(nullptr, true, true);
  startAnimation();
  // Sent now, not with the next request.
  fControl->armNotificationTimer(QString());
}

// --- Game data ---

void TCustomRoomInterf::prepareParamsExData(ICustomExData& aData)
{
  if (!fRoom)
    return;
  // The status parameter every instance synchronises, and the private one that only the
  // serving instance holds (its members never receive "s__").
  const QString name = u"e__"_s + aData.Name();
  TConfigParam* privateData = nullptr;
  if (aData.PrivateDataExists() && fRoom->isServer())
    privateData = fRoom->get(u"s__")->addGlobalParam(name, TConfigParamType::cpDynArr, TVariantDynArray(), false);
  TConfigParam* status = fRoom->get(u"c__")->addGlobalParam(name, TConfigParamType::cpUInt64, kExDataStatusNone, false);
  aData.InitConfig(privateData, status);
}
