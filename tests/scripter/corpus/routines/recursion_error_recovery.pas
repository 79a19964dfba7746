// An inner call raises; the activation that catches it, and every outer one, still see
// their own parameters and locals.
function Deep(n: integer): integer;
var
  mine: integer;
begin
  mine := n * 100;
  if n = 0 then
    raise MakeError('bottom');
  try
    result := Deep(n - 1);
  except
    result := mine + n;
  end;
  print(n, mine, result);
end;
print(Deep(3));
// expect: 1 100 101
// expect: 2 200 101
// expect: 3 300 101
// expect: 101
