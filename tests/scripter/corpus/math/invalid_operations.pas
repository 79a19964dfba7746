// A real routine that would make a value that is not a number out of numbers fails; an
// infinite result is a value.
procedure Attempt(n: integer);
begin
  try
    case n of
      1: Sqrt(-1);
      2: Ln(-1);
      3: Power(-8, 1 / 3);
      4: Sin(Exp(1000));
      5: Frac(Exp(1000));
    end;
    print(n, 'no error');
  except
    print(n, ErrorText());
  end;
end;
for i := 1 to 5 do
  Attempt(i);
print(Ln(0), Exp(1000), Sqrt(Exp(1000)), Power(2, 0.5) * Power(2, 0.5) > 1.99);
// expect: 1 Invalid floating point operation
// expect: 2 Invalid floating point operation
// expect: 3 Invalid floating point operation
// expect: 4 Invalid floating point operation
// expect: 5 Invalid floating point operation
// expect: -INF INF INF True
