// The one list of the built-in groups and the order they register in, for the whole library
// (ScriptLibrary.cpp) and for the engine with its standard library alone (the parser's fuzz
// target and the interpreter's benchmarks, which must link neither the io nor the web library
// and their outside libraries). The parts a program leaves out are discarded at compile time,
// so it links only the libraries whose groups it registers.
#pragma once

#include "scripter/BuiltinGroups.h"
#include "scripter/io/IoGroups.h"
#include "scripter/lib/LibGroups.h"
#include "scripter/web/MagicJQuery.h"
#include "scripter/web/WebGroups.h"

// Which libraries' groups register beside the engine's own and the standard library's.
enum class TScriptLibraryParts : quint8 {
  Standard, // the engine and scripter/lib/ only
  All,      // and scripter/io/ and scripter/web/
};

// ORDER BUILTIN GROUPS: scripts see the built-ins as these groups register them (a later group
// may use what an earlier one registered); a name registered twice keeps the later routine.
template <TScriptLibraryParts parts> void RegisterScriptGroups(THtScriptGlobal& global)
{
  constexpr bool all = parts == TScriptLibraryParts::All;
  RegisterBasics(global);
  RegisterTypeHelpers(global);
  if constexpr (all)
    RegisterMagicFunctions(global, &MagicJQuery);
  else
    RegisterMagicFunctions(global, nullptr);
  RegisterSystem(global);
  RegisterSysUtils(global);
  RegisterSysUtilsDates(global);
  if constexpr (all)
    RegisterSysUtilsFiles(global);
  RegisterClassLibrary(global);
  if constexpr (all)
    RegisterIniFile(global);
  RegisterMath(global);
  RegisterDateUtils(global);
  RegisterContainers(global);
  if constexpr (all) {
    RegisterZipFile(global);
    RegisterIOUtils(global);
  }
  RegisterStringUtils(global);
  if constexpr (all)
    RegisterWebClasses(global);
}
