// Member dispatch: `value.member`, `value.member(args)`, `value[index]`,
// `ClassName.member(args)` and writes to object members. For an object the by-name handler
// of its class (or nearest ancestor's) is asked first on every run; then the binding cached
// in the item serves, resolved once per receiver class: a registered routine, a described
// property, a described indexed property, a described field.
//
// Deviations, for soundness:
// - Index reads out of range raise "Array index out of range" / "String index out of range".
// - A class-typed property given an object of another class keeps its value; an event
//   property accepts only the scripts' routines (another object changes nothing).
// - A property typed by an enumeration ("TColor") takes an ordinal or an enumeration value as
//   it is, wherever and whenever the enumeration is registered.
// - A described indexed property takes exactly one index ("Parameter count mismatch for
//   function %s" otherwise).
#include "scripter/ScriptExpression.h"

#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "scripter/ClassBuilder.h"
#include "scripter/EventAdapters.h"
#include "scripter/ExpressionStack_p.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptArgs.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <cmath>
#include <typeinfo>

using namespace Qt::StringLiterals;
using namespace exprstack;

namespace {

QString classNameOf(const TObject* object)
{
  return classbuilder::nativeTypeName(typeid(*object));
}

// The type codes of the count cells ending at top, first first.
void argumentTypes(const TEvalContext& ctx, qint32 top, qint32 count, TVarType* into)
{
  const TScriptArgs args(ctx.RunStack, top, count);
  for (qint32 i = 0; i < count; ++i)
    into[i] = args.Peek(i).type();
}

bool isFree(const QString& name)
{
  return name.compare(u"free"_s, Qt::CaseInsensitive) == 0;
}

// A binding cached in item holds for one native class: another class drops it.
void followReceiverClass(TExItem& item, const TObject* object)
{
  const std::type_info* nativeClass = &typeid(*object);
  if (item.LastClass != nativeClass) {
    item.GenericHandlerClass = nullptr;
    item.Func = nullptr;
    item.Property = nullptr;
    item.LastClass = nativeClass;
  }
}

} // namespace

TScriptClass* exprstack::helperFor(const THtScriptParser* engine, TVarType type)
{
  const THtScriptGlobal* global = engine->ScriptGlobal();
  if (!global)
    global = static_cast<const THtScriptGlobal*>(engine); // only the global engine has none
  const char16_t* name = nullptr;
  TScriptClass* builtin = nullptr;
  if (isIntegerVarType(type)) {
    name = u"integer";
    builtin = global->IntegerHelper;
  } else if (type == varSingle) {
    name = u"single";
    builtin = global->SingleHelper;
  } else if (type == varDouble) {
    name = u"double";
    builtin = global->DoubleHelper;
  } else if (type == varOleStr || type == varString || type == varUString) {
    name = u"string";
    builtin = global->StringHelper;
  }
  if (!name || builtin)
    return builtin;
  TScriptClass* helper = engine->FindClass(QString::fromUtf16(name));
  return helper && helper->IsOrdinalHelper ? helper : nullptr;
}

