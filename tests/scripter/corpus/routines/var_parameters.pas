// A var parameter writes its final value back into the caller's variable.
procedure Bump(var x: integer; by: integer);
begin
  x := x + by;
  by := 0;
end;
v := 1;
w := 10;
Bump(v, w);
Bump(v, w);
print(v, w);
// expect: 21 10
