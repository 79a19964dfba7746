// A square made by a script holds no data: its owner is nil, its members change nothing, and a
// named field raises the data-not-found text since no field is declared. (Every other member
// name is a field's, Free too: the engine frees what a script made when it closes.)
s := TSquare.Create();
print(s.owner = nil, s.Index, s.X, s.posStr = '', s.selected, s.caption(0) = '');
s.selected := True;
s.backgroundColor := 3;
print(s.selected, s.backgroundColor);
print(s.piece);
// expect: True 0 0 True False True
// expect: False 144
// expect error: TSquare.getDataValue: Name 'piece' of data not found!
