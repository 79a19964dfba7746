// The engine's own built-in groups: what every engine needs before any library, registered
// on the global engine first, in the order of scripter/all/ScriptLibrary.cpp.
#pragma once

class THtScriptGlobal;

// The array-literal routine, the conversions to TDateTime and double, the root class, the
// console, the exception classes and the engine's class (BuiltinBasics.cpp).
void RegisterBasics(THtScriptGlobal& global);
// The helpers that give simple values their members (BuiltinTypeHelpers.cpp).
void RegisterTypeHelpers(THtScriptGlobal& global);
