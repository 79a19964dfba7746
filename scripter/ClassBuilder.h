// TClassBuilder, the short way to describe a native class for scripts. A binding file ends
// with its table:
//
//   const TClassInfo& TList::ScriptClassInfo()
//   {
//     static const TFiledClass filed(TClassBuilder<TList>(u"TList", u"core", &TObjectClassInfo())
//       .Constructor<>(u"Create()")
//       .Method<&TList::Add>(u"Add(Item: variant): integer")
//       .Indexed(u"Items", u"variant", u"integer", &itemsGet, &itemsSet, true)
//       .Build());
//     return filed.Info;
//   }
//
// Each method's thunk converts the script values to the C++ parameter types (int, qint64,
// double, bool, QString, TVariant, pointers to described classes; references for var
// parameters) and the result back, so the declaration text and the C++ signature must agree.
#pragma once

#include "core/Exception.h"
#include "core/ObjectValue.h"
#include "core/ScriptException.h"
#include "core/VariantConvert.h"
#include "core/VariantErrors.h"
#include "scripter/HtRecordWrapper.h"
#include "scripter/ScriptClassInfo.h"
#include "scripter/ScriptEnumerator.h"
#include "scripter/ScriptFunc.h"

#include <concepts>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace classbuilder {

// The "Cannot cast %s to %s when calling %s" error of an object of the wrong class.
// func may be nullptr (a field or property write): the message then names no routine.
[[noreturn]] void raiseCannotCast(const TObject* object, const std::type_info& expected, const TScriptFunc* func);
QString nativeTypeName(const std::type_info& type);

// One C++ parameter type: how it is read from a script value and, for references (var
// parameters), written back.
template <typename A> struct TArg;

template <typename V> struct TValueArg {
  using Store = V;
  static constexpr bool kVar = false;
  static void write(TVariant&, const Store&) {}
};

template <> struct TArg<qint32> : TValueArg<qint32> {
  static qint32 read(const TVariant& v, const TScriptFunc*) { return varToInteger(v); }
};
template <> struct TArg<qint64> : TValueArg<qint64> {
  static qint64 read(const TVariant& v, const TScriptFunc*) { return varToInt64(v); }
};
template <> struct TArg<double> : TValueArg<double> {
  static double read(const TVariant& v, const TScriptFunc*) { return varToDouble(v); }
};
template <> struct TArg<bool> : TValueArg<bool> {
  static bool read(const TVariant& v, const TScriptFunc*) { return varToBoolean(v); }
};
template <> struct TArg<QString> : TValueArg<QString> {
  static QString read(const TVariant& v, const TScriptFunc*) { return v.isNull() ? QString() : varToStr(v); }
};
template <> struct TArg<const QString&> : TArg<QString> {};
template <> struct TArg<TVariant> : TValueArg<TVariant> {
  static const TVariant& read(const TVariant& v, const TScriptFunc*) { return v; }
};
template <> struct TArg<const TVariant&> : TArg<TVariant> {};

// An object of a described class: nil passes, a live object of another class raises
// "Cannot cast %s to %s when calling %s".
template <typename C> struct TArg<C*> : TValueArg<C*> {
  static C* read(const TVariant& v, const TScriptFunc* func)
  {
    TObject* object = VarToObject(v);
    if (!object)
      return nullptr;
    if (C* cast = dynamic_cast<C*>(object))
      return cast;
    raiseCannotCast(object, typeid(C), func);
  }
};

// Var parameters: the value is read into a local, the routine changes it, the local goes
// back into the caller's value.
template <typename V> struct TVarArg {
  using Store = V;
  static constexpr bool kVar = true;
  static V read(const TVariant& v, const TScriptFunc* func) { return TArg<V>::read(v, func); }
  static void write(TVariant& into, const Store& value) { into = TVariant(value); }
};
template <> struct TArg<qint32&> : TVarArg<qint32> {};
template <> struct TArg<qint64&> : TVarArg<qint64> {};
template <> struct TArg<double&> : TVarArg<double> {};
template <> struct TArg<bool&> : TVarArg<bool> {};
template <> struct TArg<QString&> : TVarArg<QString> {};
template <> struct TArg<TVariant&> : TVarArg<TVariant> {};

