// Lines added during the walk are met; a list freed during the walk stops it with an error.
sl := TStringList.Create();
sl.Add('x');
for s in sl do
begin
  print(s);
  if sl.Count < 3 then
    sl.Add(s + s);
end;
for s in sl do
  sl.free;
// expect: x
// expect: xx
// expect: xxxx
// expect error: Object instance expected
