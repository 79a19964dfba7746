// A routine written inside an expression applies a var group to all of its names.
f := procedure(var a, b: integer) begin a := a * 2; b := b * 3; end;
m := 5;
n := 5;
f(m, n);
print(m, n);
// expect: 10 15