// Arrays, for open-array parameters ("array of string", "array of integer", ...): a script
// array is read element by element from index 0 to its upper bound, each element converted
// to E; Null or Empty is an empty array; any other value raises "Variant is not an array".
template <typename E> struct TArrayArg : TValueArg<QList<E>> {
  static QList<E> read(const TVariant& v, const TScriptFunc* func)
  {
    QList<E> out;
    if (v.isEmpty() || v.isNull())
      return out;
    if (!v.isArray())
      throw EVariantNotAnArrayError(QStringLiteral("Variant is not an array"));
    const QList<TVariant>& items = v.items();
    out.reserve(items.size());
    for (const TVariant& item : items)
      out.append(TArg<E>::read(item, func));
    return out;
  }
};
template <> struct TArg<quint8> : TValueArg<quint8> {
  static quint8 read(const TVariant& v, const TScriptFunc*) { return quint8(varToInteger(v)); }
};
template <typename E> struct TArg<QList<E>> : TArrayArg<E> {};
template <typename E> struct TArg<const QList<E>&> : TArrayArg<E> {};

// The element code of an array result of C++ element type E.
template <typename E> constexpr TVarType arrayElementCode()
{
  if constexpr (std::is_same_v<E, qint32>)
    return varInteger;
  else if constexpr (std::is_same_v<E, qint64>)
    return varInt64;
  else if constexpr (std::is_same_v<E, double>)
    return varDouble;
  else if constexpr (std::is_same_v<E, bool>)
    return varBoolean;
  else if constexpr (std::is_same_v<E, quint8>)
    return varByte;
  else if constexpr (std::is_same_v<E, QString>)
    return varUString;
  else
    return varVariant;
}
template <typename T> struct TIsList : std::false_type {};
template <typename E> struct TIsList<QList<E>> : std::true_type {};

// A record type R is described by a function `const TRecordInfo& ScriptRecordInfo(const R*)`
// found by argument-dependent lookup; its values reach scripts wrapped.
template <typename R>
concept TDescribedRecord = requires(const R* r)
{
  {
    ScriptRecordInfo(r)
    } -> std::convertible_to<const TRecordInfo&>;
};

// A C++ result as a script value.
template <typename R> TVariant resultValue(R&& value)
{
  using D = std::decay_t<R>;
  if constexpr (TIsList<D>::value) {
    // An array result: indexes 0 to length - 1, one element per native element.
    using E = typename D::value_type;
    QList<TVariant> items;
    items.reserve(value.size());
    for (const E& element : value) {
      if constexpr (std::is_same_v<E, quint8>)
        items.append(TVariant::byte(element));
      else
        items.append(TVariant(element));
    }
    return TVariant::array(arrayElementCode<E>(), std::move(items));
  } else if constexpr (TDescribedRecord<D>)
    return VarFromObject(new THtRecordWrapper(&ScriptRecordInfo(static_cast<const D*>(nullptr)),
                                              std::make_shared<const D>(std::forward<R>(value))));
  else if constexpr (std::is_pointer_v<D>)
    return VarFromObject(value);
  else if constexpr (std::is_same_v<D, int>)
    return TVariant(qint32(value));
  else
    return TVariant(std::forward<R>(value));
}

template <typename F> struct TFnTraits;
template <typename C, typename R, typename... A> struct TFnTraits<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <typename C, typename R, typename... A> struct TFnTraits<R (C::*)(A...) const> : TFnTraits<R (C::*)(A...)> {};
// A free function whose first parameter is the object: a method kept outside the class.
template <typename C, typename R, typename... A> struct TFnTraits<R (*)(C*, A...)> {
  using Class = C;
  using Result = R;
  using Args = std::tuple<A...>;
};

