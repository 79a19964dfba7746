// A routine passing its own var parameter on into a recursive call keeps the inner call's
// updates: each call has a frame of its own.
procedure CountDown(n: integer; var c: integer);
begin
  if n > 0 then
  begin
    c := c + 1;
    CountDown(n - 1, c);
  end;
end;
total := 0;
CountDown(5, total);
print(total);
// expect: 5
