// TClassInfo, the description of a native class for scripts: its parent, constructors,
// methods, properties, event properties, fields, enumerations and by-name member handler.
// Scripts reach only what a class describes here; ClassBuilder.h writes descriptions.
#pragma once

#include "core/Object.h"
#include "core/Variant.h"
#include "scripter/MemberCall.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <typeinfo>
#include <vector>

class THtScriptEnumerator;
class THtScriptParser;
class TScriptEventSlot;
class TScriptFunc;

// A by-name member handler: true when it served call.Name (see MemberCall.h).
using THtGenericMethodHandler = bool (*)(TMemberCall& call);

// The typed entry of a described constructor or method: self (nullptr for a constructor),
// one value per declared parameter in order (var parameters are written back through them),
// the result. Func is the routine being called (its declaration text goes into messages).
using TNativeThunk = void (*)(TObject* self, TVariant* args, TVariant& res, const TScriptFunc& func);
// Reads and writes of a described property or field.
using TNativeGetter = TVariant (*)(TObject* self);
using TNativeSetter = void (*)(TObject* self, const TVariant& value);
// Reads and writes of one element of an indexed property.
using TIndexedGetter = TVariant (*)(TObject* self, const TVariant& index);
using TIndexedSetter = void (*)(TObject* self, const TVariant& index, const TVariant& value);
// The event slot of an event property on an object.
using TEventSlotOf = TScriptEventSlot* (*)(TObject* self);
// The class's own writer of an event property: binds the routine to the slot (nullptr clears
// it) and does what the class does when the event changes.
using TEventWriter = void (*)(TObject* self, TScriptFunc* func);

struct TMethodInfo {
  QString Declaration; // "Add(a, b: integer): integer", without the leading keyword
  TNativeThunk Thunk = nullptr;
  bool AutoFreeResult = false; // the engine owns objects the method returns
};

// A property read and written directly (the "published" kind of member).
struct TPropertyInfo {
  QString Name;
  QString TypeName; // a type name of the script language ("integer", "TList", "set")
  TNativeGetter Getter = nullptr;
  TNativeSetter Setter = nullptr; // nullptr: read-only
};

struct TIndexedPropertyInfo {
  QString Name;
  QString TypeName;
  QString IndexType;
  TIndexedGetter Getter = nullptr;
  TIndexedSetter Setter = nullptr;
  bool IsDefault = false; // serves obj[i]
};

struct TEventInfo {
  QString Name;
  QString TypeName; // "TNotifyEvent", "TCloseQueryEvent", "TMouseEvent", "TMouseMoveEvent", ...
  TEventSlotOf Slot = nullptr;
  TEventWriter Writer = nullptr; // nullptr: a script's write binds or clears the slot itself
};

struct TFieldInfo {
  QString Name;
  QString TypeName;
  TNativeGetter Getter = nullptr;
  TNativeSetter Setter = nullptr;
};

// An enumeration: the name of each value, from ordinal 0 up.
struct TEnumInfo {
  QString Name;
  QStringList Values;
};

// Makes the enumerator that `for ... in` and `in` walk an object of the class with.
using TMakeEnumerator = std::unique_ptr<THtScriptEnumerator> (*)(TObject* Instance);

// Throws a copy of an exception object as its own class (for raise in scripts).
using TRaiseObject = void (*)(const TObject* object);

// Whether a script may free an object; nullptr on the class means it may, when the class
// allows it at all.
using TMayFreeObject = bool (*)(const TObject* object);

struct TClassInfo {
  QString Name;     // the native class name ("TList")
  QString UnitName; // the folder its binding lives in: qualifies it on a name clash
  const TClassInfo* Parent = nullptr;
  const std::type_info* Type = nullptr;
  bool ScriptMayFree = true;        // Free and FreeAndNil may free its objects
  TMayFreeObject MayFree = nullptr; // further per-object refusal (owned by a list ...)
  std::vector<TMethodInfo> Constructors;
  std::vector<TMethodInfo> Methods;
  std::vector<TPropertyInfo> Properties;
  std::vector<TIndexedPropertyInfo> IndexedProperties;
  std::vector<TEventInfo> Events;
  std::vector<TFieldInfo> Fields;
  std::vector<TEnumInfo> Enums;
  THtGenericMethodHandler Handler = nullptr;
  TRaiseObject Raise = nullptr;         // set for exception classes
  TMakeEnumerator Enumerator = nullptr; // the walk over its objects; nullptr: none of its own

  // This class or one of its ancestors is other.
  bool InheritsFrom(const TClassInfo* other) const noexcept;
};

// The description of the native class of object: the one filed for its exact C++ type, else
// the root class's. Descriptions file themselves when built (ClassBuilder.h).
const TClassInfo* ClassInfoOf(const TObject* object);
// The description filed for a C++ type; nullptr when none.
const TClassInfo* ClassInfoOfType(const std::type_info& type);
void FileClassInfo(const TClassInfo* info);

// The root class: TObject with its constructor and the shared Free.
const TClassInfo& TObjectClassInfo();
