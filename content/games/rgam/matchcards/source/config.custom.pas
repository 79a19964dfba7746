// The table: the deck, face down, and the cards played, their top card face up. Both belong to
// the game's card data (interface.pas makes it).
self.addGlobalParam('deck', cpExData, addCardsExData('cards'), false).Visible := true;
self.addGlobalParam('center', cpExData, addCardsExData('cards'), false).Visible := true;
// The game status is one field of 32 bits: the cards left in the deck in its low byte, the top
// card of the table (its global index + 1) in the next, the active seat (realIndex + 1) in the
// third. The status line asks for the text of each field, so they share one field to be spoken
// as one sentence.
game.statusnumbits := 32;
game.allowedCountPlayers := [2, 3, 4];
