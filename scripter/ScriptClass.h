// TScriptClass, the script view of a native class (or of a type helper): its constructors,
// methods and property accessors, its properties and fields, its by-name member handler and
// its parent; THtClassProperty, one property or field.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptParser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class THtScriptParser;
class TScriptFunc;

// One property or field of a class. A described property is read and written through
// NativeGetter/NativeSetter; a registered one through its Getter/Setter routines.
class THtClassProperty : public TObject {
public:
  QString LName;
  QString Name;
  QString Declaration;
  QString TypeName;                 // the declared type name, as registered ("TColor")
  std::vector<TVarType> IndexTypes; // empty for a plain property
  TVarType ResultType = 0;
  TScriptClass* ResultClass = nullptr;
  TScriptFunc* Getter = nullptr;
  TScriptFunc* Setter = nullptr;
  TNativeGetter NativeGetter = nullptr; // described (published) property or field
  TNativeSetter NativeSetter = nullptr;
  TIndexedGetter IndexedGetter = nullptr; // described indexed property
  TIndexedSetter IndexedSetter = nullptr;
  const TEventInfo* Event = nullptr; // an event property
  // An event property of a type its class declared (DeclareEventTypes): the class runs the
  // bound routine itself, so scripts may bind routines to it.
  bool DeclaredEventType = false;
  bool IsDefault = false;
  bool IsField = false;

  bool Indexed() const noexcept { return !IndexTypes.empty(); }
};

class TScriptClass : public TObject {
public:
  // A class of that registration name (letter case kept in Declaration) owned by AParser.
  explicit TScriptClass(const QString& AName, THtScriptParser* AParser = nullptr);
  TScriptClass(const TScriptClass&) = delete;
  TScriptClass& operator=(const TScriptClass&) = delete;
  ~TScriptClass() override;

  // The first routine of that name; ClassOnly skips routines that need an instance. With
  // AllowInherited the parents are searched when this class has none.
  TScriptFunc* FindMethod(const QString& AName, bool ClassOnly, bool AllowInherited) const;
  // The first overload of that name accepting arguments of these type codes (0 accepts any).
  // A class that has the name hides its parents' overloads of it.
  TScriptFunc* FindMethod(const QString& AName, const TVarType* AParamTypes, qint32 count, bool ClassOnly) const;
  // Whether this class itself has a routine of that name.
  bool HasOwnMethod(const QString& AName) const;
  THtClassProperty* FindProperty(const QString& AName) const;
  // The first default indexed property whose first index type accepts DataType.
  THtClassProperty* FindDefaultProperty(TVarType DataType) const;

  // A native method from a declaration text ("Add(a, b: integer): integer").
  TScriptFunc* RegisterMethod(const QString& declaration, TNativeThunk Addr, bool AutoFreeResult = false);
  // A property served by routines: the getter becomes the method Name, the setter the method
  // Name__set; with IndexType both take the index first.
  THtClassProperty* RegisterProperty(const QString& name,
                                     const QString& PropType,
                                     TNativeThunk Getter,
                                     TNativeThunk Setter,
                                     const QString& IndexType = QString(),
                                     bool IsDefault = false);
  THtClassProperty*
  RegisterField(const QString& name, const QString& FieldType, TNativeGetter Getter, TNativeSetter Setter);
  // Declares event types of the class's own library ("TGetImageEvent") whose slots the class
  // runs itself: scripts may then bind routines to this class's event properties of those
  // types (case ignored), as to the engine's own event types (IsScriptableEventType). Called
  // beside the class's registration; an event type nobody declares stays refused. While the
  // described members wait for their first use, the types wait with them.
  void DeclareEventTypes(const QStringList& typeNames);
  // Runs `adjust` on each routine the class has now (its constructors, described methods and
  // accessors, and what its host added), as reading Methods() now would give them, without
  // making the waiting members for it: the routines there already are adjusted at once, the
  // described ones when they are made. Routines added later are left as they come. For a
  // registration that changes its routines afterwards (class functions called on the class
  // name). `adjust` may run under the members' lock: it must not throw or read any class's
  // members.
  void AdjustRoutines(std::function<void(TScriptFunc&)> adjust);
  // A non-nil handler also becomes the handler of uses through the class name.
  void SetGenericHandler(THtGenericMethodHandler Value);
  THtGenericMethodHandler GenericHandler() const noexcept { return fGenericHandler; }
  THtGenericMethodHandler InheritedGenericHandler() const noexcept { return fInheritedGenericHandler; }
  void SetInheritedGenericHandler(THtGenericMethodHandler Value) noexcept { fInheritedGenericHandler = Value; }

