// TUser for scripts: its by-name member handler (the rating and resources objects, the name
// and gender bindings, the blocked tests, the room sections and their parameters by name),
// the role constants and the class table.
#include "appcore/ConfigScripts.h"
#include "appcore/ParamValues.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "config/ConfigTypes.h"
#include "core/ObjectValue.h"
#include "net/User.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The parameter object a script assigns to "name" or "gender"; nullptr for anything else.
TConfigParam* assignedParam(const TVariant& value)
{
  return value.isObject() ? dynamic_cast<TConfigParam*>(VarToObject(value)) : nullptr;
}

// isblocked (x) and isblocker (x): a text is tested as a list of ids, anything else as one id.
bool answerBlockTest(const TUser& user, bool blocker, TMemberCall& call)
{
  call.RequireAtLeast(1);
  const TVariant x = call.Args.Value(0);
  bool result;
  if (x.isString())
    result = blocker ? user.isBlocker(varToStr(x)) : user.isBlocked(varToStr(x));
  else
    result = blocker ? user.isBlockerId(quint32(varToInt64(x))) : user.isBlockedId(quint32(varToInt64(x)));
  call.Result = TVariant(result);
  return true;
}

// A room parameter by member name, the private section first; "_" and a name gives the
// parameter object itself.
bool answerParamMember(TUser& user, const QString& name, TMemberCall& call)
{
  const auto lookup = [&user](QStringView paramName) -> TConfigParam* {
    for (TConfigSection* section : {user.PrivateSection(), user.PublicSection()})
      if (TConfigParam* param = section ? section->find(paramName) : nullptr)
        return param;
    return nullptr;
  };
  TConfigParam* param = lookup(name);
  const bool objectForm =
      !param && name.size() >= 2 && name.front() == u'_' && (param = lookup(QStringView(name).mid(1)));
  if (!param)
    return false;
  const TScriptArgs& args = call.Args;
  if (call.IsSetter) {
    compressValue(*param, call.Result);
    return true;
  }
  // A call with arguments assigns its first one (the room's synchronised set) before reading.
  if (args.Count() > 0 && param->ParamType() != TConfigParamType::cpExData)
    synchSetByCall(*param, args);
  if (objectForm)
    call.Result = VarFromObject(param);
  else
    call.Result = args.Count() > 0 ? extractedValue(*param, args) : extractedValue(*param);
  return true;
}

bool answerUserMember(TUser& user, TMemberCall& call)
{
  const QString name = configName(call.Name);
  if (!call.IsSetter) {
    if (name == u"invisible") {
      call.Result = TVariant(user.Invisible());
      return true;
    }
    if (name == u"rating" || name == u"resources") {
      call.Result = name == u"rating" ? VarFromObject(&user.Rating()) : VarFromObject(&user.Resources());
      return true;
    }
    if (name == u"isblocked" || name == u"isblocker")
      return answerBlockTest(user, name == u"isblocker", call);
    TConfigSection* section = name == u"private"  ? user.PrivateSection()
                              : name == u"public" ? user.PublicSection()
                                                  : nullptr;
    if (section) {
      call.Result = VarFromObject(section);
      return true;
    }
  } else if (name == u"name" || name == u"gender") {
    // A parameter object binds the source of the name or gender; a plain value goes to the
    // stored one (the published properties).
    if (TConfigParam* param = assignedParam(call.Result)) {
      if (name == u"name")
        user.SetNameParam(param);
      else
        user.SetGenderParam(param);
      return true;
    }
    return false;
  }
  return answerParamMember(user, name, call);
}

// A user made by a script is not the local user and speaks the given language.
TObject* createForScript(const QString& aLang)
{
  return new TUser(false, aLang);
}

template <auto Set, typename V> void writeOnMain(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(),
                   [&] { (static_cast<TUser*>(self)->*Set)(V(classbuilder::TArg<V>::read(value, nullptr))); });
}

void userClear(TUser* self)
{
  self->Clear();
}
bool userIsMale(TUser* self)
{
  return self->ScriptGender() == 0;
}
bool userIsFemale(TUser* self)
{
  return self->ScriptGender() == 1;
}
bool userIsNeuter(TUser* self)
{
  return self->ScriptGender() == 2;
}
QString userSerialize(TUser* self)
{
  return self->Serialize();
}
bool userUnserialize(TUser* self, QString data)
{
  return self->Unserialize(data);
}
TVariant userGender(TObject* self)
{
  TVariant value;
  callOnMainThread(runningEngine(), [&] { value = TVariant(static_cast<TUser*>(self)->ScriptGender()); });
  return value;
}
void userSetGender(TObject* self, const TVariant& value)
{
  callOnMainThread(runningEngine(), [&] { static_cast<TUser*>(self)->SetGender(quint8(varToInteger(value))); });
}
void writeOnRatingChanged(TUser* self, TScriptFunc* func)
{
  self->WriteOnRatingChanged(func);
}
void writeOnRankChanged(TUser* self, TScriptFunc* func)
{
  self->WriteOnRankChanged(func);
}

