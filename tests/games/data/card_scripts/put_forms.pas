// "put" with a card or an item: one argument puts face up at the end, the second says whether
// the face shows, the third the position; an item moves all its cards in order. "put" with
// four arguments is not answered by the item.
var c: TCard;
begin
  table.addset([0], 1);
  c := pile.put(table.get(0));
  print(c.globalIndex, c.owner.name, c.prevowner.name, c.defined, table.count);
  c := table.put(c, false, 0);
  print(c.Index, c.defined, table.count);
  pile.put(table);
  print(table.count, pile.count);
  table.put(c, true, 0, 1);
end
// expect: 0 deck table True 3
// expect: 0 False 4
// expect: 0 4
// expect error: Method put not found in class TCardsExDataItem
