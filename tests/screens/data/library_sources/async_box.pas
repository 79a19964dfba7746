// The asynchronous routine flags from its worker while the box is open; its completion gets
// the routine's value.
function Work: integer;
begin
  flagAsync();
  result := 1;
end;
procedure Done(n: integer);
begin
  print('done', n);
end;
Async(@Work, @Done);
ShowMessage('held');
print('after box');
