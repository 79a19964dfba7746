// The safe form of a global hot key: a shortcut with neither Ctrl nor Alt, and no function
// key, is refused (the item keeps its window shortcut and gets no atom); so are an empty and an
// unreadable shortcut, and a second item of a name whose atom is taken.
mainMenu.Items.addItem('letter', 'Q', false, true);
mainMenu.Items.addItem('shifted', 'Shift+Q', false, true);
mainMenu.Items.addItem('none', '', false, true);
mainMenu.Items.addItem('nonsense', 'Ctrl+Nothing', false, true);
mainMenu.Items.addItem('ctrl', 'Ctrl+Q', false, true);
mainMenu.Items.addItem('alt', 'Alt+Del', false, true);
mainMenu.Items.addItem('function', 'F24', false, true);
mainMenu.Items.addItem('ctrl', 'Ctrl+W', false, true);
hotKeys();
print(pressShortCut('Q'));
// expect: ctrl_partitioning Ctrl+Q
// expect: alt_partitioning Alt+Del
// expect: function_partitioning F24
// expect: True
