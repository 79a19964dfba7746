// TCustomRoomConfig: creation and links, the room-wide values, the room's parameters and their
// hooks, the done hook, the mode change, the reset and the settings-file rule. The change
// query and the rules are in RoomConfigRules.cpp, the script members in RoomConfigScripts.cpp.
#include "rooms/RoomConfig.h"

#include "appcore/CoreGlobals.h"
#include "appcore/ParamScriptData.h"
#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/VariantConvert.h"
#include "net/Request.h"
#include "net/User.h"
#include "rooms/RoomHost.h"
#include "scripter/ScriptClassInfo.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Keeps a room's parameters in the sections "i__" (room-wide), "c__" (custom) and "s__" (server)
// and ties their changes to the room screen. The prepare methods register the built-in parameters,
// the OnPrepare hooks then see the section, and a default rule goes to the parameters still
// without one. Later changes return through OnChanged: done runs doneHook, mode runs modeChanged,
// and manager notifies the host. The host and the control are separate links, and either may be
// missing.
const QString kInfo = u"i__"_s;
const QString kCustom = u"c__"_s;
const QString kServer = u"s__"_s;

// The parameters moved to the end of "i__" by the hook, in this order.
constexpr QStringView kMovedLast[] = {u"bet", u"rank", u"bank"};

} // namespace

TCustomRoomConfig::TCustomRoomConfig(TObject* aOwner, const QString& aStrID) : TConfigManager(aStrID)
{
  // A room host is kept as fInterf; any other owner goes to SetControl, which raises unless it is
  // an IRoomConfigControl. A null owner leaves both links unset.
  if (auto* host = dynamic_cast<IRoomHost*>(aOwner))
    fInterf = host;
  else if (aOwner)
    SetControl(aOwner);
  fOnChangeQuery = [this](TConfigParam* aParam, bool& aAllow) { changeQuery(aParam, aAllow); };
}

TCustomRoomConfig::~TCustomRoomConfig() = default;

// --- Links and the batch ---

void TCustomRoomConfig::SetControl(TObject* aControl)
{
  // Null passes the check and clears the link.
  if (aControl && !dynamic_cast<IRoomConfigControl*>(aControl))
    throw EConfigError(u"Invalid type Drazo control"_s);
  fControl.reset(aControl);
}

void TCustomRoomConfig::setSender(TUser* u)
{
  fSender.reset(u);
}

TUser* TCustomRoomConfig::Sender() const
{
  return fSender.get();
}

// --- Room-wide values ---

namespace {

TConfigParam* infoParam(const TConfigManager& set, QStringView aName)
{
  const TConfigSection* info = set.findSection(kInfo);
  return info ? info->find(aName) : nullptr;
}

} // namespace

bool TCustomRoomConfig::isDone() const
{
  const TConfigParam* done = infoParam(*this, u"done");
  return done && varToBoolean(done->GetValue());
}

bool TCustomRoomConfig::isBeta() const
{
  return fInterf && fInterf->TextExists(u".beta"_s);
}

quint32 TCustomRoomConfig::GetID() const
{
  const TConfigSection* info = findSection(kInfo);
  if (!info)
    throw EConfigError(u"id: parameter don't registered!"_s);
  return quint32(varToUInt64(info->Get(u"id")->GetValue()));
}

TRoomMode TCustomRoomConfig::GetMode() const
{
  const TConfigParam* mode = infoParam(*this, u"mode");
  return mode ? TRoomMode(varToInteger(mode->GetValue())) : TRoomMode::rmNew;
}

// Ignored while mode is not registered, unlike SetManager, which raises when the section is
// missing.
void TCustomRoomConfig::SetMode(TRoomMode aValue)
{
  if (TConfigParam* mode = infoParam(*this, u"mode"))
    mode->SetValue(TVariant(qint32(aValue)));
}

quint32 TCustomRoomConfig::GetManager() const
{
  const TConfigParam* manager = infoParam(*this, u"manager");
  return manager ? quint32(varToUInt64(manager->GetValue())) : 0;
}

void TCustomRoomConfig::SetManager(quint32 aValue)
{
  TConfigSection* info = findSection(kInfo);
  if (!info)
    throw EConfigError(u"manager: parameter don't registered!"_s);
  info->pSetParamValue(u"manager", TVariant(aValue));
}

