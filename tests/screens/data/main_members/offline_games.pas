// getofflinegames joins the saved games' entries with one "|"; none gives an empty text.
print('[' + self.getofflinegames + ']');
saveGame('rgam_chess.dat', 'Chess' + #13 + 'state');
saveGame('rgam_dice.dat', 'Dice' + #13 + 'state');
print(self.GETOFFLINEGAMES());
// expect: []
// expect: chess|Chess|dice|Dice
