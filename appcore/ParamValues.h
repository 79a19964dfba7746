// Parameter values as scripts see them: stored numbers of players, cards, dice and squares
// become their objects and back, and a game room's display texts of teams and card counts.
// Main thread only.
#pragma once

#include "core/Variant.h"
#include "scripter/ScriptArgs.h"

#include <QString>

class TConfigParam;
class TCustomLang;
class IParamRoom;

// The room configuration the parameter belongs to; nullptr outside rooms.
IParamRoom* paramRoom(const TConfigParam& param);

// Stores a script value into the parameter in its kind's form through the change flow (so a
// read-only refusal raises), then advances its step counter. Integer kinds take the value's
// bits modulo their width, as a cast does (-1 into cpUint stores 4294967295). Players, cards,
// dice and squares take their objects (nil stores 0); an object of another class raises the
// invalid-cast error. cpExData stores nothing.
void compressValue(TConfigParam& param, const TVariant& res);

// The value as scripts see it. For cpExData the arguments of the call choose a die or card (one
// index) or a square (x, y) of the bound item.
TVariant extractedValue(const TConfigParam& param, const TScriptArgs& args);
TVariant extractedValue(const TConfigParam& param);
// The old value and the current value (without regard to a parked change) likewise.
TVariant extractedOldValue(const TConfigParam& param);
TVariant extractedRealValue(const TConfigParam& param);

// A game room's own display text of a parameter: for "team", the shown names of the players
// of that team joined by ", " (with a final "." for two names or more); for cpExData bound to
// a card item, lang's "num_of_cards" in the number form of its card count. False when the
// room has no text of its own for it. Game room configurations call it from formatGameValue.
bool formatRoomValue(const TConfigParam& param, const IParamRoom& room, TCustomLang* lang, QString& text);

// Installs the formatter that runs a parameter's onFormatValue routine.
void installParamFormatter();
