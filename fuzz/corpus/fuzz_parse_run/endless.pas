function F(n: integer): integer;
begin
  while true do
    result := F(n + 1) + F(n - 1);
end;
repeat
  x := F(1);
until false;
