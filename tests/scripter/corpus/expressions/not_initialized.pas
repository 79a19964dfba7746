// A bare variable never given a value is an error; inside a larger expression, or passed to
// a routine, it counts as nothing.
print(y + 1);
print(w);
z := y;
// expect: 1
// expect:
// expect error: Variable y is not initialized at line 5
// expect error line 5
