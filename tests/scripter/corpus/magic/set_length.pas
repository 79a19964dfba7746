// SetLength cuts and grows arrays and texts.
a := [1, 2, 3, 4, 5];
SetLength(a, 2);
print(Length(a), a[0], a[1]);
SetLength(a, 4);
print(Length(a), vartype(a[3]));
var n: array of integer;
SetLength(n, 3);
print(Length(n), n[2] + 1);
s := 'hello';
SetLength(s, 2);
print(s, Length(s));
SetLength(s, 4);
print(Length(s));
i := 5;
SetLength(i, 2);
// expect: 2 1 2
// expect: 4 0
// expect: 3 1
// expect: he 2
// expect: 4
// expect error: SetLength works for string or array variables only at line 16
// expect error line 16
