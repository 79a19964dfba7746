// The classes one engine owns: see ClassRegistry.h.
#include "scripter/ClassRegistry.h"

#include "core/StrUtils.h"
#include "scripter/ScriptClass.h"

#include <utility>

TScriptClassRegistry::TScriptClassRegistry() = default;

TScriptClassRegistry::~TScriptClassRegistry() = default;

TScriptClass* TScriptClassRegistry::Find(const QString& name) const
{
  return FindFolded(foldCase(name));
}

TScriptClass* TScriptClassRegistry::FindFolded(const QString& folded) const
{
  const auto found = fByName.find(folded);
  return found != fByName.end() ? found->second.get() : nullptr;
}

TScriptClass* TScriptClassRegistry::FindByNative(const TClassInfo* native) const
{
  const auto found = fByNative.find(native);
  return found != fByNative.end() ? found->second : nullptr;
}

TScriptClass* TScriptClassRegistry::Add(std::unique_ptr<TScriptClass> cls)
{
  TScriptClass* added = cls.get();
  fByName[added->Name] = std::move(cls);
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
  if (known == fByName.end())
    return nullptr;
  TScriptClass* displaced = known->second.get();
  fDisplaced.push_back(std::move(known->second));
  fByName.erase(known);
  return displaced;
}

std::vector<TScriptClass*> TScriptClassRegistry::Named() const
{
  std::vector<TScriptClass*> classes;
  classes.reserve(fByName.size());
  for (const auto& [name, cls] : fByName)
    classes.push_back(cls.get());
  return classes;
}

void TScriptClassRegistry::FreeNamed()
{
  fByName.clear();
}
