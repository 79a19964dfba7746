// Prefix operators nest.
x := 5;
print(not not true, - -x, -(-x), not not 6, -x * 2);
// expect: True 5 5 6 -10
