// "get": none is the last card, one argument the card at that position, a negative position
// the last; two arguments act as with none. The data's "get" is the card at a global index, nil
// outside the card list.
begin
  table.addset([0], 1);
  print(table.get.globalIndex, table.get(1).globalIndex, table.get(-1).globalIndex);
  print(table.get(0, 1).globalIndex, table.get(0, 1) = table.get);
  print(deck.get(2) = table.get(2), deck.get(4) = nil);
end
// expect: 3 1 3
// expect: 3 True
// expect: True True
