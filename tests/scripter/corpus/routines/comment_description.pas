// adds two numbers
function Add(a, b: integer): integer;
begin
  result := a + b;
end;
print(Add(2, 3));
// expect: 5
