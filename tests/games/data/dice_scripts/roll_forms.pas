// Without a serving room "roll" marks dice as rolling: with no argument every die, with True
// the selected ones, which needs a selection. "rolled" also holds while the row's words are
// marked changed, as the adds left them.
begin
  row.add(2);
  row.add(3);
  print(row.requested, row.rolled);
  row.get(1).selected := true;
  print(row.roll(true), row.get(0).value, row.get(1).rolled, row.requested);
  print(row.roll, row.get(0).rolled, wordOf(row, 0), wordOf(row, 1));
  row.get(1).selected := false;
  row.roll(true);
end
// expect: False True
// expect: True 2 False True
// expect: True False 7 23
// expect error: nothing_is_selected
