// A new game: the whole heap, and the first seat moves.
custom.heap := nim21HeapSize;
custom.activeplayer := game.nextPlayer(nil, 0, 0);
nim21WriteStatus();
