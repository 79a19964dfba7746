// A modifier before a group of names applies to every name of the group, and only to that
// group: the next group after ';' starts without it.
procedure Place(var aLeft, aTop, aWidth, aHeight: integer);
begin
  aLeft := 1;
  aTop := 2;
  aWidth := 3;
  aHeight := 4;
end;
procedure Mixed(var a, b: integer; c, d: integer);
begin
  a := a + 10;
  b := b + 10;
  c := c + 10;
  d := d + 10;
end;
procedure Kept(const a, b: integer; var c: integer);
begin
  c := a + b;
end;
l := 0; t := 0; w := 0; h := 0;
Place(l, t, w, h);
print(l, t, w, h);
// expect: 1 2 3 4
p := 1; q := 2; r := 3; s := 4;
Mixed(p, q, r, s);
print(p, q, r, s);
// expect: 11 12 3 4
x := 5; y := 6; z := 0;
Kept(x, y, z);
print(x, y, z);
// expect: 5 6 11
