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
  global.RegisterClass(TZipFile::ScriptClassInfo())->AdjustRoutines([](TScriptFunc& routine) {
    if (TZipFile::IsClassFunction(routine.Name()))
      routine.IsMethod = false;
  });
  DescribeErrorClass<EZipException>(u"EZipException"_s, u"scripter"_s, ExceptionClassInfo());
}
