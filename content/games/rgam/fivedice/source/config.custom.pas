// The dice: one row of five, seen by everyone. The serving instance draws their faces.
self.addGlobalParam('dice', cpExData, addDiceExData('dice'), false).Visible := true;
fdEnsureDice();
// The round, 1 to 3. Only the serving instance writes it; members receive it.
self.addGlobalParam('round', cpInt, 1, false).halfSynch;
// The game status is one field of 32 bits (fdWriteStatusOf): the seat to roll, its rolls, the
// round, the faces, the hand scored last and the outcome. The status line asks for the text of
// each field, so they share one field to be spoken as one sentence.
game.statusnumbits := 32;
game.allowedCountPlayers := [2, 3, 4];
