// Each activation has its own parameters and locals.
function Fact(n: integer): integer;
var
  below: integer;
begin
  if n <= 1 then
    exit(1);
  below := Fact(n - 1);
  result := n * below;
end;
function Fib(n: integer): integer;
begin
  if n < 2 then
    result := n
  else
    result := Fib(n - 1) + Fib(n - 2);
end;
print(Fact(10), Fib(15));
// expect: 3628800 610
