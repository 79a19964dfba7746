// A call whose name is a variable holding a routine calls that routine.
procedure Hello;
begin
  print('hi');
end;
function Twice(n: integer): integer;
begin
  result := n * 2;
end;
p := @Hello;
p();
q := @Twice;
print(q(21));
// expect: hi
// expect: 42