const QStringList& TCustomRoomConfig::ModeEnumNames()
{
  // The order must match the numbers of TRoomMode: RoomModeToStr uses the value as an index, and
  // prepareBaseParams adds the enum texts in this order. Mode 2 thus reads "waiting" and mode 4
  // "playing".
  static const QStringList names{u"new"_s, u"hidden"_s, u"waiting"_s, u"replacing"_s, u"playing"_s, u"closed"_s};
  return names;
}

QString TCustomRoomConfig::RoomModeToStr(TRoomMode aMode)
{
  const QStringList& names = ModeEnumNames();
  const qsizetype index = qsizetype(aMode);
  // A value past the list is shown as its number, 9 as "9".
  return index < names.size() ? names[index] : QString::number(index);
}

bool TCustomRoomConfig::isServer() const
{
  const IRoomConfigControl* control = Control();
  if (!control)
    return false;
  // In development mode the room's manager plays the server, so without a host the answer is
  // false.
  switch (control->CRM()) {
  case TControlRequestMode::crmOffline: return true;
  case TControlRequestMode::crmDevel: return fInterf && fInterf->isManager();
  case TControlRequestMode::crmInternet: return false;
  }
  return false;
}

// --- TConfigManager ---

void TCustomRoomConfig::Log(const QString& s)
{
  if (!fInterf) {
    TConfigManager::Log(s);
    return;
  }
  const TClassInfo* info = ClassInfoOf(this);
  fInterf->ScriptError(info ? info->Name : u"TCustomRoomConfig"_s, s);
}

bool TCustomRoomConfig::isDevelopmentServer() const
{
  return fInterf && fInterf->HasDevelopmentLoader() && !fInterf->DevelopmentLoaderHasServer();
}

bool TCustomRoomConfig::keepsInSettings(const TConfigParam& aParam, bool aReading) const
{
  const TConfigSection* section = aParam.Owner();
  // General parameters do not count as stored, not even in "i__". A local parameter of another
  // section is therefore kept out before the game starts and only written, never read, after it.
  const bool storedInfo = section && section->Name() == kInfo && !aParam.General();
  if (!isGameStarted())
    return storedInfo;
  // A started game writes its stored choices and its local parameters, and reads none.
  return !aReading && (storedInfo || aParam.isLocal());
}

// --- The room's parameters ---

void TCustomRoomConfig::prepareParams()
{
  prepareBaseParams(false);
  prepareCustomParams(false);
}

// With aNoHook only the built-in parameters are registered; hookBaseParams must then be called
// separately for the hook, the default rule and the final order.
void TCustomRoomConfig::prepareBaseParams(bool aNoHook)
{
  TConfigSection* info = get(kInfo);
  using enum TConfigParamType;
  info->addGlobalParam(u"id"_s, cpUint, quint32(0), false)->SetOnChangeQuery(RuleHandler(TRoomRule::SetOnce));
  info->addGlobalParam(u"done"_s, cpBool, false, false)->OnChanged =
      TConfigNotifyEvent([this](TObject*) { doneHook(); });
  info->addGlobalParam(u"view"_s, cpStr, u"main"_s, false);
  TConfigParam* mode = info->addGlobalParam(u"mode"_s, cpEnum, qint32(0), false);
  for (const QString& name : ModeEnumNames())
    mode->addEnum(name);
  mode->SetOnChangeQuery(RuleHandler(TRoomRule::Manager));
  mode->Done();
  mode->OnChanged = TConfigNotifyEvent([this](TObject*) { modeChanged(this); });
  info->addGlobalParam(u"eternal"_s, cpBool, false, false);
  TConfigParam* manager = info->addGlobalParam(u"manager"_s, cpUint, quint32(0), false);
  manager->SetOnChangeQuery(RuleHandler(TRoomRule::ManagerChange));
  manager->Done();
  manager->OnChanged = TConfigNotifyEvent([this](TObject*) {
    if (fInterf)
      fInterf->PostChangeManager();
  });
  if (!aNoHook)
    hookBaseParams();
}

void TCustomRoomConfig::prepareCustomParams(bool aNoHook)
{
  TConfigSection* custom = get(kCustom);
  // An id that is already there keeps its value and rule, so this step can be repeated.
  if (!custom->paramExists(u"id")) {
    TConfigParam* id = custom->addGlobalParam(u"id"_s, TConfigParamType::cpUInt64, quint64(0), false);
    id->SetOnChangeQuery(RuleHandler(TRoomRule::Always));
    id->Done();
  }
  if (!aNoHook)
    hookCustomParams();
}

