// Uids come from a counter of the list: after 10,000 rows added and deleted, the uid of a
// deleted row names no row, though a later row took its place.
p := TContainer.Create(nil);
v := p.addlistview('v');
v.add('keep');
gone := 0;
for i := 1 to 10000 do
begin
  v.add('r');
  if i = 1 then
    gone := v.uids[1];
  v.delete(1);
end;
v.add('last');
print(v.UidToIndex(gone), v.UidToIndex(v.uids[1]), v.UidToIndex(v.uids[0]), v.uids[1] <> gone);
p.free;
// expect: -1 1 0 True
