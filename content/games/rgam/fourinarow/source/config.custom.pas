// The board: 7 columns and 6 rows of the game's board data, seen by everyone.
self.addGlobalParam('board', cpExData, addBoardExData('board'), false).Visible := true;
firBoard().setSize(firCols, firRows);
// The game status is one field of 32 bits (firWriteStatus): the seat to move or the winner, the
// last drop's square and disc, and the outcome. The status line asks for the text of each field,
// so they share one field to be spoken as one sentence.
game.statusnumbits := 32;
game.allowedCountPlayers := [2];
