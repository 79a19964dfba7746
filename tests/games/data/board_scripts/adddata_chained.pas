// Each addData returns the data, so two declarations chain; both fields are then members.
board.addData('piece', 4).addData('color', 1);
boardA.setSize(2, 1);
s := boardA.get(1, 0);
s.piece := 20;
s.color := True;
print(s.piece, s.color, boardA.get(0, 0).piece);
// expect: 4 True 0