namespace {

// Puts a member's value into slot; a record wrapper made for it is owned by the slot's cell.
void placeResult(TEvalContext& ctx, qint32 slot, TVariant&& res)
{
  storeResult(newTemp(ctx, slot), std::move(res));
}

// The value written to a described property or field of the declared type code: an array
// becomes its set mask, except for types that hold arrays as they are (arrays, variant,
// untyped).
TVariant memberValue(TVarType declared, const TVariant& value)
{
  const bool holdsArrays = (declared & varArray) || declared == varVariant || declared == 0;
  return value.isArray() && !holdsArrays ? TScriptExpression::SetToMask(value) : value;
}

// Whether a property whose type name the engine did not know as a simple type takes value as
// it is: its type is an enumeration ("TColor"), which the engine knows only by its values'
// names, so an ordinal or an enumeration value is written as given. Any type name that names
// no class when the write runs counts, so that neither the order of registration nor an
// enumeration missing from an engine turns the value into an object cast ("Object instance
// expected"). Objects, nil and empty values keep the object path.
bool takesOrdinal(const THtScriptParser& engine, const THtClassProperty& prop, const TVariant& value)
{
  if (prop.ResultClass || value.isObject() || value.isNull() || value.isEmpty())
    return false;
  return !prop.TypeName.isEmpty() && !engine.FindClass(prop.TypeName);
}

// Whether name is member (lower-case ASCII) without regard to case, as a case-insensitive
// comparison finds it. ASCII characters, all a member name has, are compared directly: an
// ASCII character folds only to itself, so a difference there decides; any other character
// (one that folds to an ASCII letter, as the Kelvin sign does) takes the full comparison.
bool sameMemberName(QStringView name, QStringView member)
{
  if (name.size() != member.size())
    return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    char16_t c = name[i].unicode();
    if (c >= 0x80)
      return name.compare(member, Qt::CaseInsensitive) == 0;
    if (c >= u'A' && c <= u'Z')
      c = char16_t(c + (u'a' - u'A'));
    if (c != member[i].unicode())
      return false;
  }
  return true;
}

} // namespace

TVariant TScriptExpression::SetToMask(const TVariant& value)
{
  if (!value.isArray())
    throw EHtScriptException(uR"("Set of" value expected)"_s);
  quint32 mask = 0;
  for (const TVariant& element : value.items())
    mask |= 1u << (quint32(varToInteger(element)) & 31u);
  return TVariant(qint32(mask));
}

// --- Members of simple values ------------------------------------------------------------

bool TScriptExpression::callOrdinalHelper(const TExItem& item, const TVariant& value, qint32 top, TVariant& res)
{
  // Compared in place: lower-casing the name would allocate on every call of a member.
  const QStringView name = item.MethodName;
  auto is = [name]<qsizetype N>(const char16_t(&member)[N]) {
    return sameMemberName(name, QStringView(member, N - 1));
  };
  const TEvalContext& ctx = evalContext();
  const qint32 n = item.ParamCount;
  const TScriptArgs args(ctx.RunStack, top, n);
  auto arg = [&](qint32 k) { return args.Peek(k); };
  const TVarType type = value.type();

  if (value.isString()) {
    const QString text = varToStr(value);
    if (is(u"length"))
      res = TVariant(qint32(text.size()));
    else if (is(u"substring")) {
      if (n == 0) {
        res = TVariant(false);
        return true;
      }
      const qint64 start = qBound<qint64>(0, varToInt64(arg(0)), text.size());
      const qint64 rest = text.size() - start;
      const qint64 count = n >= 2 ? qBound<qint64>(0, varToInt64(arg(1)), rest) : rest;
      res = TVariant(text.mid(qsizetype(start), qsizetype(count)));
    } else if (is(u"trim")) {
      qsizetype from = 0, to = text.size();
      while (from < to && text.at(from) <= u' ')
        ++from;
      while (to > from && text.at(to - 1) <= u' ')
        --to;
      res = TVariant(text.mid(from, to - from));
    } else if (is(u"toupper"))
      res = TVariant::oleStr(text.toUpper());
    else if (is(u"tolower"))
      res = TVariant::oleStr(text.toLower());
    else if (is(u"toboolean"))
      res = TVariant(varToBoolean(TVariant(text)));
    else if (is(u"tointeger"))
      res = TVariant(varToInteger(TVariant(text)));
    else if (is(u"tocardinal"))
      res = TVariant(quint32(varToInteger(TVariant(text))));
    else if (is(u"toint64"))
      res = TVariant(varToInt64(TVariant(text)));
    else if (is(u"tosingle") || is(u"todouble") || is(u"toextended"))
      res = TVariant(varToDouble(TVariant(text)));
    else if (is(u"tostring"))
      res = TVariant(text);
    else if (is(u"tochararray")) {
      requireArrayLength(text.size());
      QList<TVariant> chars;
      chars.reserve(text.size());
      for (QChar c : text)
        chars.append(TVariant(QString(c)));
      res = TVariant::array(varVariant, chars);
    } else
      return false;
    return true;
  }
  if (isIntegerVarType(type)) {
    const qint64 i = varToInt64(value);
    if (is(u"tostring"))
      res = TVariant(QString::number(i));
    else if (is(u"toboolean"))
      res = TVariant(i != 0);
    else if (is(u"tosingle") || is(u"todouble") || is(u"toextended"))
      res = TVariant(double(i));
    else if (is(u"toint64"))
      res = TVariant(i);
    else if (is(u"tointeger"))
      res = TVariant(qint32(i));
    else if (is(u"tocardinal"))
      res = TVariant(quint32(i));
    else
      return false;
    return true;
  }
  const double d = varToDouble(value);
  if (is(u"tostring"))
    res = TVariant(varToStr(TVariant(d)));
  else if (is(u"toboolean"))
    res = TVariant(d != 0.0);
  else if (is(u"tointeger") || is(u"tocardinal") || is(u"toint64"))
    res = TVariant(varToInt64(TVariant(std::trunc(d)))); // outside 64 bits: the conversion error
  else if (is(u"tosingle") || is(u"todouble") || is(u"toextended"))
    res = TVariant(d);
  else
    return false;
  return true;
}

