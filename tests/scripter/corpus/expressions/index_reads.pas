// Characters of texts count from 1, elements of arrays from 0.
s := 'abc';
a := [10, 'x', 30];
print(s[2], a[0], a[1], a[2] + 1, [5, 6][1]);
print(s[4]);
// expect: b 10 x 31 6
// expect error: String index out of range at line 5
// expect error line 5
