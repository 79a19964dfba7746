// assert reads a condition and a message: with one argument it does not read beyond it.
console.assert(false);
// expect error: Parameter count mismatch for function assert at line 2
