// The array routines on a parameter go through its value writer: the set's change query is
// asked and OnChanged fires; a refused change leaves the value.
procedure Changed(Sender: TObject);
begin
  print('changed [' + Implodev(',', TConfigParam(Sender).Value) + ']');
end;
s := TConfigManager.Create('room');
sec := s.get('game');
p := sec.addGlobalParam('cards', cpDynArr, [1, 2, 3], false);
p.OnChanged := @Changed;
changeQuery(s, true);
print(arrayAdd(p, 4));
print(arrayInsert(p, 10, 5));
arrayChange(p, 0, 9);
print(arrayDelete(p, 1));
seedRandom(7);
arrayShuffle(p);
print(arrayIndexOf(p, 9) >= 0, arrayValueExists(p, 2), Length(p.Value));
arrayClear(p);
changeQuery(s, false);
print(arrayAdd(p, 1), Length(p.Value));
s.Free;
// expect: query cards
// expect: changed [1,2,3,4]
// expect: 3
// expect: query cards
// expect: changed [1,2,3,4,5]
// expect: 4
// expect: query cards
// expect: changed [9,2,3,4,5]
// expect: query cards
// expect: changed [9,3,4,5]
// expect: 5
// expect: query cards
// expect: changed [4,3,5,9]
// expect: True False 4
// expect: query cards
// expect: changed []
// expect: query cards
// expect: 0 0
