// childrens reads a child by position; outside the list it raises the lists' index error.
p := TContainer.Create(nil);
a := p.addButton('a');
try
  print(p.childrens(0) = a);
  print(p.childrens(1) = nil);
finally
  p.free;
end;
// expect: True
// expect error: List index out of bounds (1)
