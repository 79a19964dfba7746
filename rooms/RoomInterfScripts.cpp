// TCustomRoomInterf as scripts see it: the room screen's published values and events, which
// the room program binds ("self.onDone := ...") and reads. Scripts never make a room screen:
// the main screen opens rooms.
#include "appcore/MainThreadCall.h"
#include "core/ScriptException.h"
#include "rooms/RoomInterf.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

using R = TCustomRoomInterf;

R* makeForScript()
{
  throw EHtScriptException(u"TCustomRoomInterf: rooms are opened by the main screen"_s);
}
R& room(TObject* object)
{
  return *static_cast<R*>(object);
}
TVariant readStatusBar(TObject* object)
{
  return TVariant(room(object).GetstatusBar());
}
TVariant readIsManager(TObject* object)
{
  return TVariant(room(object).isManager());
}
TVariant readServerId(TObject* object)
{
  return TVariant(room(object).ServerID());
}
TVariant readVersionStr(TObject* object)
{
  return TVariant(room(object).VersionStr());
}
TVariant readVersion(TObject* object)
{
  return TVariant(room(object).Version());
}
TVariant readConfig(TObject* object)
{
  return TVariant(room(object).Config());
}
TVariant readDescription(TObject* object)
{
  return TVariant(room(object).GetDescription());
}

TClassInfo buildClassInfo()
{
  // clang-format off
  return TClassBuilder<R>(u"TCustomRoomInterf"_s, u"rooms"_s, &TGuiInterf::ScriptClassInfo())
      .Factory<onMainThread<&makeForScript>>(u"Create()"_s)
      .Property(u"statusBar"_s, u"string"_s, onMainThread<&readStatusBar>, nullptr)
      .Property(u"isManager"_s, u"Boolean"_s, onMainThread<&readIsManager>, nullptr)
      .Property(u"ServerID"_s, u"Cardinal"_s, onMainThread<&readServerId>, nullptr)
      .Property(u"VersionStr"_s, u"string"_s, onMainThread<&readVersionStr>, nullptr)
      .Property(u"Version"_s, u"Cardinal"_s, onMainThread<&readVersion>, nullptr)
      .Property(u"Config"_s, u"Cardinal"_s, onMainThread<&readConfig>, nullptr)
      .Property(u"Description"_s, u"string"_s, onMainThread<&readDescription>, nullptr)
      .Event<&R::onDone>(u"onDone"_s, u"TNotifyEvent"_s)
      .Event<&R::onSynchronized>(u"onSynchronized"_s, u"TNotifyEvent"_s)
      .Event<&R::onSynchDone>(u"onSynchDone"_s, u"TNotifyEvent"_s)
      .Build();
  // clang-format on
}

} // namespace

const TClassInfo& TCustomRoomInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}
