// An owner that would make a control its own owner, directly or through the controls above
// it, is refused, so the walks up the owners end.
p := TContainer.Create(nil);
q := p.addPanel('q');
a := q.addButton('a');
a.setOwner(a);
p.setOwner(a);
print(a.Owner = q, p.Owner = nil);
a.SetParent(p);
print(p.indexOf(a), q.indexOf(a));
p.free;
print('freed');
// expect: True True
// expect: 1 -1
// expect: freed
