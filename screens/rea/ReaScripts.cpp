// TReaManager and TReaDistribution for scripts: their by-name member handlers, constructors,
// methods and published properties (the tables at the end).
#include "appcore/ConfigScripts.h"
#include "appcore/MainThreadCall.h"
#include "core/ObjectValue.h"
#include "core/VariantConvert.h"
#include "screens/rea/ReaDistribution.h"
#include "screens/rea/ReaManager.h"
#include "scripter/ClassBuilder.h"
#include "scripter/EngineUnlock.h"
#include "scripter/ScriptParser.h"

using namespace Qt::StringLiterals;

namespace {

// Puts TReaManager and TReaDistribution in front of scripts. Members reach the objects by two
// routes: the tables at the end bind constructors, methods and typed properties, while the by-name
// handlers answer the flags, the uninstall calls and distributionexists. A handler returns false
// for a name it does not answer, and the manager's then tries the handler of its parent class.
// Nearly all access is moved to the main thread first, because the removals assert that they run
// there. Values travel both ways in the call's Result.
bool isName(const QString& name, QStringView member)
{
  return name.compare(member, Qt::CaseInsensitive) == 0;
}

// An uninstall call: the engine's lock is let go while the removal's message box is open, as
// the scripts' message boxes do.
template <bool (TReaDistribution::*Remove)()> bool runRemoval(TReaDistribution& distribution, THtScriptParser* engine)
{
  // The removal is a template argument, so each instantiation has the same plain signature and
  // distributionHandler can hold any of them in one function pointer.
  bool result = false;
  MainLoop* loop = ScriptMainLoop();
  if (!loop || loop->isMainThread()) {
    // Lives to the end of this block, so the lock is let go for the whole removal and is taken
    // back only after the write scope below has ended. On the other branch the engine is handed to
    // callOnMainThread instead.
    const TEngineUnlock unlock(engine);
    const TScriptWriteScope script(true);
    result = (distribution.*Remove)();
  } else {
    callOnMainThread(engine, [&] { result = (distribution.*Remove)(); });
  }
  return result;
}

// The installation's flags: read, and written with a Boolean; read-only ones ignore writes.
bool answerDistributionFlag(TReaDistribution& d, TMemberCall& call)
{
  const QString& name = call.Name;
  // Result is the value to store on a write and the answer on a read. With nullptr as writer the
  // storing branch is not even compiled: a script's "exists := true" changes nothing, yet returns
  // true and so counts as answered.
  const auto flag = [&](bool value, auto write) {
    if (!call.IsSetter)
      call.Result = TVariant(value);
    else if constexpr (!std::is_same_v<decltype(write), std::nullptr_t>)
      write(varToBoolean(call.Result));
    return true;
  };
  if (isName(name, u"enabled"))
    return flag(d.Enabled(), [&](bool v) { d.SetEnabled(v); });
  if (isName(name, u"uninstallrequest"))
    return flag(d.fUninstallRequest, [&](bool v) { d.fUninstallRequest = v; });
  if (isName(name, u"swsenabled"))
    return flag(d.fSwsEnabled, [&](bool v) { d.fSwsEnabled = v; });
  if (isName(name, u"vyndenabled"))
    return flag(d.fVyndEnabled, [&](bool v) { d.fVyndEnabled = v; });
  // The two bitness flags go through their setters, unlike the three plain fields above, so
  // whatever the setters do also applies to scripts.
  if (isName(name, u"is32bit"))
    return flag(d.is32bit(), [&](bool v) { d.Setis32bit(v); });
  if (isName(name, u"is64bit"))
    return flag(d.is64bit(), [&](bool v) { d.Setis64bit(v); });
  if (isName(name, u"exists"))
    return flag(d.Exists(), nullptr);
  if (isName(name, u"swsexists"))
    return flag(d.SwsExists(), nullptr);
  if (isName(name, u"vyndexists"))
    return flag(d.VyndExists(), nullptr);
  if (isName(name, u"portable"))
    return flag(d.Portable(), nullptr);
  return false;
}

bool distributionHandler(TMemberCall& call)
{
  // A null instance or one of another class gives null here, and the call is left unanswered with
  // Result untouched.
  auto* distribution = dynamic_cast<TReaDistribution*>(call.Instance);
  if (!distribution)
    return false;
  const QString& name = call.Name;
  bool (*run)(TReaDistribution&, THtScriptParser*) = nullptr;
  if (isName(name, u"uninstall"))
    run = &runRemoval<&TReaDistribution::uninstall>;
  else if (isName(name, u"uninstallsws"))
    run = &runRemoval<&TReaDistribution::uninstallsws>;
  else if (isName(name, u"uninstallvynd"))
    run = &runRemoval<&TReaDistribution::uninstallvynd>;
  // Removals are handled before the flags because runRemoval picks the thread itself. Assigning to
  // one of these names runs no removal but still counts as answered.
  if (run) {
    if (!call.IsSetter)
      call.Result = TVariant(run(*distribution, call.Engine));
    return true;
  }
  bool answered = false;
  // The lambda writes to locals by reference and answered is read right after, so this relies on
  // the call having finished when it returns.
  callOnMainThread(call.Engine, [&] { answered = answerDistributionFlag(*distribution, call); });
  return answered;
}

// distributionexists(folder); every other name goes to the parameter set's handler.
bool answerManagerMember(TReaManager& manager, TMemberCall& call)
{
  if (!isName(call.Name, u"distributionexists"))
    return false;
  // A wrong number of arguments counts as not answered, so managerHandler then offers the call to
  // the parent's handler.
  if (call.Args.Count() != 1)
    return false;
  call.Result = TVariant(manager.distributionExists(call.Args.Text(0)));
  return true;
}

bool managerHandler(TMemberCall& call)
{
  if (mainThreadHandler<TReaManager, &answerManagerMember>(call))
    return true;
  // The parent's handler is called explicitly, after the manager's own name has had its turn;
  // without one the member stays unanswered.
  const THtGenericMethodHandler setHandler = ConfigManagerClassInfo().Handler;
  return setHandler && setHandler(call);
}

// --- TReaDistribution ---
TReaDistribution* createDistribution(TReaManager* aOwner, const QString& aName, const QString& aPath)
{
  // The removals use owner() for logging, registry values and launching without checking it, so an
  // installation must never exist without a manager.
  if (!aOwner)
    throw Exception(u"TReaDistribution: no manager"_s);
  return new TReaDistribution(aOwner, aName, aPath);
}
TReaDistribution* reinit(TReaDistribution* self)
{
  return self->Reinit();
}
// Installations of the manager's list are the manager's to free.
bool mayFreeDistribution(const TObject* object)
{
  // Index 0 is already a list entry and is refused; only a negative index lets a script free the
  // object.
  return static_cast<const TReaDistribution*>(object)->Index() < 0;
}
void writeMajor(TObject* o, const TVariant& v)
{
  // The cast wraps modulo 2^32: -1 becomes 4294967295. Conversion happens on the calling thread,
  // and only the store moves to the main one.
  const auto major = quint32(varToInt64(v));
  callOnMainThread(runningEngine(), [&] { static_cast<TReaDistribution*>(o)->SetMajor(major); });
}

// --- TReaManager ---
TReaManager* createManager(TObject* /*aOwner: not kept*/)
{
  return new TReaManager();
}
TReaDistribution* managerDistributions(TReaManager* self, qint32 aIndex)
{
  return self->distributions(aIndex);
}
TReaDistribution* managerAdd(TReaManager* self, const QString& aPath)
{
  return self->Add(aPath);
}
void managerDelete(TReaManager* self, qint32 aIndex)
{
  self->Delete(aIndex);
}
TVariant readMachineId(TObject* o)
{
  // Read on the calling thread, unlike Count, so getMachineId must not come to depend on
  // main-thread state; the same holds for homePath below.
  return TVariant(static_cast<TReaManager*>(o)->getMachineId());
}
TVariant readHomePath(TObject* o)
{
  return TVariant(static_cast<TReaManager*>(o)->homePath());
}

} // namespace

