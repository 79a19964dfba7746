) := 1;
// expect error: Unexpected token ) at line 1
