// An engine runs 8 asynchronous routines at a time and 1024 more calls wait their turn; the
// call after them is refused.
var done: boolean;
procedure Spin;
begin
  while not done do ;
end;
done := false;
n := 0;
try
  while n < 2000 do
  begin
    Async(@Spin, nil, []);
    n := n + 1;
  end;
finally
  done := true;
  print(n);
end;
// expect: 1032
// expect error: Too many asynchronous calls at line 13
// expect error line 13
