// The scripts' standard library of this program: the routines every screen's, room's and
// game's script can call, registered once in the global scope in the order of one table.
#pragma once

class THtScriptParser;

void RegisterStandardLibrary(THtScriptParser* global);
