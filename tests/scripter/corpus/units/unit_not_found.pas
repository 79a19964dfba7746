program test;
uses util;
print(1);
// expect error: Unit util not found at line 2 unit test
