procedure P;
begin
end;
procedure p;
begin
end;
// expect error: Duplicate function declaration: p  at line 4
