// "add" at each argument count: none adds a die of face 1 with dvPoints and 6 faces; one gives
// the word; two the variety; three the number of faces. Each die gets the next global index.
var d: TDice;
begin
  d := row.add;
  print(d.globalIndex, d.Index, d.value, wordOf(row, 0));
  d := row.add(3);
  print(d.globalIndex, d.value, wordOf(row, 1));
  d := row.add(2, dvCardSuits);
  print(d.globalIndex, d.value, row.Count, dice.Count);
  d := row.add(4, dvCustom, 12);
  print(d.globalIndex, d.value, d.owner = row, row.get(3) = d, dice.get(3) = d);
end
// expect: 0 0 1 1
// expect: 1 3 3
// expect: 2 2 3 3
// expect: 3 4 True True True
