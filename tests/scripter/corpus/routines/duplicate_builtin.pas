// A routine named like one of the global engine's is refused.
procedure MakeArray;
begin
end;
// expect error: Duplicate function declaration: MakeArray  at line 2
