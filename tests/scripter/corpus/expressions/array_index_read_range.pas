// Reading past the end of an array is an error.
a := [1, 2];
print(a[2]);
// expect error: Array index out of range at line 3
// expect error line 3
