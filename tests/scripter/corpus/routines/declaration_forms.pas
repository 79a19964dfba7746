// Parameter groups, types, defaults, the result type and the local "result".
function F(a, b: integer; c: string = 'x'): string;
begin
  result := c + IntText(a + b);
end;
function IntText(n: integer): string;
begin
  result := '' + n;
end;
procedure Empty;
begin
end;
Empty();
print(F(1, 2), F(1, 2, 'y'));
// expect: x3 y3
