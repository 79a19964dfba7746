// "/" always gives a real; div and mod stay integers.
print(7 / 2, 7 div 2, 7 mod 2, vartype(4 / 2), vartype(4 div 2));
print(7 div 0);
// expect: 3.5 3 1 5 3
// expect error: Division by zero
