function L(n: integer): integer;
begin
  print('label', n);
  result := n;
end;
for d := 1 to 3 do
  print(case d of 1: 'Mon'; 2: 'Tue'; else '?' end);
print(case 2 of L(1) + 0: 'a'; L(2) + 0: 'b'; L(3) + 0: 'c'; end);
x := case 9 of 1: 'one'; end;
print(vartype(x));
// expect: Mon
// expect: Tue
// expect: ?
// expect: label 1
// expect: label 2
// expect: b
// expect: 0
