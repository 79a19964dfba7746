// Indexes outside a combo box's items raise the lists' index error; -1 chooses none.
p := TContainer.Create(nil);
c := p.addcombobox('kind', ['a']);
c.ItemIndex := -1;
print(c.ItemIndex);
try
  print(c[1]);
except
  on E: Exception do print(E.Message);
end;
try
  c.delete(-1);
except
  on E: Exception do print(E.Message);
end;
try
  c.ItemIndex := 1;
except
  on E: Exception do print(E.Message);
end;
print(c.ItemIndex);
p.free;
// expect: -1
// expect: List index out of bounds (1)
// expect: List index out of bounds (-1)
// expect: List index out of bounds (1)
// expect: -1
