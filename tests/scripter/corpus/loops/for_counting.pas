// The loop variable's final value: end + 1 upward, end downward, unchanged when no
// iteration runs; the bounds are taken once.
for i := 1 to 3 do
  print(i);
print('after to', i);
for j := 3 downto 1 do
  print(j);
print('after downto', j);
k := 42;
for k := 5 to 1 do
  print('never');
print('empty', k);
n := 3;
count := 0;
for m := 1 to n do
begin
  n := 0;
  count := count + 1;
end;
print('fixed bounds', count);
for e := 1 to 3 do ;
print('empty body', e);
// expect: 1
// expect: 2
// expect: 3
// expect: after to 4
// expect: 3
// expect: 2
// expect: 1
// expect: after downto 1
// expect: empty 42
// expect: fixed bounds 3
// expect: empty body 4
