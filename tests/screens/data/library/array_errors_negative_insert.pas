// arrayInsert has no place for a negative index.
a := [1, 2, 3];
arrayInsert(a, -1, 'x');
// expect error: Array index out of range
