// The cells of new rows: a bar survives in the caption and shows as a backslash in the other
// cells, a backslash in the caption shows as a bar, a number is its text; then the five forms
// of "subitems".
p := TContainer.Create(nil);
v := p.addlistview('friends', ['', '', '']);
print(v.add(['a|b', 'c|d']), v.items[0], v.subitems(0)[0]);
print(v.add('x\y'), v.items[1]);
print(v.add(5), v[2]);
v.subitems(2, ['s1', 's2']);
print(v.subitems(2, 0), v.subitems(2, 1));
v.subitems(2, 'first');
print(v.subitems(2, 0), v.subitems(2, 1));
v.subitems(2, 1, 'p|q');
print(v.subitems(2, 1), Length(v.subitems(2)));
print(v.insert(1, ['i', 'j']), v[1], v.subitems(1, 0), v[2]);
p.free;
// expect: 0 a|b c\d
// expect: 1 x|y
// expect: 2 5
// expect: s1 s2
// expect: first s2
// expect: p\q 2
// expect: 1 i j x|y
