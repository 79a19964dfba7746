// Publishes the room library's enumerations and classes on a script scope, each after its
// parent. The program calls it once at start-up, after the screens' scripts.
#pragma once

class THtScriptParser;

void RegisterRoomScripts(THtScriptParser* global);
// RegisterRoomScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalRoomScripts();
