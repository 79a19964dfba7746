// Without children every position is outside the list.
p := TContainer.Create(nil);
try
  p.childrens(0);
finally
  p.free;
end;
// expect error: List index out of bounds (0)
