var x: integer;
x := 1;
// expect error: Variable x already declared at line 2
