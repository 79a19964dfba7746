// 0 equals false, so the assertion fails with its message.
console.assert(1, 'one passes');
console.assert(0, 'zero is false');
print('never');
// expect error: Assertion failed: zero is false at line 3
