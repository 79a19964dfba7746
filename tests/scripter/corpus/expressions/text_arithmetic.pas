// A text beside a number is read as a number, leniently; two texts are joined; an operand
// read as a number keeps its own value.
print('10' + 5, vartype('10' + 5));
print('10' + '5');
print('abc' + 1, ' 2,5' + 1);
s := '4';
print(10 - s, s, vartype(s));
print('3' * '4', '7' / 2, -s);
// expect: 15 5
// expect: 105
// expect: 1 3.5
// expect: 6 4 258
// expect: 12 3.5 -4
