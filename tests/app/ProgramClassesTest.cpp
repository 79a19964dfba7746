// Every class the program registers on the global engine, as the interpreter keeps it: its
// parent, handler and walk, each routine in the order kept (declaration, name, parameter
// counts, each parameter's kind, class and default, the result's kind and class) and each
// property (declaration, kinds, class, index kinds). The classes are read in name order, not
// in the order they were registered, so a member read before its class's registration order
// is reached gives what the registration gave.
#include "tests/GoldenFile.h"

#include "app/ProgramScripts.h"
#include "core/VariantConvert.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptFunc.h"
#include "scripter/ScriptParser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

// A class as a member's text refers to it: its registration name, or "-" for none. A class
// that a later registration moved aside under its unit's name reads as that name.
QString className(const TScriptClass* cls)
{
  return cls ? cls->Declaration : u"-"_s;
}

QString valueText(const TVariant& value)
{
  if (value.isEmpty())
    return u"-"_s;
  QString text;
  try {
    text = varToStr(value);
  } catch (...) {
    text = u"?"_s;
  }
  return QString::number(value.type()) + u":"_s + text;
}

QStringList routineLines(const TScriptFunc& func)
{
  QStringList line{u"  "_s + func.Declaration,
                   func.FunName,
                   QString::number(func.MinParamCount) + u".."_s + QString::number(func.ParamCount),
                   u"result "_s + QString::number(func.ResultType) + u" "_s + className(func.ResultClass)};
  if (func.IsConstructor)
    line << u"constructor"_s;
  if (func.IsDestructor)
    line << u"destructor"_s;
  if (func.IsMethod)
    line << u"method"_s;
  if (func.AutoFreeResult)
    line << u"autofree"_s;
  if (func.NativeThunk)
    line << u"native"_s;
  for (qint32 i = 0; i < func.ParamCount; ++i) {
    const TFuncParam& param = func.Params[size_t(i)];
    line << u"("_s + param.Name + (param.VarFlag ? u" var "_s : u" "_s) + QString::number(param.ParamType) + u" "_s
                + className(param.ParamClass) + u" "_s + valueText(param.DefaultValue) + u")"_s;
  }
  return {line.join(u" | "_s)};
}

QStringList propertyLines(const THtClassProperty& prop)
{
  QStringList line{u"  "_s + prop.Declaration,
                   prop.LName,
                   prop.TypeName,
                   QString::number(prop.ResultType) + u" "_s + className(prop.ResultClass)};
  for (const TVarType index : prop.IndexTypes)
    line << u"index "_s + QString::number(index);
  if (prop.IsDefault)
    line << u"default"_s;
  if (prop.IsField)
    line << u"field"_s;
  if (prop.Event)
    line << u"event "_s + prop.Event->TypeName;
  if (prop.DeclaredEventType)
    line << u"declared event type"_s;
  if (prop.Getter)
    line << u"getter "_s + prop.Getter->Declaration;
  if (prop.Setter)
    line << u"setter "_s + prop.Setter->Declaration;
  return {line.join(u" | "_s)};
}

QStringList classLines(const TScriptClass& cls)
{
  QStringList lines{u"["_s + cls.Declaration + u"] parent "_s + className(cls.Parent)
                    + (cls.IsOrdinalHelper ? u" helper"_s : QString())
                    + (cls.GenericHandler() ? u" handler"_s : QString())
                    + (cls.InheritedGenericHandler() ? u" inherited-handler"_s : QString())
                    + (cls.EnumeratorClass ? u" enumerator"_s : QString())};
  for (const auto& func : cls.Methods().All())
    lines << routineLines(*func);
  for (const auto& prop : cls.Properties())
    lines << propertyLines(*prop);
  return lines;
}

TEST(ProgramClasses, EveryRegisteredClassReadsAsRegistered)
{
  RegisterProgramScripts();
  std::vector<TScriptClass*> classes = GetScriptGlobal()->OwnClasses();
  std::sort(
      classes.begin(), classes.end(), [](const TScriptClass* a, const TScriptClass* b) { return a->Name < b->Name; });
  QStringList transcript;
  for (const TScriptClass* cls : classes)
    transcript << classLines(*cls);
  EXPECT_TRUE(matchesGoldenFile(transcript, u"tests/app/data/program_classes.txt"_s, u"program_classes.txt"_s));
}

} // namespace
