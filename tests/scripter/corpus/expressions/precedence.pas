// "*" binds before "+", comparisons last; every binary operator associates to the left.
print(2 + 3 * 4, (2 + 3) * 4, 2 - 3 - 4, 1 + 2 = 3, 100 div 10 div 5);
print(1 shl 4 + 1, true or false and false);
// expect: 14 20 -5 True 2
// expect: 17 True
