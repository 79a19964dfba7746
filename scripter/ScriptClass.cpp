// Script classes, their member lists and the discovery of described members: see
// ScriptClass.h.
#include "scripter/ScriptClass.h"

#include "core/StrUtils.h"
#include "scripter/RegistryStamp.h"
#include "scripter/ScriptExpression.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"
#include "scripter/TypeCodes.h"

#include <mutex>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

// A routine usable without an instance: a constructor, or one bound to no object.
bool classCallable(const TScriptFunc* func)
{
  // RegisterMethod and getClassMethods set IsMethod on whatever they add, so a routine of theirs
  // passes here through IsConstructor.
  return func->IsConstructor || !func->IsMethod;
}

// Whether a call with count arguments of these types fits func. With a MinParamCount of 1 and a
// ParamCount of 3, counts 1 to 3 go on to the type check; with count 0, types is not read.
bool admits(const TScriptFunc* func, const TVarType* types, qint32 count)
{
  if (count < func->MinParamCount || count > func->ParamCount)
    return false;
  for (qint32 i = 0; i < count; ++i) {
    const TFuncParam& param = func->Params[size_t(i)];
    // An array given where no array is declared is passed as a set.
    const bool asSet = (types[i] & varArray) && !(param.ParamType & varArray);
    // A type code of 0 on either side fits everything. Parameters beyond count are not looked at,
    // since the range test above has already allowed their omission.
    if (types[i] != 0 && param.ParamType != 0 && !asSet
        && !TScriptExpression::TypeCompatible(param.ParamType, types[i], nullptr, nullptr))
      return false;
  }
  return true;
}

// Index types are compared by these coarse groups, so a default property declared with a varSingle
// index also serves a varDouble one.
enum class TIndexGroup : quint8 { Integer, Floating, Text, Any };

TIndexGroup indexGroup(TVarType code)
{
  if (isIntegerVarType(code))
    return TIndexGroup::Integer;
  if (code == varSingle || code == varDouble || code == varCurrency || code == varDate || code == varExtended)
    return TIndexGroup::Floating;
  if (code == varOleStr || code == 72 || code == varString || code == varUString)
    return TIndexGroup::Text;
  // The two sides differ here: a property whose index type falls in this group takes every index,
  // while an index value of this group fits just such a property.
  return TIndexGroup::Any;
}

} // namespace

// Name is the folded form, as used for lookup keys; Declaration keeps the spelling given.
TScriptClass::TScriptClass(const QString& AName, THtScriptParser* AParser)
    : fParser(AParser), Name(foldCase(AName)), Declaration(AName)
{}

TScriptClass::~TScriptClass() = default;

// Waiting members are made before the list is handed out. The result is the live list, not a copy.
const THtProcList& TScriptClass::Methods() const
{
  EnsureMembers();
  return fMethods;
}

const std::vector<std::unique_ptr<THtClassProperty>>& TScriptClass::Properties() const
{
  EnsureMembers();
  return fProperties;
}

namespace {

// Serialises the making of waiting members: classes of the global engine are read by every
// engine's threads. Nothing is waited for while it is held.
std::mutex& membersLock()
{
  // One lock serves all classes, and it is not recursive. Code that runs under it must use
  // fMethods, addProperty and addField directly: the public methods call EnsureMembers, which
  // would lock again while fMembersMade is still false.
  static std::mutex lock;
  return lock;
}

} // namespace

void TScriptClass::DiscoverOnFirstUse()
{
  EnsureMembers(); // one discovery waits at a time
  // The stamp is written before the flag is cleared with release order, so a thread that sees the
  // flag cleared also sees the stamp.
  fDiscoveryStamp = NextRegistryStamp();
  fMembersMade.store(false, std::memory_order_release);
}

void TScriptClass::EnsureMembers() const
{
  // Once the members are made, readers take no lock. This acquire load pairs with the release
  // store at the end of makeWaitingMembers, so they see the complete lists.
  if (fMembersMade.load(std::memory_order_acquire))
    return;
  const std::lock_guard guard(membersLock());
  // Tested again because another thread may have made the members while this one waited for the
  // lock; without it they would be made twice.
  if (!fMembersMade.load(std::memory_order_relaxed))
    const_cast<TScriptClass*>(this)->makeWaitingMembers();
}