// --- Members through a class name --------------------------------------------------------

void TScriptExpression::callThroughClass(TExItem& item)
{
  TEvalContext& ctx = evalContext();
  const qint32 top = ctx.RunStackCount - 1;
  const qint32 n = item.ParamCount;
  TScriptClass* cls = item.ScriptClass;
  THtScriptParser* engine = Parser();

  // 1. The class-level handler, with no instance.
  if (THtGenericMethodHandler handler = cls->InheritedGenericHandler()) {
    TVariant res;
    TMemberCall call{engine, nullptr, item.MethodName, TScriptArgs(ctx.RunStack, top, n), false, res};
    if (handler(call)) {
      requireValueSize(res);
      const qint32 slot = top - n + 1;
      resetRunStack(ctx, slot + 1);
      newTemp(ctx, slot)->FValue = std::move(res);
      return;
    }
  }
  // 2. A constructor of this very class, a class method or a plain routine.
  TVarType types[kMaxParams];
  argumentTypes(ctx, top, std::min(n, kMaxParams), types);
  TScriptFunc* func = cls->FindMethod(item.MethodName, types, std::min(n, kMaxParams), true);
  if (func && func->IsConstructor && func->OwnerClass != cls)
    func = nullptr;
  if (!func)
    runtimeError(u"Method %1 not found in class %2"_s.arg(item.MethodName, cls->Declaration));
  CallScriptFunction(func, n);
}

// --- Members of values ----------------------------------------------------------------------

void TScriptExpression::bindMember(TExItem& item, TObject* object, qint32 top)
{
  THtScriptParser* engine = Parser();
  const TClassInfo* info = ClassInfoOf(object);
  const qint32 n = std::min(item.ParamCount, kMaxParams);
  TVarType types[kMaxParams];
  argumentTypes(evalContext(), top, n, types);

  // 1. A registered routine (methods, property accessors, the default property's getter).
  if (TScriptFunc* func = engine->FindClassMethod(info, item.MethodName, types, n)) {
    item.FuncType = TFuncType::ftMethod;
    item.Func = func;
    return;
  }
  // 2. A described property, indexed property (by name, or the default one for "[") or field.
  TScriptClass* cls = engine->FindClassByNativeClass(info);
  for (const TClassInfo* up = info; !cls && up; up = up->Parent)
    cls = engine->FindClassByNativeClass(up);
  if (!cls)
    return;
  THtClassProperty* prop = item.MethodName == u"[" ? (n > 0 ? cls->FindDefaultProperty(types[0]) : nullptr)
                                                   : cls->FindProperty(item.MethodName);
  if (!prop)
    return;
  if (prop->IsField && prop->NativeGetter)
    item.FuncType = TFuncType::ftRTTIField;
  else if (prop->Indexed() && prop->IndexedGetter && n > 0)
    item.FuncType = TFuncType::ftRttiProperty;
  else if (!prop->Indexed() && (prop->NativeGetter || prop->Event))
    item.FuncType = TFuncType::ftPropertyInfo;
  else
    return;
  item.Property = prop;
  item.Func = nullptr;
}

