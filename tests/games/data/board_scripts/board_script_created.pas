// Boards and board data made by a script hold no data: they answer nil, 0 and change nothing.
b := TBoardExDataItem.Create();
b.setSize(2, 2);
b.Rotation := 90;
print(b.numCols, b.Rotation, b.get(0, 0) = nil, b.firstSelected = nil, b.chessGameEngine(1) = nil);
b.free;
d := TBoardExData.Create();
print(d.Count, d.Initialized);
d.free;
// expect: 0 0 True True True
// expect: 0 False
