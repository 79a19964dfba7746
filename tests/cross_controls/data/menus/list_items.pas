// list[i] is the i-th entry from 0, Count their number, Index each one's place; the top list
// belongs to the menu and has no parent. Outside the list, the lists' index error.
list := mainMenu.Items;
a := list.addItem('open');
sub := list.addList('recent');
b := sub.addItem('first');
print(list.Count, sub.Count, list[0].Name, list[1].Name, sub[0].Name);
print(a.Index, sub.Index, b.Index, list.Index);
print(a.Owner = mainMenu, a.Parent = list, b.Parent = sub, list.Parent = nil);
print(list[2].Name);
// expect: 2 1 open recent first
// expect: 0 1 0 -1
// expect: True True True True
// expect error: List index out of bounds (2)
