// "additems" adds each element of an array as a row, or each line of a string list split at
// "|" into the cells of one row, and returns the list view; "add" with an object keeps it.
p := TContainer.Create(nil);
v := p.addlistview('v', ['', '']);
s := TStringList.Create;
s.Add('a|b');
s.Add('c');
print(v.additems(s).Count, v[0], v.subitems(0, 0), v[1], Length(v.subitems(1)));
print(v.additems(['d', ['e', 'f']]).Count, v[3], v.subitems(3, 0));
print(v.add('g', s), v.objects[4] = s, v.objects[0] = nil);
s.free;
p.free;
// expect: 2 a b c 0
// expect: 4 e f
// expect: 4 True True