// The table is built once, on the first call, and the same object is returned from then on. A
// nullptr in the last place makes a property read-only, which leaves Major as the only writable
// one here; the flags are absent because the handler answers them.
const TClassInfo& TReaDistribution::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(
      TClassBuilder<TReaDistribution>(u"TReaDistribution"_s, u"screens"_s, &TObjectClassInfo())
          .Factory<onMainThread<&createDistribution>>(u"Create(aOwner: TReamanager; aName, aPath: string)"_s)
          .Handler(&distributionHandler)
          .MayFree(&mayFreeDistribution)
          .Method<onMainThread<&reinit>>(u"Reinit(): TReadistribution"_s)
          .Property(u"Index"_s, u"Integer"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::Index>, nullptr)
          .Property(u"Path"_s, u"string"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::Path>, nullptr)
          .Property(u"swsPath"_s, u"string"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::swsPath>, nullptr)
          .Property(u"vyndPath"_s, u"string"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::vyndPath>, nullptr)
          .Property(u"Version"_s, u"string"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::Version>, nullptr)
          .Property(u"swsVersion"_s, u"string"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::swsVersion>, nullptr)
          .Property(u"vyndVersion"_s, u"string"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::vyndVersion>, nullptr)
          .Property(u"Major"_s, u"Cardinal"_s, &readOnMainThread<TReaDistribution, &TReaDistribution::Major>, &writeMajor)
          .Build());
  // clang-format on
  return filed.Info;
}

const TClassInfo& TReaManager::ScriptClassInfo()
{
  // clang-format off
  static const TFiledClass filed(
      TClassBuilder<TReaManager>(u"TReaManager"_s, u"screens"_s, &ConfigManagerClassInfo())
          .Factory<onMainThread<&createManager>>(u"Create(aOwner: TObject)"_s)
          .Handler(&managerHandler)
          .Method<onMainThread<&managerDistributions>>(u"distributions(aIndex: integer): TReaDistribution"_s)
          .Method<onMainThread<&managerAdd>>(u"Add(aPath: string): TReaDistribution"_s)
          .Method<onMainThread<&managerDelete>>(u"Delete(aIndex: integer)"_s)
          .Property(u"machineId"_s, u"Int64"_s, &readMachineId, nullptr)
          .Property(u"Count"_s, u"Integer"_s, &readOnMainThread<TReaManager, &TReaManager::Count>, nullptr)
          .Property(u"homePath"_s, u"string"_s, &readHomePath, nullptr)
          .Build());
  // clang-format on
  return filed.Info;
}

void RegisterReaScripts(THtScriptParser* global)
{
  global->RegisterClass(TReaManager::ScriptClassInfo());
  global->RegisterClass(TReaDistribution::ScriptClassInfo());
}