// Parameters that already have a change query keep it, so the rules set at registration or by a
// hook win. Only parameters present now are covered, which is why the hooks run before this.
void TCustomRoomConfig::SetDefaultRule(TConfigSection& section, TRoomRule aRule)
{
  for (qsizetype i = 0; i < section.Count(); ++i) {
    TConfigParam* param = section.paramAt(i);
    if (!TParamScriptData::hasChangeQuery(*param))
      param->SetOnChangeQuery(RuleHandler(aRule));
  }
}

// prepareParams does not include this step; server parameters are prepared by a call of their own.
void TCustomRoomConfig::prepareServerParams()
{
  TConfigSection* server = get(kServer);
  OnPrepareServerParams(server);
  SetDefaultRule(*server, TRoomRule::Always);
}

void TCustomRoomConfig::hookBaseParams()
{
  TConfigSection* info = get(kInfo);
  OnPrepareBaseParams(info);
  SetDefaultRule(*info, TRoomRule::Base);
  // Moving comes after the hook, so parameters the hook added also end up ahead of these three.
  for (QStringView name : kMovedLast)
    info->moveToEnd(name);
}

void TCustomRoomConfig::hookCustomParams()
{
  TConfigSection* custom = get(kCustom);
  OnPrepareCustomParams(custom);
  SetDefaultRule(*custom, TRoomRule::Manager);
}

// --- Change events ---

void TCustomRoomConfig::doneHook()
{
  if (!fInterf)
    return;
  // 1. The room is done when i__.done is set and the local user is done too.
  const TUser* me = fInterf->RoomUser();
  // Without a local user i__.done alone decides. With done set but the user not yet done, the room
  // goes the PostPrepare way.
  const bool done = isDone() && (!me || me->isDone());
  // 2.
  if (!done) {
    fInterf->PostPrepare();
    return;
  }
  // 3. A restoring screen replays state it has already finished.
  if (fInterf->Restored())
    return;
  if (IRoomConfigControl* control = Control()) {
    // The apply mode is 2 only while the control's Done runs. The handler puts it back before
    // rethrowing, since a failure would otherwise leave it on for later changes; PostDone is then
    // not reached.
    fApplyMode = 2;
    try {
      control->Done(false, false);
    } catch (...) {
      fApplyMode = 0;
      throw;
    }
    fApplyMode = 0;
  }
  fInterf->PostDone();
}

// The host switches its mode before onModeChanged fires, so handlers of that event find the screen
// already told. The presence update is skipped when GlobalRequest is null or not a TRequest.
void TCustomRoomConfig::modeChanged(TObject*)
{
  // 1. The presence names the open rooms and their modes.
  if (auto* thread = dynamic_cast<TRequest*>(GlobalRequest))
    thread->QueueUpdatePresence();
  // 2.
  if (fInterf)
    fInterf->changeRoomMode();
  // 3.
  onModeChanged(this);
}

// Resets the custom parameters under a lock and with events off. An exception is held in error
// instead of leaving at once, because the lock, apply mode and event flags must be restored first;
// it is rethrown as the last step.
void TCustomRoomConfig::resetToDefaultValues()
{
  // 1.
  const bool wasLocked = Locked();
  SetLocked(true);
  fApplyMode = 2;
  setEventsEnabled(false);
  fNotResetting = false;
  std::exception_ptr error;
  // 2.
  try {
    stepSynchReset();
    if (fInterf)
      fInterf->exDataClearItems();
    if (TConfigSection* custom = findSection(kCustom))
      custom->ResetToDefaultValues(TVariantDynArray{TVariant(u"id"_s)});
  } catch (...) {
    error = std::current_exception();
  }
  // 3. Unlocking applies what the reset parked; its refusal is raised after the clean-up.
  try {
    // Restores the caller's lock state rather than simply unlocking: if the set was locked on
    // entry, it stays locked and the parked changes wait for the caller's own unlock.
    SetLocked(wasLocked);
  } catch (...) {
    // The first failure wins, so an unlock that fails after a failed reset does not hide the
    // cause.
    if (!error)
      error = std::current_exception();
  }
  fApplyMode = 0;
  // The change marks are cleared while events are still off, before normal notification resumes.
  resetChanged();
  setEventsEnabled(true);
  fNotResetting = true;
  if (error)
    std::rethrow_exception(error);
}
