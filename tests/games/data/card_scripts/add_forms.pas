// "add" at each listed count: none adds a face-down ace of spades with data 0; missing
// arguments are 0; more than four act as with none. A face-up card shows its word's face.
var c: TCard;
begin
  c := table.add;
  print(c.Value, c.Suit, c.Data, c.defined);
  c := table.add(true);
  print(c.Value, c.Suit, c.defined);
  c := table.add(true, 11);
  print(c.Value, c.Suit);
  c := table.add(true, 11, 3);
  print(c.Value, c.Suit, c.Data);
  c := table.add(true, 2, 1, 9);
  print(c.Value, c.Suit, c.Data, c.defined);
  c := table.add(true, 2, 1, 9, 4);
  print(c.Value, c.Suit, c.Data, c.defined, table.count);
end
// expect: 0 0 0 False
// expect: 0 0 True
// expect: 11 0
// expect: 11 3 0
// expect: 2 1 9 True
// expect: 0 0 0 False 6
