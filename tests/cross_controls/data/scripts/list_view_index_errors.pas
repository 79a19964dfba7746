// Indexes outside the rows, the cells or the columns raise the lists' index error; ItemIndex
// written outside the rows leaves none selected and reads back as written.
procedure Attempt(v: TListView; what: Integer);
begin
  try
    case what of
      0: print(v.items[3]);
      1: print(v.selected[3]);
      2: print(v.objects[-1]);
      3: print(v.uids[3]);
      4: print(v.subitems(3));
      5: v.delete(3);
      6: v.Exchange(0, 3);
      7: v.insert(4, 'x');
      8: print(v.subitems(0, 1));
      9: v.subitems(0, 1, 'x');
      10: print(v.columnFlexGrow[1]);
    end;
  except
    on E: Exception do print(what, E.Message);
  end;
end;

p := TContainer.Create(nil);
v := p.addlistview('v', [''], [['r0', 'c0'], 'r1', 'r2']);
for i := 0 to 10 do
  Attempt(v, i);
print(v.insert(3, 'r3'), v.Count);
v.ItemIndex := 7;
print(v.ItemIndex);
v.ItemIndex := 1;
v.ItemIndex := -1;
print(v.ItemIndex, v.selected[1]);
p.free;
// expect: 0 List index out of bounds (3)
// expect: 1 List index out of bounds (3)
// expect: 2 List index out of bounds (-1)
// expect: 3 List index out of bounds (3)
// expect: 4 List index out of bounds (3)
// expect: 5 List index out of bounds (3)
// expect: 6 List index out of bounds (3)
// expect: 7 List index out of bounds (4)
// expect: 8 List index out of bounds (1)
// expect: 9 List index out of bounds (1)
// expect: 10 List index out of bounds (1)
// expect: 3 4
// expect: 7
// expect: -1 False
