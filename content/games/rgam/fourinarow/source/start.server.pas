// A new game: an empty board, and the first seat moves. A game resumed from a saved room runs
// this too, with the real start already set: its discs and active player stay.
if not game.isStart then
  firNewGame();
firWriteStatus();
