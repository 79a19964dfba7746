program test;
uses util;
// expect error: Unexpected token ) at line 4 unit util
//@unit util
unit util;
procedure P;
begin
  ) ;
end;
