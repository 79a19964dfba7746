// The index of a written element or character is itself an expression.
s := 'abc';
n := 0;
s[1 + n] := 'z';
a := [1, 2, 3];
a[n + 2] := s;
print(s, a[2]);
// expect: zbc zbc
