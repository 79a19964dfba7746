program test;
uses util;
// expect error: Unexpected token  at line 5 unit util
//@unit util
unit util;
interface
function F: integer;
