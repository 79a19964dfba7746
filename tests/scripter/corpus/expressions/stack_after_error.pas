// An error inside a call leaves the evaluator's stack clean: the same expression runs again
// and later expressions are right.
function Part(n: integer): integer;
begin
  result := 100 div n;
end;
total := 0;
for i := 2 downto 0 do
  try
    total := total + 1 + Part(i) * 2;
  except
    print('failed at', i);
  end;
print(total, 1 + 2 * 3);
// expect: failed at 0
// expect: 302 7
