// TScriptClassRegistry, the classes one engine owns: found by name (case-folded) and by the
// native class they stand for. A class a name clash displaced stays owned here, no longer
// found by its name: subclasses, objects and cached member items still refer to it. The
// engine decides what to register (ScriptRegistration.cpp); the registry only files.
#pragma once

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
  // Find with the name already case-folded (foldCase).
  TScriptClass* FindFolded(const QString& folded) const;
  // The class standing for the native class; nullptr when none.
  TScriptClass* FindByNative(const TClassInfo* native) const;
  // Files cls under its Name (a class filed under that name before is freed) and under its
  // native class when it has one.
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
  std::unordered_map<QString, std::unique_ptr<TScriptClass>> fByName;
  std::vector<std::unique_ptr<TScriptClass>> fDisplaced;
  std::unordered_map<const TClassInfo*, TScriptClass*> fByNative;
};
