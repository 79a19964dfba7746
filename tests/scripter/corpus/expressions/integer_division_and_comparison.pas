// div, mod and the comparisons of integers, of variables and literals or of computed values,
// give what the value model gives: truncation toward zero, the sign of mod is the dividend's,
// the lowest integer div -1 widens to 64 bits, and a zero divisor raises. Inc and Dec of
// integer variables wrap or widen as "+" and "-" of values do. One operator inside another
// gives the same.
a := -7;
b := 2;
m := 0 - 2147483647 - 1;
z := 0;
print(a div b, a mod b, 7 div -2, 7 mod -2, (a + 0) div (b + 0), (a + 0) mod (b + 0), vartype(a mod b));
print(m div -1, vartype(m div -1), m mod -1, (m + 0) div (b - 3), vartype((m + 0) div (b - 3)));
print(a < b, (a + 0) < (b + 0), (a + 0) >= (b + 0), (a + 0) = (a - 0), (a + 0) <> (b + 0), a > b, a <= b);
i := 2147483647;
Inc(i);
j := -2147483648;
Dec(j);
k := 5;
Inc(k, 3);
Dec(k, 2);
print(i, vartype(i), j, vartype(j), k);
print(Inc(k), Dec(k, 10), k, vartype(k));
t := '5';
n1 := a + b mod 3;
n2 := a mod b * 3;
n3 := m div -1 + 0;
print(n1, n2, n3, vartype(n3), vartype(m), m div -1 + 0, vartype(m div -1 + 0), m - 1 div 1, t + 1 * 2, a mod b = -1, 2 * 3 > a);
if a mod b = -1 then
  print('odd');
x := a + 1 mod z;
// expect: -3 -1 -3 1 -3 -1 3
// expect: 2147483648 20 0 2147483648 20
// expect: True True False True True False True
// expect: -2147483648 3 -2147483649 20 6
// expect: 7 -3 -3 3
// expect: -5 -3 2147483648 19 3 2147483648 19 2147483647 7 True True
// expect: odd
// expect error: Division by zero
