procedure Foo begin end;
// expect error: ; expected but begin found at line 1
