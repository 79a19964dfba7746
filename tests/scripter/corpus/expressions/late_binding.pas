// A call of a routine declared further down is bound when the expression first runs.
function First(n: integer): integer;
begin
  result := Second(n) + 1;
end;
function Second(n: integer): integer;
begin
  result := n * 2;
end;
print(First(5));
// expect: 11
