// The board's get is found whatever the case of its name, and gives the square (x, y).
boardA.setSize(8, 8);
print(boardA.get(0, 0) = boardA.GET(0, 0), boardA.Get(3, 2).globalIndex);
print(boardA.get(3, 2).X, boardA.get(3, 2).Y, boardA.get(3, 2).posStr);
// expect: True 19
// expect: 3 2 D6
