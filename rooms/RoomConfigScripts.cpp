// The room configuration and its changer for scripts: their by-name members, constructors,
// properties and events (the tables at the end), and the enumeration TRoomMode.
#include "appcore/ConfigScripts.h"
#include "config/ConfigError.h"
#include "config/ConfigParam.h"
#include "config/GeneralSettings.h"
#include "core/ObjectValue.h"
#include "core/StrUtils.h"
#include "core/VariantConvert.h"
#include "rooms/RoomChanger.h"
#include "rooms/RoomConfig.h"
#include "rooms/RoomHost.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// --- TCustomRoomConfig ---

bool answerConfigMember(TCustomRoomConfig& config, TMemberCall& call)
{
  // Only reads are answered by the names below. A call with IsSetter set skips the whole block and
  // goes to the parameter set's handler, even for a name such as isdone.
  if (!call.IsSetter) {
    const QString name = lowerCase(call.Name);
    if (name == u"isdone") {
      call.Result = TVariant(config.isDone());
      return true;
    }
    if (name == u"isbeta") {
      call.Result = TVariant(config.isBeta());
      return true;
    }
    if (name == u"isserver") {
      call.Result = TVariant(config.isServer());
      return true;
    }
    if (name == u"isdaemon") {
      call.Result = TVariant(false); // no instance of this program serves rooms unattended
      return true;
    }
    if (name == u"isinit") {
      // The && yields a plain bool, so a configuration without a screen answers false and
      // SoundsEnabled is not asked.
      call.Result = TVariant(config.Interf() && config.Interf()->SoundsEnabled());
      return true;
    }
    if (name == u"updatelastsynch") {
      // A script that calls this takes over the control's time stamp. Automatic updating goes off
      // first; then updateLastSynch(true, false) stamps the current time, because aUpdate is true
      // and nothing prohibits it. Later UserSynchronized calls pass aUpdate as false and leave the
      // stamp alone while the automatic flag stays off.
      if (IRoomConfigControl* control = config.Control()) {
        control->SetautoUpdateLastSynch(false);
        control->updateLastSynch(true, false);
      }
      // Without a control nothing is stamped, yet the name still counts as answered and does not
      // reach the parameter set.
      return true;
    }
  }
  // Every other name is the parameter set's.
  const THtGenericMethodHandler setHandler = ConfigManagerClassInfo().Handler;
  return setHandler && setHandler(call);
}

// A script's configuration has no screen and no control; the script's engine owns it. Its
// name follows the rule of every script's set.
TObject* createRoomConfig(const QString& aStrID)
{
  if (isGeneralSettingsName(aStrID))
    throw EConfigError(u"Invalid set name %1"_s.arg(aStrID));
  return new TCustomRoomConfig(nullptr, aStrID);
}

TCustomRoomConfig* asConfig(TObject* self)
{
  // The cast is unchecked, so self must be a TCustomRoomConfig; the accessors using it are bound
  // in that class's own table below.
  return static_cast<TCustomRoomConfig*>(self);
}

TVariant readID(TObject* self)
{
  TVariant value;
  // GetID raises when i__.id does not exist, unlike the Mode reader below, which gets rmNew for a
  // missing i__.mode.
  callOnMainThread(runningEngine(), [&] { value = TVariant(asConfig(self)->GetID()); });
  return value;
}

TVariant readMode(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(qint32(asConfig(self)->GetMode())); });
  return value;
}

void writeMode(TObject* self, const TVariant& value)
{
  // SetMode writes only when i__.mode exists, so assigning Mode on a set without that parameter
  // changes nothing.
  callOnMainThread(runningEngine(), [&] { asConfig(self)->SetMode(TRoomMode(varToInteger(value))); });
}

TVariant readManager(TObject* self)
{
  TVariant value;
  // Manager() forwards to the virtual GetManager, so a derived configuration's override answers
  // scripts too.
  callOnMainThread(runningEngine(), [&] { value = TVariant(asConfig(self)->Manager()); });
  return value;
}

void writeManager(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { asConfig(self)->SetManager(quint32(varToUInt64(value))); });
}

// --- TCustomRoomChanger ---

bool answerChangerMember(TCustomRoomChanger& changer, TMemberCall& call)
{
  const QString name = lowerCase(call.Name);
  // This test comes before the setter check because allow is the one name here that takes a value.
  // On a write the assigned value arrives in call.Result, the same field that carries the answer
  // of a read.
  if (name == u"allow") {
    if (call.IsSetter)
      changer.SetAllow(varToBoolean(call.Result));
    else
      call.Result = TVariant(changer.Allow());
    return true;
  }
  if (call.IsSetter)
    return false;
  if (name == u"iscontrol") {
    call.Result = TVariant(false); // scripts' rules never see a control asking
    return true;
  }
  if (name == u"isowner") {
    // The same test that the base queryChanger turns into allow, so a script's handler can combine
    // it with conditions of its own.
    call.Result = TVariant(changer.isUserParam());
    return true;
  }
  if (name == u"ismanager") {
    call.Result = TVariant(changer.isManager());
    return true;
  }
  if (name == u"owner") {
    // The owner is the parameter whose change is being judged, not its section or a member of the
    // room.
    call.Result = VarFromObject(changer.GetParam());
    return true;
  }
  return false;
}

