program test;
uses util;
print(Twice(21));
// expect: 42
//@unit util
unit util;
interface
function Twice(x: integer): integer;
implementation
function Twice(y: integer): integer;
begin
  result := x * 2;
end;
