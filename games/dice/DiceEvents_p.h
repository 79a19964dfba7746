// The row's events of a die, run after the code that caused them: the data's own events
// (onChanged, onSelect) and the relays of the die controls' clicks.
//
// Main thread only.
#pragma once

#include "scripter/EventAdapters.h"

class TDice;
class TDiceExDataItem;

// Posts the row's event aSlot for aDie to the main loop's queue: it runs with the die's row at
// that moment, and does nothing when the die, its row or the event is gone by then. The screen's
// work is dropped with it; data without a screen own their events themselves.
void postDiceEvent(TDice& aDie, TNotifyEvent TDiceExDataItem::*aSlot);
