// The item's other members: "player" (nil outside a player's section, the seat's player for a
// hand), "publish" and "depublish" of the whole item, the for-in walk over its cards, and the
// selection members without a card engine (no card is ever selected).
var c: TCard; n: integer;
begin
  table.addset([[0, 0, 1]], 1);
  print(table.player = nil, hand.player <> nil);
  print(table.publish, table.get(0).defined, table.publish, table.depublish, table.get(1).defined);
  n := 0;
  for c in table do
    n := n + c.Value + 1;
  print(n, table.firstSelected = nil, table.Focused = nil);
  table.unselectAll;
end
// expect: True True
// expect: True True False True False
// expect: 2 True True
