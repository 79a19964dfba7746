// The card table of a new or resumed game. The screen has cleared its controls before a game
// starts: the table is made anew, after the clicks of the hand and the deck are bound.
mcShowTable(self);
