// "cardsgameengine" at each listed count: none builds ace and six to king once; a set, a count
// and a kind as given (the kind is accepted and not used); more than three arguments act as
// with none, so the default set of 36 no longer fits the index width the first 46 cards fixed.
var e: TCardsGameEngine;
begin
  e := table.cardsgameengine;
  print(e <> nil, table.engine = e, pile.engine = e, table.count);
  e := table.cardsgameengine([0], 2);
  print(table.engine = e, table.count);
  e := table.cardsgameengine([[13, 0, 3]], 1, cgeCustom);
  print(table.engine = e, table.count, table.get.Value, table.get.Suit);
  table.cardsgameengine([5], 1, 0, 9);
end
// expect: True True True 36
// expect: True 44
// expect: True 46 13 3
// expect error: TCardsExDataItem.AddSet: Card widths cannot change once cards exist
