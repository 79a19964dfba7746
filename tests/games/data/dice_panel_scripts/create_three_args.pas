// The constructor makes a panel of the row's dice on its owner, focusable, walked in one line.
var p: TDiceExPanel;
begin
  row.add(4);
  row.add(1);
  p := TDiceExPanel.Create(screen, 'dice', row);
  print(p.Count, screen.Count, p.keyboardNavigationMode = knm1D);
  p.Update(false);
  print(row.get(0).item.Caption, row.get(1).item.Caption);
end
// expect: 2 1 True
// expect: _app_card_value_four _app_card_value_one
