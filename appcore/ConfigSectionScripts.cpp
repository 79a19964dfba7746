// TConfigSection for scripts: its by-name member handler (parameters by plain member name,
// the creation forms, the synchronised set by call), and its constructor, methods and
// members (the table at the end).
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "appcore/ParamLinks.h"
#include "appcore/ParamScriptData.h"
#include "appcore/ParamValues.h"
#include "config/ConfigError.h"
#include "config/ConfigLinks.h"
#include "config/ConfigManager.h"
#include "config/ConfigSection.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/lib/ScriptStringList.h"

using namespace Qt::StringLiterals;

void synchSetByCall(TConfigParam& param, const TScriptArgs& args)
{
  // A configuration that a room control owns has no screen to prepare, send or restore the
  // synchronisation: its parameter is set plainly.
  IParamRoom* room = paramRoom(param);
  // Before the game starts the call does nothing and raises nothing, so a script that needs to
  // know has to read the value afterwards. Rooms that are not game rooms skip this test.
  if (room && room->isGameRoom() && !room->isGameStarted())
    return;
  // Without a room, or with a room that has no screen, this is false and the three synchronisation
  // calls below are left out. The value is still set.
  const bool synchronised = room && room->hasRoomScreen();
  // A refused preparation ends the call before the value changes, so there is nothing to restore.
  if (synchronised && !room->synchPrepare(true))
    return;
  // Both the set and the sending are inside the block, so a failure in either one leads to
  // synchCancel. An exception type outside Exception would pass through.
  try {
    // The callers make sure there is at least one argument. The last one counts as the room's flag
    // from two arguments on: p(5) sends false, p(5, true) sends the Boolean at index 1, and with
    // three arguments it is the one at index 2.
    compressValue(param, args.Value(0));
    if (synchronised)
      room->synchDone(args.Count() >= 2 && args.Boolean(args.Count() - 1));
  } catch (const Exception&) {
    // The call form never fails the script: the room gets its snapshot back.
    if (synchronised)
      room->synchCancel(true);
  }
}

