// A loop whose body is one integer assignment over the routine's own locals gives what the
// value model gives on every iteration: wrapping at 32 bits, both nestings of two operators,
// mod and div of negative numbers, a local that comes to hold a double or a 64-bit integer
// part-way, a zero divisor raising in the middle of the loop with the value so far kept, and a
// body that moves the loop's own counter.
function Wraps(n: integer): integer;
var
  i, s: integer;
begin
  s := 7;
  for i := 1 to n do
    s := s * 100003 + i;
  result := s;
end;

function Inner(n: integer): integer;
var
  i, s: integer;
begin
  s := 5;
  for i := 1 to n do
    s := i - s mod 4;
  result := s;
end;

function Negatives(n: integer): integer;
var
  i, s: integer;
begin
  s := 0;
  for i := -n to n do
    s := s + i mod 3 + i div 2;
  result := s;
end;

function Widens(n: integer): variant;
var
  i: integer;
  s: variant;
begin
  s := 2147483000;
  for i := 1 to n do
    s := s + 300;
  result := s;
end;

function Halves(n: integer): variant;
var
  i: integer;
  s: variant;
begin
  s := 1;
  for i := 1 to n do
    s := s div 2 + 0.5;
  result := s;
end;

function ZeroOnTheWay(n: integer): integer;
var
  i, s: integer;
begin
  s := 0;
  try
    for i := -n to n do
      s := s + 100 div i;
  except
    on E: Exception do print(E.Message, s);
  end;
  result := s;
end;

function MovesCounter(n: integer): integer;
var
  i, steps: integer;
begin
  steps := 0;
  for i := 1 to n do
    i := i + 2;
  result := i;
end;

function Lowest(n: integer): variant;
var
  i, m, neg: integer;
  q: variant;
begin
  m := 0 - 2147483647 - 1;
  neg := 0 - 1;
  q := 0;
  for i := 1 to n do
    q := m div neg;
  result := q;
end;

print(Wraps(1000), Inner(9), Negatives(7));
print(Widens(3), vartype(Widens(3)));
print(Halves(3), vartype(Halves(3)));
print(ZeroOnTheWay(3));
print(MovesCounter(10));
print(Lowest(2), vartype(Lowest(2)));
// expect: 32621515 8 0
// expect: -2147483396 3
// expect: 0.5 5
// expect: Division by zero -183
// expect: -183
// expect: 31
// expect: 2147483648 20
