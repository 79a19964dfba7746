// An item and a card data made by a script hold no card data: their members answer nil, 0 or
// false and change nothing, and the deck members build nothing.
var i: TCardsExDataItem; d: TCardsExData;
begin
  i := TCardsExDataItem.Create();
  print(i.count, i.count(0), i.get = nil, i.get(0) = nil, i.find = nil, i.player = nil);
  print(i.add = nil, i.add(true, 1, 2, 3) = nil, i.put(table.get) = nil, i.publish, i.depublish);
  print(i.putallcards = i, i.addset = i, i.count, i.firstSelected = nil, i.Focused = nil);
  i.shuffle;
  i.unselectAll;
  i.setFocus;
  print(i.count, table.count);
  i.Free;
  d := TCardsExData.Create();
  print(d.Count, d.countItems, d.get(0) = nil, d.numBitsOfIndex, d.playercardsvisible);
  d.Free;
end
// expect: 0 0 True True True True
// expect: True True True False False
// expect: True True 0 True True
// expect: 0 0
// expect: 0 0 True 6 False
