program test;
uses a;
print(1);
// expect error: Unit a not found at line 3 unit b
//@unit a
unit a;
uses b;
//@unit b
unit b;

uses a;
