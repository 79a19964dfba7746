// A routine named like one of the global engine's in another case is refused, and the
// message names it as written.
procedure MAKEARRAY;
begin
end;
// expect error: Duplicate function declaration: MAKEARRAY  at line 3
