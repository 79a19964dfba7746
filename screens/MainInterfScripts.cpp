// TMainInterf as scripts see it: the class with its constructor text and its published
// properties and events. Its methods and the status bar come with the main screen's script
// members.
#include "appcore/MainThreadCall.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "screens/MainInterf.h"
#include "scripter/ClassBuilder.h"

using namespace Qt::StringLiterals;

namespace {

using M = TMainInterf;

M* self(TObject* object)
{
  return static_cast<M*>(object);
}

// The program has one main screen, made at start: a script cannot make another.
M* makeForScript(TObject*)
{
  throw EHtScriptException(u"The main screen cannot be created by a script"_s);
}

TVariant readBetAllowed(TObject* object)
{
  return TVariant(self(object)->betAllowed());
}
TVariant readGameIsFee(TObject* object)
{
  return TVariant(self(object)->gameIsFee());
}
TVariant readVersion(TObject* object)
{
  return TVariant(self(object)->Version());
}
TVariant readLogged(TObject* object)
{
  return TVariant(self(object)->Logged());
}
TVariant readFriendFilters(TObject* object)
{
  return TVariant(self(object)->friendFilters());
}
void writeFriendFilters(TObject* object, const TVariant& value)
{
  self(object)->SetfriendFilters(varToInt64(value));
}
TVariant readUnreadNotifications(TObject* object)
{
  return TVariant(self(object)->unreadNotifications());
}
void writeUnreadNotifications(TObject* object, const TVariant& value)
{
  self(object)->SetunreadNotifications(quint32(varToInt64(value)));
}

TClassInfo buildClassInfo()
{
  TClassBuilder<M> builder(u"TMainInterf"_s, u"screens"_s, &TGuiInterf::ScriptClassInfo());
  // clang-format off
  builder.Factory<onMainThread<&makeForScript>>(u"Create(aOwner: TObject)"_s)
      .Property(u"betAllowed"_s, u"Boolean"_s, onMainThread<&readBetAllowed>, nullptr)
      .Property(u"gameIsFee"_s, u"Int64"_s, onMainThread<&readGameIsFee>, nullptr)
      .Property(u"Version"_s, u"string"_s, onMainThread<&readVersion>, nullptr)
      .Property(u"appVersionStr"_s, u"string"_s, onMainThread<&readVersion>, nullptr)
      .Property(u"Logged"_s, u"Boolean"_s, onMainThread<&readLogged>, nullptr)
      .Property(u"friendFilters"_s, u"Int64"_s, onMainThread<&readFriendFilters>, onMainThread<&writeFriendFilters>)
      .Property(u"unreadNotifications"_s, u"Cardinal"_s,
                onMainThread<&readUnreadNotifications>, onMainThread<&writeUnreadNotifications>)
      .Event<&M::onNotification>(u"onNotification"_s, u"TNotifyEvent"_s)
      .Event<&M::onGeneralConfigChanged>(u"onGeneralConfigChanged"_s, u"TScriptFunc"_s);
  // clang-format on
  return builder.Build();
}

} // namespace

const TClassInfo& TMainInterf::ScriptClassInfo()
{
  static const TFiledClass filed(buildClassInfo());
  return filed.Info;
}
