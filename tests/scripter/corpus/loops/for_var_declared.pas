// for var declares the loop variable as an integer of the routine (or a global).
procedure P;
begin
  for var i := 1 to 2 do
    print('p', i);
  print(vartype(i));
end;
P();
for var g: integer := 7 downto 6 do
  print('g', g);
// expect: p 1
// expect: p 2
// expect: 3
// expect: g 7
// expect: g 6