TObject* createChanger()
{
  // With no configuration bound, mayFreeChanger lets the script free this object.
  return new TCustomRoomChanger(nullptr, nullptr);
}

// A changer bound to a configuration belongs to the change query running it, which reads it
// after the handler returns; a changer a script made itself is the script's to free.
bool mayFreeChanger(const TObject* object)
{
  // changeQuery holds its changer in a unique_ptr, so a script freeing it would leave
  // runChangeQuery reading Allow and Error from a dead object, followed by a second delete.
  const auto* changer = dynamic_cast<const TCustomRoomChanger*>(object);
  return !changer || !changer->Config();
}

TCustomRoomChanger* asChanger(TObject* self)
{
  return static_cast<TCustomRoomChanger*>(self);
}

TVariant readOldVal(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = asChanger(self)->GetoldVal(); });
  return value;
}

TVariant readNewVal(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = asChanger(self)->GetnewVal(); });
  return value;
}

TVariant readError(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(asChanger(self)->Error()); });
  return value;
}

void writeError(TObject* self, const TVariant& value)
{
  // The text matters only when allow ends up false: runChangeQuery then raises it as an
  // EConfigError. If it is left empty, a refused c__.note is recorded as
  // "error_synchronize_data#c__.note" and nothing is raised. With allow true the text is ignored.
  callOnMainThread(runningEngine(), [&] { asChanger(self)->SetError(varToStr(value)); });
}

} // namespace

const TClassInfo& TCustomRoomConfig::ScriptClassInfo()
{
  // The static is built once, on the first call, and later calls return the same description. Its
  // parent is the parameter set's class, whose handler answerConfigMember also falls back on.
  static const TFiledClass filed(
      TClassBuilder<TCustomRoomConfig>(u"TCustomRoomConfig"_s, u"rooms"_s, &ConfigManagerClassInfo())
          .Factory<onMainThread<&createRoomConfig>>(u"Create(aStrID : String)"_s)
          .Handler(&mainThreadHandler<TCustomRoomConfig, &answerConfigMember>)
          .Property(u"ID"_s, u"Cardinal"_s, &readID, nullptr)
          .Property(u"Mode"_s, u"TRoomMode"_s, &readMode, &writeMode)
          .Property(u"Manager"_s, u"Cardinal"_s, &readManager, &writeManager)
          .Event<&TCustomRoomConfig::OnPrepareBaseParams>(u"OnPrepareBaseParams"_s, u"TNotifyEvent"_s)
          .Event<&TCustomRoomConfig::OnPrepareUserPrivateParams>(u"OnPrepareUserPrivateParams"_s, u"TNotifyEvent"_s)
          .Event<&TCustomRoomConfig::OnPrepareCustomParams>(u"OnPrepareCustomParams"_s, u"TNotifyEvent"_s)
          .Event<&TCustomRoomConfig::OnPrepareServerParams>(u"OnPrepareServerParams"_s, u"TNotifyEvent"_s)
          .Event<&TCustomRoomConfig::onModeChanged>(u"onModeChanged"_s, u"TNotifyEvent"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TCustomRoomChanger::ScriptClassInfo()
{
  // MayFree ties the freeing of a changer to mayFreeChanger. oldVal and newVal have no writer, so
  // a handler can influence the outcome only through allow and Error.
  static const TFiledClass filed(
      TClassBuilder<TCustomRoomChanger>(u"TCustomRoomChanger"_s, u"rooms"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createChanger>>(u"Create()"_s)
          .Handler(&mainThreadHandler<TCustomRoomChanger, &answerChangerMember>)
          .MayFree(&mayFreeChanger)
          .Property(u"oldVal"_s, u"Variant"_s, &readOldVal, nullptr)
          .Property(u"newVal"_s, u"Variant"_s, &readNewVal, nullptr)
          .Property(u"Error"_s, u"String"_s, &readError, &writeError)
          .Build());
  return filed.Info;
}

void RegisterRoomConfigScripts(THtScriptParser* global)
{
  // Mode crosses to scripts as a bare number, so these names must keep the order of TRoomMode. For
  // example, rmWaiting is second here and has the value 1, although the text of i__.mode for 1 is
  // "hidden".
  global->RegisterEnum({u"TRoomMode"_s,
                        {u"rmNew"_s,
                         u"rmWaiting"_s,
                         u"rmPlaying"_s,
                         u"rmHidden"_s,
                         u"rmSuspended"_s,
                         u"rmReplacing"_s,
                         u"rmFrozen"_s,
                         u"rmClosed"_s}});
  // The Mode property refers to TRoomMode by name, and the enumeration is already on the scope at
  // this point.
  global->RegisterClass(TCustomRoomConfig::ScriptClassInfo());
  global->RegisterClass(TCustomRoomChanger::ScriptClassInfo());
}
