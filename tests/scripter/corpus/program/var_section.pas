var
  a, b: string;
  n: integer = 4;
  q: array of integer;
begin
  print('[' + a + b + ']', n, vartype(a));
end
// expect: [] 4 258
