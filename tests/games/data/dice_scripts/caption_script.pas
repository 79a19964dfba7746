// OnGetDiceCaption answers with the die and the gender.
function Caption(d: TDice; g: integer): string;
begin
  result := 'die ' + IntToStr(d.value) + '/' + IntToStr(g);
end;
begin
  row.add(6);
  dice.OnGetDiceCaption := @Caption;
  print(row.get.caption, row.get.caption(2));
end
// expect: die 6/0 die 6/2
