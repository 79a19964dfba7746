// nim21's configuration with the game status split into four fields of 16 bits.
self.addGlobalParam('heap', cpInt, 21, false).halfSynch;
game.statusnumbits := 16;
game.allowedCountPlayers := [2, 3, 4];
