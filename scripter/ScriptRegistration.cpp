// Registration of described classes, type helpers and enumerations on an engine, and the
// engine lookups member dispatch uses: see ScriptParser.h.
//
// Decisions where the description model differs from run-time reflection:
// - A constructor is not inherited through a derived class's name: a C++ constructor makes
//   only its own class, so TDerived.Create needs TDerived's own constructor text.
// - Class-typed members whose class is not registered yet get no class (their values are
//   still objects); the class's own registration later fills nothing in retroactively, also
//   when the members are made on their first use, after that registration.
#include "scripter/ScriptParser.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "scripter/ClassBuilder.h"
#include "scripter/EventAdapters.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptClass.h"

#include <mutex>

using namespace Qt::StringLiterals;

TScriptClass* THtScriptParser::addClass(const QString& name, const TClassInfo* native)
{
  auto made = std::make_unique<TScriptClass>(name, this);
  made->ClassPtr = native;
  return fClassRegistry.Add(std::move(made));
}

TScriptClass* THtScriptParser::RegisterClass(const TClassInfo& AClass)
{
  TScriptClass* registered = nullptr;
  if (AClass.Constructors.empty())
    return RegisterClass(QString(), nullptr, AClass);
  for (const TMethodInfo& constructor : AClass.Constructors)
    registered = RegisterClass(constructor.Declaration, constructor.Thunk, AClass);
  return registered;
}

TScriptClass* THtScriptParser::RegisterControlClass(TNativeThunk ConstPtr, const TClassInfo& AClass)
{
  return RegisterClass(u"Create(AOwner: TObject)"_s, ConstPtr, AClass);
}

TScriptClass*
THtScriptParser::RegisterClass(const QString& AConstructor, TNativeThunk ConstPtr, const TClassInfo& AClass)
{
  // 1-4. The class of that name for this native class, or a new one (a name clash moves
  //      the older class aside, or registers a clashing helper's rival under its unit).
  TScriptClass* cls = nullptr;
  TScriptClass* known = fClassRegistry.Find(AClass.Name);
  // A class beside a helper of its name lives under its unit's name: found there again.
  if (known && known->IsOrdinalHelper)
    if (TScriptClass* beside = fClassRegistry.Find(AClass.UnitName + u"."_s + AClass.Name);
        beside && beside->ClassPtr == &AClass)
      known = beside;
  const bool isNew = !known || known->ClassPtr != &AClass;
  if (!isNew) {
    cls = known;
  } else if (known && !known->ClassPtr && !known->IsOrdinalHelper) {
    // A class known by name only (met through SetObj or declared by a host) takes its
    // native class; what refers to it stays valid.
    cls = known;
    cls->ClassPtr = &AClass;
    fClassRegistry.BindNative(cls, &AClass);
  } else if (!known) {
    cls = addClass(AClass.Name, &AClass);
  } else if (known->IsOrdinalHelper) {
    cls = addClass(AClass.UnitName + u"."_s + AClass.Name, &AClass);
  } else {
    TScriptClass* displaced = fClassRegistry.Displace(AClass.Name);
    if (displaced->ClassPtr) {
      displaced->Name = displaced->ClassPtr->UnitName + u"."_s + displaced->Name;
      displaced->Declaration = displaced->ClassPtr->UnitName + u"."_s + displaced->Declaration;
    }
    cls = addClass(AClass.Name, &AClass);
  }

  if (isNew) {
    // 6. The parent, registered (without constructors) when no engine knows it yet.
    if (AClass.Parent) {
      cls->Parent = FindClassByNativeClass(AClass.Parent);
      if (!cls->Parent)
        cls->Parent = RegisterClass(QString(), nullptr, *AClass.Parent);
    }
    // The handler for uses through the class name: the nearest ancestor's own.
    for (TScriptClass* up = cls->Parent; up && up->ClassPtr && up->ClassPtr->Parent; up = up->Parent)
      if (up->GenericHandler()) {
        cls->SetInheritedGenericHandler(up->GenericHandler());
        break;
      }
    // 7. Discovery of the described members, on their first use (ScriptClass.h).
    cls->DiscoverOnFirstUse();
    if (AClass.Handler)
      cls->SetGenericHandler(AClass.Handler);
    cls->EnumeratorClass = AClass.Enumerator;
    for (const TEnumInfo& described : AClass.Enums)
      RegisterEnum(described);
    if (!AClass.Parent && fScriptGlobal == nullptr && fFreeMethod == nullptr) {
      // The root class of the global engine carries the shared Free.
      auto free = std::make_unique<TScriptFunc>(true);
      free->SetName(u"free"_s);
      free->Declaration = u"procedure free()"_s;
      free->IsMethod = true;
      free->IsDestructor = true;
      free->Owner = this;
      fFreeMethod = cls->AddMethod(std::move(free));
    }
  }

  // 5. The constructor, another overload when the class had one.
  if (ConstPtr) {
    std::unique_ptr<TScriptFunc> func = ParseNativeDeclaration(AConstructor);
    func->Declaration = u"constructor "_s + AConstructor;
    func->ResultType = varObject;
    func->ResultClass = cls;
    func->NativeThunk = ConstPtr;
    func->IsConstructor = true;
    func->OwnerClass = cls;
    func->Owner = this;
    cls->AddConstructor(std::move(func));
  }
  return cls;
}

TScriptClass* THtScriptParser::RegisterHelperClass(const QString& AName, const TClassInfo* AHelperClass)
{
  // A class that had the name stays alive aside: subclasses, objects and cached member items
  // still refer to it.
  (void)fClassRegistry.Displace(AName);
  TScriptClass* cls = addClass(AName, nullptr);
  cls->ClassPtr = AHelperClass;
  cls->IsOrdinalHelper = true;
  return cls;
}

