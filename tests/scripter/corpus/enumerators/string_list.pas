// for ... in walks a string list's lines (its index counting from 0); "in" asks the same
// walk whether a line equals the value.
sl := TStringList.Create();
sl.CommaText := 'a,b';
for s in sl index k do
  print(s, k);
empty := TStringList.Create();
for s in empty do
  print('never');
print('b' in sl, 'c' in sl, 'B' in sl);
// expect: a 0
// expect: b 1
// expect: True False False
