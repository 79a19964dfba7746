// TConfigManager for scripts: its by-name member handler (sections by plain member name),
// its constructor and methods (the table at the end), and the registration of the
// parameter model's script interface.
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "appcore/ParamValues.h"
#include "config/ConfigError.h"
#include "config/ConfigManager.h"
#include "config/GeneralSettings.h"
#include "config/SettingsFile.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/ExceptionClasses.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// The panel of a section (TConfigManager::Show): nil for a parent that is no container.
TObject* showPanel(TConfigManager* set, TObject* aParent, const QString& aSection)
{
  return set->Show(aParent, aSection);
}

// Answers one member on the main thread; false when the handler does not answer it.
bool answerSetMember(TConfigManager& set, TMemberCall& call)
{
  const QString& name = call.Name;
  const TScriptArgs& args = call.Args;
  if (name.compare(u"resetchanged"_s, Qt::CaseInsensitive) == 0) {
    set.resetChanged(); // the member's value stays the set itself
    return true;
  }
  if (name.compare(u"serialize"_s, Qt::CaseInsensitive) == 0) {
    if (args.Count() > 2)
      return false;
    const bool onlychanged = args.Count() < 1 || args.Boolean(0);
    const bool all = args.Count() == 2 && args.Boolean(1);
    call.Result = TVariant(set.Serialize(onlychanged, all, true, false, false));
    return true;
  }
  if (name.compare(u"result"_s, Qt::CaseInsensitive) == 0) {
    if (args.Count() != 2)
      return false;
    call.Result = VarFromObject(showPanel(&set, VarToObject(args.Value(0)), args.Text(1)));
    return true;
  }
  if (TConfigSection* section = set.findSection(name)) {
    call.Result = VarFromObject(section); // no section is created
    return true;
  }
  return false;
}

// A script's set named as the general settings would read the user's settings file and, on
// Save, rewrite it with what the script put in, the settings only the user writes included.
TConfigManager* createSet(const QString& aStrID)
{
  if (isGeneralSettingsName(aStrID))
    throw EConfigError(u"Invalid set name %1"_s.arg(aStrID));
  return new TConfigManager(aStrID);
}
void setLoad(TConfigManager* self, bool reloadChangedParams)
{
  TSettingsFile::Load(*self, reloadChangedParams);
}
void setSave(TConfigManager* self)
{
  TSettingsFile::Save(*self);
}
void setResetChanged(TConfigManager* self)
{
  self->resetChanged();
}
void setClear(TConfigManager* self, const QList<TVariant>& exludeSecs)
{
  self->Clear(exludeSecs);
}
TConfigSection* setGet(TConfigManager* self, const QString& aName)
{
  return self->get(aName);
}
QString setSerialize(TConfigManager* self, bool onlychanged, bool all)
{
  return self->Serialize(onlychanged, all, true, false, false);
}
TObject* setShow(TConfigManager* self, TObject* aParent, const QString& aSection)
{
  return showPanel(self, aParent, aSection);
}
TVariant readCount(TObject* o)
{
  return TVariant(static_cast<TConfigManager*>(o)->count());
}
TVariant readName(TObject* o)
{
  return TVariant(static_cast<TConfigManager*>(o)->Name());
}

} // namespace

const TClassInfo& ConfigManagerClassInfo()
{
  static const TFiledClass filed(
      TClassBuilder<TConfigManager>(u"TConfigManager"_s, u"config"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createSet>>(u"Create(aStrID : String)"_s)
          .Handler(&mainThreadHandler<TConfigManager, &answerSetMember>)
          .Method<onMainThread<&setLoad>>(u"Load(reloadChangedParams: Boolean = false)"_s)
          .Method<onMainThread<&setSave>>(u"Save()"_s)
          .Method<onMainThread<&setResetChanged>>(u"resetChanged()"_s)
          .Method<onMainThread<&setClear>>(u"Clear(exludeSecs: array of string)"_s)
          .Method<onMainThread<&setGet>>(u"get(aName: String): TConfigSection"_s)
          .Method<onMainThread<&setSerialize>>(u"Serialize(onlychanged : boolean=true; all: boolean=false) : String"_s)
          .Method<onMainThread<&setShow>>(u"Show(aParent : TObject; aSection: String): TObject"_s)
          .Property(u"count"_s, u"Integer"_s, onMainThread<&readCount>, nullptr)
          .Property(u"Name"_s, u"String"_s, onMainThread<&readName>, nullptr)
          .Build());
  return filed.Info;
}

void RegisterConfigScripts(THtScriptParser* global)
{
  global->RegisterEnum({u"TConfigParamType"_s,
                        {u"cpBool"_s,
                         u"cpInt"_s,
                         u"cpUint"_s,
                         u"cpInt64"_s,
                         u"cpUInt64"_s,
                         u"cpFloat"_s,
                         u"cpStr"_s,
                         u"cpUStr"_s,
                         u"cpDynArr"_s,
                         u"cpPlayer"_s,
                         u"cpCard"_s,
                         u"cpExData"_s,
                         u"cpEnum"_s,
                         u"cpSet"_s,
                         u"cpSquare"_s,
                         u"cpDice"_s}});
  global->RegisterClass(ConfigParamClassInfo());
  global->RegisterClass(ConfigSectionClassInfo());
  global->RegisterClass(ConfigManagerClassInfo());
  // The parameter model's refusals reach scripts' handlers as themselves.
  DescribeErrorClass<EConfigError>(u"EConfigError"_s, u"config"_s, ExceptionClassInfo());
  installParamFormatter();
}
