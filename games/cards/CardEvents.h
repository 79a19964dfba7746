// The card events that run after the code that caused them: an item's onPut, onDefined and
// onChanged raised by a card's refresh during the update pass, and the clicks of a card control
// that the card panels relay to the card's item. Each is posted to the main thread's queue with
// the card data's screen as owner (dropped with the screen) and holds the card weakly; when it
// runs it takes the card's item at that moment and calls that item's event with the card as
// sender. An event whose card, card data or item is gone by then, or whose item no longer has
// that event, does nothing.
//
// Main thread only.
#pragma once

#include <QtGlobal>

class TCard;

enum class TCardEvent : quint8 {
  // Raised by the update pass; they wait, in a game room screen, until the game has started
  // (or is over) when they run.
  Put,
  Defined,
  Changed,
  // Relayed clicks of the card's control; they run whatever the game's state.
  Click,
  StartLongClick,
  StopLongClick,
};

// Posts aEvent for aCard. Nothing without a main loop (no platform installed).
void postCardEvent(TCard& aCard, TCardEvent aEvent);
