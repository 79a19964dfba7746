// Bare "addset" builds ace and six to king of the four suits once: 36 cards face down, widths
// 6/4/2, in the order ace of spades, ace of clubs, ... king of hearts; the serving side reads
// their faces from its code list. "addset" with three arguments acts as with none: a second
// default set of 36 would need a wider index than the first fixed, and is refused.
var c: TCard;
begin
  print(table.addset = table, table.count, deck.Count);
  print(deck.numBitsOfIndex, deck.numBitsOfValue, deck.numBitsOfSuit);
  c := table.get(0);
  print(c.Value, c.Suit, c.defined, c.globalIndex, c.Index);
  c := table.get(4);
  print(c.Value, c.Suit);
  c := table.get;
  print(c.Value, c.Suit, c.globalIndex, c.Index);
  table.addset([1], 1, 7);
end
// expect: True 36 36
// expect: 6 4 2
// expect: 0 0 False 0 0
// expect: 5 0
// expect: 12 3 35 35
// expect error: TCardsExDataItem.AddSet: Card widths cannot change once cards exist
