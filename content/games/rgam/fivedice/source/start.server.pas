// A new game: the dice, the first round, no points, and the first seat rolls. A game resumed
// from a saved room runs this too, with the real start already set: its dice, scores and active
// player stay.
fdEnsureDice();
if not game.isStart then
  fdNewGame()
else
  fdWriteStatus();