void TScriptClass::makeWaitingMembers()
{
  // The members are made once, also when a text among them does not parse: its error goes to
  // this first reader, and the class keeps what was made before it and its constructors. The
  // event types declared and the adjustments asked for meanwhile apply to what was made.
  // The routines there before were adjusted when the adjustment was asked for.
  std::unordered_set<const TScriptFunc*> before;
  // This must be collected before getClassMethods adds to the list; afterwards old and new
  // routines could not be told apart.
  if (!fWaitingAdjustments.empty())
    for (const std::unique_ptr<TScriptFunc>& routine : fMethods.All())
      before.insert(routine.get());
  const auto finish = [this, &before] {
    // Adjustments run in the order they were asked for, each over all new routines. The waiting
    // constructors join the list only afterwards, because AdjustRoutines has already adjusted
    // those that were there when it was called; a second pass would adjust them twice.
    for (const std::function<void(TScriptFunc&)>& adjust : fWaitingAdjustments)
      for (const std::unique_ptr<TScriptFunc>& routine : fMethods.All())
        if (!before.contains(routine.get()))
          adjust(*routine);
    fWaitingAdjustments.clear();
    for (std::unique_ptr<TScriptFunc>& constructor : fWaitingConstructors)
      fMethods.Add(std::move(constructor));
    fWaitingConstructors.clear();
    // Marks existing properties only, so it has to follow discovery.
    markDeclaredEventTypes(fWaitingEventTypes);
    fWaitingEventTypes.clear();
    // Set last: from here on other threads read the lists without the lock.
    fMembersMade.store(true, std::memory_order_release);
  };
  try {
    // The horizon ends with the try block, also when an exception leaves it, so finish runs under
    // the caller's own horizon.
    const TLookupHorizon asRegistered(fDiscoveryStamp);
    getClassMethods();
  } catch (...) {
    // Finishing on failure too sets the flag, so later readers use what was made instead of
    // parsing again and failing again.
    finish();
    throw;
  }
  finish();
}

// Runs step under the lock if members still wait and gives true; otherwise gives false without
// running it, and the caller then acts on the made lists directly.
template <typename TStep> bool TScriptClass::whileMembersWait(TStep step)
{
  if (fMembersMade.load(std::memory_order_acquire))
    return false;
  const std::lock_guard guard(membersLock());
  // A first reader may have made the members between the first test and the lock; a step run now
  // would queue something nobody collects.
  if (fMembersMade.load(std::memory_order_relaxed))
    return false;
  step();
  return true;
}

TScriptFunc* TScriptClass::AddConstructor(std::unique_ptr<TScriptFunc> func)
{
  TScriptFunc* waiting = nullptr; // taken under the lock: a first reader may move them out after
  // func is moved only inside the step, so after a false answer it is still whole for the direct
  // Add below.
  if (whileMembersWait([this, &func, &waiting] { waiting = fWaitingConstructors.emplace_back(std::move(func)).get(); }))
    return waiting;
  return fMethods.Add(std::move(func));
}

// Takes the first routine of the name, whatever its parameters. A class whose routines of that
// name all fail ClassOnly does not end the search: it goes on in the parent, unlike in the
// overload that takes parameter types.
TScriptFunc* TScriptClass::FindMethod(const QString& AName, bool ClassOnly, bool AllowInherited) const
{
  EnsureMembers();
  if (const QList<TScriptFunc*>* bucket = fMethods.Bucket(foldCase(AName)))
    for (TScriptFunc* func : *bucket)
      if (!ClassOnly || classCallable(func))
        return func;
  return AllowInherited && Parent ? Parent->FindMethod(AName, ClassOnly, true) : nullptr;
}

TScriptFunc*
TScriptClass::FindMethod(const QString& AName, const TVarType* AParamTypes, qint32 count, bool ClassOnly) const
{
  const QString key = foldCase(AName);
  for (const TScriptClass* cls = this; cls; cls = cls->Parent) {
    cls->EnsureMembers();
    const QList<TScriptFunc*>* bucket = cls->fMethods.Bucket(key);
    if (!bucket)
      continue;
    // The first fit in bucket order wins; there is no ranking of better and worse matches. For two
    // arguments, an overload taking exactly one is refused by count and a later one taking two or
    // three can be chosen.
    for (TScriptFunc* func : *bucket)
      if ((!ClassOnly || classCallable(func)) && admits(func, AParamTypes, count))
        return func;
    return nullptr; // the name hides the parents' overloads
  }
  return nullptr;
}

// Parents are not asked.
bool TScriptClass::HasOwnMethod(const QString& AName) const
{
  EnsureMembers();
  return fMethods.Bucket(foldCase(AName)) != nullptr;
}

// Does not make waiting members, since discovery itself gets here through addField with the lock
// held. Other callers call EnsureMembers first.
THtClassProperty* TScriptClass::ownProperty(const QString& lname) const
{
  return fPropertyByName.value(lname, nullptr);
}

THtClassProperty* TScriptClass::FindProperty(const QString& AName) const
{
  const QString key = foldCase(AName);
  for (const TScriptClass* cls = this; cls; cls = cls->Parent) {
    // Each class on the chain has its own waiting members; a parent's are made only when the
    // search gets that far.
    cls->EnsureMembers();
    if (THtClassProperty* found = cls->ownProperty(key))
      return found;
  }
  return nullptr;
}

