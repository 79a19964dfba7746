// The row's "get" with an argument counts from its first die, without one it gives the first;
// the data's "get" takes a global index, and one outside the dice is the list's index error.
begin
  row.add(2);
  row.add(5);
  second.add(6);
  print(row.get.value, row.get(1).value, second.get.value, second.get(0).globalIndex);
  print(dice.get(2).value, dice.get(0).Index, second.get(0).Index);
  dice.get(3);
end
// expect: 2 5 6 2
// expect: 6 0 0
// expect error: List index out of bounds (3)
