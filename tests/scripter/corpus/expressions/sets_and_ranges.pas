// Membership in set literals with ranges, of numbers and of characters.
print(4 in [1, 3..5], 2 in [1, 3..5], 5 not in [1, 2]);
c := 'c';
print(c in ['a'..'f'], 'g' in ['a'..'f'], 'b' in ['a', 'b']);
x := 3;
print(x in [x - 1..x + 1], 10 in []);
// expect: True False True
// expect: True False True
// expect: True False
