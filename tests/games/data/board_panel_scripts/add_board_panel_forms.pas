// addBoardExPanel with one to four arguments: no strips and no turn by default, a chess frame
// adds four strips, a table frame one, and the turn is the board's.
var p: TContainer;
begin
  boardA.Rotation := 180;
  p := screen.addBoardExPanel(boardA);
  print(p.Count, boardA.Rotation, TBoardExPanel(p).keyboardNavigationMode = knm2D);
  p := screen.addBoardExPanel(boardA, 'second');
  print(p.Count, TBoardExPanel(p).Caption);
  p := screen.addBoardExPanel(boardA, 'third', btChess);
  print(p.Count, boardA.get(4, 6).posStr);
  p := screen.addBoardExPanel(boardA, 'fourth', btTable, 90);
  print(p.Count, boardA.Rotation, boardA.get(4, 6).posStr = '');
end
// expect: 64 0 True
// expect: 64 second
// expect: 68 E2
// expect: 65 90 True
