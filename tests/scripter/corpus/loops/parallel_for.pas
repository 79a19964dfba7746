// parallel for runs its body as an ordinary for from the smaller bound to the larger.
parallel for i := 3 to 1 do
  print(i);
// expect: 1
// expect: 2
// expect: 3
