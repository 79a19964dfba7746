// A run-time error names the line and lists the routines being run, outermost first.
procedure Inner;
begin
  x := 1;
  Nowhere(x);
end;
procedure Outer;
begin
  Inner();
end;
Outer();
// expect error: Function Nowhere not found at line 5
// expect error line 5
// expect stack: Program.Outer [11]
// expect stack: Program.Inner [9]
