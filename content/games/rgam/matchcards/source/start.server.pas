// A new game: a shuffled deck of 52, seven cards into every hand, one face up on the table, and
// the first seat moves. A game resumed from a saved room runs this too, with the real start
// already set: its cards and active player stay.
if not game.isStart then
  mcDeal();
mcWriteStatus();
