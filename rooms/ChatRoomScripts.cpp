// The chat room's classes as scripts see them: TChatRoomChanger, TChatRoomConfig,
// TChatRoomCtrl and TChatRoomInterf (the tables at the end). None has a by-name handler of its
// own: each class's script members beyond its table are its parent's. Scripts never make a
// room screen: the main screen opens rooms.
#include "appcore/MainThreadCall.h"
#include "config/ConfigError.h"
#include "config/GeneralSettings.h"
#include "core/ScriptException.h"
#include "rooms/ChatRoomConfig.h"
#include "rooms/ChatRoomControl.h"
#include "rooms/ChatRoomInterf.h"
#include "rooms/UserRoomCtrl.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

TObject* createChanger()
{
  return new TChatRoomChanger(nullptr, nullptr);
}

// The name is checked before anything is constructed, so a refused name leaves no half-made config
// behind; the script gets an EConfigError that quotes the name.
TObject* createConfig(const QString& aStrID)
{
  if (isGeneralSettingsName(aStrID))
    throw EConfigError(u"Invalid set name %1"_s.arg(aStrID));
  return new TChatRoomConfig(nullptr, aStrID);
}

// The control is built inside the callback because its constructor needs an IRoomHost, which
// CreateDetachedWith supplies. It starts in the crmInternet mode with an empty name and server id
// 0.
TObject* createControl()
{
  return TCustomRoomCtrl::CreateDetachedWith([](IRoomHost* aHost) {
    return new TChatRoomCtrl(aHost, TControlRequestMode::crmInternet, QString(), 0, nullptr);
  });
}

// Never returns: the declared result type only lets the function stand as the factory of
// "Create()" below, so a script calling it gets this exception instead of a screen.
TChatRoomInterf* makeScreenForScript()
{
  throw EHtScriptException(u"TChatRoomInterf: rooms are opened through the main screen"_s);
}

// Clear is virtual, so a screen derived from the chat room runs its own override here.
void clearScreen(TChatRoomInterf* self)
{
  self->Clear();
}

} // namespace

// The description is built once, at the first call, and the returned reference stays valid
// afterwards. Building it asks the parent class for its own description first, so the parent's
// always exists before this one. The three functions below work the same way.
const TClassInfo& TChatRoomChanger::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TChatRoomChanger>(u"TChatRoomChanger"_s, u"rooms"_s, &TUserRoomChanger::ScriptClassInfo())
          .Factory<onMainThread<&createChanger>>(u"Create()"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TChatRoomConfig::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TChatRoomConfig>(u"TChatRoomConfig"_s, u"rooms"_s, &TUserRoomConfig::ScriptClassInfo())
          .Factory<onMainThread<&createConfig>>(u"Create(aStrID : String)"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TChatRoomCtrl::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TChatRoomCtrl>(u"TChatRoomCtrl"_s, u"rooms"_s, &TUserRoomCtrl::ScriptClassInfo())
          .Factory<onMainThread<&createControl>>(u"Create()"_s)
          .Build());
  return filed.Info;
}

const TClassInfo& TChatRoomInterf::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TChatRoomInterf>(u"TChatRoomInterf"_s, u"rooms"_s, &TUserRoomInterf::ScriptClassInfo())
          .Factory<onMainThread<&makeScreenForScript>>(u"Create()"_s)
          .Method<onMainThread<&clearScreen>>(u"Clear()"_s)
          .Build());
  return filed.Info;
}

// Hands the parser these four classes only; calling this builds the parents' descriptions but does
// not register them here.
void RegisterChatRoomScripts(THtScriptParser* global)
{
  global->RegisterClass(TChatRoomChanger::ScriptClassInfo());
  global->RegisterClass(TChatRoomConfig::ScriptClassInfo());
  global->RegisterClass(TChatRoomCtrl::ScriptClassInfo());
  global->RegisterClass(TChatRoomInterf::ScriptClassInfo());
}
