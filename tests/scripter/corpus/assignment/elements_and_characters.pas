// Elements and characters are written in place; copies made before keep their values.
a := [1, 2, 3];
b := a;
a[1] := 9;
a[2] += 10;
print(a[0], a[1], a[2], b[1]);
s := 'abc';
t := s;
s[1] := 'X';
s[3] := 'yz';
print(s, t);
// expect: 1 9 13 2
// expect: Xby abc
