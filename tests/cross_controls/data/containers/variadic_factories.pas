// The factories with a variable number of arguments pass the given ones and the defaults of
// the missing ones, and ignore extra ones; the kind sees itself appended.
p := TContainer.Create(nil);
p.addtextedit();
p.addtextedit('t', 'text', 2);
p.addcombobox('kind', ['a', 'b'], -5);
p.addlistbox('l', ['x'], 1, 20, 30, 'extra');
p.addlistview('v', ['c1', 'c2']);
print(p.Count);
p.free;
// expect: TTextEdit 0 '' '' 0 -1 -1
// expect: TTextEdit 1 t text 2 -1 -1
// expect: TComboBox 2 kind [a|b] -5
// expect: TListBox 3 l [x] 1 20 30
// expect: TListView 4 v [c1|c2] none -1 0 0
// expect: 5
