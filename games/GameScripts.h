// Publishes the game library's classes on a script scope, each after its parent: the player,
// the game room's change object and the game room configuration with its enumerator. The
// program calls it once at start-up, after the rooms' scripts.
#pragma once

#include <QtGlobal>

class THtScriptParser;

// What scripts see of a game room, kept as it was first given, each with its test row by name.
enum class TGameScriptQuirk : quint8 {
  // room.isStart answers the real-start flag (IsRealStart), not i__.started; room.isStart :=
  // v changes nothing.
  IsStartIsRealStart,
  // A member given a number of arguments its form does not list behaves as with none
  // (player.winner(true, true) is winner(false)).
  UnlistedArgCount,
  // "name", "gender", "teamgender", "id", "index" and "isme" always reach the player's
  // properties, never a parameter of that name.
  PlayerReservedNames,
  // A player's private cpDynArr parameter defers to the public parameter of the same name
  // when that one holds a game data item.
  PrivateTwinDefers,
};

// At most once per process, like the rooms' groups.
void RegisterGameScripts(THtScriptParser* global);
// RegisterGameScripts on the global engine, whose scope every screen's script sees.
void RegisterGlobalGameScripts();
