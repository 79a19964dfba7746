// Two global items of different names take two atoms, named after the items with
// "_Partitioning"; deleting one unregisters its own hot key only. A delivered key runs its
// item's click through the screen's offer.
procedure Clicked(Sender: TObject);
begin
  print('clicked', Sender.Name);
end;
quick := mainMenu.Items.addItem('quick', 'Ctrl+Alt+F5', false, true);
pause := mainMenu.Items.addItem('Pause', 'Shift+F9', true, true);
quick.onClick := @Clicked;
pause.onClick := @Clicked;
hotKeys();
print(pressHotKey(pause));
print(quick.Delete());
hotKeys();
print(pressHotKey(pause));
// expect: quick_partitioning Ctrl+Alt+F5
// expect: pause_partitioning Shift+F9
// expect: True
// expect: True
// expect: pause_partitioning Shift+F9
// expect: True
// expect: clicked Pause
// expect: clicked Pause
