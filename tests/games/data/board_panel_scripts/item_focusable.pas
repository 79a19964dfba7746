// A square's control is focusable; a script may take that away (a square nobody lands on).
var p: TBoardExPanel;
    i: TBoardExItem;
begin
  p := TBoardExPanel.Create(screen, '', boardA);
  i := boardA.get(1, 0).item;
  print(i.focusable);
  i.focusable := false;
  print(i.focusable, boardA.get(1, 0).item.focusable);
end
// expect: True
// expect: False False
