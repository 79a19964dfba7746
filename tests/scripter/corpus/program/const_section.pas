const
  a = 5;
  b = 'x';
  c: integer = 7;
  d = -3;
  big = 3000000000;
begin
  print(a, b, c, d, big);
  print(vartype(c), vartype(big));
end
// expect: 5 x 7 -3 3000000000
// expect: 3 19
