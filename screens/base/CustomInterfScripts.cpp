// TCustomInterf as scripts see it: the by-name member handler CustomInterfHandler and the
// class's description (the table at the end).
#include "screens/base/CustomInterf.h"

#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "lang/CustomLang.h"
#include "screens/base/ScreenThread_p.h"
#include "scripter/ClassBuilder.h"
#include "scripter/MemberCall.h"

using namespace Qt::StringLiterals;

namespace {

using C = TCustomInterf;

// A start parameter as the member params gives it: a Boolean as a Boolean, any text as a
// string, anything else unchanged.
TVariant paramValue(const TVariant& value)
{
  if (value.isString())
    return TVariant(varToStr(value));
  return value;
}

// The handler of the class the screen's panel part inherits (the container's).
bool answerByPanel(TMemberCall& call)
{
  for (const TClassInfo* info = &TPanel::ScriptClassInfo(); info; info = info->Parent)
    if (info->Handler)
      return info->Handler(call);
  return false;
}

// The members start, restart, params, call, destroyed and lang, in that order, by name without
// regard to case; a write to one of them is answered and changes nothing. Other names, and
// start, restart, params and call with another number of arguments, go to the container's
// handler.
bool answerCustomInterfMember(C& screen, TMemberCall& call)
{
  const QString name = call.Name.toLower();
  static const QStringList kMembers = {u"start"_s, u"restart"_s, u"params"_s, u"call"_s, u"destroyed"_s, u"lang"_s};
  if (call.IsSetter)
    return kMembers.contains(name) || answerByPanel(call);
  const TScriptArgs& args = call.Args;
  const qint32 count = args.Count();
  if (name == u"start"_s && (count == 1 || count == 2)) {
    if (count == 1)
      screen.Start(args.Text(0));
    else
      screen.Start(args.Text(0), args.Value(1));
    call.Result = TVariant();
  } else if (name == u"restart"_s && (count == 0 || count == 1)) {
    if (count == 0)
      screen.Restart();
    else
      screen.Restart(args.Value(0));
    call.Result = TVariant();
  } else if (name == u"params"_s && count == 1) {
    call.Result = paramValue(screen.Param(args.Integer(0)));
  } else if (name == u"call"_s && (count == 1 || count == 2)) {
    call.Result = screen.Call(args.Text(0), count == 2 ? C::ParamsOf(args.Value(1)) : TVariantDynArray(), call.Engine);
  } else if (name == u"destroyed"_s) {
    call.Result = TVariant(screen.DestroyedFlag());
  } else if (name == u"lang"_s) {
    call.Result = VarFromObject(screen.Lang());
  } else {
    return answerByPanel(call);
  }
  return true;
}

C* makeForScript(TObject* aOwner, const QString& aName)
{
  return new C(aOwner, aName);
}

// The script's Close asks the close query.
void closeForScript(C* screen)
{
  screen->Close(false);
}

C* self(TObject* object)
{
  return static_cast<C*>(object);
}
TVariant readLaunches(TObject* object)
{
  return TVariant(self(object)->Launches());
}
TVariant readId(TObject* object)
{
  return TVariant(self(object)->Id());
}
TVariant readFullId(TObject* object)
{
  return TVariant(self(object)->fullID());
}
TVariant readIsMainScreen(TObject* object)
{
  return TVariant(self(object)->isMWNDTS());
}
TVariant readCountParams(TObject* object)
{
  return TVariant(qint32(self(object)->countParams()));
}

} // namespace

const TClassInfo& TCustomInterf::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(TClassBuilder<C>(u"TCustomInterf"_s, u"screens"_s, &TPanel::ScriptClassInfo())
      .Factory<onMainThread<&makeForScript>>(u"Create(aOwner: TObject; aName: string)"_s)
      .Handler(&mainThreadHandler<C, &answerCustomInterfMember>)
      .Method<onMainThread<&closeForScript>>(u"Close()"_s)
      // The published members.
      .Property(u"Launches"_s, u"Cardinal"_s, onMainThread<&readLaunches>, nullptr)
      .Property(u"Id"_s, u"string"_s, onMainThread<&readId>, nullptr)
      .Property(u"fullID"_s, u"string"_s, onMainThread<&readFullId>, nullptr)
      .Property(u"isMWNDTS"_s, u"Boolean"_s, onMainThread<&readIsMainScreen>, nullptr)
      .Property(u"countParams"_s, u"Integer"_s, onMainThread<&readCountParams>, nullptr)
      .Event<&C::OnClose>(u"OnClose"_s, u"TNotifyEvent"_s)
      .Event<&C::OnCloseQuery>(u"OnCloseQuery"_s, u"TCloseQueryEvent"_s)
      .Build());
  // clang-format on
  return filed.Info;
}
