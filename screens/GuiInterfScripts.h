// What scripts see of the script-built screen beyond its published members: the registrations
// the screens make with the global script scope.
#pragma once

class THtScriptParser;

// Registers the script-built screen's constants, enumerations, functions and classes on the
// scope (once per process).
void RegisterGuiInterfScripts(THtScriptParser* global);
