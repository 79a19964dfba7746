// setSize sizes the panel (and lays the squares out in it).
var p: TBoardExPanel;
begin
  p := TBoardExPanel.Create(screen, '', boardA);
  p.setSize(400, 320);
  print(p.Width, p.Height);
end
// expect: 400 320
