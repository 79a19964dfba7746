// A board the data made is the data's: a script's Free is refused and the board stays.
boardA.setSize(2, 1);
try
  boardA.Free;
except
  print(ExceptionMessage());
end;
print(boardA.numCols, board.Count, board.get(1).owner = boardA);
// expect: Object TBoardExDataItem cannot be freed
// expect: 2 2 True
