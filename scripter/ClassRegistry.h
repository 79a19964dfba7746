// TScriptClassRegistry, the classes one engine owns: found by name (case-folded) and by the
// native class they stand for. A class a name clash displaced stays owned here, no longer
// found by its name: subclasses, objects and cached member items still refer to it. The
// engine decides what to register (ScriptRegistration.cpp); the registry only files, and
// remembers when each class held its name (RegistryStamp.h), so that a lookup made under a
// horizon finds the class that held the name then.
#pragma once

#include "scripter/NameFilter.h"

#include <QHash> // std::hash<QString>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class TScriptClass;
struct TClassInfo;

class TScriptClassRegistry {
public:
  TScriptClassRegistry();
  TScriptClassRegistry(const TScriptClassRegistry&) = delete;
  TScriptClassRegistry& operator=(const TScriptClassRegistry&) = delete;
  ~TScriptClassRegistry();

  // The class filed under the name (any case); nullptr when none.
  TScriptClass* Find(const QString& name) const;
  // Find with the name already case-folded (foldCase), as of the calling thread's lookup
  // horizon: the class that held the name before it, even one displaced since.
  TScriptClass* FindFolded(const QString& folded) const;
  // FindFolded with the name's filter key (TNameFilter::KeyOf(folded)): a name never filed
  // is answered here, inline, without a call or a hash lookup.
  TScriptClass* FindFolded(const QString& folded, size_t key) const
  {
    return fFilter.MayHold(key) ? findFiled(folded) : nullptr;
  }
  // The class standing for the native class; nullptr when none.
  TScriptClass* FindByNative(const TClassInfo* native) const;
  // Files cls under its Name (a class filed under that name before is displaced) and under
  // its native class when it has one.
  TScriptClass* Add(std::unique_ptr<TScriptClass> cls);
  // Files cls, already filed by name, under native as well.
  void BindNative(TScriptClass* cls, const TClassInfo* native);
  // Takes the class of that name (any case) out of the names, still owned; nullptr when none.
  TScriptClass* Displace(const QString& name);
  // The classes filed by name, in no particular order.
  std::vector<TScriptClass*> Named() const;
  // Frees the classes filed by name (the engine's end; displaced ones go with the registry).
  void FreeNamed();

private:
  TScriptClass* findFiled(const QString& folded) const;

  struct TFiled {
    std::unique_ptr<TScriptClass> Class;
    quint64 FiledAt = 0; // the stamp of its filing under the name
  };
  struct TUnfiled {
    QString Name; // the folded name it was filed under
    std::unique_ptr<TScriptClass> Class;
    quint64 FiledAt = 0;
    quint64 UnfiledAt = 0;
  };
  TScriptClass* unfile(std::unordered_map<QString, TFiled>::iterator known);

  std::unordered_map<QString, TFiled> fByName;
  std::vector<TUnfiled> fDisplaced;
  std::unordered_map<const TClassInfo*, TScriptClass*> fByNative;
  TNameFilter fFilter; // every name ever filed
};
