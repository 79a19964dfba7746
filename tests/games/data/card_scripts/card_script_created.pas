// A card made by a script holds no card data: its numbers answer -1, its texts are empty, it
// is in no item, and its writers change nothing.
var c: TCard;
begin
  c := TCard.Create();
  print(c.Value, c.Suit, c.Data, c.globalIndex, c.Index);
  print(c.caption = '', c.caption(1) = '', c.owner = nil, c.prevowner = nil, c.defined, c.selected);
  print(c.publish, c.depublish, c.control() = nil);
  c.Data := 5;
  c.defined := True;
  c.selected := True;
  c.update();
  c.setFocus();
  print(c.Data, c.defined, c.selected, table.count);
  c.Free;
end
// expect: -1 -1 -1 -1 -1
// expect: True True True True False False
// expect: False False True
// expect: -1 False False 0
