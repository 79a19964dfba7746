// Delete takes the child out without freeing it: detached, hidden and without owner; after the
// last child went, Count is 0 and indexOf gives -1 for anything.
p := TContainer.Create(nil);
a := p.addButton('a');
print(p.Count, p.indexOf(a));
p.Delete(a);
print(p.Count, p.indexOf(a), p.indexOf(nil), a.Owner = nil, a.visible);
p.Delete(a);
print(p.Count);
a.free;
p.free;
// expect: 1 0
// expect: 0 -1 -1 True False
// expect: 0
