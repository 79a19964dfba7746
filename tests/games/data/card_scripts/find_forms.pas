// "find" at each listed count: none finds the first card; missing criteria are -1 and the
// start 0; four arguments start at the fourth; more act as with none; no match is nil.
begin
  table.addset([0, 5], 1);
  print(table.find.globalIndex, table.find(5).globalIndex, table.find(5, 2).globalIndex);
  print(table.find(0, 3, 0).globalIndex, table.find(0, -1, -1, 2).globalIndex);
  print(table.find(1) = nil, table.find(5, 1, 0, 6) = nil, table.find(5, 1, 0, 0, 1).globalIndex);
end
// expect: 0 4 6
// expect: 3 2
// expect: True True 0