namespace {

// The object a default names; nullptr for any value that names no live object, which the
// section then refuses as a game data object ("... parameter incorrect!").
TObject* gameDataOf(const TVariant& value)
{
  try {
    return VarToObject(value);
  } catch (const Exception&) {
    return nullptr;
  }
}

// The creation forms "addlocalparam" and "addglobalparam" (2 to 4 arguments: aName, aType,
// aDefVal, aSettings): the overload and default chosen by the kind.
TConfigParam* addParamByKind(TConfigSection& section, bool global, const TScriptArgs& args)
{
  const auto arg = [&](qint32 i) { return args.Value(i); };
  const qint32 n = args.Count();
  // The name and the kind are read without a count test, since answerSectionMember lets 2 to 4
  // arguments through.
  const QString name = args.Text(0);
  const qint32 kind = args.Integer(1);
  // The third argument is the default and the fourth the settings flag. With ("hp", cpInt) both
  // are absent, with ("hp", cpInt, 10) the default is 10 and settings stays false.
  const bool hasDefault = n >= 3;
  const bool settings = n == 4 && varToBoolean(arg(3));
  // The C++ type of defaultValue selects the overload of addGlobalParam or addLocalParam. The
  // casts in the switch below are therefore part of the choice: dropping quint32 or qint64 could
  // pick another overload.
  const auto add = [&](auto defaultValue) {
    // Narrowing the number is sound because add runs after a case has matched or after the range
    // test in the default branch.
    const auto type = TConfigParamType(quint8(kind));
    return global ? section.addGlobalParam(name, type, defaultValue, settings)
                  : section.addLocalParam(name, type, defaultValue, settings);
  };
  // The switch runs over the plain number, not the enumeration, so that a number outside the known
  // kinds still arrives in the default branch and is refused there.
  switch (kind) {
  case qint32(TConfigParamType::cpBool): return add(hasDefault && varToBoolean(arg(2)));
  // The default is read as 64 bits and then cut to 32, so that the upper half of the unsigned
  // range can be given: 4000000000 does not fit a qint32 but does fit a quint32.
  case qint32(TConfigParamType::cpUint): return add(quint32(hasDefault ? varToInt64(arg(2)) : 0));
  case qint32(TConfigParamType::cpInt64): return add(qint64(hasDefault ? varToInt64(arg(2)) : 0));
  case qint32(TConfigParamType::cpUInt64): return add(quint64(hasDefault ? varToUInt64(arg(2)) : 0));
  case qint32(TConfigParamType::cpFloat): return add(hasDefault ? varToDouble(arg(2)) : 0.0);
  case qint32(TConfigParamType::cpStr):
  case qint32(TConfigParamType::cpUStr): return add(hasDefault ? varToStr(arg(2)) : QString());
  case qint32(TConfigParamType::cpDynArr):
    // A missing default becomes an empty array, just as the numeric kinds fall back to 0 and the
    // text kinds to an empty string.
    return add(hasDefault ? classbuilder::TArg<TVariantDynArray>::read(arg(2), nullptr) : TVariantDynArray());
  case qint32(TConfigParamType::cpPlayer): return add(quint32(0)); // the default is not read
  case qint32(TConfigParamType::cpCard):
  case qint32(TConfigParamType::cpExData):
  case qint32(TConfigParamType::cpSquare):
  case qint32(TConfigParamType::cpDice):
    // These kinds have no neutral default, as they need an object, so two arguments are not enough
    // for them. The test stands before arg(2) is read.
    if (!hasDefault)
      throw EConfigError(u"Register exData param: TCustomExData parameter required!"_s);
    return add(gameDataOf(arg(2)));
  default:
    // cpInt, cpEnum, cpSet; any other number is kept as the kind it names (a kind the model
    // does not know behaves as an integer).
    if (kind < 0 || kind > qint32(TConfigParamType::cpDice))
      throw EConfigError(u"Invalid parameter type %1"_s.arg(kind));
    return add(qint32(hasDefault ? varToInteger(arg(2)) : 0));
  }
}

// Answers one member on the main thread; false when the handler does not answer it.
bool answerSectionMember(TConfigSection& section, TMemberCall& call)
{
  const TScriptArgs& args = call.Args;
  // The comparisons below are with lower-case literals and use this converted name, not call.Name.
  const QString name = configName(call.Name);
  // 1. A parameter by its plain name, or its object by "_" and its name.
  TConfigParam* param = section.find(name);
  // The full name is tried first, so a parameter really called "_hp" wins over the object form of
  // "hp". Otherwise "_hp" looks up "hp" and stands for the parameter object. The size test keeps a
  // lone "_" from becoming a search for an empty name. param is assigned inside the condition,
  // which is why the test below sees either find.
  const bool objectForm = !param && name.size() >= 2 && name.front() == u'_' && (param = section.find(name.mid(1)));
  // Parameters come before the section's own members, so one named "user" or "player" hides the
  // member of that name in this handler.
  if (param) {
    // An assignment sets the value in both forms: section._hp = 5 does the same as section.hp = 5.
    if (call.IsSetter) {
      compressValue(*param, call.Result);
      return true;
    }
    // For cpExData the arguments do not mean a set. The plain form passes them on to
    // extractedValue, and the object form ignores them and gives the parameter.
    if (args.Count() > 0 && param->ParamType() == TConfigParamType::cpExData) {
      call.Result = objectForm ? VarFromObject(param) : extractedValue(*param, args);
      return true;
    }
    if (objectForm)
      call.Result = VarFromObject(param); // taken before the set
    if (args.Count() > 0)
      synchSetByCall(*param, args);
    // Read after the set, so the script sees the resulting value even when synchSetByCall did
    // nothing or rolled back.
    if (!objectForm)
      call.Result = extractedValue(*param);
    return true;
  }
  // 2. The section's own members.
  if (name == u"get") {
    if (args.Count() != 1)
      return false;
    call.Result = VarFromObject(section.Get(args.Text(0)));
    return true;
  }
  if (name == u"addglobalparam" || name == u"addlocalparam") {
    // addParamByKind relies on this range: it reads the first two arguments unconditionally and
    // takes a fourth one as the settings flag.
    if (args.Count() < 2 || args.Count() > 4)
      return false;
    TConfigParam* added = addParamByKind(section, name == u"addglobalparam", args);
    added->setGeneral(false); // room configurations' settings files look at it
    call.Result = VarFromObject(added);
    return true;
  }
  // The class table has a setUser method but no property for reading the user, so this branch is
  // what answers a script's read of it.
  if (name == u"user") {
    call.Result = VarFromObject(section.getUser());
    return true;
  }
  if (name == u"player") {
    call.Result = VarFromObject(section.getPlayer());
    return true;
  }
  // The count is part of the condition, so a call with another number of arguments falls to the
  // end and is declined, as with "get" above.
  if (name == u"paramexists" && args.Count() == 1) {
    call.Result = TVariant(section.paramExists(args.Text(0)));
    return true;
  }
  return false;
}

// A section holding a setting only the user writes stays, as the setting does.
bool mayFreeSection(const TObject* object)
{
  const auto* section = dynamic_cast<const TConfigSection*>(object);
  // The section pointer is part of the loop condition: an object of another class gives nullptr,
  // the loop does not run, and freeing is allowed. One user-only name among the parameters is
  // enough to keep the whole section.
  for (qsizetype i = 0; section && i < section->Count(); ++i)
    if (TConfigParam::isUserOnly(section, section->paramAt(i)->Name()))
      return false;
  return true;
}

// --- Constructor and methods ---

TConfigSection* createSection(TObject* aOwner, const QString& aName)
{
  // The owner arrives as a plain TObject and is turned into a TConfigManager pointer by the same
  // TArg reader that createParam uses for its section.
  return new TConfigSection(classbuilder::TArg<TConfigManager*>::read(VarFromObject(aOwner), nullptr), aName);
}

void sectionSetUser(TConfigSection* self, TObject* aValue)
{
  (void)handedInAs<IConfigUser>(aValue, u"TUser"_s, u"setUser(aValue: TObject)"_s);
  // The cast above serves as a check and its result is dropped, because setUser takes the object
  // itself. An object of another class has raised by now, while nil passes the check and is handed
  // on.
  self->setUser(aValue);
}
void sectionSetPlayer(TConfigSection* self, TObject* aValue)
{
  (void)handedInAs<IParamPlayer>(aValue, u"TPlayer"_s, u"setPlayer(aValue: TObject)"_s);
  // The same pattern as in sectionSetUser: the check must come first, so that a wrong object
  // raises before the section's player is changed.
  self->setPlayer(aValue);
}
void sectionResetToDefaults(TConfigSection* self)
{
  self->ResetToDefaultValues();
}
// The variant with a list has a function of its own, as onMainThread needs one definite function
// and an overloaded name would be ambiguous there. To scripts both carry the name
// ResetToDefaultValues and differ in their declared arguments. Clear is split in the same way.
void sectionResetToDefaultsExcept(TConfigSection* self, const QList<TVariant>& exludeParms)
{
  self->ResetToDefaultValues(exludeParms);
}
TStrings* sectionEnums(TConfigSection* self, const QString& aName)
{
  const QStringList* names = self->pGetEnums(aName);
  // A name for which the section has no list of enumeration names gives the script nil instead of
  // an error.
  if (!names)
    return nullptr;
  // The result of find is dereferenced without a test, so this line must stay behind the check of
  // names and use the same aName.
  return TParamScriptData::of(*self->find(aName)).enumList(*names);
}
void sectionClear(TConfigSection* self)
{
  self->Clear();
}
void sectionClearExcept(TConfigSection* self, const QList<TVariant>& exludeParms)
{
  self->Clear(exludeParms);
}
QString sectionSerializeErlang(TConfigSection* self, bool onlychanged, bool resetchangedflag, bool ignorsynchmode)
{
  return self->SerializeErlang(onlychanged, resetchangedflag, ignorsynchmode);
}
bool sectionUnserializeErlang(TConfigSection* self, const QString& data, bool ignorSynchMode)
{
  return self->UnserializeErlang(data, ignorSynchMode);
}
void sectionResetChangeFlag(TConfigSection* self)
{
  self->resetChangeFlag();
}
void sectionPrepare(TConfigSection* self)
{
  self->Prepare();
}
void sectionDone(TConfigSection* self)
{
  self->Done();
}
void sectionStepSynchReset(TConfigSection* self)
{
  self->stepSynchReset();
}
TObject* sectionVisualization(TConfigSection* self, TObject* aParent)
{
  return self->Visualization(aParent);
}
void sectionResetVisualization(TConfigSection* self)
{
  self->resetVisualization();
}
void sectionClearChangeEvent(TConfigSection* self)
{
  self->ClearChangeEvent();
}
bool sectionParamExists(TConfigSection* self, const QString& aName)
{
  return self->paramExists(aName);
}
bool sectionIsContained(TConfigSection* self, TConfigParam* aParam)
{
  return self->isContained(aParam);
}
void sectionSetReadonly(TConfigSection* self)
{
  self->SetReadonly();
}
void sectionUnsetReadonly(TConfigSection* self)
{
  self->UnsetReadonly();
}
void sectionSetToDefaultValues(TConfigSection* self)
{
  self->SetToDefaultValues();
}
TConfigParam* sectionGet(TConfigSection* self, const QString& aName)
{
  return self->Get(aName);
}

TConfigSection* self(TObject* object)
{
  // Unchecked, like its counterpart for parameters: the accessors that use it belong in the class
  // table of TConfigSection.
  return static_cast<TConfigSection*>(object);
}
TVariant readOwner(TObject* o)
{
  return VarFromObject(self(o)->Owner());
}
TVariant readName(TObject* o)
{
  return TVariant(self(o)->Name());
}
TVariant readCount(TObject* o)
{
  // The property is declared as Integer, so the model's wider count is narrowed to 32 bits.
  return TVariant(qint32(self(o)->Count()));
}
TVariant readPlayer(TObject* o)
{
  return VarFromObject(self(o)->getPlayer());
}
// The parameters in their order, as an array of objects.
TVariant readParamList(TObject* o)
{
  // A new array is built on each read. A script that reorders or shortens it does not change the
  // section, and parameters added later do not show up in an array taken earlier. The elements are
  // the parameter objects themselves, so setting a value through one affects the section.
  QList<TVariant> params;
  for (qsizetype i = 0; i < self(o)->Count(); ++i)
    params.append(VarFromObject(self(o)->paramAt(i)));
  return TVariant::array(varVariant, std::move(params));
}

} // namespace

