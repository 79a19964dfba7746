// A number has no elements to write.
x := 5;
x[1] := 2;
// expect error: Object instance expected
