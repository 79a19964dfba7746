// addDiceExPanel with one and two arguments: one control per die of the row, each linked to
// its die and captioned by the key of its face once updated (this screen gives every key as its
// text); the name is the panel's caption. Dice added later get no control.
var p: TContainer;
begin
  row.add(2);
  row.add(5);
  row.add(6);
  p := screen.addDiceExPanel(row);
  TDiceExPanel(p).Update(false);
  print(p.Count, row.get(1).item <> nil, row.get(1).item.Caption);
  p := screen.addDiceExPanel(row, 'dice');
  print(p.Count, TDiceExPanel(p).Caption);
  row.add(1);
  print(p.Count, row.Count, row.get(3).item = nil);
end
// expect: 3 True _app_card_value_five
// expect: 3 dice
// expect: 3 4 True
