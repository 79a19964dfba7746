// Publishes the game library's classes on a script scope, each after its parent: the player,
// the game room's change object and the game room configuration with its enumerator. The
// program calls it once at start-up, after the rooms' scripts.
#pragma once

class THtScriptParser;

// At most once per process, like the rooms' groups.
void RegisterGameScripts(THtScriptParser* global);
// RegisterGameScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalGameScripts();
