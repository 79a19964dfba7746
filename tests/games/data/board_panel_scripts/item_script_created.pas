// A square control a script makes has no panel and no square: it does nothing.
var i: TBoardExItem;
begin
  i := TBoardExItem.Create();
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
