// "variables" grows to the index written, reads Null outside, and refuses a negative index and
// one at 1,048,576 or beyond.
p := TContainer.Create(nil);
v := p.addlistview('v', [''], ['r0', 'r1', 'r2']);
v.variables[10] := 'x';
print(v.variables[10], (v.variables[20] = Null), (v.variables[-1] = Null), (v.variables[9] = Null));
try
  v.variables[-1] := 'x';
except
  on E: Exception do print(E.Message);
end;
try
  v.variables[1048576] := 'x';
except
  on E: Exception do print(E.Message);
end;
v.variables[1048575] := 'last';
print(v.variables[1048575]);
p.free;
// expect: x True True False
// expect: List index out of bounds (-1)
// expect: List index out of bounds (1048576)
// expect: last
