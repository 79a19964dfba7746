// The built-in groups of the standard library, registered on the global engine in the order
// of scripter/all/ScriptLibrary.cpp.
#pragma once

#include "scripter/ScriptFunc.h"

class THtScriptGlobal;

// BuiltinMagic.cpp; jquery is the body of JQuery (the web library's), nullptr to leave it out.
void RegisterMagicFunctions(THtScriptGlobal& global, TMagicFunc jquery);
void RegisterSystem(THtScriptGlobal& global);        // BuiltinSystem.cpp
void RegisterSysUtils(THtScriptGlobal& global);      // BuiltinSysUtils.cpp
void RegisterSysUtilsDates(THtScriptGlobal& global); // BuiltinDates.cpp: the date, time and formatting routines
void RegisterClassLibrary(THtScriptGlobal& global);  // BuiltinClassLibrary.cpp
void RegisterMath(THtScriptGlobal& global);          // BuiltinMath.cpp
void RegisterDateUtils(THtScriptGlobal& global);     // BuiltinDates.cpp
void RegisterContainers(THtScriptGlobal& global);    // BuiltinContainers.cpp
void RegisterStringUtils(THtScriptGlobal& global);   // BuiltinStringUtils.cpp