bool TScriptExpression::readMember(TExItem& item, TObject* object, const TVariant& receiver, qint32 top, TVariant& res)
{
  TEvalContext& ctx = evalContext();
  THtScriptParser* engine = Parser();
  const qint32 n = item.ParamCount;

  // 1. The cache follows the receiver's native class.
  followReceiverClass(item, object);
  // 2. The by-name handler, asked on every run.
  if (!item.GenericHandlerClass)
    item.GenericHandlerClass = engine->FindGenericHandlerClass(ClassInfoOf(object));
  if (item.GenericHandlerClass)
    if (THtGenericMethodHandler handler = item.GenericHandlerClass->GenericHandler()) {
      res = receiver;
      TMemberCall call{engine, object, item.MethodName, TScriptArgs(ctx.RunStack, top, n), false, res};
      if (handler(call))
        return true;
    }
  // 3. The cached binding, resolved when missing.
  if (!item.Func && !item.Property)
    bindMember(item, object, top);
  if (!item.Func && !item.Property)
    runtimeError(u"Method %1 not found in class %2"_s.arg(item.MethodName, classNameOf(object)));

  switch (item.FuncType) {
  case TFuncType::ftMethod: {
    TScriptFunc* func = item.Func;
    if (func == engine->FreeMethod()) {
      engine->FreeScriptObject(object);
      TExVariable* cell = ctx.RunStack[size_t(top - n)];
      if (!cell->IsTemp() && cell->FValue.isObject())
        cell->SetNull();
      return false;
    }
    func->Run(engine, object, ctx.RunStack, top, n, res);
    return func->ResultType != 0;
  }
  case TFuncType::ftPropertyInfo:
    if (item.Property->Event) {
      TScriptFunc* bound = item.Property->Event->Slot(object)->Func();
      res = bound ? VarFromObject(bound) : TVariant::null();
    } else {
      res = item.Property->NativeGetter(object);
    }
    return true;
  case TFuncType::ftRttiProperty:
    if (n != 1)
      runtimeError(u"Parameter count mismatch for function %1"_s.arg(item.MethodName));
    res = item.Property->IndexedGetter(object, ctx.RunStack[size_t(top)]->GetValue());
    return true;
  case TFuncType::ftRTTIField: res = item.Property->NativeGetter(object); return true;
  default: return false;
  }
}

