// Class descriptions filed by C++ type, and the root class's description: see
// ScriptClassInfo.h.
#include "scripter/ScriptClassInfo.h"

#include "scripter/ClassBuilder.h"
#include "scripter/ScriptClass.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <typeindex>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// Keeps one table from C++ type to class description and answers from it what class an object has,
// what it inherits from and what it is called. Descriptions enter through FileClassInfo, and
// lookups go by exact type under the same lock. The root class's description is built on first
// request and stands in for objects whose type has none.
struct TFiledClasses {
  std::mutex Lock;
  std::unordered_map<std::type_index, const TClassInfo*> ByType;
};

TFiledClasses& filedClasses()
{
  // Made on the first call, so descriptions can be filed during static initialisation, whatever
  // the order.
  static TFiledClasses filed;
  return filed;
}

} // namespace

bool TClassInfo::InheritsFrom(const TClassInfo* other) const noexcept
{
  // The walk starts at this class itself, so a class inherits from itself; a null other gives
  // false.
  for (const TClassInfo* info = this; info; info = info->Parent)
    if (info == other)
      return true;
  return false;
}

void FileClassInfo(const TClassInfo* info)
{
  TFiledClasses& filed = filedClasses();
  const std::lock_guard lock(filed.Lock);
  // Only the pointer is kept, so info must outlive its use here; filing a type again replaces its
  // entry.
  filed.ByType[std::type_index(*info->Type)] = info;
}

const TClassInfo* ClassInfoOfType(const std::type_info& type)
{
  TFiledClasses& filed = filedClasses();
  const std::lock_guard lock(filed.Lock);
  const auto found = filed.ByType.find(std::type_index(type));
  return found == filed.ByType.end() ? nullptr : found->second;
}

const TClassInfo* ClassInfoOf(const TObject* object)
{
  const TClassInfo* info = ClassInfoOfType(typeid(*object));
  // The lock is already released here, so building the root description can file itself without
  // deadlock.
  return info ? info : &TObjectClassInfo();
}

namespace {

// The members every object has.
QString className(TObject* self)
{
  return classbuilder::nativeTypeName(typeid(*self));
}

bool classNameIs(TObject* self, const QString& name)
{
  return className(self).compare(name, Qt::CaseInsensitive) == 0;
}

// AClass: a class named in the script ("o.InheritsFrom(TList)").
bool inheritsFrom(TObject* self, TObject* aClass)
{
  const auto* cls = dynamic_cast<const TScriptClass*>(aClass);
  // A class known by name only has no ClassPtr and gives false, as does nil.
  return cls && cls->ClassPtr && ClassInfoOf(self)->InheritsFrom(cls->ClassPtr);
}

bool equals(TObject* self, TObject* other)
{
  return self == other;
}

} // namespace

const TClassInfo& TObjectClassInfo()
{
  static const TFiledClass filed(TClassBuilder<TObject>(u"TObject"_s, u"core"_s, nullptr)
                                     .Constructor<>(u"Create()"_s)
                                     .Method<&className>(u"ClassName(): string"_s)
                                     .Method<&classNameIs>(u"ClassNameIs(Name: string): boolean"_s)
                                     .Method<&inheritsFrom>(u"InheritsFrom(AClass: TObject): boolean"_s)
                                     .Method<&equals>(u"Equals(Obj: TObject): boolean"_s)
                                     .Method<&className>(u"ToString(): string"_s)
                                     .Build());
  return filed.Info;
}

namespace classbuilder {

QString nativeTypeName(const std::type_info& type)
{
  if (const TClassInfo* info = ClassInfoOfType(type))
    return info->Name;
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  QString name = QString::fromUtf8(status == 0 && demangled ? demangled : type.name());
  std::free(demangled);
  // Keeps what follows the last qualifier: "ui::TList" has it at 2, so mid(4) gives "TList".
  const qsizetype colons = name.lastIndexOf(u"::"_s);
  return colons < 0 ? name : name.mid(colons + 2);
}

void raiseCannotCast(const TObject* object, const std::type_info& expected, const TScriptFunc* func)
{
  throw EHtScriptException(u"Cannot cast %1 to %2 when calling %3"_s.arg(
      ClassInfoOf(object)->Name, nativeTypeName(expected), func ? func->Declaration : QString()));
}

} // namespace classbuilder
