// The user room's classes as scripts see them: TUserRoomChanger, TUserRoomConfig,
// TUserRoomCtrl and TUserRoomInterf (the tables at the end). None has a by-name handler of its
// own: each class's script members beyond its table are its parent's. Scripts never make a
// room screen: the main screen opens rooms.
#include "appcore/MainThreadCall.h"
#include "config/ConfigError.h"
#include "config/GeneralSettings.h"
#include "core/ScriptException.h"
#include "net/User.h"
#include "rooms/UserRoomConfig.h"
#include "rooms/UserRoomCtrl.h"
#include "rooms/UserRoomInterf.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// --- TUserRoomChanger and TUserRoomConfig ---

TObject* createChanger()
{
  // Neither a configuration nor a parameter stands behind a changer made by a script, unlike the
  // one changeQuery builds for each query.
  return new TUserRoomChanger(nullptr, nullptr);
}

TObject* createConfig(const QString& aStrID)
{
  // Tested before anything is allocated, so a refused name leaves no half-made configuration
  // behind.
  if (isGeneralSettingsName(aStrID))
    throw EConfigError(u"Invalid set name %1"_s.arg(aStrID));
  return new TUserRoomConfig(nullptr, aStrID);
}

// The call is virtual, so a derived configuration's override runs. A nil user from the script
// returns without effect.
void registerPublicOf(TUserRoomConfig* self, TUser* u)
{
  self->registerUserPublicParams(u);
}

// --- TUserRoomCtrl ---

TObject* createControl()
{
  // The null configuration makes the control build its own TUserRoomConfig through the maker its
  // constructor hands to the parent. The name is empty and the server id 0, so it stands for no
  // served room.
  return TCustomRoomCtrl::CreateDetachedWith([](IRoomHost* aHost) {
    return new TUserRoomCtrl(aHost, TControlRequestMode::crmInternet, QString(), 0, nullptr);
  });
}

// --- TUserRoomInterf ---

TUserRoomInterf* makeScreenForScript()
{
  // Raises on every call. The return type is there for the factory entry in the class table, which
  // keeps "Create()" known to scripts but answers it with this text.
  throw EHtScriptException(u"TUserRoomInterf: rooms are opened through the main screen"_s);
}

// An index raises the list error when the screen has no control, even index 0, whereas countUsers
// reads 0 there.
TUser* usersOf(TUserRoomInterf* self, qint32 aIndex)
{
  return self->Users(aIndex);
}

// The cast is unchecked: it holds because the property is filed in TUserRoomInterf's table alone,
// so self is that class or one derived from it.
TVariant readCountUsers(TObject* self)
{
  return TVariant(static_cast<TUserRoomInterf*>(self)->countUsers());
}

} // namespace

const TClassInfo& TUserRoomChanger::ScriptClassInfo()
{
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid. The initialiser asks for the parent's info, which therefore exists before this one.
  static const TFiledClass filed(
      TClassBuilder<TUserRoomChanger>(u"TUserRoomChanger"_s, u"rooms"_s, &TCustomRoomChanger::ScriptClassInfo())
          .Factory<onMainThread<&createChanger>>(u"Create()"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TUserRoomConfig::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TUserRoomConfig>(u"TUserRoomConfig"_s, u"rooms"_s, &TCustomRoomConfig::ScriptClassInfo())
          .Factory<onMainThread<&createConfig>>(u"Create(aStrID : String)"_s)
          .Method<onMainThread<&registerPublicOf>>(u"registerUserPublicParams(u: TUser)"_s)
          .Event<&TUserRoomConfig::OnPrepareUserPublicParams>(u"OnPrepareUserPublicParams"_s, u"TNotifyEvent"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TUserRoomCtrl::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TUserRoomCtrl>(u"TUserRoomCtrl"_s, u"rooms"_s, &TCustomRoomCtrl::ScriptClassInfo())
          .Factory<onMainThread<&createControl>>(u"Create()"_s)
          .Build());
  return filed.Info;
}

// countUsers is given no writer, hence the nullptr: scripts can only read it.
const TClassInfo& TUserRoomInterf::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TUserRoomInterf>(u"TUserRoomInterf"_s, u"rooms"_s, &TCustomRoomInterf::ScriptClassInfo())
          .Factory<onMainThread<&makeScreenForScript>>(u"Create()"_s)
          .Method<onMainThread<&usersOf>>(u"Users(aIndex: Integer): TUser"_s)
          .Property(u"countUsers"_s, u"Integer"_s, onMainThread<&readCountUsers>, nullptr)
          .Build());
  return filed.Info;
}

// None of the four derives from another; their parents are the custom room's classes, which must
// already be on the scope when this is called.
void RegisterUserRoomScripts(THtScriptParser* global)
{
  global->RegisterClass(TUserRoomChanger::ScriptClassInfo());
  global->RegisterClass(TUserRoomConfig::ScriptClassInfo());
  global->RegisterClass(TUserRoomCtrl::ScriptClassInfo());
  global->RegisterClass(TUserRoomInterf::ScriptClassInfo());
}
