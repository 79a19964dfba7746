// The game view of a new or resumed game. The screen has cleared its controls before a game
// starts, so the view of an earlier game in this room is gone: it is made anew.
fdStatus := nil;
fdShowView(self);