void TScriptExpression::CallObjectMethod(TExItem& item)
{
  if (item.ScriptClass) {
    callThroughClass(item);
    return;
  }
  TEvalContext& ctx = evalContext();
  const qint32 top = ctx.RunStackCount - 1;
  const qint32 n = item.ParamCount;
  Q_ASSERT_X(top - n >= 0, "CallObjectMethod", "Object expected");
  TExVariable* receiverCell = ctx.RunStack[std::size_t(top - n)];
  // The Length of a Unicode or wide text, the member scripts read most: its helper's value,
  // the text's size, read in place (no copy of the receiver, no name lookup past one
  // comparison). Behind a read hook or with any other receiver, the general way below.
  if (n == 0 && !Parser()->Events.OnGetVar) {
    const TVariant& held = receiverCell->FValue;
    if ((held.type() == varUString || held.type() == varOleStr) && sameMemberName(item.MethodName, u"length")
        && helperFor(Parser(), held.type())) {
      const qint32 length = qint32(held.rawStr().size());
      resetRunStack(ctx, top + 1);
      newTemp(ctx, top)->FValue = TVariant(length);
      return;
    }
  }
  const TVariant receiver = Parser()->Events.OnGetVar ? receiverCell->GetValue() : receiverCell->FValue;
  const TVarType type = receiver.type();

  // 1. Arrays: an element by the last argument.
  if (receiver.isArray()) {
    if (n == 0)
      return; // the array stays as the value
    const qint64 index = varToInt64(ctx.RunStack[size_t(top)]->GetValue());
    if (index < 0 || index >= receiver.items().size())
      runtimeError(u"Array index out of range"_s);
    TVariant element = receiver.items()[qsizetype(index)];
    if (element.type() == varOleStr)
      element = TVariant(element.rawStr());
    resetRunStack(ctx, top - n + 1);
    newTemp(ctx, top - n)->FValue = std::move(element);
    return;
  }
  // 2. Strings: a character by "[".
  if (receiver.isString() && item.MethodName == u"[" && n == 1) {
    const qint64 position = varToInt64(ctx.RunStack[size_t(top)]->GetValue());
    const QString text = type == varString ? QString::fromUtf8(receiver.rawBytes()) : receiver.rawStr();
    if (position < 1 || position > text.size())
      runtimeError(u"String index out of range"_s);
    resetRunStack(ctx, top);
    newTemp(ctx, top - 1)->FValue = TVariant(QString(text.at(qsizetype(position - 1))));
    return;
  }
  // 3. Free on nothing does nothing.
  const bool freeing = isFree(item.MethodName);
  if (freeing
      && (receiver.isNull() || (receiver.isInteger() && type != varUInt64 && quint32(receiver.rawInt()) == 0))) {
    resetRunStack(ctx, top - n + 1);
    return;
  }
  // 4. Numbers and texts: their type helper; a member it does not know leaves the value.
  if (receiver.isInteger() || type == varSingle || type == varDouble || receiver.isString()) {
    if (helperFor(Parser(), type)) {
      TVariant res;
      const bool served = callOrdinalHelper(item, receiver, top, res);
      resetRunStack(ctx, top - n + 1);
      if (served)
        newTemp(ctx, top - n)->FValue = std::move(res);
      return;
    }
  }
  // 5. Objects.
  if (!receiver.isObject())
    runtimeError(u"Object instance expected. Method: %1"_s.arg(item.MethodName));
  TObject* object = liveObjectOf(receiver);
  if (!object)
    runtimeError(u"Object is nul"_s);
  TVariant res;
  bool hasValue = false;
  if (typeid(*object) == typeid(THtRecordWrapper)) // exact: the class is final
    hasValue =
        static_cast<THtRecordWrapper*>(object)->FieldValue(item.MethodName, res); // an unknown name leaves the record
  else
    hasValue = readMember(item, object, receiver, top, res);
  // What a member gives passes the cap on a value's size, whichever way it is served (the
  // by-name handler, a property getter, a field; registered routines check in their call).
  if (hasValue)
    requireValueSize(res);
  resetRunStack(ctx, top - n + 1);
  if (hasValue)
    placeResult(ctx, top - n, std::move(res));
}

// --- Writes to object members ------------------------------------------------------------

