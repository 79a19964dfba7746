// Publishes the media library's classes, routines and constants on a script scope. The
// program calls it once at start-up, after the application core's scripts.
#pragma once

class THtScriptParser;

void RegisterMediaScripts(THtScriptParser* global);
// RegisterMediaScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalMediaScripts();
