// With a card engine the selection holds: firstSelected gives the first selected card in the
// item's order (not the order of selecting), unselectAll clears every card of the item, and
// Focused stays nil while the item has no panel.
var a, b, c: TCard;
begin
  table.cardsgameengine([[0, 0], [5, 1], [11, 3]], 1);
  a := table.get(0);
  b := table.get(1);
  c := table.get(2);
  print(table.firstSelected = nil, a.selected);
  c.selected := True;
  b.selected := True;
  print(table.firstSelected = b, a.selected, b.selected, c.selected);
  table.unselectAll;
  print(table.firstSelected = nil, b.selected, c.selected, table.Focused = nil);
end
// expect: True False
// expect: True False True True
// expect: True False False True
