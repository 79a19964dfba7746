// Publishes the screens library's routines and classes on a script scope: the standard
// library, then TCustomInterf, then the script-built screen's registrations. The program calls
// it once at start-up, after the application core's and the lower libraries' scripts.
#pragma once

class THtScriptParser;

void RegisterScreenScripts(THtScriptParser* global);
// RegisterScreenScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalScreenScripts();
