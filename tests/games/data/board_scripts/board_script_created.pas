// Boards and board data made by a script hold no data: they answer nil, 0 and change nothing.
b := TBoardExDataItem.Create();
print(b.numCols, b.get(0, 0) = nil, b.firstSelected = nil);
b.free;
d := TBoardExData.Create();
print(d.Count, d.Initialized);
d.free;
// expect: 0 True True
// expect: 0 False
