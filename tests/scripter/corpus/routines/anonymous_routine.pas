// A routine written inside an expression can be held and called.
f := function(a: integer): integer begin result := a * 3; end;
print(f(4));
// expect: 12
