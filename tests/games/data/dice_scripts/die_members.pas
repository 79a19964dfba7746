// A die's members: "data" keeps face and selection, "selected" reads and writes bit 4,
// "rolled" and "focused" (no control), "value" of a rolling die is indefinite.
var d: TDice;
begin
  d := row.add(4);
  d.data := 5;
  d.selected := true;
  print(d.data, d.value, d.selected, d.rolled, d.focused, wordOf(row, 0));
  print(d.item = nil, d.caption, d.backgroundColor);
  d.backgroundColor := 7;
  d.update;
  print(d.backgroundColor, d.globalindex, d.INDEX);
  row.roll;
  print(d.value);
end
// expect: 5 4 True True False 180
// expect: True  144
// expect: 7 0 0
// expect error: TDice: Value indefinitely (7)
