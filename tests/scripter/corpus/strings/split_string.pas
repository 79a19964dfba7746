// SplitString cuts at any delimiter character; neighbouring delimiters leave empty parts and
// an empty text has no part at all.
a := SplitString('a,b;;c', ',;');
print(a[0], a[1], '[' + a[2] + ']', a[3]);
n := 0;
for s in SplitString('', ',') do
  n := n + 1;
b := SplitString('a,', ',');
print(n, '[' + b[1] + ']', SplitString('abc', '')[0]);
// expect: a b [] c
// expect: 0 [] abc
