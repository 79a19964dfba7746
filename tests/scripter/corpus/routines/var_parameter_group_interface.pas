// A routine declared in a unit's interface takes its var group from that declaration.
program test;
uses geometry;
a := 0;
b := 0;
Corner(a, b);
print(a, b);
// expect: 7 8
//@unit geometry
unit geometry;
interface
procedure Corner(var x, y: integer);
implementation
procedure Corner(var x, y: integer);
begin
  x := 7;
  y := 8;
end;
