program test;
uses util, other;
print(Twice(4), Thrice(2));
// expect: 8 6
// expect loads: util, other
//@unit util
unit util;
interface
function Twice(x: integer): integer;
implementation
function Twice(x: integer): integer;
begin
  result := x * 2;
end;
//@unit other
unit other;
uses util;
function Thrice(x: integer): integer;
begin
  result := Twice(x) + x;
end;
