// The groups of built-in routines, classes and constants, each registered on the global
// engine by one function. scripter/all/ScriptLibrary.cpp registers them in their order.
#pragma once

class THtScriptGlobal;

void RegisterBasics(THtScriptGlobal& global);         // BuiltinBasics.cpp
void RegisterTypeHelpers(THtScriptGlobal& global);    // BuiltinTypeHelpers.cpp
void RegisterMagicFunctions(THtScriptGlobal& global); // BuiltinMagic.cpp
void RegisterSystem(THtScriptGlobal& global);         // BuiltinSystem.cpp
void RegisterSysUtils(THtScriptGlobal& global);       // BuiltinSysUtils.cpp
void RegisterSysUtilsDates(THtScriptGlobal& global);  // BuiltinDates.cpp: the date, time and formatting routines
void RegisterSysUtilsFiles(THtScriptGlobal& global);  // BuiltinFiles.cpp: the file and folder routines
void RegisterClassLibrary(THtScriptGlobal& global);   // BuiltinClassLibrary.cpp
void RegisterMath(THtScriptGlobal& global);           // BuiltinMath.cpp
void RegisterDateUtils(THtScriptGlobal& global);      // BuiltinDates.cpp
void RegisterContainers(THtScriptGlobal& global);     // BuiltinContainers.cpp
void RegisterIOUtils(THtScriptGlobal& global);        // BuiltinIOUtils.cpp
void RegisterStringUtils(THtScriptGlobal& global);    // BuiltinStringUtils.cpp
