// "putallcards" at each listed count: none gathers every other item's cards face up at the
// end; one argument says whether the faces show; two give the position; more act as with
// none.
begin
  pile.addset([[0, 0, 1], [5, 2]], 1);
  table.put(pile.get, false);
  print(table.putallcards = table, table.count, pile.count, table.get.defined);
  pile.putallcards(false);
  print(pile.count, pile.get.defined);
  table.add(true, 7, 3);
  table.putallcards(true, 0);
  print(table.get(0).Value, table.get(1).Value, table.get(2).Value, table.get(3).Value);
  pile.putallcards(false, 0, 1);
  print(pile.count, pile.get.defined);
end
// expect: True 3 0 True
// expect: 3 False
// expect: 5 0 0 7
// expect: 4 True
