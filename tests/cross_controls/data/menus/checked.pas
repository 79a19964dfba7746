// checked reads false in state 0 (no check mark) and 1 (unchecked), true only in state 2; the
// native item shows a mark once one is written.
item := mainMenu.Items.addItem('sound');
print(item.checked);
nativeMenu(mainMenu);
item.checked := false;
print(item.CHECKED);
nativeMenu(mainMenu);
item.checked := true;
print(item.checked);
nativeMenu(mainMenu);
// expect: False
// expect: sound
// expect: False
// expect: sound [ ]
// expect: True
// expect: sound [x]
