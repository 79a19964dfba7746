program Demo;
// Errors in the main text now name the unit.
) := 1;
// expect error: Unexpected token ) at line 3 unit demo
