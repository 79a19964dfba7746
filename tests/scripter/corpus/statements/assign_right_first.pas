// The right side is evaluated before any part of the target.
function Right: integer;
begin
  print('right');
  result := 5;
end;
function Index: integer;
begin
  print('index');
  result := 1;
end;
a := [0, 0, 0];
a[Index()] := Right();
print(a[1]);
// expect: right
// expect: index
// expect: 5
