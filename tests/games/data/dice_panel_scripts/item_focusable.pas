// A die's control is focusable; a script may take that away.
var p: TDiceExPanel;
    i: TDiceExItem;
begin
  row.add(3);
  p := TDiceExPanel.Create(screen, '', row);
  i := row.get(0).item;
  print(i.focusable);
  i.focusable := false;
  print(i.focusable, row.get(0).item.focusable);
end
// expect: True
// expect: False False
