// A list holds objects without owning them; addList combines lists by its operation codes
// (0 copy, 1 and, 2 or, 3 exclusive or, 4 source unique, 5 destination unique).
function N(x): string;
begin
  if x = a then
    result := 'a'
  else if x = b then
    result := 'b'
  else
    result := 'c';
end;
a := TObject.Create();
b := TObject.Create();
c := TObject.Create();
l := TList.Create();
l.Add(a);
l.Add(b);
print(l.Count, l[0] = a, l.Items[1] = b, l.IndexOf(c), l.First = a, l.Last = b);
m := TList.Create();
m.Add(b);
m.Add(c);
r := TList.Create();
for op := 0 to 5 do
begin
  r.addList(l, op, m);
  s := '';
  for x in r do
    s := s + N(x);
  print(op, s);
end;
r.addList(m);
print(r.Count);
c.free;
print(m.Count, vartype(m[1]));
m.Pack;
print(m.Count);
l.free;
print(vartype(a), b in m);
// expect: 2 True True -1 True True
// expect: 0 bc
// expect: 1 b
// expect: 2 abc
// expect: 3 ac
// expect: 4 c
// expect: 5 a
// expect: 2
// expect: 2 22
// expect: 1
// expect: 22 True
