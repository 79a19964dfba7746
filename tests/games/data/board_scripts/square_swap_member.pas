// A square's swap exchanges the words of two squares and answers the square itself.
board.addData('piece', 4);
boardA.setSize(2, 1);
boardA.get(0, 0).piece := 5;
print(boardA.get(0, 0).swap(boardA.get(1, 0)) = boardA.get(0, 0), boardA.get(0, 0).piece, boardA.get(1, 0).piece);
// expect: True 0 5
