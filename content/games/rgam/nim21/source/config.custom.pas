// The heap: the sticks left. Only the serving instance writes it; members receive it.
self.addGlobalParam('heap', cpInt, 21, false).halfSynch;
// The game status holds two fields of 8 bits: the sticks left, then the active seat's player
// (realIndex + 1, 0 for none).
game.statusnumbits := 8;
game.allowedCountPlayers := [2, 3, 4];
