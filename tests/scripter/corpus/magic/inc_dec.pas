// Inc wraps 32-bit integers in place, adds texts, and gives the new value as an integer; Dec
// subtracts through the cell and keeps the kind of the difference.
i := 2147483647;
print(Inc(i), i);
j := 5;
Inc(j, 10);
Dec(j);
print(j);
k := 5000000000;
Inc(k);
print(k, vartype(k));
d := 2.5;
print(Dec(d), d);
f := 2.5;
Inc(f);
print(f);
s := '5';
print(Inc(s, '1'), s);
t := 'ab';
try
  Inc(t, 'x');
except
  print('error', t);
end;
// expect: -2147483648 -2147483648
// expect: 14
// expect: 5000000001 20
// expect: 1.5 1.5
// expect: 3
// expect: 51 51
// expect: error abx
