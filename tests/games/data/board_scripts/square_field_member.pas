// A square's named field reads and writes as a member; the word keeps the other fields.
board.addData('piece', 4);
board.addData('moved', 1);
boardA.setSize(2, 2);
s := boardA.get(1, 1);
s.piece := 3;
s.moved := True;
print(s.PIECE, s.moved, wordOf(boardA, 3));
s.piece := 0;
print(s.piece, s.moved, wordOf(boardA, 3));
// expect: 3 True 19
// expect: 0 True 16
