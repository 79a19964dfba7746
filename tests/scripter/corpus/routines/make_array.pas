// MakeArray and the array literal: an array of variants; an object becomes its address as a
// 64-bit integer, a range the pair of its bounds.
a := MakeArray(1, 'b', 2..4, MakeObject());
for x in a index i do
  print(i, vartype(x));
for y in a[2] do
  print(y);
print(vartype(a), vartype(MakeArray()), vartype([1, 2]));
// expect: 0 3
// expect: 1 258
// expect: 2 8204
// expect: 3 20
// expect: 2
// expect: 4
// expect: 8204 8204 8204
