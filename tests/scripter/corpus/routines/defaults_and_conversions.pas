// Missing arguments take their defaults; Null and empty arguments become the type's zero;
// other kinds are converted to the declared type.
function G(a: integer; b: integer = 5): integer;
begin
  result := a + b;
end;
function Kind(d: double): integer;
begin
  result := vartype(d);
end;
function Str(s: string): string;
begin
  result := '[' + s + ']';
end;
print(G(1), G(1, 2), G(null), G('7'));
print(Kind(3), Str(null), Str(12));
// expect: 6 3 5 12
// expect: 5 [] [12]
