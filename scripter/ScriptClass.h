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
  // beside the class's registration; an event type nobody declares stays refused.
  void DeclareEventTypes(const QStringList& typeNames);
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

  // Discovery: the members the native class describes.
  void GetClassMethods();
  TScriptFunc* AddMethod(std::unique_ptr<TScriptFunc> func);

  const TClassInfo* ClassPtr = nullptr; // the native class; nullptr for a class known by name only
  THtProcList Methods;
  THtScriptParser* fParser = nullptr;
  QString Name;        // lookup name, lower case
  QString Declaration; // registration name as given
  TScriptClass* Parent = nullptr;
  bool IsOrdinalHelper = false;
  // The walk `for ... in` and `in` use over objects of this class (from its description;
  // hosts may set one); nullptr: none of its own.
  TMakeEnumerator EnumeratorClass = nullptr;
  std::vector<std::unique_ptr<THtClassProperty>> Properties; // in table order

private:
  THtClassProperty* ownProperty(const QString& lname) const;
  THtClassProperty* addProperty(const QString& name, const QString& typeName);

  THtGenericMethodHandler fGenericHandler = nullptr;
  THtGenericMethodHandler fInheritedGenericHandler = nullptr;
  QHash<QString, THtClassProperty*> fPropertyByName;
};
