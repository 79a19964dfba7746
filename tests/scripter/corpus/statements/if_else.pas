x := 5;
if x > 3 then
  print('big')
else
  print('small');
if x < 3 then print('small') else print('big');
if x = 5 then
begin
  print('five');
  if x > 10 then print('never') else print('nested else');
end;
// expect: big
// expect: big
// expect: five
// expect: nested else
