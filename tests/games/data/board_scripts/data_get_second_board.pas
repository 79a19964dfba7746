// The data's get takes a global index: 64 on two 8 x 8 boards is the second board's first square.
boardA.setSize(8, 8);
boardB.setSize(8, 8);
print(board.Count, board.get(64) = boardB.get(0, 0), board.get(64).Index, board.get(64).owner = boardB);
// expect: 128 True 0 True
