// A routine called with fewer arguments than it reads raises before it reads any.
arrayClear();
// expect error: Parameter count mismatch for function arrayclear
