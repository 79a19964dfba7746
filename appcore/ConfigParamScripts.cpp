// TConfigParam for scripts: its by-name member handler, and its constructor, methods and
// members (the table at the end).
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "appcore/ParamScriptData.h"
#include "appcore/ParamValues.h"
#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "config/ConfigParam.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

namespace {

// The members the handler answers, by lower-cased name.
enum class TParamMember : quint8 {
  Control,
  Val,
  OldVal,
  ReaVal,
  FormattedValue,
  Inc,
  Dec,
  AddEnums,
  User,
  Player,
  Owner,
  HalfSynch,
  StepSynch,
  Serialize,
  Unserialize,
  Changed,
};

// The keys must be in lower case, because answerParamMember lowers the called name before the
// lookup: "FormattedValue" and "FORMATTEDVALUE" both arrive as "formattedvalue". A key with a
// capital in it would not be found. A new member needs an enumerator, a key here and a case in the
// switch.
const QHash<QString, TParamMember>& paramMembers()
{
  // Built on the first call and kept for the rest of the run, so a member access costs one hash
  // lookup and no rebuilding.
  static const QHash<QString, TParamMember> members = {
      {u"control"_s, TParamMember::Control},
      {u"val"_s, TParamMember::Val},
      {u"oldval"_s, TParamMember::OldVal},
      {u"reaval"_s, TParamMember::ReaVal},
      {u"formattedvalue"_s, TParamMember::FormattedValue},
      {u"inc"_s, TParamMember::Inc},
      {u"dec"_s, TParamMember::Dec},
      {u"addenums"_s, TParamMember::AddEnums},
      {u"user"_s, TParamMember::User},
      {u"player"_s, TParamMember::Player},
      {u"owner"_s, TParamMember::Owner},
      {u"halfsynch"_s, TParamMember::HalfSynch},
      {u"stepsynch"_s, TParamMember::StepSynch},
      {u"serialize"_s, TParamMember::Serialize},
      {u"unserialize"_s, TParamMember::Unserialize},
      {u"changed"_s, TParamMember::Changed},
  };
  return members;
}

// Answers one member on the main thread; false when the handler does not answer it.
bool answerParamMember(TConfigParam& param, TMemberCall& call)
{
  // A name that is not in the table is declined here, before the parameter is touched.
  const auto found = paramMembers().constFind(call.Name.toLower());
  if (found == paramMembers().cend())
    return false;
  const TParamMember member = *found;
  const TScriptArgs& args = call.Args;
  const qint32 count = args.Count();
  // Returning false declines the call and leaves it to the registered declarations, so the checks
  // of the argument count come before any change to the parameter. Val and Changed are the two
  // cases that tell an assignment from a read.
  switch (member) {
  case TParamMember::Control: call.Result = VarFromObject(param.getControl()); return true;
  case TParamMember::Val:
    // On an assignment call.Result carries the incoming value instead of receiving an answer.
    // compressValue takes it into the parameter, and nothing is written back.
    if (call.IsSetter) {
      compressValue(param, call.Result);
      return true;
    }
    // Arguments mean a set, as in Val(5), except for cpExData, where they are handed to
    // extractedValue and the parameter is not set.
    if (count > 0 && param.ParamType() != TConfigParamType::cpExData)
      synchSetByCall(param, args);
    // Read after the set, which synchSetByCall may have skipped or undone without raising. The
    // script therefore gets what the parameter holds now, not necessarily the value it passed.
    call.Result = extractedValue(param, args);
    return true;
  case TParamMember::OldVal: call.Result = extractedOldValue(param); return true;
  // oldval and reaval answer through the extracting helpers, while the registered properties
  // oldValue and realValue hand out what the parameter's own getters return.
  case TParamMember::ReaVal: call.Result = extractedRealValue(param); return true;
  case TParamMember::FormattedValue:
    if (count > 1)
      return false;
    // Without an argument the mode is -1, the same default that the declaration text of the
    // registered formattedValue gives. The two defaults have to stay equal, or the result would
    // depend on which route answered.
    call.Result = TVariant(param.formattedValue(count == 1 ? qint16(args.Integer(0)) : qint16(-1), false));
    return true;
  case TParamMember::Inc:
  case TParamMember::Dec: {
    if (count > 1)
      return false;
    // A bare Inc or Dec moves by 1, and Inc(3) moves by 3. The registered declarations of Inc and
    // Dec have no default, so the step of 1 comes from this line.
    const qint32 by = count == 1 ? args.Integer(0) : 1;
    if (member == TParamMember::Inc)
      param.Inc(by);
    else
      param.Dec(by);
    // The answer is the value read back after the step, passed through extractedValue. What Inc or
    // Dec returned is dropped here, while paramInc and paramDec hand that return value on.
    call.Result = extractedValue(param);
    return true;
  }
  case TParamMember::AddEnums:
    if (count != 1)
      return false; // the registered addEnums answers
    // The script's array is converted to the model's array type by the same TArg reader the class
    // builder offers. The second argument is left null.
    param.addEnums(classbuilder::TArg<TVariantDynArray>::read(args.Value(0), nullptr));
    // The parameter itself is the result, so a script can go on with another member of it in the
    // same expression.
    call.Result = VarFromObject(&param);
    return true;
  case TParamMember::User: call.Result = VarFromObject(param.User()); return true;
  case TParamMember::Player: call.Result = VarFromObject(param.Player()); return true;
  case TParamMember::Owner: call.Result = VarFromObject(param.Owner()); return true;
  case TParamMember::HalfSynch: call.Result = VarFromObject(param.halfSynch()); return true;
  case TParamMember::StepSynch: call.Result = VarFromObject(param.stepSynch()); return true;
  // This form takes no flags and gives termValue. The registered SerializeErlang is a separate
  // route with its three switches passed by the script.
  case TParamMember::Serialize: call.Result = TVariant(param.termValue()); return true;
  case TParamMember::Unserialize: {
    if (count != 1)
      return false;
    // The synchronisation mode is respected here (false for ignorSynchMode). The registered
    // UnserializeErlang lets the script choose.
    const bool applied = param.UnserializeErlang(args.Text(0), false);
    // The set's change callback runs whether or not the text was applied, and the script learns
    // the outcome from the result alone. A parameter without a manager, or a manager without a
    // callback, skips this step.
    if (TConfigManager* set = param.manager(); set && set->fOnChanged)
      set->fOnChanged(set);
    call.Result = TVariant(applied);
    return true;
  }
  case TParamMember::Changed:
    if (call.IsSetter)
      param.setChanged(varToBoolean(call.Result)); // the section's flag stays as it is
    else
      call.Result = TVariant(param.Changed());
    return true;
  }
  // Each case above returns, so this is reached by no listed member. It gives the function a
  // result on the path after the switch.
  return false;
}

// A setting only the user writes stays in its section: a script that freed it would take the
// user's value out of the running program.
bool mayFreeParam(const TObject* object)
{
  // An object that is not a TConfigParam gives nullptr here and may be freed as far as this rule
  // goes.
  const auto* param = dynamic_cast<const TConfigParam*>(object);
  // Freeing is refused when three things hold together: the parameter has an owner, the owner
  // really contains it, and its name is user-only in that section. A parameter that merely names a
  // section as owner without being contained in it may be freed, even under a user-only name. The
  // null tests must stay in front, as the later terms dereference the owner.
  return !param || !param->Owner() || !param->Owner()->isContained(param)
         || !TConfigParam::isUserOnly(param->Owner(), param->Name());
}

// --- Constructor and registered methods ---

TConfigParam*
createParam(TObject* aOwner, const QString& aName, qint32 aType, const TVariant& aDefVal, bool aLocal, bool aSettings)
{
  // The script declares the owner as a plain TObject, so it is wrapped in a variant and read back
  // through TArg to get a TConfigSection pointer.
  auto* section = classbuilder::TArg<TConfigSection*>::read(VarFromObject(aOwner), nullptr);
  // The number is checked before it is cast to the enumeration. The bounds are inclusive: 0 and
  // cpDice pass, while -1 and cpDice + 1 raise. A kind added after cpDice needs this bound moved,
  // as does the same test in addParamByKind.
  if (aType < 0 || aType > qint32(TConfigParamType::cpDice))
    throw EHtScriptException(u"Invalid parameter type %1"_s.arg(aType));
  return new TConfigParam(section, aName, TConfigParamType(aType), aDefVal, aLocal, aSettings);
}

// The functions from here on take the instance first and then the script's arguments in the order
// of the declaration text in describeParam. A change of a parameter's type or position has to be
// made in both places.
TConfigSection* paramOwner(TConfigParam* self)
{
  return self->Owner();
}
void paramAddEnum(TConfigParam* self, const QString& name)
{
  self->addEnum(name);
}
void paramAddEnums(TConfigParam* self, const QList<TVariant>& names)
{
  self->addEnums(names);
}
QString paramFormattedValue(TConfigParam* self, qint32 aMode)
{
  return self->formattedValue(qint16(aMode), false);
}
TStrings* paramEnums(TConfigParam* self)
{
  // The string list a script sees comes from the parameter's script data, filled from the names in
  // the model. The method Enums and the property Enums both end up here.
  return TParamScriptData::of(*self).enumList(self->Enums());
}
TObject* paramControl(TConfigParam* self)
{
  // The method control, the property Control and the handler's "control" lead to the same
  // getControl, so they give a script the same object.
  return self->getControl();
}
TVariant paramInc(TConfigParam* self, qint32 aNum)
{
  return self->Inc(aNum);
}
TVariant paramDec(TConfigParam* self, qint32 aNum)
{
  return self->Dec(aNum);
}
QString paramSerializeErlang(TConfigParam* self, bool onlychanged, bool resetchangedflag, bool ignorsynchmode)
{
  return self->SerializeErlang(onlychanged, resetchangedflag, ignorsynchmode);
}
bool paramUnserializeErlang(TConfigParam* self, const QString& text, bool ignorSynchMode)
{
  // Applies the text and nothing more. The handler's "unserialize" also runs the set's fOnChanged
  // afterwards, which this route does not do itself.
  return self->UnserializeErlang(text, ignorSynchMode);
}
void paramSetValue(TConfigParam* self, const TVariant& value)
{
  self->SetValue(value);
}
void paramResetChangeFlag(TConfigParam* self)
{
  self->resetChangeFlag();
}
TObject* paramVisualization(TConfigParam* self, TObject* aParent)
{
  return self->Visualization(aParent);
}
void paramResetVisualization(TConfigParam* self)
{
  self->resetVisualization();
}
void paramPrepare(TConfigParam* self)
{
  self->Prepare();
}
void paramDone(TConfigParam* self)
{
  self->Done();
}
void paramSetReadonly(TConfigParam* self)
{
  self->SetReadonly();
}
void paramStepSynchReset(TConfigParam* self)
{
  self->stepSynchReset();
}
void paramResetToDefaultValue(TConfigParam* self)
{
  self->ResetToDefaultValue();
}
void paramSetToDefaultValue(TConfigParam* self)
{
  self->setToDefaultValue();
}
void paramEraseObject(TConfigParam* self)
{
  self->eraseObject();
}
TConfigParam* paramHalfSynch(TConfigParam* self)
{
  return self->halfSynch();
}
TConfigParam* paramStepSynch(TConfigParam* self)
{
  return self->stepSynch();
}

// --- Properties ---

TConfigParam* self(TObject* object)
{
  // The cast is unchecked, so the accessors built on it belong in the class table of TConfigParam,
  // where the instance is known to be one.
  return static_cast<TConfigParam*>(object);
}

// A property of a TVariant-valued reader.
template <auto Get> TVariant readMember(TObject* object)
{
  // Get is a pointer to a member function, and its return type picks the conversion to a variant.
  // One template thus serves Name (a string), Visible (a Boolean) and Player (an object).
  return classbuilder::resultValue((self(object)->*Get)());
}

TVariant readOnFormatValue(TObject* object)
{
  // find may give nullptr when the parameter has no script data, and the property then reads as
  // nil. Writing uses of instead, which gives a reference.
  const TParamScriptData* data = TParamScriptData::find(*self(object));
  return VarFromObject(data ? data->formatter() : nullptr);
}
void writeOnFormatValue(TObject* object, const TVariant& value)
{
  // An object that is not a script function turns into nullptr here, and setFormatter is called
  // with that nullptr instead of an error being raised.
  auto* func = dynamic_cast<TScriptFunc*>(VarToObject(value));
  TParamScriptData::of(*self(object)).setFormatter(*self(object), func);
}

template <TNotifyEvent TParamScriptData::*Slot> TScriptEventSlot* eventSlot(TObject* object)
{
  // The address points into the parameter's own script data, so a slot belongs to one parameter
  // and must not be kept longer than that data. Slot picks the event, giving one instantiation for
  // each event in describeParam.
  return &(TParamScriptData::of(*self(object)).*Slot);
}

// A script's binding of OnChangeQuery: after the parameter's Done the property is read-only,
// as it is to native code.
void writeOnChangeQuery(TObject* object, TScriptFunc* func)
{
  TConfigParam* param = self(object);
  // The test comes before the slot is fetched, so a refused write leaves the earlier binding in
  // place. It covers nil as well: once the event is unavailable a script can neither bind nor
  // clear it.
  if (!param->availableChangeQueryEvent())
    throw EConfigError(u"TConfigParam.OnChangeQuery: Property is read only!"_s);
  TNotifyEvent& slot = TParamScriptData::of(*param).OnChangeQuery;
  if (func)
    slot.Bind(func);
  else
    slot.Clear();
}

TVariant readType(TObject* o)
{
  // The kind goes out as its number, and createParam takes the kind as a number too, so a value
  // read here can be passed to the constructor.
  return TVariant(qint32(self(o)->ParamType()));
}
TVariant readSynchModes(TObject* o)
{
  return TVariant(qint32(self(o)->paramSynchModes()));
}
TVariant readEnums(TObject* o)
{
  return VarFromObject(paramEnums(self(o)));
}
void writeVisible(TObject* o, const TVariant& v)
{
  self(o)->setVisible(varToBoolean(v));
}
void writeGeneral(TObject* o, const TVariant& v)
{
  self(o)->setGeneral(varToBoolean(v));
}
void writeChangeImmediately(TObject* o, const TVariant& v)
{
  self(o)->setChangeImmediately(varToBoolean(v));
}
void writeSynchModes(TObject* o, const TVariant& v)
{
  // The modes travel as one integer in both directions, so a script can read paramSynchModes,
  // change it and write it back.
  self(o)->setParamSynchModes(TParamSynchModes(varToInteger(v)));
}
// Value: the change flow without the conversion of objects and without a step.
void writeValue(TObject* o, const TVariant& v)
{
  self(o)->SetValue(v);
}
void writeChanged(TObject* o, const TVariant& v)
{
  self(o)->setChanged(varToBoolean(v));
}

TClassInfo describeParam()
{
  using P = TConfigParam;
  // Kept in a local that can still be changed, because the events are added to the built
  // description below.
  TClassInfo info =
      TClassBuilder<P>(u"TConfigParam"_s, u"config"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createParam>>(
              u"Create(aOwner : TObject; aName : String; aType : TConfigParamType; aDefVal : "
              u"Variant; aLocal : Boolean=true; aSettings : Boolean=false)"_s)
          .Handler(&mainThreadHandler<TConfigParam, &answerParamMember>)
          .MayFree(&mayFreeParam)
          .Method<onMainThread<&paramOwner>>(u"owner(): TConfigSection"_s)
          .Method<onMainThread<&paramAddEnum>>(u"addEnum(enum: string)"_s)
          .Method<onMainThread<&paramAddEnums>>(u"addEnums(enums: array of string)"_s)
          .Method<onMainThread<&paramFormattedValue>>(u"formattedValue(aMode: integer=-1): String"_s)
          .Method<onMainThread<&paramEnums>>(u"Enums(): TStrings"_s)
          .Method<onMainThread<&paramControl>>(u"control(): TControl"_s)
          // The public operations, under declaration texts of this program's own.
          .Method<onMainThread<&paramSetValue>>(u"SetValue(v: Variant)"_s)
          .Method<onMainThread<&paramInc>>(u"Inc(aNum: Integer): Variant"_s)
          .Method<onMainThread<&paramDec>>(u"Dec(aNum: Integer): Variant"_s)
          .Method<onMainThread<&paramVisualization>>(u"Visualization(aParent: TObject): TObject"_s)
          .Method<onMainThread<&paramResetVisualization>>(u"resetVisualization()"_s)
          .Method<onMainThread<&paramResetChangeFlag>>(u"resetChangeFlag()"_s)
          .Method<onMainThread<&paramPrepare>>(u"Prepare()"_s)
          .Method<onMainThread<&paramDone>>(u"Done()"_s)
          .Method<onMainThread<&paramSetReadonly>>(u"SetReadonly()"_s)
          .Method<onMainThread<&paramHalfSynch>>(u"halfSynch(): TConfigParam"_s)
          .Method<onMainThread<&paramStepSynch>>(u"stepSynch(): TConfigParam"_s)
          .Method<onMainThread<&paramStepSynchReset>>(u"stepSynchReset()"_s)
          .Method<onMainThread<&paramResetToDefaultValue>>(u"ResetToDefaultValue()"_s)
          .Method<onMainThread<&paramSetToDefaultValue>>(u"setToDefaultValue()"_s)
          .Method<onMainThread<&paramEraseObject>>(u"eraseObject()"_s)
          .Method<onMainThread<&paramSerializeErlang>>(
              u"SerializeErlang(onlychanged, resetchangedflag, ignorsynchmode: Boolean): String"_s)
          .Method<onMainThread<&paramUnserializeErlang>>(
              u"UnserializeErlang(aText: String; ignorSynchMode: Boolean): Boolean"_s)
          .Property(u"ParamType"_s, u"Integer"_s, onMainThread<&readType>, nullptr)
          .Property(u"Name"_s, u"String"_s, onMainThread<&readMember<&P::Name>>, nullptr)
          .Property(u"Visible"_s, u"Boolean"_s, onMainThread<&readMember<&P::Visible>>, onMainThread<&writeVisible>)
          .Property(
              u"onFormatValue"_s, u"Variant"_s, onMainThread<&readOnFormatValue>, onMainThread<&writeOnFormatValue>)
          .Property(u"paramSynchModes"_s, u"Integer"_s, onMainThread<&readSynchModes>, onMainThread<&writeSynchModes>)
          .Property(u"availableChangeQueryEvent"_s,
                    u"Boolean"_s,
                    onMainThread<&readMember<&P::availableChangeQueryEvent>>,
                    nullptr)
          .Property(u"General"_s, u"Boolean"_s, onMainThread<&readMember<&P::General>>, onMainThread<&writeGeneral>)
          .Property(u"User"_s, u"TObject"_s, onMainThread<&readMember<&P::User>>, nullptr)
          .Property(u"Player"_s, u"TObject"_s, onMainThread<&readMember<&P::Player>>, nullptr)
          .Property(u"oldValue"_s, u"Variant"_s, onMainThread<&readMember<&P::oldValue>>, nullptr)
          .Property(u"newValue"_s, u"Variant"_s, onMainThread<&readMember<&P::newValue>>, nullptr)
          .Property(u"realValue"_s, u"Variant"_s, onMainThread<&readMember<&P::realValue>>, nullptr)
          .Property(u"changeEventLater"_s, u"Boolean"_s, onMainThread<&readMember<&P::changeEventLater>>, nullptr)
          .Property(u"changeImmediately"_s,
                    u"Boolean"_s,
                    onMainThread<&readMember<&P::changeImmediately>>,
                    onMainThread<&writeChangeImmediately>)
          .Property(u"Obj"_s, u"TObject"_s, onMainThread<&readMember<&P::Obj>>, nullptr)
          .Property(u"Value"_s, u"Variant"_s, onMainThread<&readMember<&P::GetValue>>, onMainThread<&writeValue>)
          .Property(u"Enums"_s, u"TStrings"_s, onMainThread<&readEnums>, nullptr)
          .Property(u"Control"_s, u"TObject"_s, onMainThread<&readMember<&P::getControl>>, nullptr)
          .Property(u"Owner"_s, u"TConfigSection"_s, onMainThread<&readMember<&P::Owner>>, nullptr)
          .Property(u"Changed"_s, u"Boolean"_s, onMainThread<&readMember<&P::Changed>>, onMainThread<&writeChanged>)
          .Build();
  info.Events.push_back({u"OnChanged"_s, u"TNotifyEvent"_s, &eventSlot<&TParamScriptData::OnChanged>});
  // This is the one event with a writer of its own, which puts the read-only rule of
  // writeOnChangeQuery in front of the binding. The other two leave that member empty.
  info.Events.push_back(
      {u"OnChangeQuery"_s, u"TNotifyEvent"_s, &eventSlot<&TParamScriptData::OnChangeQuery>, &writeOnChangeQuery});
  info.Events.push_back({u"OnVisualization"_s, u"TNotifyEvent"_s, &eventSlot<&TParamScriptData::OnVisualization>});
  return info;
}

} // namespace

const TClassInfo& ConfigParamClassInfo()
{
  // Described once, on the first call, and kept until the program ends, so the returned reference
  // stays valid and later calls give the same description.
  static const TFiledClass filed(describeParam());
  return filed.Info;
}