THtClassProperty* TScriptClass::FindDefaultProperty(TVarType DataType) const
{
  for (const TScriptClass* cls = this; cls; cls = cls->Parent)
    for (const std::unique_ptr<THtClassProperty>& prop : cls->Properties()) {
      // RegisterProperty can set IsDefault with an empty IndexType, so IsDefault alone does not
      // promise an index type to read below.
      if (!prop->IsDefault || !prop->Indexed())
        continue;
      // Only the first index type decides. The class's own properties are tried before its
      // parent's, in the order they were added.
      const TIndexGroup wanted = indexGroup(prop->IndexTypes.front());
      if (wanted == TIndexGroup::Any || wanted == indexGroup(DataType))
        return prop.get();
    }
  return nullptr;
}

// Adds without looking for an existing property of the name; RegisterProperty and addField check
// that themselves. After a second addition, lookup by name finds the later one, while both stay in
// fProperties.
THtClassProperty* TScriptClass::addProperty(const QString& name, const QString& typeName)
{
  auto prop = std::make_unique<THtClassProperty>();
  prop->Name = name;
  prop->LName = foldCase(name);
  prop->TypeName = typeName;
  prop->ResultType = TVarType(TypeNameToVarType(typeName.toLower()));
  if (prop->ResultType == varObject)
    prop->ResultClass = fParser->FindClass(typeName);
  prop->Declaration = u"property "_s + name + (typeName.isEmpty() ? QString() : u": "_s + typeName);
  // Taken before the move. The property stays at this address when the vector grows, because only
  // the owning pointers move, so fPropertyByName can keep it.
  THtClassProperty* added = prop.get();
  fProperties.push_back(std::move(prop));
  fPropertyByName.insert(added->LName, added);
  return added;
}

TScriptFunc* TScriptClass::AddMethod(std::unique_ptr<TScriptFunc> func)
{
  // Described methods must be in the list first: discovery drops a described method when one with
  // fitting parameters is already there, so adding early could suppress it.
  EnsureMembers();
  return fMethods.Add(std::move(func));
}

TScriptFunc* TScriptClass::RegisterMethod(const QString& declaration, TNativeThunk Addr, bool AutoFreeResult)
{
  EnsureMembers();
  // Parsed before anything is added, so a declaration that raises leaves the method list
  // unchanged.
  std::unique_ptr<TScriptFunc> func = fParser->ParseNativeDeclaration(declaration);
  func->IsMethod = true;
  func->NativeThunk = Addr;
  func->AutoFreeResult = AutoFreeResult;
  func->OwnerClass = this;
  return fMethods.Add(std::move(func));
}

THtClassProperty* TScriptClass::RegisterProperty(const QString& name,
                                                 const QString& PropType,
                                                 TNativeThunk Getter,
                                                 TNativeThunk Setter,
                                                 const QString& IndexType,
                                                 bool IsDefault)
{
  EnsureMembers();
  THtClassProperty* prop = ownProperty(foldCase(name));
  // For a name already there, type and IsDefault stay as they were; the call only supplies index
  // type and accessors, and a null Getter or Setter leaves the earlier one in place.
  if (!prop) {
    prop = addProperty(name, PropType);
    prop->IsDefault = IsDefault;
  }
  if (!IndexType.isEmpty()) {
    prop->IndexTypes = {TVarType(TypeNameToVarType(IndexType.toLower()))};
    // Accessors are ordinary methods of the class. Name Items, index type Integer and type String
    // give "Items(index: Integer): String" and "Items__set(index: Integer; v: String)".
    if (Getter)
      prop->Getter = RegisterMethod(name + u"(index: "_s + IndexType + u"): "_s + PropType, Getter);
    if (Setter)
      prop->Setter = RegisterMethod(name + u"__set(index: "_s + IndexType + u"; v: "_s + PropType + u")"_s, Setter);
  } else {
    // Without an index, Count of type Integer gives "Count: Integer" and "Count__set(v: Integer)".
    if (Getter)
      prop->Getter = RegisterMethod(name + u": "_s + PropType, Getter);
    if (Setter)
      prop->Setter = RegisterMethod(name + u"__set(v: "_s + PropType + u")"_s, Setter);
  }
  return prop;
}

THtClassProperty*
TScriptClass::RegisterField(const QString& name, const QString& FieldType, TNativeGetter Getter, TNativeSetter Setter)
{
  EnsureMembers();
  return addField(name, FieldType, Getter, Setter);
}

