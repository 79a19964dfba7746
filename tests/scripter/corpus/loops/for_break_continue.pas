for i := 1 to 10 do
begin
  if i = 2 then
    break;
end;
print('break at', i);
s := '';
for i := 1 to 5 do
begin
  if i mod 2 = 0 then
    continue;
  s := s + i;
end;
print(s, i); // a text plus a number adds them as numbers
// expect: break at 2
// expect: 9 6
