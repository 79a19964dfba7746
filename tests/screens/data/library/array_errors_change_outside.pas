// arrayChange has no element to write outside the array.
a := [1, 2, 3];
arrayChange(a, 3, 'x');
// expect error: Array index out of range