const TClassInfo& ConfigSectionClassInfo()
{
  using S = TConfigSection;
  // The description is built on the first call and lives until the program ends, so callers may
  // keep the reference. The declaration texts are what scripts see, and their argument order has
  // to match the functions above.
  static const TFiledClass filed(
      TClassBuilder<S>(u"TConfigSection"_s, u"config"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createSection>>(u"Create(aOwner : TObject; aName : String)"_s)
          .Handler(&mainThreadHandler<TConfigSection, &answerSectionMember>)
          .MayFree(&mayFreeSection)
          .Method<onMainThread<&sectionResetToDefaults>>(u"ResetToDefaultValues()"_s)
          .Method<onMainThread<&sectionEnums>>(u"Enums(aName : String) : TStrings"_s)
          // The public operations, under declaration texts of this program's own.
          .Method<onMainThread<&sectionResetToDefaultsExcept>>(u"ResetToDefaultValues(exludeParms: array of string)"_s)
          .Method<onMainThread<&sectionClear>>(u"Clear()"_s)
          .Method<onMainThread<&sectionClearExcept>>(u"Clear(exludeParms: array of string)"_s)
          .Method<onMainThread<&sectionSerializeErlang>>(
              u"SerializeErlang(onlychanged, resetchangedflag, ignorsynchmode: Boolean): String"_s)
          .Method<onMainThread<&sectionUnserializeErlang>>(
              u"UnserializeErlang(aData: String; ignorSynchMode: Boolean): Boolean"_s)
          .Method<onMainThread<&sectionResetChangeFlag>>(u"resetChangeFlag()"_s)
          .Method<onMainThread<&sectionPrepare>>(u"Prepare()"_s)
          .Method<onMainThread<&sectionDone>>(u"Done()"_s)
          .Method<onMainThread<&sectionStepSynchReset>>(u"stepSynchReset()"_s)
          .Method<onMainThread<&sectionVisualization>>(u"Visualization(aParent: TObject): TObject"_s)
          .Method<onMainThread<&sectionResetVisualization>>(u"resetVisualization()"_s)
          .Method<onMainThread<&sectionClearChangeEvent>>(u"ClearChangeEvent()"_s)
          .Method<onMainThread<&sectionParamExists>>(u"paramExists(aName: String): Boolean"_s)
          .Method<onMainThread<&sectionIsContained>>(u"isContained(aParam: TConfigParam): Boolean"_s)
          .Method<onMainThread<&sectionSetReadonly>>(u"SetReadonly()"_s)
          .Method<onMainThread<&sectionUnsetReadonly>>(u"UnsetReadonly()"_s)
          .Method<onMainThread<&sectionSetToDefaultValues>>(u"SetToDefaultValues()"_s)
          .Method<onMainThread<&sectionGet>>(u"Get(aName: String): TConfigParam"_s)
          .Method<onMainThread<&sectionSetUser>>(u"setUser(aValue: TObject)"_s)
          .Method<onMainThread<&sectionSetPlayer>>(u"setPlayer(aValue: TObject)"_s)
          .Property(u"Owner"_s, u"TConfigManager"_s, onMainThread<&readOwner>, nullptr)
          .Property(u"Name"_s, u"String"_s, onMainThread<&readName>, nullptr)
          .Property(u"Count"_s, u"Integer"_s, onMainThread<&readCount>, nullptr)
          .Property(u"paramlist"_s, u"Variant"_s, onMainThread<&readParamList>, nullptr)
          .Property(u"Player"_s, u"TObject"_s, onMainThread<&readPlayer>, nullptr)
          .Build());
  return filed.Info;
}
