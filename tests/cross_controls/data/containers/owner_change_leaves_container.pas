// A listed child given another owner (a container or nil) leaves its container's children
// first, so freeing it afterwards leaves nothing behind in the list; the same owner again
// changes nothing.
p := TContainer.Create(nil);
q := TContainer.Create(nil);
a := p.addButton('a');
b := p.addButton('b');
b.setOwner(p);
a.setOwner(q);
print(p.Count, p.indexOf(a), p.indexOf(b), q.Count, q.indexOf(a), a.Owner = q);
a.free;
b.setOwner(nil);
print(p.Count, b.Owner = nil);
b.free;
p.free;
q.free;
print('freed');
// expect: 1 -1 0 0 -1 True
// expect: 0 True
// expect: freed
