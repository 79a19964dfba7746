// equals compares every argument before the last with the last, by strict type codes.
print(equals(1), equals(1, 1, 1), equals(1, 2, 1), equals(2, 1, 1));
print(equals(1, 1.0), equals('a', 'A'), equals('a', 'a'), equals(nil, nil));
print(equals(self, self), equals(self, findInterface(77)), equals(true, true));
// Arrays cannot be compared: the error goes to the log and the answer is false.
print(equals([1], [1]));
// expect: False True False False
// expect: False False True True
// expect: True False True
// expect: False
