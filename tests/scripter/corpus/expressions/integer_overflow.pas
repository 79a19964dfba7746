// Two 32-bit integers add with wrap-around; a real operand gives a real.
print(2147483647 + 1);
x := 2147483647 + 1.0;
print(x, vartype(x));
print(65536 * 65536, 2147483647 - (-2147483646));
// expect: -2147483648
// expect: 2147483648 5
// expect: 0 -3
