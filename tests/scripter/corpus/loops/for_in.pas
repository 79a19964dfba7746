for c in 'abc' index k do
  print(c, k);
numbers := [10, 20, 30];
for v in numbers index p do
  print(v, p);
for w in MakeArray() do
  print('never');
// expect: a 1
// expect: b 2
// expect: c 3
// expect: 10 0
// expect: 20 1
// expect: 30 2