void THtScriptParser::RegisterEnum(const TEnumInfo& EnumClass)
{
  for (qsizetype ordinal = 0; ordinal < EnumClass.Values.size(); ++ordinal)
    RegisterConst(EnumClass.Values[ordinal], TVariant(qint32(ordinal)));
}

std::vector<TScriptClass*> THtScriptParser::OwnClasses() const
{
  return fClassRegistry.Named();
}

TScriptClass* THtScriptParser::FindClassByNativeClass(const TClassInfo* AClass) const
{
  if (TScriptClass* own = fClassRegistry.FindByNative(AClass))
    return own;
  return fScriptGlobal ? fScriptGlobal->FindClassByNativeClass(AClass) : nullptr;
}

TMakeEnumerator THtScriptParser::FindEnumeratorClass(const TObject* object) const
{
  const THtScriptParser* global = fScriptGlobal ? fScriptGlobal : this;
  for (const TClassInfo* info = ClassInfoOf(object); info && info->Parent; info = info->Parent)
    if (TScriptClass* cls = global->FindClassByNativeClass(info); cls && cls->EnumeratorClass)
      return cls->EnumeratorClass;
  return nullptr;
}

TScriptClass* THtScriptParser::FindGenericHandlerClass(const TClassInfo* AClass) const
{
  for (const TClassInfo* info = AClass; info && info->Parent; info = info->Parent)
    if (TScriptClass* cls = FindClassByNativeClass(info); cls && cls->GenericHandler())
      return cls;
  const THtScriptParser* global = fScriptGlobal ? fScriptGlobal : this;
  return global->FindClassByNativeClass(&TObjectClassInfo());
}

TScriptFunc* THtScriptParser::FindClassMethod(const TClassInfo* AClass,
                                              const QString& name,
                                              const TVarType* types,
                                              qint32 count) const
{
  for (const TClassInfo* info = AClass; info; info = info->Parent) {
    TScriptClass* cls = FindClassByNativeClass(info);
    if (!cls)
      continue;
    if (name == u"[" || name == u"[__set") {
      THtClassProperty* prop = cls->FindDefaultProperty(count > 0 ? types[0] : varEmpty);
      TScriptFunc* accessor = prop ? (name == u"[" ? prop->Getter : prop->Setter) : nullptr;
      if (accessor)
        return accessor;
      continue;
    }
    if (cls->HasOwnMethod(name)) {
      // The overload whose parameter types take the arguments' kinds; else, as a lookup by
      // name, the first that takes that many arguments (its thunk converts the values, so an
      // integer reaches a double parameter and a text an integer setter).
      if (TScriptFunc* func = cls->FindMethod(name, types, count, false))
        return func;
      const std::vector<TVarType> anyKind(size_t(std::max(count, 0)), TVarType(0));
      return cls->FindMethod(name, anyKind.data(), count, false);
    }
  }
  return nullptr;
}

TScriptFunc* THtScriptParser::FreeMethod() const
{
  return fScriptGlobal ? fScriptGlobal->fFreeMethod : fFreeMethod;
}

namespace {

// Objects some engine's host published (SetObj), by serial, with how many engines did: no
// script, and no owning list, frees them.
struct TPinnedObjects {
  std::mutex Lock;
  QHash<quint64, qint32> Counts;
};

TPinnedObjects& pinnedObjects()
{
  static auto* pins = new TPinnedObjects; // never destroyed: engines may outlive statics
  return *pins;
}

} // namespace

void THtScriptParser::pinObject(quint64 serial)
{
  if (fPinnedObjects.contains(serial))
    return;
  fPinnedObjects.insert(serial);
  TPinnedObjects& pins = pinnedObjects();
  const std::lock_guard guard(pins.Lock);
  ++pins.Counts[serial];
}

void THtScriptParser::unpinObjects()
{
  TPinnedObjects& pins = pinnedObjects();
  const std::lock_guard guard(pins.Lock);
  for (const quint64 serial : std::as_const(fPinnedObjects))
    if (auto found = pins.Counts.find(serial); found != pins.Counts.end() && --*found <= 0)
      pins.Counts.erase(found);
  fPinnedObjects.clear();
}

bool ScriptMayFreeObject(const TObject* object)
{
  // Only objects of a described class (and record copies, which their cells test for life)
  // are the scripts' to free: an undescribed object, such as a routine, belongs to the
  // engine's own structures, which would free it again.
  if (!ClassInfoOfType(typeid(*object)) && typeid(*object) != typeid(THtRecordWrapper))
    return false;
  for (const TClassInfo* up = ClassInfoOf(object); up; up = up->Parent)
    if (!up->ScriptMayFree || (up->MayFree && !up->MayFree(object)))
      return false;
  TPinnedObjects& pins = pinnedObjects();
  const std::lock_guard guard(pins.Lock);
  return !pins.Counts.contains(object->objectSerial());
}

void THtScriptParser::FreeScriptObject(TObject* object)
{
  if (object == this || object == fScriptGlobal || !ScriptMayFreeObject(object))
    throw EHtScriptException(u"Object %1 cannot be freed"_s.arg(classbuilder::nativeTypeName(typeid(*object))));
  if (!ReleaseObject(object) && fScriptGlobal)
    fScriptGlobal->ReleaseObject(object);
  delete object;
}

void THtScriptParser::NoteEventBinding(TObject* object, TScriptEventSlot* slot)
{
  for (const TEventBinding& binding : fEventBindings)
    if (binding.Slot == slot && binding.Serial == object->objectSerial())
      return;
  fEventBindings.push_back({object, object->objectSerial(), slot});
}
