// Publishes the application core's routines, constants and classes on the global script
// scope. The program calls it once at start-up, after the interpreter's own built-ins and
// before the core starts, so every screen's script sees them.
#pragma once

class THtScriptParser;

void RegisterAppCoreScripts(THtScriptParser* global);