// grep tag: ORDER ROLE CONSTANTS. The roles, in their numeric order.
constexpr std::pair<const char16_t*, quint8> kRoles[] = {
    {u"ROLE_UNAUTHORIZE", ROLE_UNAUTHORIZE},
    {u"ROLE_USER", ROLE_USER},
    {u"ROLE_MODER", ROLE_MODER},
    {u"ROLE_ADMIN", ROLE_ADMIN},
    {u"ROLE_DEVEL", ROLE_DEVEL},
};

// A user a room screen or its room control holds is theirs to free: they read it after the
// script's handlers return.
bool mayFreeUser(const TObject* object)
{
  const auto* user = dynamic_cast<const TUser*>(object);
  return !user || !user->HasRoomScreen();
}

} // namespace

const TClassInfo& TUser::ScriptClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TUser>(u"TUser"_s, u"net"_s, &TObjectClassInfo())
          .Factory<&createForScript>(u"Create(aLang : String)"_s)
          .Handler(&mainThreadHandler<TUser, &answerUserMember>)
          .MayFree(&mayFreeUser)
          .Method<onMainThread<&userClear>>(u"Clear()"_s)
          .Method<onMainThread<&userIsMale>>(u"isMale(): boolean"_s)
          .Method<onMainThread<&userIsFemale>>(u"isFemale(): boolean"_s)
          .Method<onMainThread<&userIsNeuter>>(u"isNeuter(): boolean"_s)
          .Method<onMainThread<&userSerialize>>(u"Serialize(): String"_s)
          .Method<onMainThread<&userUnserialize>>(u"Unserialize(data : String) : Boolean"_s)
          .Property(u"gender"_s, u"integer"_s, &userGender, &userSetGender)
          .Property(u"ID"_s, u"Cardinal"_s, &readOnMainThread<TUser, &TUser::ID>, nullptr)
          .Property(u"Version"_s, u"Cardinal"_s, &readOnMainThread<TUser, &TUser::Version>, nullptr)
          .Property(u"growthRate"_s, u"Cardinal"_s, &readOnMainThread<TUser, &TUser::growthRate>, nullptr)
          .Property(u"Rank"_s, u"Word"_s, &readOnMainThread<TUser, &TUser::Rank>, nullptr)
          .Property(u"Role"_s, u"Byte"_s, &readOnMainThread<TUser, &TUser::Role>, nullptr)
          .Property(u"Points"_s, u"UInt64"_s, &readOnMainThread<TUser, &TUser::Points>, nullptr)
          .Property(
              u"Name"_s, u"string"_s, &readOnMainThread<TUser, &TUser::Name>, &writeOnMain<&TUser::SetName, QString>)
          .Property(
              u"Lang"_s, u"string"_s, &readOnMainThread<TUser, &TUser::Lang>, &writeOnMain<&TUser::SetLang, QString>)
          .Property(u"Platform"_s, u"string"_s, &readOnMainThread<TUser, &TUser::Platform>, nullptr)
          .Property(u"Volume"_s,
                    u"Extended"_s,
                    &readOnMainThread<TUser, &TUser::Volume>,
                    &writeOnMain<&TUser::SetVolume, double>)
          .Property(
              u"Pan"_s, u"Extended"_s, &readOnMainThread<TUser, &TUser::Pan>, &writeOnMain<&TUser::SetPan, double>)
          .Property(u"isMe"_s, u"Boolean"_s, &readOnMainThread<TUser, &TUser::isMe>, nullptr)
          .Event<&TUser::onRatingChanged, &writeOnRatingChanged>(u"onRatingChanged"_s, u"TNotifyEvent"_s)
          .Event<&TUser::onRankChanged, &writeOnRankChanged>(u"onRankChanged"_s, u"TNotifyEvent"_s)
          .Event<&TUser::onInvisibleChanged>(u"onInvisibleChanged"_s, u"TNotifyEvent"_s)
          .Build());
  return filed.Info;
}

void RegisterUserScripts(THtScriptParser* global)
{
  for (const auto& [name, role] : kRoles)
    global->RegisterConst(QString::fromUtf16(name), TVariant(qint32(role)));
  RegisterRatingScripts(global);
  RegisterResourcesScripts(global);
  global->RegisterClass(TUser::ScriptClassInfo());
}
