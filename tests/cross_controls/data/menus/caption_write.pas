// Writing Caption: an empty text changes nothing; a text is translated and shortened like a
// name, stored, shown on the native item and given to the item's action (without the tab and
// shortcut its first caption had in the top list).
setLang('game', 'Game');
setLang('save_as', 'Game save as');
game := mainMenu.Items.addList('game');
save := game.addItem('save', 'Ctrl+S', true);
top := mainMenu.Items.addItem('top', 'F2', true);
nativeMenu(mainMenu);
save.Caption := '';
top.Caption := 'Top again';
save.Caption := 'save_as';
print(save.Caption, top.Caption, save.Name);
nativeMenu(mainMenu);
// expect: Game
// expect:   save [Ctrl+S] action
// expect: top\tF2 [F2] action
// expect: Save as Top again save
// expect: Game
// expect:   Save as [Ctrl+S] action
// expect: Top again [F2] action