// Calls fn with the converted arguments, writes var arguments back and stores the result.
template <typename Args, typename Fn, size_t... I>
void invokeWith(
    Fn&& fn, TVariant* args, TVariant& res, [[maybe_unused]] const TScriptFunc* func, std::index_sequence<I...>)
{
  std::tuple<typename TArg<std::tuple_element_t<I, Args>>::Store...> stores{
      TArg<std::tuple_element_t<I, Args>>::read(args[I], func)...};
  using R = decltype(fn(std::get<I>(stores)...));
  if constexpr (std::is_void_v<R>) {
    fn(std::get<I>(stores)...);
    res = TVariant(qint32(0));
  } else {
    res = resultValue(fn(std::get<I>(stores)...));
  }
  (TArg<std::tuple_element_t<I, Args>>::write(args[I], std::get<I>(stores)), ...);
}

template <auto M> void methodThunk(TObject* self, TVariant* args, TVariant& res, const TScriptFunc& func)
{
  using Tr = TFnTraits<decltype(M)>;
  auto* object = static_cast<typename Tr::Class*>(self);
  invokeWith<typename Tr::Args>(
      [object](auto&&... a) -> decltype(auto) {
        if constexpr (std::is_member_function_pointer_v<decltype(M)>)
          return (object->*M)(a...);
        else
          return M(object, a...);
      },
      args,
      res,
      &func,
      std::make_index_sequence<std::tuple_size_v<typename Tr::Args>>());
}

// A global routine: a free function with no receiver (see scripter/FunctionBuilder.h).
template <typename F> struct TFreeFnTraits;
template <typename R, typename... A> struct TFreeFnTraits<R (*)(A...)> {
  using Args = std::tuple<A...>;
};

template <auto F> void functionThunk(TObject*, TVariant* args, TVariant& res, const TScriptFunc& func)
{
  using Args = typename TFreeFnTraits<decltype(F)>::Args;
  invokeWith<Args>([](auto&&... a) -> decltype(auto) { return F(a...); },
                   args,
                   res,
                   &func,
                   std::make_index_sequence<std::tuple_size_v<Args>>());
}

template <typename C, typename... A>
void constructorThunk(TObject*, TVariant* args, TVariant& res, const TScriptFunc& func)
{
  invokeWith<std::tuple<A...>>([](auto&&... a) { return static_cast<TObject*>(new C(a...)); },
                               args,
                               res,
                               &func,
                               std::index_sequence_for<A...>());
}

} // namespace classbuilder

