// A mover made by a script holds the item as its owner, the card and the mode, with no changer
// and refused; "card", "isget", "isput", "isdata" and newData answer for it.
var m: TCardsExDataMover; c: TCard;
begin
  table.addset([0], 1);
  c := table.get(2);
  m := TCardsExDataMover.Create(table, c, cmPut);
  print(m.card = c, m.isget, m.isput, m.isdata, m.newData);
  print(m.owner = table, m.changer = nil, m.owneris(table), m.owneris(pile), m.Allow);
  m.Free;
  m := TCardsExDataMover.Create(pile, nil, cmData);
  print(m.card = nil, m.isget, m.isput, m.isdata, m.newData, m.owner = pile);
  m.Free;
  m := TCardsExDataMover.Create(table, c, cmGet);
  print(m.isget, m.isput, m.isdata);
  m.Free;
end
// expect: True False True False -1
// expect: True True True False False
// expect: True False False True -1 True
// expect: True False False
