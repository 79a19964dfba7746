// A die control a script makes has no panel and no die: it does nothing.
var i: TDiceExItem;
begin
  i := TDiceExItem.Create();
  print(i.focusable);
  i.update();
  i.setFocus();
  print('[' + i.Caption + ']');
  i.Free;
  print('freed');
end
// expect: True
// expect: []
// expect: freed
