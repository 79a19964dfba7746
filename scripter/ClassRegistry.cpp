// The classes one engine owns: see ClassRegistry.h.
#include "scripter/ClassRegistry.h"

#include "core/StrUtils.h"
#include "scripter/RegistryStamp.h"
#include "scripter/ScriptClass.h"

#include <utility>

// Each name maps to the class it owns, and every filing and unfiling takes a registry stamp, so a
// lookup can be answered as of an earlier horizon. Add and Displace both retire a name's holder
// through unfile, which moves its ownership to fDisplaced, where findFiled looks when the live map
// does not answer.
TScriptClassRegistry::TScriptClassRegistry() = default;

TScriptClassRegistry::~TScriptClassRegistry() = default;

TScriptClass* TScriptClassRegistry::Find(const QString& name) const
{
  return FindFolded(foldCase(name));
}

TScriptClass* TScriptClassRegistry::FindFolded(const QString& folded) const
{
  return FindFolded(folded, TNameFilter::KeyOf(folded));
}

TScriptClass* TScriptClassRegistry::findFiled(const QString& folded) const
{
  const quint64 horizon = LookupHorizon();
  const auto found = fByName.find(folded);
  if (found != fByName.end() && found->second.FiledAt < horizon)
    return found->second.Class.get();
  // With A filed at 3 and displaced at 7, then B filed at 8, horizon 5 rejects B and finds A,
  // since 3 < 5 <= 7.
  if (horizon == kNoLookupHorizon)
    return nullptr;
  // Under a horizon: the class that held the name then, displaced since (rare: name clashes).
  for (const TUnfiled& unfiled : fDisplaced)
    if (unfiled.FiledAt < horizon && horizon <= unfiled.UnfiledAt && unfiled.Name == folded)
      return unfiled.Class.get();
  return nullptr;
}

TScriptClass* TScriptClassRegistry::FindByNative(const TClassInfo* native) const
{
  // Displacing a class leaves this map alone, so a displaced class is still found by its native
  // until another takes that key.
  const auto found = fByNative.find(native);
  return found != fByNative.end() ? found->second : nullptr;
}

TScriptClass* TScriptClassRegistry::Add(std::unique_ptr<TScriptClass> cls)
{
  TScriptClass* added = cls.get();
  // A class filed under the name before stays alive aside, as a displaced one: what
  // refers to it stays valid.
  if (const auto known = fByName.find(added->Name); known != fByName.end())
    unfile(known);
  // The old holder must be unfiled by now: assigning over its entry would destroy it.
  fByName[added->Name] = {std::move(cls), NextRegistryStamp()};
  // Without its key in the filter, the inline FindFolded would answer nullptr for this name.
  fFilter.Add(TNameFilter::KeyOf(added->Name));
  if (added->ClassPtr)
    fByNative[added->ClassPtr] = added;
  return added;
}

void TScriptClassRegistry::BindNative(TScriptClass* cls, const TClassInfo* native)
{
  fByNative[native] = cls;
}

TScriptClass* TScriptClassRegistry::Displace(const QString& name)
{
  const auto known = fByName.find(foldCase(name));
  return known == fByName.end() ? nullptr : unfile(known);
}

TScriptClass* TScriptClassRegistry::unfile(std::unordered_map<QString, TFiled>::iterator known)
{
  TScriptClass* displaced = known->second.Class.get();
  // The name and the class must leave the entry before erase destroys it.
  fDisplaced.push_back({known->first, std::move(known->second.Class), known->second.FiledAt, NextRegistryStamp()});
  fByName.erase(known);
  return displaced;
}

std::vector<TScriptClass*> TScriptClassRegistry::Named() const
{
  std::vector<TScriptClass*> classes;
  classes.reserve(fByName.size());
  for (const auto& [name, filed] : fByName)
    classes.push_back(filed.Class.get());
  return classes;
}

void TScriptClassRegistry::FreeNamed()
{
  fByName.clear();
}
