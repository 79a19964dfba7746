// A call of a function the script does not have gives Null; one it has gives its result.
function twice(x: integer): integer;
begin
  result := x * 2;
end;
print(Assigned(self.call('nothing')), self.call('twice', 21), self.call('TWICE', [4]));
// expect: False 42 8
