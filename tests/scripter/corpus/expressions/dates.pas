// "+" and "-" with a date give a date.
function Day: TDateTime;
begin
  result := 0;
end;
d := Day();
print(d + 1, vartype(d + 1));
print(1 + d, d - 1 + 2);
// expect: 1899-12-31 7
// expect: 1899-12-31 1899-12-31
