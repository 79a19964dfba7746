procedure P(out a: integer);
begin
end;
// expect error: ',' expected at line 1
