// Indexes outside a list box's items raise the lists' index error, ItemIndex written outside
// -1 .. Count - 1 too; addlistbox's negative index chooses the first item.
p := TContainer.Create(nil);
b := p.addlistbox('names', ['a', 'b'], -3);
print(b.ItemIndex);
try
  print(b[2]);
except
  on E: Exception do print(E.Message);
end;
try
  b.objects[-1] := nil;
except
  on E: Exception do print(E.Message);
end;
try
  b.delete(2);
except
  on E: Exception do print(E.Message);
end;
try
  b.ItemIndex := 2;
except
  on E: Exception do print(E.Message);
end;
try
  b.ItemIndex := -2;
except
  on E: Exception do print(E.Message);
end;
b.ItemIndex := -1;
print(b.ItemIndex, b.selected[0]);
p.free;
// expect: 0
// expect: List index out of bounds (2)
// expect: List index out of bounds (-1)
// expect: List index out of bounds (2)
// expect: List index out of bounds (2)
// expect: List index out of bounds (-2)
// expect: -1 False
