// Owning lists chained deeper than any native stack could free by recursion are freed one
// after another.
l := TObjectList.Create();
for i := 1 to 200000 do
begin
  m := TObjectList.Create();
  m.Add(l);
  l := m;
end;
l.Free;
print('freed');
// expect: freed
