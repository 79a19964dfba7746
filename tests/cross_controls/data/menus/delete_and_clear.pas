// Delete() takes an entry out of its list and frees it (false for an entry in no list);
// Clear frees every entry; a list takes its entries with it.
list := mainMenu.Items;
list.addItem('a');
sub := list.addList('b');
sub.addItem('b1');
sub.addItem('b2');
list.addItem('c');
print(sub.Delete(), list.Count, list[1].Name);
nativeMenu(mainMenu);
loose := TMenuItem.Create();
print(loose.Delete(), loose.Index);
loose.Free;
list.Clear();
print(list.Count);
nativeMenu(mainMenu);
// expect: True 2 c
// expect: a
// expect: c
// expect: False -1
// expect: 0
// expect: (empty)
