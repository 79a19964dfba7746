// Integer arithmetic, comparisons and writes over a routine's own parameters and locals give
// what the value model gives: wrapping at 32 bits, div and mod truncating toward zero, the
// lowest integer div -1 widening to 64 bits, a zero divisor raising; a local holding a double,
// a text or nothing yet; targets declared double, byte or untyped and holding a text; a
// global read and written beside a local; and each call's own locals in a recursion.
function Sums(a, b: integer): integer;
var
  m, w, n, q, r, neg: integer;
begin
  m := 0 - 2147483647 - 1;
  w := 2147483647;
  n := w + b;
  neg := 0 - 1;
  q := m div neg;
  r := a mod b * 3;
  print(n, vartype(n), q, vartype(q), r, a div b, a mod b, m - b, w * b, (a mod b) = -1, a < b);
  result := a + b mod 3;
end;

function Mixed(i: integer): integer;
var
  d: double;
  y: byte;
  t, u, v: variant;
  k: integer;
begin
  d := i + 1;
  y := i + 254;
  t := 'ab';
  t := i + 1;
  u := 2.5;
  v := u + i;
  k := i;
  print(d, vartype(d), y, vartype(y), t, vartype(t), v, vartype(v), k);
  if u < i then
    print('less');
  result := i;
end;

procedure Bump(i: integer);
var
  total: integer;
begin
  total := 10;
  count := count + i;
  total := count + total;
  count := total - 1;
  print(total, count);
end;

function Depth(n: integer): integer;
var
  here: integer;
begin
  here := n * 10;
  if n > 0 then
    result := Depth(n - 1) + here
  else
    result := here;
end;

function Unset(i: integer): integer;
var
  x: variant;
begin
  result := x + i;
end;

function DivideBy(i: integer): integer;
var
  z: integer;
begin
  z := 0;
  result := i mod z;
end;

print(Sums(-7, 2));
print(Mixed(2));
count := 5;
Bump(3);
print(Depth(4));
try
  print(Unset(1));
except
  on E: Exception do print(E.Message);
end;
try
  DivideBy(5);
except
  on E: Exception do print(E.Message);
end;
print(Sums(2147483647, -1));
// expect: -2147483647 3 -2147483648 3 -3 -3 -1 2147483646 -2 True True
// expect: -5
// expect: 3 5 0 17 3 3 4.5 5 2
// expect: 2
// expect: 18 17
// expect: 100
// expect: Could not convert variant of type (Null) into type (Integer)
// expect: Division by zero
// expect: 2147483646 3 -2147483648 3 0 -2147483647 0 -2147483647 -2147483647 False False
// expect: 2147483646