template <typename C> class TClassBuilder {
public:
  TClassBuilder(const QString& name, const QString& unitName, const TClassInfo* parent)
  {
    fInfo.Name = name;
    fInfo.UnitName = unitName;
    fInfo.Parent = parent;
    fInfo.Type = &typeid(C);
    if constexpr (std::is_base_of_v<Exception, C> && std::is_copy_constructible_v<C>)
      fInfo.Raise = [](const TObject* object) { throw C(*static_cast<const C*>(object)); };
  }

  // A constructor taking the C++ parameter types A (as the declaration text declares them).
  template <typename... A> TClassBuilder& Constructor(const QString& declaration)
  {
    fInfo.Constructors.push_back({declaration, &classbuilder::constructorThunk<C, A...>});
    return *this;
  }
  // A constructor made by the free function F (returning a new object the caller owns), for
  // classes whose script construction does more than a C++ constructor (checks, set-up).
  template <auto F> TClassBuilder& Factory(const QString& declaration)
  {
    fInfo.Constructors.push_back({declaration, &classbuilder::functionThunk<F>});
    return *this;
  }
  // M: a member function of C, or a function taking a C* first.
  template <auto M> TClassBuilder& Method(const QString& declaration, bool autoFreeResult = false)
  {
    fInfo.Methods.push_back({declaration, &classbuilder::methodThunk<M>, autoFreeResult});
    return *this;
  }
  TClassBuilder& Property(const QString& name, const QString& typeName, TNativeGetter getter, TNativeSetter setter)
  {
    fInfo.Properties.push_back({name, typeName, getter, setter});
    return *this;
  }
  // A property from a getter member and an optional setter member of C.
  template <auto Get, auto Set = nullptr> TClassBuilder& Property(const QString& name, const QString& typeName)
  {
    return Property(name, typeName, &getThunk<Get>, setThunk<Set>());
  }
  TClassBuilder& Indexed(const QString& name,
                         const QString& typeName,
                         const QString& indexType,
                         TIndexedGetter getter,
                         TIndexedSetter setter,
                         bool isDefault)
  {
    fInfo.IndexedProperties.push_back({name, typeName, indexType, getter, setter, isDefault});
    return *this;
  }
  // An event property over the slot member Slot of C. Writer, when given, is the class's own
  // writer that a script's write goes through (a function taking a C* first and the routine,
  // nullptr to clear), for classes that act when the event changes.
  template <auto Slot, auto Writer = nullptr> TClassBuilder& Event(const QString& name, const QString& typeName)
  {
    TEventWriter writer = nullptr;
    if constexpr (Writer != nullptr)
      writer = [](TObject* self, TScriptFunc* func) { Writer(static_cast<C*>(self), func); };
    fInfo.Events.push_back(
        {name, typeName, [](TObject* self) -> TScriptEventSlot* { return &(static_cast<C*>(self)->*Slot); }, writer});
    return *this;
  }
  // A data member of C read and written as a field.
  template <auto Member> TClassBuilder& Field(const QString& name, const QString& typeName)
  {
    fInfo.Fields.push_back({name,
                            typeName,
                            [](TObject* self) { return classbuilder::resultValue(static_cast<C*>(self)->*Member); },
                            [](TObject* self, const TVariant& value) {
                              using V = std::decay_t<decltype(static_cast<C*>(self)->*Member)>;
                              static_cast<C*>(self)->*Member = classbuilder::TArg<V>::read(value, nullptr);
                            }});
    return *this;
  }
  TClassBuilder& Enum(const QString& name, const QStringList& values)
  {
    fInfo.Enums.push_back({name, values});
    return *this;
  }
  TClassBuilder& Handler(THtGenericMethodHandler handler)
  {
    fInfo.Handler = handler;
    return *this;
  }
  // E (a THtScriptEnumerator made from the instance) walks objects of this class in
  // `for ... in` and `in`.
  template <typename E> TClassBuilder& Enumerator()
  {
    fInfo.Enumerator = [](TObject* instance) -> std::unique_ptr<THtScriptEnumerator> {
      return std::make_unique<E>(instance);
    };
    return *this;
  }
  // Scripts may not free objects of this class (engines, consoles, list-owned items).
  TClassBuilder& NotFreeable()
  {
    fInfo.ScriptMayFree = false;
    return *this;
  }
  TClassBuilder& MayFree(TMayFreeObject test)
  {
    fInfo.MayFree = test;
    return *this;
  }
  // The description, filed under C's C++ type. Call once, into a static.
  TClassInfo Build() { return fInfo; }

private:
  template <auto Get> static TVariant getThunk(TObject* self)
  {
    return classbuilder::resultValue((static_cast<C*>(self)->*Get)());
  }
  template <auto Set> static TNativeSetter setThunk()
  {
    if constexpr (std::is_same_v<decltype(Set), std::nullptr_t>) {
      return nullptr;
    } else {
      return [](TObject* self, const TVariant& value) {
        using Tr = classbuilder::TFnTraits<decltype(Set)>;
        using V = std::tuple_element_t<0, typename Tr::Args>;
        if constexpr (std::is_pointer_v<V>) {
          // A class-typed property ignores an object of another class, also when its class was
          // not registered yet when the property was described.
          TObject* object = VarToObject(value);
          auto* cast = dynamic_cast<V>(object);
          if (object && !cast)
            return;
          (static_cast<C*>(self)->*Set)(cast);
        } else {
          (static_cast<C*>(self)->*Set)(classbuilder::TArg<V>::read(value, nullptr));
        }
      };
    }
  }

  TClassInfo fInfo;
};

// A description kept in a static and filed under its C++ type, so that objects of that type
// find it: `static const TFiledClass filed(TClassBuilder<...>(...)...Build()); return filed.Info;`
struct TFiledClass {
  explicit TFiledClass(TClassInfo info) : Info(std::move(info)) { FileClassInfo(&Info); }
  TFiledClass(const TFiledClass&) = delete;
  TFiledClass& operator=(const TFiledClass&) = delete;
  const TClassInfo Info;
};
