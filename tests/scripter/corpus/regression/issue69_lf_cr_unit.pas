// breaks: LF CR
// A generated unit breaks its lines with LF CR: an error in it reports its line in the unit.
program test;
uses gen;
// expect error: Unexpected token ) at line 4 unit gen
// expect line text: ) ;
//@unit gen
unit gen;
procedure P;
begin
) ;
end;
