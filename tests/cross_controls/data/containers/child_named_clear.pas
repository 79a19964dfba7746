// A child's name hides every member of that name: panel.clear gives the child named "Clear",
// also written as a call, and clears nothing.
p := TContainer.Create(nil);
b := p.addButton(' Clear ');
print(p.clear = b, p.CLEAR() = b, p.Count);
p.free;
// expect: True True 1
