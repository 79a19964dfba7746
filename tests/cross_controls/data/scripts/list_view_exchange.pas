// Exchange moves the contents and the objects; the uids stay with the positions, and the
// current row follows its row.
p := TContainer.Create(nil);
o1 := TContainer.Create(nil);
o3 := TContainer.Create(nil);
v := p.addlistview('v', [''], ['r0', 'r1', 'r2', 'r3'], 1);
v.objects[1] := o1;
v.objects[3] := o3;
v.variables[1] := 'one';
u1 := v.uids[1];
v.Exchange(1, 3);
print(v.ItemIndex, v[1], v[3], v.objects[3] = o1, v.objects[1] = o3, v.uids[1] = u1);
print(v.variables[3], v.UidToIndex(u1));
v.Exchange(2, 2);
print(v[2]);
o1.free;
print(v.objects[3] = nil);
o3.free;
p.free;
// expect: 3 r3 r1 True True True
// expect: one 1
// expect: r2
// expect: True