THtClassProperty*
TScriptClass::addField(const QString& name, const QString& FieldType, TNativeGetter Getter, TNativeSetter Setter)
{
  // An existing property or field of the name is returned unchanged, and the accessors given here
  // are ignored.
  if (THtClassProperty* existing = ownProperty(foldCase(name)))
    return existing;
  THtClassProperty* prop = addProperty(name, FieldType);
  prop->IsField = true;
  // Replaces the "property" text that addProperty wrote.
  prop->Declaration = u"field "_s + name + (FieldType.isEmpty() ? QString() : u": "_s + FieldType);
  prop->NativeGetter = Getter;
  prop->NativeSetter = Setter;
  return prop;
}

void TScriptClass::DeclareEventTypes(const QStringList& typeNames)
{
  // Making the members for this would parse every described member's text at registration.
  if (!whileMembersWait([this, &typeNames] { fWaitingEventTypes += typeNames; }))
    markDeclaredEventTypes(typeNames);
}

void TScriptClass::AdjustRoutines(std::function<void(TScriptFunc&)> adjust)
{
  const auto adjustMade = [this, &adjust] {
    for (const std::unique_ptr<TScriptFunc>& routine : fMethods.All())
      adjust(*routine);
  };
  // While members wait, the routines already listed and the waiting constructors are adjusted at
  // once, and the adjustment is kept for those still to be discovered. It runs under the members
  // lock here, so it must not call methods of a class that make waiting members.
  if (!whileMembersWait([this, &adjust, &adjustMade] {
        adjustMade();
        for (const std::unique_ptr<TScriptFunc>& constructor : fWaitingConstructors)
          adjust(*constructor);
        fWaitingAdjustments.push_back(std::move(adjust)); // not used again once kept
      }))
    adjustMade();
}

// Letter case does not matter, and properties without an Event are passed over. Marks are only set
// here, never removed.
void TScriptClass::markDeclaredEventTypes(const QStringList& typeNames)
{
  for (const std::unique_ptr<THtClassProperty>& prop : fProperties)
    if (prop->Event && typeNames.contains(prop->Event->TypeName, Qt::CaseInsensitive))
      prop->DeclaredEventType = true;
}

void TScriptClass::SetGenericHandler(THtGenericMethodHandler Value)
{
  fGenericHandler = Value;
  // A null Value clears the class's own handler but leaves the inherited one as it was.
  if (Value)
    fInheritedGenericHandler = Value;
}

// Discovery of the described members: methods, then properties (plain, indexed, events),
// then fields. A described method with the parameter types of one already there is dropped.
void TScriptClass::getClassMethods()
{
  if (!ClassPtr)
    return;
  for (const TMethodInfo& method : ClassPtr->Methods) {
    std::unique_ptr<TScriptFunc> func = fParser->ParseNativeDeclaration(method.Declaration);
    std::vector<TVarType> types;
    for (qint32 i = 0; i < func->ParamCount; ++i)
      types.push_back(func->Params[size_t(i)].ParamType);
    if (const QList<TScriptFunc*>* bucket = fMethods.Bucket(func->FunName)) {
      bool same = false;
      // Equal counts and admissible types are enough, so compatible types count as the same, and
      // so does a type code of 0 on either side.
      for (const TScriptFunc* existing : *bucket)
        same = same || (existing->ParamCount == func->ParamCount && admits(existing, types.data(), func->ParamCount));
      if (same)
        continue;
    }
    func->IsMethod = true;
    func->NativeThunk = method.Thunk;
    func->AutoFreeResult = method.AutoFreeResult;
    func->OwnerClass = this;
    fMethods.Add(std::move(func));
  }
  for (const TPropertyInfo& described : ClassPtr->Properties) {
    THtClassProperty* prop = addProperty(described.Name, described.TypeName);
    prop->NativeGetter = described.Getter;
    prop->NativeSetter = described.Setter;
  }
  for (const TIndexedPropertyInfo& described : ClassPtr->IndexedProperties) {
    THtClassProperty* prop = addProperty(described.Name, described.TypeName);
    prop->IndexTypes = {TVarType(TypeNameToVarType(described.IndexType.toLower()))};
    prop->IndexedGetter = described.Getter;
    prop->IndexedSetter = described.Setter;
    prop->IsDefault = described.IsDefault;
  }
  for (const TEventInfo& described : ClassPtr->Events) {
    THtClassProperty* prop = addProperty(described.Name, described.TypeName);
    // Undoes what addProperty derived from the type name: an event is told by its Event pointer.
    // That pointer leads into the class description, which must therefore outlive this property.
    prop->ResultType = 0;
    prop->ResultClass = nullptr;
    prop->Event = &described;
  }
  // Fields come last, and addField keeps what is there, so a described property or event wins over
  // a field of the same name.
  for (const TFieldInfo& described : ClassPtr->Fields)
    addField(described.Name, described.TypeName, described.Getter, described.Setter);
}
