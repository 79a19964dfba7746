// The heap: the sticks left. Only the serving instance writes it; members receive it.
self.addGlobalParam('heap', cpInt, 21, false).halfSynch;
// The game status is one field of 16 bits: the sticks left in its low byte, the active seat's
// player (realIndex + 1, 0 for none) in its high byte. The status line asks for the text of
// each field, so the two values share one field to be spoken as one sentence.
game.statusnumbits := 16;
game.allowedCountPlayers := [2, 3, 4];
