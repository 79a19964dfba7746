// A new game: the whole heap, and the first seat moves. A game resumed from a saved room runs
// this too, with the real start already set: its restored heap and active player stay.
if not game.isStart then
begin
  custom.heap := nim21HeapSize;
  custom.activeplayer := game.nextPlayer(nil, 0, 0);
end;
nim21WriteStatus();
