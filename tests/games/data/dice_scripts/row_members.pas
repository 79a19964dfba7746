// The row's "selectall" and "unselectall", firstSelected, and the walk over its dice.
var d: TDice; s: string;
begin
  row.add(1);
  row.add(2);
  row.add(3);
  print(row.firstSelected = nil);
  row.get(1).selected := true;
  print(row.firstSelected.value);
  row.selectall;
  s := '';
  for d in row do
    if d.selected then s := s + IntToStr(d.value);
  print(s);
  row.unselectall;
  print(row.firstSelected = nil, row.Focused = nil);
end
// expect: True
// expect: 2
// expect: 123
// expect: True True
