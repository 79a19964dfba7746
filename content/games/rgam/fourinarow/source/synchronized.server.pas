// The active player's drop, as his instance made it: four in a row wins, a full board is a
// draw, else the turn passes.
firApplyDrop();
