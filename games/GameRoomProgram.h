// The game room's additions to the room program. A game package ships no whole units: it ships
// fragment files, one per event and role ("start.control.pas", "turn.server.pas",
// "get.timeout.num", ...), common ones and ones prefixed with the game's script name. The game
// room lists its units in the user room's program, binds their routines to the events of the
// screen ("self"), the control ("control") and the configuration ("room"), and its unit
// provider glues the fragments of each unit into its routine. One table in GameRoomProgram.cpp
// makes both: the "uses" list, the binding lines and every unit.
//
// Every generated text separates its lines with LF CR, as the room program does
// (kRoomProgramLineBreak).
//
// Main thread only (the unit provider runs while the game room screen's engine compiles).
#pragma once

#include <QString>

class IRoomProgramTexts;

// What the unit provider found of the package's fragments. Each flag is written when the engine
// asks for the unit that sets it, and only then.
struct TGameRoomProgramFlags {
  bool StatusStrExists = false;     // "get.gamestatus.str" or "<name>.get.gamestatus.str"
  bool PlayerPrivateExists = false; // "player.private.pas"
  bool PlayerPublicExists = false;  // "player.public.pas"
  // A start fragment runs in the screen's start procedure (on an instance that does not serve
  // the room, the control's start fragments count too).
  bool StartExists = false;
  // A give-up or turn fragment for the control or the server, taken here or not.
  bool GiveUpExists = false;
  bool TurnExists = false;
  // "bot.server.pas" or "<name>.bot.server.pas": the control's bots supported.
  bool BotsSupported = false;
};

// The user room's program text with the game room's part in its two "$2" markers: the game's
// units in the "uses" line (each followed by ", "), then the nine binding lines (each ended by
// LF CR). "%" still stands for the script name.
QString GameRoomProgramText(const QString& userRoomProgram);

// The game unit unitName of the program of script name scriptName, glued from the package's
// fragments (texts.IsServer() decides the fragments that only the serving instance, or only
// another instance, takes); true then, and text holds the unit ("get_status_str_interface" and
// "get_timeout" are empty without their fragments). False for a name that is no game unit: the
// user room's provider is asked next. A flag is written only by its own unit.
bool GameRoomProgramUnit(const IRoomProgramTexts& texts,
                         const QString& scriptName,
                         const QString& unitName,
                         QString& text,
                         TGameRoomProgramFlags& flags);

// The unit of the bot function (script name + "_bot_control"): once it is made with bots
// supported, the control's bot work mode becomes bwmWhenActivated.
QString GameRoomBotUnit(const QString& scriptName);
