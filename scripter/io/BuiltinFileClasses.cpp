// The built-ins of the file classes, each with the description of its error: the ini file and
// the zip archive.
#include "scripter/ExceptionClasses.h"
#include "scripter/ScriptClass.h"
#include "scripter/ScriptParser.h"
#include "scripter/io/IoGroups.h"
#include "scripter/io/ScriptIniFile.h"
#include "scripter/io/ScriptZipFile.h"

using namespace Qt::StringLiterals;

void RegisterIniFile(THtScriptGlobal& global)
{
  global.RegisterClass(TIniFile::ScriptClassInfo());
  DescribeErrorClass<EIniFileException>(u"EIniFileException"_s, u"scripter"_s, ExceptionClassInfo());
}

void RegisterZipFile(THtScriptGlobal& global)
{
  // The zip file's class functions are callable on the class name, with no instance.
  for (const auto& method : global.RegisterClass(TZipFile::ScriptClassInfo())->Methods().All())
    if (TZipFile::IsClassFunction(method->Name()))
      method->IsMethod = false;
  DescribeErrorClass<EZipException>(u"EZipException"_s, u"scripter"_s, ExceptionClassInfo());
}
