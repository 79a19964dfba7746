// A control whose owner was freed first has no owner any more, and frees safely.
p := TCustomControl.Create(nil);
c := TCustomControl.Create(p);
p.free;
print(c.Owner = nil);
c.setOwner(c.Owner);
c.free;
print('freed');
// expect: True
// expect: freed
