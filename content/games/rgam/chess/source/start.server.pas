// A new game: the engine sets up the kind chosen, the history is emptied, White (the first
// seat) moves. A game resumed from a saved room runs this too, with the real start already set:
// its squares, status word and active player stay.
if not game.isStart then
  chNewGame()
else
  chEnsureEngine();