  // Editor completion (ScriptClassDeclarations.cpp): appends one line per member whose
  // case-folded name starts with the case-folded Filter: the declaration text of each
  // routine ("property " and the declaration of each property), this class's first, then
  // its ancestors'. ClassMethods keeps only what needs no instance (constructors, class and
  // plain routines).
  void GetDeclarations(QStringList& L, bool ClassMethods, const QString& Filter) const;

  // Registration on first use. Parsing every described member's declaration text at every
  // start costs more than the whole rest of the registration, and a run uses few classes:
  // the described members (methods, then properties, indexed properties, events, fields) are
  // made when the class's members are first read, each exactly as the registration would
  // have made it then, its type names and default values resolved against the classes and
  // constants known at the registration (RegistryStamp.h). Constructors are parsed at
  // registration (a bad text raises there) and join after the described members.
  // Deviation: a described member's text that does not parse raises "Error registering
  // function %s: %s" at the first read of the class's members instead of at registration;
  // the members made before it stay, and the class's constructors still join.
  // Any thread: the first reader makes the members under a process-wide lock; every reader
  // of the members below goes through EnsureMembers.
  void DiscoverOnFirstUse();
  // A registered constructor, after the described members (waiting for them when they wait).
  TScriptFunc* AddConstructor(std::unique_ptr<TScriptFunc> func);
  // Makes the members waiting for their first use now.
  void EnsureMembers() const;
  TScriptFunc* AddMethod(std::unique_ptr<TScriptFunc> func);

  const TClassInfo* ClassPtr = nullptr; // the native class; nullptr for a class known by name only
  THtScriptParser* fParser = nullptr;
  QString Name;        // lookup name, lower case
  QString Declaration; // registration name as given
  TScriptClass* Parent = nullptr;
  bool IsOrdinalHelper = false;
  // The walk `for ... in` and `in` use over objects of this class (from its description;
  // hosts may set one); nullptr: none of its own.
  TMakeEnumerator EnumeratorClass = nullptr;
  // The routines (constructors, methods, property accessors) in the order they were added.
  const THtProcList& Methods() const;
  // The properties and fields in table order.
  const std::vector<std::unique_ptr<THtClassProperty>>& Properties() const;

private:
  // Discovery: the members the native class describes.
  void getClassMethods();
  void makeWaitingMembers();
  // Runs step under the members' lock while the described members still wait for their first
  // use, and says whether it ran; when it did not, the members are made and stay made.
  template <typename TStep> bool whileMembersWait(TStep step);
  void markDeclaredEventTypes(const QStringList& typeNames);
  THtClassProperty* ownProperty(const QString& lname) const;
  THtClassProperty* addProperty(const QString& name, const QString& typeName);
  THtClassProperty* addField(const QString& name, const QString& FieldType, TNativeGetter Getter, TNativeSetter Setter);

  THtGenericMethodHandler fGenericHandler = nullptr;
  THtGenericMethodHandler fInheritedGenericHandler = nullptr;
  // False while described members wait for their first use (set with release order once
  // they are made, read with acquire order).
  mutable std::atomic<bool> fMembersMade{true};
  quint64 fDiscoveryStamp = 0; // the registration's moment, for the waiting members' lookups
  std::vector<std::unique_ptr<TScriptFunc>> fWaitingConstructors;
  QStringList fWaitingEventTypes; // declared while the members wait
  std::vector<std::function<void(TScriptFunc&)>> fWaitingAdjustments;
  THtProcList fMethods;
  std::vector<std::unique_ptr<THtClassProperty>> fProperties;
  QHash<QString, THtClassProperty*> fPropertyByName;
};
