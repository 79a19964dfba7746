i := 0;
while i < 3 do
  i := i + 1;
print(i);
while true do
  break;
n := 0;
repeat
  n := n + 1;
  if n < 3 then
    continue;
  print('at', n);
until n >= 4;
repeat
  continue;
until true;
print('done');
// expect: 3
// expect: at 3
// expect: at 4
// expect: done
