// Objects a script makes hold no dice data: a die changes nothing when written, a row adds and
// rolls nothing, a mover asks nothing, and a die's value is the indefinite face 0.
var d: TDice; r: TDiceExDataItem; m: TDiceExDataMover; x: TDiceExData;
begin
  d := TDice.Create();
  d.data := 9;
  d.selected := true;
  print(d.data, d.selected, d.rolled, d.owner = nil, d.globalIndex);
  r := TDiceExDataItem.Create();
  print(r.add = nil, r.roll, r.Count, r.get = nil);
  m := TDiceExDataMover.Create();
  print(m.dice = nil, m.isroll, m.ischange, m.isselect);
  x := TDiceExData.Create();
  print(x.Count, x.Size, x.soundDiceRoll(2));
  d.value;
end
// expect: 0 False False True -1
// expect: True False 0 True
// expect: True False False False
// expect: 0 36 0
// expect error: TDice: Value indefinitely (0)
