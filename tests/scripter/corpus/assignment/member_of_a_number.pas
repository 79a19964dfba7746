// A number has no members to write.
x := 5;
x.foo := 2;
// expect error: Object instance expected
