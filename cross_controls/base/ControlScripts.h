// Publishes the controls library's classes, routines and constants on a script scope. The
// program calls it once at start-up, after the media library's scripts.
#pragma once

class THtScriptParser;

void RegisterControlScripts(THtScriptParser* global);
// RegisterControlScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalControlScripts();
