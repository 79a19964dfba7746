// Publishes the net library's classes on a script scope. The program calls it once at
// start-up, after the controls' scripts.
#pragma once

class THtScriptParser;

void RegisterNetScripts(THtScriptParser* global);
// RegisterNetScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalNetScripts();
