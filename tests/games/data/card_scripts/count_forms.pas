// "count" at each listed count: none is the public array's length and equals
// count(-1, -1, -1, 0); missing criteria are -1 and the start 0; more arguments than four act
// as with none.
begin
  table.addset([0, 5, [12, 3]], 2);
  print(table.count, table.count(-1, -1, -1, 0));
  print(table.count(0), table.count(0, 1), table.count(12, 3, 0), table.count(0, -1, -1, 4));
  print(table.count(-1, 2), table.count(5, -1, -1, 9), table.count(0, 0, 0, 0, 0));
end
// expect: 18 18
// expect: 8 2 2 4
// expect: 4 4 18
