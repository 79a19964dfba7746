// The built-in library every engine sees: the groups of routines, classes and constants that
// the engine and its libraries register on the global engine, and the one order they register
// in. The program registers it once at its start, before any engine runs a script, and so does
// every test program that runs scripts.
#pragma once

class THtScriptGlobal;

// Registers every group on global (the global engine) in the order of ScriptLibrary.cpp; later
// calls do nothing. Main thread only.
void RegisterScriptLibrary(THtScriptGlobal& global);
// RegisterScriptLibrary on the global engine, whose scope every screen's script sees: the
// program's start calls it, so that it never reaches the global engine itself.
void RegisterGlobalScriptLibrary();
