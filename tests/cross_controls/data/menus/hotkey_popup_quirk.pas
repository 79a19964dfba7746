// Kept quirk PopupItemHotKeyUnreached: a popup menu's global item registers its hot key, but
// the key never reaches it (screens offer hot keys to their main menus only).
procedure Clicked(Sender: TObject);
begin
  print('clicked', Sender.Name);
end;
item := popupMenu.Items.addItem('hidden', 'Ctrl+Alt+H', false, true);
item.onClick := @Clicked;
hotKeys();
print(pressHotKey(item));
item.click();
// expect: hidden_partitioning Ctrl+Alt+H
// expect: True
// expect: clicked hidden
