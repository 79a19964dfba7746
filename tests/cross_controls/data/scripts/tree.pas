// Owner, getSelf and setOwner; a control given as parent that is no container moves nothing;
// SetParent(nil) leaves the control without native parent.
p := TCustomControl.Create(nil);
c := TCustomControl.Create(p);
print(c.Owner = p, p.Owner = nil, c.getSelf = c);
c.setOwner(nil);
print(c.Owner = nil);
c.setOwner(p);
q := TCustomControl.Create(nil);
c.SetParent(q);
print(c.Owner = p);
c.SetParent(nil);
c.UpdateSize();
print('done');
c.free;
q.free;
p.free;
// expect: True True True
// expect: True
// expect: True
// expect: done
