// The call-stack text of a runaway recursion keeps its 20 outermost and 20 innermost calls,
// with one line counting the calls left out between them.
function Pong(n: integer): integer;
begin
  result := Ping(n + 1);
end;
function Ping(n: integer): integer;
begin
  result := Pong(n + 1);
end;
Ping(0);
// expect error: Stack overflow at line 9
// expect stack: Program.Ping [11]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: ... 1960 calls ...
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
// expect stack: Program.Ping [5]
// expect stack: Program.Pong [9]
