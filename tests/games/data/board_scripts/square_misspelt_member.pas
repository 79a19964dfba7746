// A member that is neither registered nor a declared field (here a misspelt method) raises the
// data-not-found text with the name as written.
board.addData('piece', 4);
boardA.setSize(1, 1);
print(boardA.get(0, 0).piece);
boardA.get(0, 0).captoin(0);
// expect: 0
// expect error: TSquare.getDataValue: Name 'captoin' of data not found!
