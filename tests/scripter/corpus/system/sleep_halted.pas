// A halted engine's Sleep returns at once (a closed screen's script never keeps sleeping);
// the statements after it do not run.
Sleep(1);
Sleep(-5);
print('slept');
x := [HaltNow(), Sleep(100000000)];
print('after halt');
// expect: slept
