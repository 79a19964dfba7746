// The three-argument constructor makes a panel without strips and turns the board back to 0.
var p: TBoardExPanel;
begin
  boardA.Rotation := 270;
  p := TBoardExPanel.Create(screen, 'board', boardA);
  print(p.Count, boardA.Rotation, boardA.get(0, 0).posStr = '');
  print(screen.Count);
end
// expect: 64 0 True
// expect: 1
