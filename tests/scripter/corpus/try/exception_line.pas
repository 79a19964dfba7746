// A handled error leaves no line or call stack behind for a later error.
procedure Fails;
begin
  raise MakeError('first');
end;
try
  Fails();
except
end;
Nowhere();
// expect error: Function Nowhere not found at line 10
// expect error line 10
