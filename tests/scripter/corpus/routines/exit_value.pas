// exit(v) sets result and ends the routine; plain exit keeps the result it has.
function F(n: integer): integer;
begin
  result := 1;
  if n > 0 then
    exit(n * 10);
  print('not reached for positive n');
end;
function G: integer;
begin
  result := 7;
  exit;
  result := 8;
end;
print(F(3), F(0), G());
// expect: not reached for positive n
// expect: 30 1 7