void TScriptExpression::assignMember(TExItem& item, TObject* object, const TVariant& value)
{
  TEvalContext& ctx = evalContext();
  THtScriptParser* engine = Parser();
  const qint32 top = ctx.RunStackCount - 1;
  const qint32 n = item.ParamCount;
  if (!object)
    runtimeError(u"Object is nul"_s);

  // 1. The cache follows the object's native class.
  followReceiverClass(item, object);
  // 2. The by-name handler as a setter.
  if (!item.GenericHandlerClass)
    item.GenericHandlerClass = engine->FindGenericHandlerClass(ClassInfoOf(object));
  if (item.GenericHandlerClass)
    if (THtGenericMethodHandler handler = item.GenericHandlerClass->GenericHandler()) {
      TVariant res = value;
      TMemberCall call{engine, object, item.MethodName, TScriptArgs(ctx.RunStack, top, n), true, res};
      if (handler(call))
        return;
    }
  // 3. The binding: a Name__set routine, a described property, indexed property, field.
  if (!item.Func && !item.Property) {
    const TClassInfo* info = ClassInfoOf(object);
    const qint32 count = std::min(n + 1, kMaxParams);
    TVarType types[kMaxParams];
    argumentTypes(ctx, top, count - 1, types);
    types[count - 1] = value.type();
    if (TScriptFunc* setter = engine->FindClassMethod(info, item.MethodName + u"__set"_s, types, count)) {
      item.FuncType = TFuncType::ftMethod;
      item.Func = setter;
    } else if (TScriptClass* cls = engine->FindClassByNativeClass(info)) {
      THtClassProperty* prop = item.MethodName == u"[" ? (n > 0 ? cls->FindDefaultProperty(types[0]) : nullptr)
                                                       : cls->FindProperty(item.MethodName);
      if (prop && n == 0 && !prop->Indexed() && !prop->IsField && (prop->NativeSetter || prop->Event))
        item.FuncType = TFuncType::ftPropertyInfo;
      else if (prop && n > 0 && prop->Indexed() && prop->IndexedSetter)
        item.FuncType = TFuncType::ftRttiProperty;
      else if (prop && prop->IsField && prop->NativeSetter)
        item.FuncType = TFuncType::ftRTTIField;
      else
        prop = nullptr;
      item.Property = prop;
    }
    if (!item.Func && !item.Property)
      runtimeError(u"Property '%1' not found or is read-only"_s.arg(item.MethodName));
  }

  // 4. The write.
  THtClassProperty* prop = item.Property;
  switch (item.FuncType) {
  case TFuncType::ftMethod: {
    newTemp(ctx, top + 1)->FValue = value;
    ctx.RunStackCount = top + 2;
    TVariant res = value;
    try {
      item.Func->Run(engine, object, ctx.RunStack, top + 1, n + 1, res);
    } catch (...) {
      resetRunStack(ctx, top + 1);
      throw;
    }
    resetRunStack(ctx, top + 1);
    return;
  }
  case TFuncType::ftPropertyInfo:
    if (prop->Event) {
      const TEventInfo& event = *prop->Event;
      TScriptEventSlot* slot = event.Slot(object);
      if (value.isNull() || value.isEmpty() || (value.isInteger() && value.rawInt() == 0)) {
        event.Writer ? event.Writer(object, nullptr) : slot->Clear();
        return;
      }
      TObject* routine = VarAsObject(value);
      auto* func = dynamic_cast<TScriptFunc*>(routine);
      if (!func)
        return; // another object changes nothing
      if (!prop->DeclaredEventType && !IsScriptableEventType(event.TypeName))
        runtimeError(u"Event type %1 is not supported"_s.arg(event.TypeName));
      event.Writer ? event.Writer(object, func) : slot->Bind(func);
      engine->NoteEventBinding(object, slot);
      return;
    }
    if (prop->ResultType == varObject && !takesOrdinal(*engine, *prop, value)) {
      TObject* assigned = VarToObject(value);
      if (assigned && prop->ResultClass && prop->ResultClass->ClassPtr
          && !ClassInfoOf(assigned)->InheritsFrom(prop->ResultClass->ClassPtr))
        return; // an object of another class is ignored
      prop->NativeSetter(object, VarFromObject(assigned));
      return;
    }
    prop->NativeSetter(object, memberValue(prop->ResultType, value));
    return;
  case TFuncType::ftRttiProperty:
    if (n != 1)
      runtimeError(u"Parameter count mismatch for function %1"_s.arg(item.MethodName));
    prop->IndexedSetter(object, ctx.RunStack[size_t(top)]->GetValue(), value);
    return;
  case TFuncType::ftRTTIField: prop->NativeSetter(object, memberValue(prop->ResultType, value)); return;
  default: return;
  }
}

bool TScriptExpression::objectIsOfClass(TObject* object, TScriptClass* scriptClass)
{
  if (!object)
    return false;
  if (scriptClass->ClassPtr)
    return ClassInfoOf(object)->InheritsFrom(scriptClass->ClassPtr);
  // A class known by name only: an object belongs to it by its class name.
  return classNameOf(object).compare(scriptClass->Declaration, Qt::CaseInsensitive) == 0;
}
