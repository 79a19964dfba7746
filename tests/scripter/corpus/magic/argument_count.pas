// A magic routine called with fewer arguments than it reads is refused while running.
print('before');
x := Iif(true, 1);
// expect: before
// expect error: Parameter count mismatch for function Iif at line 3
// expect error line 3
